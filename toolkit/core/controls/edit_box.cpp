/*
 * Keeps the text, selection, undo history and scroll offset of an edit box, and turns key and
 * character input, clipboard commands and mouse points into edits, caret moves and drawing. Edits
 * go through ReplaceSelection, which filters input with Accept, snapshots with Remember, changes
 * text_ and fires onChange. The selection runs between anchor_ and caret_, both character offsets
 * into text_. Draw updates scrollX_ for single-line boxes, and HitTest reads that value, so hit
 * tests match the most recent draw.
 */
#include "tessel/controls/edit_box.h"

#include <algorithm>
#include <cwctype>
#include <mutex>

#include "tessel/platform/messages.h"
#include "tessel/platform/text.h"
#include "tessel/platform/window.h"

namespace DUI {
namespace {

// Most snapshots kept on the undo stack; pushing one more drops the oldest.
constexpr size_t kUndoDepth = 100;

}  // namespace

// Caret and anchor go to the end with nothing selected. Both stacks are cleared, so Undo cannot
// bring back text from before this call.
void EditBox::SetText(const std::wstring& text) {
    text_ = text;
    if (!multiLine_) {
        std::erase_if(text_, [](wchar_t c) { return c == L'\r' || c == L'\n'; });
    }
    caret_ = anchor_ = static_cast<int>(text_.size());
    undo_.clear();
    redo_.clear();
    scrollX_ = 0;
}

// An end that is negative or past the text means the end of the text. For example, SetSel(0, -1)
// on five characters gives anchor 0 and caret 5.
void EditBox::SetSel(int start, int end) {
    const int n = static_cast<int>(text_.size());
    if (end < 0 || end > n) {
        end = n;
    }
    anchor_ = std::clamp(start, 0, n);
    caret_ = std::clamp(end, 0, n);
}

std::wstring EditBox::GetSelText() const {
    return text_.substr(GetSelStart(), GetSelEnd() - GetSelStart());
}

std::wstring EditBox::DisplayText() const {
    // The mask is as long as the text, so offsets into text_ match positions in the shown string
    // that HitTest and Draw use.
    return password_ ? std::wstring(text_.size(), passwordChar_) : text_;
}

// Filters text for the modes and trims it to the room the limit leaves; false when nothing of
// it may go in.
bool EditBox::Accept(std::wstring& text) const {
    if (!multiLine_) {
        std::erase_if(text, [](wchar_t c) { return c == L'\r' || c == L'\n'; });
    }
    // A single non-digit rejects the whole insertion rather than being filtered out. Empty input
    // passes.
    if (numberOnly_ &&
        std::any_of(text.begin(), text.end(), [](wchar_t c) { return c < L'0' || c > L'9'; })) {
        return false;
    }
    // Room is the limit minus what remains once the selection is removed. With limit 10, 8
    // characters and 3 selected, room is 5, and a 7-character paste is cut to 5.
    const int room = limit_ - (static_cast<int>(text_.size()) - (GetSelEnd() - GetSelStart()));
    // With no room left, only an empty insertion, which is a pure deletion, may go through.
    if (room <= 0) {
        return text.empty();
    }
    if (static_cast<int>(text.size()) > room) {
        text.resize(room);
    }
    return true;
}

void EditBox::Remember() {
    // Only text and caret are stored, so undoing leaves a collapsed selection. A new edit clears
    // redo.
    undo_.push_back({text_, caret_});
    if (undo_.size() > kUndoDepth) {
        undo_.erase(undo_.begin());
    }
    redo_.clear();
}

void EditBox::Changed() {
    if (onChange) {
        onChange();
    }
}

bool EditBox::ReplaceSelection(const std::wstring& input) {
    if (readOnly_) {
        return false;
    }
    std::wstring text = input;
    if (!Accept(text)) {
        return false;
    }
    const int start = GetSelStart();
    const int end = GetSelEnd();
    // Nothing to insert and nothing selected means no change. The function returns false without
    // pushing a snapshot or firing onChange, for example on backspace at offset 0.
    if (text.empty() && start == end) {
        return false;
    }
    // Called before text_ changes so the snapshot holds the earlier state.
    Remember();
    text_.replace(start, end - start, text);
    caret_ = anchor_ = start + static_cast<int>(text.size());
    Changed();
    return true;
}

bool EditBox::OnChar(wchar_t ch) {
    // Backspace and DEL are reported handled but not applied here, because OnKeyDown's VK_BACK and
    // VK_DELETE cases do the deletion.
    if (ch == L'\b' || ch == 0x7F) {
        return true;  // handled as keys
    }
    // In single-line mode Enter is left unhandled for the caller. In multi-line mode it is stored
    // as '\n'.
    if (ch == L'\r' || ch == L'\n') {
        if (!multiLine_) {
            return false;
        }
        ch = L'\n';
    } else if (ch == L'\t' || ch < 0x20) {
        return false;  // control characters (clipboard shortcuts arrive as keys)
    }
    // With charMessages_ off, printable characters are consumed but not inserted.
    if (!charMessages_) {
        return true;
    }
    ReplaceSelection(std::wstring(1, ch));
    return true;
}

void EditBox::MoveCaret(int to, bool extend) {
    caret_ = std::clamp(to, 0, static_cast<int>(text_.size()));
    if (!extend) {
        anchor_ = caret_;
    }
}

// Going back skips whitespace, then a word, and lands at that word's start. Going forward skips a
// word, then whitespace, and lands at the next word's start. On "ab  cd", 6 going back gives 4,
// and 0 going forward gives 4.
int EditBox::WordBoundary(int from, int direction) const {
    const int n = static_cast<int>(text_.size());
    int i = from;
    if (direction < 0) {
        while (i > 0 && std::iswspace(text_[i - 1])) {
            --i;
        }
        while (i > 0 && !std::iswspace(text_[i - 1])) {
            --i;
        }
    } else {
        while (i < n && !std::iswspace(text_[i])) {
            ++i;
        }
        while (i < n && std::iswspace(text_[i])) {
            ++i;
        }
    }
    return i;
}

int EditBox::LineStart(int pos) const {
    if (!multiLine_) {
        return 0;
    }
    // Searching from pos-1 keeps a position just after '\n' on its own line. On "ab\ncd", pos 3
    // finds the newline at 2 and returns 3.
    const size_t at = pos > 0 ? text_.rfind(L'\n', pos - 1) : std::wstring::npos;
    return at == std::wstring::npos ? 0 : static_cast<int>(at) + 1;
}

int EditBox::LineEnd(int pos) const {
    if (!multiLine_) {
        return static_cast<int>(text_.size());
    }
    const size_t at = text_.find(L'\n', pos);
    return at == std::wstring::npos ? static_cast<int>(text_.size()) : static_cast<int>(at);
}

bool EditBox::OnKeyDown(unsigned key, bool shift, bool ctrl) {
    const int n = static_cast<int>(text_.size());
    switch (key) {
        case VK_LEFT:
            // Plain Left with a selection collapses it to its start instead of moving one further
            // left.
            if (!shift && GetSelStart() != GetSelEnd()) {
                MoveCaret(GetSelStart(), false);
            } else {
                MoveCaret(ctrl ? WordBoundary(caret_, -1) : caret_ - 1, shift);
            }
            return true;
        case VK_RIGHT:
            if (!shift && GetSelStart() != GetSelEnd()) {
                MoveCaret(GetSelEnd(), false);
            } else {
                MoveCaret(ctrl ? WordBoundary(caret_, 1) : caret_ + 1, shift);
            }
            return true;
        case VK_HOME:
            MoveCaret(ctrl ? 0 : LineStart(caret_), shift);
            return true;
        case VK_END:
            MoveCaret(ctrl ? n : LineEnd(caret_), shift);
            return true;
        case VK_UP:
        case VK_DOWN: {
            if (!multiLine_) {
                return false;
            }
            // The column is counted in characters, not pixels.
            const int column = caret_ - LineStart(caret_);
            if (key == VK_UP) {
                const int start = LineStart(caret_);
                if (start == 0) {
                    MoveCaret(0, shift);
                } else {
                    const int prev = LineStart(start - 1);
                    // The newline of the previous line sits at start-1, so the column is capped at
                    // that line's end. On "ab\ncdef" with the caret at 7 (column 4), Up gives
                    // min(0+4, 2) = 2.
                    MoveCaret(std::min(prev + column, start - 1), shift);
                }
            } else {
                const int end = LineEnd(caret_);
                if (end >= n) {
                    MoveCaret(n, shift);
                } else {
                    // end+1 is the next line's start, and the target is capped at that line's end.
                    MoveCaret(std::min(end + 1 + column, LineEnd(end + 1)), shift);
                }
            }
            return true;
        }
        case VK_BACK:
            if (readOnly_) {
                return true;
            }
            if (GetSelStart() == GetSelEnd()) {
                // With nothing selected, the selection is first stretched one character or one
                // word left, then deleted through ReplaceSelection, so undo and limit rules apply.
                // At offset 0 it stays empty and nothing is removed.
                MoveCaret(ctrl ? WordBoundary(caret_, -1) : caret_ - 1, true);
            }
            ReplaceSelection(L"");
            return true;
        case VK_DELETE:
            if (readOnly_) {
                return true;
            }
            if (shift && GetSelStart() != GetSelEnd()) {
                Cut();
                return true;
            }
            if (GetSelStart() == GetSelEnd()) {
                MoveCaret(ctrl ? WordBoundary(caret_, 1) : caret_ + 1, true);
            }
            ReplaceSelection(L"");
            return true;
        default:
            break;
    }
    // Shortcuts are reached only for keys not handled by the switch above. Ctrl+Shift+Z redoes.
    if (ctrl) {
        switch (key) {
            case 'A':
                SelectAll();
                return true;
            case 'C':
                Copy();
                return true;
            case 'X':
                Cut();
                return true;
            case 'V':
                Paste();
                return true;
            case 'Z':
                shift ? Redo() : Undo();
                return true;
            case 'Y':
                Redo();
                return true;
            default:
                break;
        }
    }
    // Insert is always reported handled, even when no modifier is held.
    if (key == 0x2D /* Insert */) {
        if (ctrl) {
            Copy();
        } else if (shift) {
            Paste();
        }
        return true;
    }
    return false;
}

bool EditBox::Copy() const {
    // A password never leaves the editor.
    if (password_ || GetSelStart() == GetSelEnd()) {
        return false;
    }
    SetClipboardText(GetSelText());
    return true;
}

bool EditBox::Cut() {
    // Copying first means a failed copy, with a password or empty selection, leaves the text
    // untouched.
    if (readOnly_ || !Copy()) {
        return false;
    }
    return ReplaceSelection(L"");
}

bool EditBox::Paste() {
    const std::wstring text = GetClipboardText();
    // An empty clipboard returns false before any undo snapshot is taken.
    return !text.empty() && ReplaceSelection(text);
}

bool EditBox::Undo() {
    if (readOnly_ || undo_.empty()) {
        return false;
    }
    // The current state moves to the redo stack so Redo can reverse this step. The stored caret is
    // clamped to the restored text and the selection collapses.
    redo_.push_back({text_, caret_});
    text_ = undo_.back().text;
    caret_ = anchor_ = std::min(undo_.back().caret, static_cast<int>(text_.size()));
    undo_.pop_back();
    Changed();
    return true;
}

bool EditBox::Redo() {
    if (readOnly_ || redo_.empty()) {
        return false;
    }
    undo_.push_back({text_, caret_});
    text_ = redo_.back().text;
    caret_ = anchor_ = std::min(redo_.back().caret, static_cast<int>(text_.size()));
    redo_.pop_back();
    Changed();
    return true;
}

int EditBox::HitTest(const CRect& rect, const Font& font, CPoint point) const {
    const std::wstring shown = DisplayText();
    int lineStart = 0;
    if (multiLine_) {
        // Rows are sized by measuring "Ag", as in Draw, so row math agrees. A row above the top
        // counts as 0, and a row past the last line stops at the last line.
        const int lineHeight = std::max(1, MeasureString(L"Ag", font, 0, false).cy);
        int line = std::max(0, (point.y - rect.top) / lineHeight);
        while (line > 0) {
            const size_t at = shown.find(L'\n', lineStart);
            if (at == std::wstring::npos) {
                break;
            }
            lineStart = static_cast<int>(at) + 1;
            --line;
        }
    }
    const size_t lineEndAt = shown.find(L'\n', lineStart);
    const int lineEnd = lineEndAt == std::wstring::npos ? static_cast<int>(shown.size())
                                                        : static_cast<int>(lineEndAt);
    // Single-line boxes add scrollX_, which Draw set last.
    const int x = point.x - rect.left + (multiLine_ ? 0 : scrollX_);
    int previous = 0;
    for (int i = lineStart + 1; i <= lineEnd; ++i) {
        const int w = MeasureString(shown.substr(lineStart, i - lineStart), font, 0, false).cx;
        // A point left of the midpoint between the previous and current prefix widths lands before
        // character i-1. With widths 8 and 16 and x=5, 5 is not below 4 but is below 12, so the
        // result is 1. Results are absolute offsets.
        if (x < (previous + w) / 2) {
            return i - 1;
        }
        previous = w;
    }
    // A point past the midpoint of the last character lands at the line's end.
    return lineEnd;
}

void EditBox::Draw(Graphics& g, const CRect& rect, const Font& font, DWORD textColor,
                   DWORD selectColor, bool caretOn) {
    const std::wstring shown = DisplayText();
    const int lineHeight = std::max(1, MeasureString(L"Ag", font, 0, false).cy);
    const auto width = [&](int from, int to) {
        return to > from ? MeasureString(shown.substr(from, to - from), font, 0, false).cx : 0;
    };
    TextFormat format;
    format.hAlign = DT_LEFT;
    format.vAlign = DT_TOP;
    g.SetClip(rect);
    // Single line: centred vertically, scrolled so the caret stays inside.
    const int top = multiLine_ ? rect.top : rect.top + (rect.Height() - lineHeight) / 2;
    if (!multiLine_) {
        // Scrolling keeps the caret 2 px inside the right edge. With width 100, caretX 150 and
        // scrollX_ 0, scrollX_ becomes 52.
        const int caretX = width(0, caret_);
        if (caretX - scrollX_ > rect.Width() - 2) {
            scrollX_ = caretX - rect.Width() + 2;
        } else if (caretX < scrollX_) {
            scrollX_ = caretX;
        }
    } else {
        scrollX_ = 0;
    }
    int lineStart = 0;
    int y = top;
    while (true) {
        const size_t at = shown.find(L'\n', lineStart);
        const int lineEnd =
            at == std::wstring::npos ? static_cast<int>(shown.size()) : static_cast<int>(at);
        const int x0 = rect.left - scrollX_;
        // The selection is clipped to this line, so the newline itself is never highlighted.
        const int selFrom = std::max(GetSelStart(), lineStart);
        const int selTo = std::min(GetSelEnd(), lineEnd);
        if (selFrom < selTo) {
            g.FillRect(CRect(x0 + width(lineStart, selFrom), y, x0 + width(lineStart, selTo),
                             y + lineHeight),
                       selectColor);
        }
        const std::wstring line = shown.substr(lineStart, lineEnd - lineStart);
        g.DrawString(line, CRect(x0, y, x0 + width(lineStart, lineEnd) + 4, y + lineHeight), font,
                     textColor, format);
        // Using <= lets a caret on a newline draw at the end of that line, not at the start of the
        // next.
        if (caretOn && caret_ >= lineStart && caret_ <= lineEnd) {
            const float cx = static_cast<float>(x0 + width(lineStart, caret_)) + 0.5f;
            g.DrawLine(cx, static_cast<float>(y), cx, static_cast<float>(y + lineHeight), textColor,
                       1);
        }
        if (at == std::wstring::npos) {
            break;
        }
        lineStart = lineEnd + 1;
        y += lineHeight;
    }
    g.ResetClip();
}

}  // namespace DUI
