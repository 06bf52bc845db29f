/*
 * Reads config.xml with a forward-only XmlDoc cursor. FindNext searches onward among siblings, and
 * EnterElement and LeaveElement step into and out of an element. ReadAppConfig is the start-up
 * pass for languages and the program name. ReadSoftwareInfo fills SoftwareInfo from the software
 * element, for a caller already positioned among config's children.
 */
#include "files/app_config.h"

#include <set>

#include "base/app_name.h"
#include "base/text.h"
#include "files/language.h"
#include "files/xml_doc.h"
#include "platform/folders.h"

namespace pellora {

std::filesystem::path AppConfigPath() {
    return AppDir() / "config.xml";
}

void ReadAppConfig() {
    // Cleared before loading, so a missing or unreadable file leaves no language installed.
    SetInstalledLanguages({});
    XmlDoc doc;
    if (!doc.LoadFile(AppConfigPath())) {
        return;
    }
    if (!doc.FindNext(L"config") || !doc.EnterElement()) {
        return;
    }
    if (doc.FindNext(L"language.info")) {
        SetCurrentLanguage(DUI::WToI(doc.GetAttribute(L"default_lan")));
        // A set drops duplicate lan values. The installed languages are replaced only when
        // language.info exists.
        std::set<int> installed;
        doc.EnterElement();
        while (doc.FindNext(L"lan")) {
            installed.insert(DUI::WToI(doc.GetAttribute(L"value")));
        }
        doc.LeaveElement();
        SetInstalledLanguages(installed);
    }
    if (doc.FindNext(L"software")) {
        // An empty caption would name the settings and data folders with nothing.
        const std::wstring caption = doc.GetAttribute(L"caption");
        if (!caption.empty()) {
            DUI::SetApplicationName(caption);
        }
    }
}

bool ReadSoftwareInfo(XmlDoc& doc, SoftwareInfo& info) {
    if (!doc.FindNext(L"software")) {
        return false;
    }
    info.caption = doc.GetAttribute(L"caption");
    info.version = doc.GetAttribute(L"version");
    info.update_base = doc.GetAttribute(L"update_base");
    doc.EnterElement();
    // Because the cursor only moves forward, children are looked up in this table's order. A child
    // that is not found leaves its field unchanged.
    const struct {
        const wchar_t* element;
        const wchar_t* attribute;
        std::wstring* target;
    } children[] = {
        {L"website", L"url", &info.website_url}, {L"feedback", L"url", &info.feedback_url},
        {L"qa", L"url", &info.qa_url},           {L"store", L"url", &info.store_url},
        {L"upgrade", L"url", &info.upgrade_url}, {L"copyright", L"info", &info.copyright},
    };
    for (const auto& child : children) {
        if (doc.FindNext(child.element)) {
            *child.target = doc.GetAttribute(child.attribute);
        }
    }
    // Stepping back out leaves the cursor on the software element, as the header promises.
    doc.LeaveElement();
    return true;
}

}  // namespace pellora
