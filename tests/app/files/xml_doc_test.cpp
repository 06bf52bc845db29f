// The XML class: reading every supported encoding to the same text, walking with the cursor,
// decoding references, editing in place, and the damaged inputs that must fail quietly.
#include "files/xml_doc.h"

#include <gtest/gtest.h>

#include <string>

#include "base/text.h"
#include "support/temp_dir.h"

namespace pellora {
namespace {

using testing::TempDir;
using testing::WriteFile;

// The declaration ends with CRLF, so an element appended after it starts on its own line.
const std::wstring kDeclaration = L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";

TEST(XmlDocLoad, EveryEncodingReadsToTheSameText) {
    TempDir dir;
    // Holds non-ASCII characters from two scripts, so each encoding has to decode multi-byte
    // sequences correctly.
    const std::wstring text =
        L"<?xml version=\"1.0\"?>\r\n<root name=\"\u914D\u7F6E \u00E9\"/>\r\n";
    const std::string utf8 = DUI::WideToUtf8(text);
    struct Case {
        const char* file;
        std::string bytes;
    };
    const Case cases[] = {
        {"plain.xml", utf8},
        {"bom.xml", "\xEF\xBB\xBF" + utf8},
        {"le.xml", "\xFF\xFE" + DUI::WideToUtf16Bytes(text, DUI::ByteOrder::Little)},
        {"be.xml", "\xFE\xFF" + DUI::WideToUtf16Bytes(text, DUI::ByteOrder::Big)},
        {"le-nomark.xml", DUI::WideToUtf16Bytes(text, DUI::ByteOrder::Little)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(WriteFile(dir / c.file, c.bytes));
        XmlDoc doc;
        ASSERT_TRUE(doc.LoadFile(dir / c.file)) << DUI::WideToUtf8(doc.GetResult());
        // GetDoc returns the decoded text without any byte order mark, identical for all five
        // files.
        EXPECT_EQ(doc.GetDoc(), text);
        ASSERT_TRUE(doc.FindNext(L"root"));
        EXPECT_EQ(doc.GetAttribute(L"name"), L"\u914D\u7F6E \u00E9");
    }
}

TEST(XmlDocLoad, DeclaredSingleAndMultiByteEncodingsAreConverted) {
    TempDir dir;
    // "é" in Latin-1 and "配置" in GB2312; neither byte sequence is valid UTF-8.
    ASSERT_TRUE(WriteFile(dir / "latin.xml",
                          "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r a=\"caf\xE9\"/>"));
    ASSERT_TRUE(WriteFile(
        dir / "gb.xml", "<?xml version=\"1.0\" encoding=\"GB2312\"?><r a=\"\xC5\xE4\xD6\xC3\"/>"));
    ASSERT_TRUE(WriteFile(dir / "meta.xml",
                          "<html><meta http-equiv=\"Content-Type\" "
                          "content=\"text/html; charset=windows-1252\"/><r a=\"\x80\"/></html>"));
    // Declared as Latin-1 but really UTF-8: read as UTF-8.
    ASSERT_TRUE(WriteFile(dir / "liar.xml",
                          "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r a=\"caf\xC3\xA9\"/>"));
    struct Case {
        const char* file;
        const wchar_t* value;
        const wchar_t* diagnostic;
    };
    // GetResult records how each file was decoded: a declared conversion, or UTF-8 detected
    // despite the declaration.
    const Case cases[] = {{"latin.xml", L"caf\u00E9", L"<converted_to"},
                          {"gb.xml", L"\u914D\u7F6E", L"<converted_to"},
                          {"liar.xml", L"caf\u00E9", L"<utf8_detection"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        XmlDoc doc;
        ASSERT_TRUE(doc.LoadFile(dir / c.file));
        ASSERT_TRUE(doc.FindNext(L"r"));
        EXPECT_EQ(doc.GetAttribute(L"a"), c.value);
        EXPECT_NE(doc.GetResult().find(c.diagnostic), std::wstring::npos);
    }
    // With no XML declaration, the charset in an HTML meta tag is used. Byte 0x80 in windows-1252
    // is the euro sign, U+20AC.
    XmlDoc meta;
    ASSERT_TRUE(meta.LoadFile(dir / "meta.xml"));
    ASSERT_TRUE(meta.FindNext(L"html") && meta.EnterElement() && meta.FindNext(L"r"));
    EXPECT_EQ(meta.GetAttribute(L"a"), L"\u20AC");
}

TEST(XmlDocLoad, FailuresReturnFalseAndRecordWhy) {
    TempDir dir;
    XmlDoc doc;
    EXPECT_FALSE(doc.LoadFile(dir / "missing.xml"));
    EXPECT_NE(doc.GetResult().find(L"<file_error"), std::wstring::npos);
    // After a failed load the document is empty, so searches fail and attributes read as empty.
    EXPECT_FALSE(doc.LoadFile(dir.path()));  // a folder is not a file
    EXPECT_FALSE(doc.FindNext(L"anything"));
    EXPECT_EQ(doc.GetAttribute(L"a"), L"");

    ASSERT_TRUE(WriteFile(dir / "two.xml", "<a/>\r\n<b/>\r\n"));
    // Text may follow the root, but a second element at the top level may not.
    EXPECT_FALSE(doc.LoadFile(dir / "two.xml"));
    EXPECT_NE(doc.GetResult().find(L"<root_has_sibling"), std::wstring::npos);
}

TEST(XmlDocParse, MalformedDocumentsAreRejectedWithTheirCase) {
    struct Case {
        const wchar_t* text;
        const wchar_t* record;
    };
    // Each malformed input must fail, and GetResult must hold a record whose tag name identifies
    // the case.
    const Case cases[] = {
        {L"", L"no_root_element"},
        {L"just text", L"no_root_element"},
        {L"<a><b></a>", L"unended_start_tag"},
        {L"<a></b></a>", L"lone_end_tag"},
        {L"<a><!-- open", L"comment_tag_syntax"},
        {L"<a><![CDATA[ open", L"cdata_section_syntax"},
        {L"<!DOCTYPE a [ <!ENTITY x \"y\">", L"doctype_tag_syntax"},
        {L"<a><!stray", L"exclamation_tag_syntax"},
        {L"<a b=\"1", L"unterminated_tag_syntax"},
        {L"<a><b c=1 <d/></a>", L"unterminated_tag_syntax"},
        {L"<a>< b</a>", L"first_tag_syntax"},
        {L"<a>", L"unended_start_tag"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(DUI::WideToUtf8(c.text));
        XmlDoc doc;
        EXPECT_FALSE(doc.SetText(c.text));
        EXPECT_NE(doc.GetResult().find(std::wstring(L"<") + c.record), std::wstring::npos)
            << DUI::WideToUtf8(doc.GetResult());
    }
}

TEST(XmlDocParse, SkipsEverythingThatIsNotAnElement) {
    XmlDoc doc;
    // The declaration, DOCTYPE, comment, CDATA, text and processing instruction are all skipped.
    // Elements written inside them never become elements.
    ASSERT_TRUE(
        doc.SetText(L"<?xml version=\"1.0\"?>\n<!DOCTYPE r [ <!ELEMENT r ANY> ]>\n<!-- <x/> -->\n"
                    L"<r><![CDATA[<y/>]]><k v='a>b'/>text<?pi <z/>?><k v=\"2\"></k></r>"));
    ASSERT_TRUE(doc.FindNext(L"r"));
    ASSERT_TRUE(doc.EnterElement());
    EXPECT_FALSE(doc.FindNext(L"y"));
    ASSERT_TRUE(doc.FindNext(L"k"));
    // A '>' inside a quoted value does not end the tag.
    EXPECT_EQ(doc.GetAttribute(L"v"), L"a>b");
    ASSERT_TRUE(doc.FindNext(L"k"));
    EXPECT_EQ(doc.GetAttribute(L"v"), L"2");
    // Counts r and the two k elements, and nothing from inside the skipped sections.
    EXPECT_EQ(doc.ElementCount(), 3u);
}

TEST(XmlDocCursor, FindNextVisitsSiblingsAndStaysOnTheLastMatch) {
    XmlDoc doc;
    ASSERT_TRUE(doc.SetText(
        L"<device><mouse n=\"1\"><mode v=\"a\"/></mouse><other/><mouse n=\"2\"/></device>"));
    ASSERT_TRUE(doc.FindNext(L"device"));
    ASSERT_TRUE(doc.EnterElement());
    EXPECT_TRUE(doc.FindNext(L"mouse"));
    EXPECT_EQ(doc.GetAttribute(L"n"), L"1");
    EXPECT_TRUE(doc.FindNext(L"mouse"));
    // A FindNext that fails leaves the position on the last element it matched, mouse n=2.
    EXPECT_FALSE(doc.FindNext(L"mouse"));
    EXPECT_EQ(doc.GetAttribute(L"n"), L"2");
    // Compares with case, so "Mouse" does not match and the position stays put.
    EXPECT_FALSE(doc.FindNext(L"Mouse"));  // names compare with case
}

TEST(XmlDocCursor, LeaveContinuesAfterTheElementLeft) {
    XmlDoc doc;
    ASSERT_TRUE(doc.SetText(L"<c><a><x/></a><b/><a id=\"2\"/></c>"));
    // With no main position, neither entering nor leaving is possible.
    EXPECT_FALSE(doc.EnterElement());  // nothing to enter yet
    EXPECT_FALSE(doc.LeaveElement());
    ASSERT_TRUE(doc.FindNext(L"c") && doc.EnterElement());
    ASSERT_TRUE(doc.FindNext(L"a") && doc.EnterElement());
    ASSERT_TRUE(doc.FindNext(L"x"));
    // Leaving makes the element that was left the main position again, so the next search among
    // its siblings starts after it.
    ASSERT_TRUE(doc.LeaveElement());
    EXPECT_EQ(doc.GetTagName(), L"a");
    ASSERT_TRUE(doc.FindNext(L"a"));
    EXPECT_EQ(doc.GetAttribute(L"id"), L"2");
    // The search in <c> started after the first <a>: <b> before it is found, going on from there.
    ASSERT_TRUE(doc.LeaveElement());
    EXPECT_EQ(doc.GetTagName(), L"c");
    // The top level holds only c, and the search starts after it, so nothing more is found.
    EXPECT_FALSE(doc.FindNext(L"c"));
}

TEST(XmlDocAttributes, ReferencesAndQuotingVariants) {
    XmlDoc doc;
    ASSERT_TRUE(doc.SetText(
        L"<r a=\"a&amp;b&#x41;&#66;\" u=\"&bogus;&amp\" q='it&apos;s' n=bare e=\"&#0;&#x110000;\" "
        L"g=\"&Agrave;&agrave;&AMP;&eacute;&#x1F600;\" empty=\"\" flag/>"));
    ASSERT_TRUE(doc.FindNext(L"r"));
    // Named and numeric references, both decimal and hex, are decoded.
    EXPECT_EQ(doc.GetAttribute(L"a"), L"a&bAB");
    // An unknown name, and an &amp with no semicolon, are kept as written.
    EXPECT_EQ(doc.GetAttribute(L"u"), L"&bogus;&amp");
    EXPECT_EQ(doc.GetAttribute(L"q"), L"it's");
    EXPECT_EQ(doc.GetAttribute(L"n"), L"bare");
    // Code point zero and values above U+10FFFF are left as the literal reference text.
    EXPECT_EQ(doc.GetAttribute(L"e"), L"&#0;&#x110000;");
    // HTML named entities are decoded too, as is the upper-case AMP. A hex reference above U+FFFF
    // gives the full character.
    EXPECT_EQ(doc.GetAttribute(L"g"), L"\u00C0\u00E0&\u00E9\U0001F600");
    EXPECT_EQ(doc.GetAttribute(L"empty"), L"");
    // An attribute with no value, an empty value, a missing name, and a name that differs only in
    // case all read as empty.
    EXPECT_EQ(doc.GetAttribute(L"flag"), L"");
    EXPECT_EQ(doc.GetAttribute(L"missing"), L"");
    EXPECT_EQ(doc.GetAttribute(L"A"), L"");
}

TEST(XmlDocEdit, AttributeValuesAreAlwaysWellFormed) {
    struct Case {
        std::wstring value;
        std::wstring written;  // between the quotes
        std::wstring read;     // what GetAttribute gives back
    };
    // Tab, LF and CR are written as character references so that they survive a re-parse. Other
    // control characters, NUL, U+FFFE and U+FFFF are dropped. The three markup characters are
    // escaped, while DEL, U+0085 and non-ASCII text stay as they are.
    const Case cases[] = {
        {L"a\tb\nc\rd", L"a&#9;b&#10;c&#13;d", L"a\tb\nc\rd"},
        {std::wstring(L"x\0y\x01z\x1F", 6), L"xyz", L"xyz"},
        {L"\xFFFE\xFFFF<&>", L"&lt;&amp;&gt;", L"<&>"},
        {L"\x7F\x85\u00E9\U0001F600", L"\x7F\x85\u00E9\U0001F600", L"\x7F\x85\u00E9\U0001F600"},
    };
    for (const Case& c : cases) {
        XmlDoc doc;
        doc.SetText(kDeclaration);
        ASSERT_TRUE(doc.AppendElement(L"m"));
        ASSERT_TRUE(doc.SetAttribute(L"v", c.value));
        EXPECT_NE(doc.GetDoc().find(L"v=\"" + c.written + L"\""), std::wstring::npos)
            << DUI::WideToUtf8(doc.GetDoc());
        EXPECT_EQ(doc.GetAttribute(L"v"), c.read);
        XmlDoc reread;
        // Parsing the written text again must give back the same value.
        ASSERT_TRUE(reread.SetText(doc.GetDoc()));
        ASSERT_TRUE(reread.FindNext(L"m"));
        EXPECT_EQ(reread.GetAttribute(L"v"), c.read);
    }
}

TEST(XmlDocEdit, BuildsOneElementPerLineAfterTheDeclaration) {
    XmlDoc doc;
    doc.SetText(kDeclaration);
    ASSERT_TRUE(doc.AppendElement(L"macro"));
    ASSERT_TRUE(doc.EnterElement());
    ASSERT_TRUE(doc.AppendElement(L"macroinfo"));
    ASSERT_TRUE(doc.SetAttribute(L"macro_name", L"x"));
    // Appending a child to the empty-element tag macro turned it into a start and end tag pair,
    // each element on its own CRLF line.
    EXPECT_EQ(doc.GetDoc(),
              kDeclaration + L"<macro>\r\n<macroinfo macro_name=\"x\"/>\r\n</macro>\r\n");
    EXPECT_TRUE(doc.IsWellFormed());
}

TEST(XmlDocEdit, IndexFollowsEditsSoTheCursorAndReadsStayValid) {
    XmlDoc doc;
    doc.SetText(kDeclaration);
    ASSERT_TRUE(doc.AppendElement(L"profile"));
    // The integer overload writes the number as decimal text.
    ASSERT_TRUE(doc.SetAttribute(L"version", 1));
    ASSERT_TRUE(doc.EnterElement());
    ASSERT_TRUE(doc.AppendElement(L"keyitems"));
    ASSERT_TRUE(doc.EnterElement());
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(doc.AppendElement(L"item"));
        ASSERT_TRUE(doc.SetAttribute(L"key_code", i));
        // The value needs every one of the five escapes, so the expected text shows how each is
        // written.
        ASSERT_TRUE(doc.SetAttribute(L"desc", L"<\"'&>"));
    }
    ASSERT_TRUE(doc.LeaveElement());
    ASSERT_TRUE(doc.AppendElement(L"lightitems"));
    ASSERT_TRUE(doc.SetAttribute(L"count", 0));
    // Changing an existing value keeps its place; a longer value shifts what follows.
    ASSERT_TRUE(doc.LeaveElement());
    // A value that grows from 1 to 5 characters moves all the text after it. The kept index must
    // still point at the right elements.
    ASSERT_TRUE(doc.SetAttribute(L"version", L"12345"));

    const std::wstring expected = kDeclaration +
                                  L"<profile version=\"12345\">\r\n<keyitems>\r\n"
                                  L"<item key_code=\"0\" desc=\"&lt;&quot;&apos;&amp;&gt;\"/>\r\n"
                                  L"<item key_code=\"1\" desc=\"&lt;&quot;&apos;&amp;&gt;\"/>\r\n"
                                  L"<item key_code=\"2\" desc=\"&lt;&quot;&apos;&amp;&gt;\"/>\r\n"
                                  L"</keyitems>\r\n<lightitems count=\"0\"/>\r\n</profile>\r\n";
    EXPECT_EQ(doc.GetDoc(), expected);

    // Walking the edited index gives what parsing the text gives.
    for (bool reparse : {false, true}) {
        SCOPED_TRACE(reparse);
        if (reparse) {
            ASSERT_TRUE(doc.SetText(expected));
        }
        // ResetPos moves the cursor back to the start of the document, so the walk begins at the
        // top again.
        doc.ResetPos();
        ASSERT_TRUE(doc.FindNext(L"profile") && doc.EnterElement());
        ASSERT_TRUE(doc.FindNext(L"keyitems") && doc.EnterElement());
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(doc.FindNext(L"item"));
            EXPECT_EQ(doc.GetAttribute(L"key_code"), std::to_wstring(i));
            EXPECT_EQ(doc.GetAttribute(L"desc"), L"<\"'&>");
        }
        ASSERT_TRUE(doc.LeaveElement());
        ASSERT_TRUE(doc.FindNext(L"lightitems"));
        EXPECT_EQ(doc.GetAttribute(L"count"), L"0");
    }
}

TEST(XmlDocEdit, AppendsIntoExistingLayouts) {
    struct Case {
        const wchar_t* text;
        const wchar_t* expected;
    };
    const Case cases[] = {
        // No content between the tags: a line break before the new element too.
        {L"<r></r>", L"<r>\r\n<n/>\r\n</r>"},
        {L"<r a='1' />", L"<r a='1' >\r\n<n/>\r\n</r>"},
        // A doubled slash must not leave an empty-element tag behind.
        {L"<r//>", L"<r/ >\r\n<n/>\r\n</r>"},
        {L"<r>\r\n<k/>\r\n</r>", L"<r>\r\n<k/>\r\n<n/>\r\n</r>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(DUI::WideToUtf8(c.text));
        XmlDoc doc;
        ASSERT_TRUE(doc.SetText(c.text));
        ASSERT_TRUE(doc.FindNext(L"r") && doc.EnterElement());
        ASSERT_TRUE(doc.AppendElement(L"n"));
        EXPECT_EQ(doc.GetDoc(), c.expected);
        // Each result must parse again without error.
        EXPECT_TRUE(doc.SetText(doc.GetDoc()));
    }
    // After a found sibling the new element goes right behind it, past its line break.
    XmlDoc doc;
    ASSERT_TRUE(doc.SetText(L"<r>\r\n<a/>\r\n<b/>\r\n</r>"));
    ASSERT_TRUE(doc.FindNext(L"r") && doc.EnterElement() && doc.FindNext(L"a"));
    ASSERT_TRUE(doc.AppendElement(L"n"));
    // The new element goes after a's line break, so b keeps its own line.
    EXPECT_EQ(doc.GetDoc(), L"<r>\r\n<a/>\r\n<n/>\r\n<b/>\r\n</r>");
    ASSERT_TRUE(doc.FindNext(L"b"));
    // The edit lands on b even though n was inserted in front of it.
    ASSERT_TRUE(doc.SetAttribute(L"x", L"1"));
    EXPECT_EQ(doc.GetDoc(), L"<r>\r\n<a/>\r\n<n/>\r\n<b x=\"1\"/>\r\n</r>");
}

TEST(XmlDocEdit, RefusesWhatWouldCorruptTheText) {
    XmlDoc doc;
    ASSERT_TRUE(doc.SetText(L"<r a=\"1\"/>"));
    // Without a main position, attribute edits are refused.
    EXPECT_FALSE(doc.SetAttribute(L"a", L"2"));  // no main position
    ASSERT_TRUE(doc.FindNext(L"r"));
    EXPECT_FALSE(doc.SetAttribute(L"", L"2"));
    // Empty names, names with spaces, and names that carry markup are all refused. The text stays
    // exactly as it was.
    EXPECT_FALSE(doc.SetAttribute(L"a b", L"2"));
    EXPECT_FALSE(doc.AppendElement(L""));
    EXPECT_FALSE(doc.AppendElement(L"x/><y"));
    EXPECT_EQ(doc.GetDoc(), L"<r a=\"1\"/>");
    // Unquoted and valueless attributes are rewritten quoted.
    ASSERT_TRUE(doc.SetText(L"<r a=1 b/>"));
    ASSERT_TRUE(doc.FindNext(L"r"));
    ASSERT_TRUE(doc.SetAttribute(L"a", L"x y"));
    ASSERT_TRUE(doc.SetAttribute(L"b", L"z"));
    EXPECT_EQ(doc.GetDoc(), L"<r a=\"x y\" b=\"z\"/>");
    // A quote inside an unquoted value hides the '>' after it, for the parser and the editor.
    ASSERT_TRUE(doc.SetText(L"<r a=x\"y>z\"w/>"));
    ASSERT_TRUE(doc.FindNext(L"r"));
    // The unquoted value runs on to the next space or slash, quotes included.
    EXPECT_EQ(doc.GetAttribute(L"a"), L"x\"y>z\"w");
    ASSERT_TRUE(doc.SetAttribute(L"a", L"1"));
    EXPECT_EQ(doc.GetDoc(), L"<r a=\"1\"/>");
}

TEST(XmlDocSave, WritesTheTextInItsEncodingAndReadsItBack) {
    TempDir dir;
    struct Case {
        const char* file;
        std::string original;
        std::string saved;  // empty: same as original
    };
    const std::wstring body = L"<r a=\"\u00E9\u914D\"/>\r\n";
    const std::string utf8 = DUI::WideToUtf8(kDeclaration + body);
    const std::wstring latin_text =
        L"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<r a=\"\u00E9\"/>";
    const Case cases[] = {
        {"utf8.xml", utf8, ""},
        {"bom.xml", "\xEF\xBB\xBF" + utf8, ""},
        {"le.xml", "\xFF\xFE" + DUI::WideToUtf16Bytes(kDeclaration + body, DUI::ByteOrder::Little),
         ""},
        {"be.xml", "\xFE\xFF" + DUI::WideToUtf16Bytes(kDeclaration + body, DUI::ByteOrder::Big),
         ""},
        {"latin.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<r a=\"\xE9\"/>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(WriteFile(dir / c.file, c.original));
        XmlDoc doc;
        ASSERT_TRUE(doc.LoadFile(dir / c.file));
        const std::string out = std::string(c.file) + ".out";
        ASSERT_TRUE(doc.SaveFile(dir / out));
        // The file is saved in the encoding it was loaded with, BOM included, so every case gives
        // back its original bytes.
        EXPECT_EQ(testing::ReadFile(dir / out), c.saved.empty() ? c.original : c.saved);
    }

    // Characters the declared code page lacks become '?' and are counted.
    XmlDoc doc;
    // Set from text, the document is saved in its declared ISO-8859-1 encoding.
    doc.SetText(L"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r a=\"\u914D\u00E9\"/>");
    ASSERT_TRUE(doc.SaveFile(dir / "lossy.xml"));
    // The CJK character has no Latin-1 byte and becomes '?'. The é is saved as byte E9.
    EXPECT_EQ(testing::ReadFile(dir / "lossy.xml"),
              "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r a=\"?\xE9\"/>");
    EXPECT_NE(doc.GetResult().find(L"<conversion_loss count=\"1\""), std::wstring::npos);

    // A folder that does not exist makes the save fail, and the failure is recorded.
    EXPECT_FALSE(doc.SaveFile(dir / "no" / "such" / "folder.xml"));
    EXPECT_NE(doc.GetResult().find(L"<file_error"), std::wstring::npos);
}

TEST(XmlDocLoad, DamagedBytesReadAsReplacementCharactersNotFailures) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
        const wchar_t* value;
    };
    const Case cases[] = {
        // A sequence cut short inside the value, and a file cut inside a UTF-16 unit.
        {"truncated utf-8", "<r a=\"x\xE9\x85\"/>", L"x\uFFFD"},
        {"unknown encoding", "<?xml version=\"1.0\" encoding=\"x-bogus\"?><r a=\"\xFF\"/>",
         L"\uFFFD"},
        {"nul bytes", std::string("<r a=\"1\0\0\"/>", 12), L"1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteFile(dir / "f.xml", c.bytes));
        XmlDoc doc;
        ASSERT_TRUE(doc.LoadFile(dir / "f.xml")) << DUI::WideToUtf8(doc.GetResult());
        ASSERT_TRUE(doc.FindNext(L"r"));
        EXPECT_EQ(doc.GetAttribute(L"a"), c.value);
    }
    ASSERT_TRUE(
        WriteFile(dir / "odd.xml",
                  "\xFF\xFE" + DUI::WideToUtf16Bytes(L"<r/>", DUI::ByteOrder::Little) + "<"));
    XmlDoc odd;
    EXPECT_TRUE(odd.LoadFile(dir / "odd.xml"));  // the odd byte is text after the root
    // The single byte left over after the UTF-16 units decodes to U+FFFD.
    EXPECT_EQ(odd.GetDoc(), L"<r/>\uFFFD");
}

TEST(XmlDocLoad, AHundredMegabyteFileLoads) {
    TempDir dir;
    std::string big = "<r a=\"1\">";
    // 100u << 20 is 104,857,600 bytes of text content.
    big.append(100u << 20, 'x');
    big += "</r>";
    ASSERT_TRUE(WriteFile(dir / "big.xml", big));
    XmlDoc doc;
    ASSERT_TRUE(doc.LoadFile(dir / "big.xml"));
    ASSERT_TRUE(doc.FindNext(L"r"));
    EXPECT_EQ(doc.GetAttribute(L"a"), L"1");
    // Removes the four characters of "</r>", so the root is left unended and the load fails.
    big.resize(big.size() - 4);  // cut before the end tag
    ASSERT_TRUE(WriteFile(dir / "big.xml", big));
    EXPECT_FALSE(doc.LoadFile(dir / "big.xml"));
}

TEST(XmlDocLoad, NestingAndSizeDoNotExhaustTheStack) {
    std::wstring deep;
    // Deep enough that one stack frame per level would be likely to overflow. Parsing and walking
    // must still reach every level.
    constexpr int kDepth = 200000;
    for (int i = 0; i < kDepth; ++i) {
        deep += L"<e>";
    }
    for (int i = 0; i < kDepth; ++i) {
        deep += L"</e>";
    }
    XmlDoc doc;
    ASSERT_TRUE(doc.SetText(deep));
    EXPECT_EQ(doc.ElementCount(), static_cast<std::size_t>(kDepth));
    int depth = 0;
    // Enters one level each time round. The innermost e has no child, so the loop stops after
    // exactly kDepth levels.
    while (doc.FindNext(L"e") && doc.EnterElement()) {
        ++depth;
    }
    EXPECT_EQ(depth, kDepth);

    // Unended all the way down: every element is closed at the end, not ended.
    EXPECT_FALSE(doc.SetText(deep.substr(0, deep.size() / 2)));
    // Even with a failure at each of the 200,000 levels, the size of the recorded result stays
    // under 10,000 characters.
    EXPECT_LT(doc.GetResult().size(), 10000u);  // the records are capped
}

}  // namespace
}  // namespace pellora
