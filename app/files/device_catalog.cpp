/*
 * Builds the device catalogue from the device block of config.xml. Each mouse element becomes an
 * entry in mice. Each of its mode children adds a copy to modes and connection_modes, plus a
 * registration that RebuildCatalog hands to the manager. The software block is read last, since
 * the cursor only moves forward. FindModel and ReadCurrentModel then look models up by device
 * type.
 */
#include "files/device_catalog.h"

#include <climits>

#include "base/text.h"
#include "files/xml_doc.h"
#include "platform/folders.h"
#include "platform/settings_file.h"

namespace pellora {

// Skips leading spaces and tabs and an optional 0x or 0X. It then reads hex digits up to the first
// other character. Example: "0x1A2B" gives 1·4096 + 10·256 + 2·16 + 11 = 6699. Text with no digits
// gives 0.
int HexToInt(std::wstring_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == L' ' || text[i] == L'\t')) {
        ++i;
    }
    if (i + 1 < text.size() && text[i] == L'0' && (text[i + 1] == L'x' || text[i + 1] == L'X')) {
        i += 2;
    }
    long long value = 0;
    for (; i < text.size(); ++i) {
        const wchar_t c = text[i];
        int digit = 0;
        if (c >= L'0' && c <= L'9') {
            digit = c - L'0';
        } else if (c >= L'a' && c <= L'f') {
            digit = c - L'a' + 10;
        } else if (c >= L'A' && c <= L'F') {
            digit = c - L'A' + 10;
        } else {
            break;
        }
        value = value * 16 + digit;
        // Checked after each digit, so the long long never overflows and any larger value clamps
        // to INT_MAX.
        if (value > INT_MAX) {
            return INT_MAX;
        }
    }
    return static_cast<int>(value);
}

DeviceCatalog ReadDeviceCatalog() {
    DeviceCatalog catalog;
    XmlDoc doc;
    // On a missing file or no config element, the catalogue is returned as default-constructed.
    if (!doc.LoadFile(AppDir() / "config.xml")) {
        return catalog;
    }
    if (!doc.FindNext(L"config") || !doc.EnterElement()) {
        return catalog;
    }
    if (doc.FindNext(L"device") && doc.EnterElement()) {
        while (doc.FindNext(L"mouse")) {
            DeviceEntry entry;
            entry.name = doc.GetAttribute(L"name");
            entry.device_type = DUI::WToI(doc.GetAttribute(L"device_type"));
            entry.device_key = doc.GetAttribute(L"device_attr");
            const std::wstring image = doc.GetAttribute(L"image");
            if (!image.empty()) {
                // The image name is taken relative to the app's device folder.
                entry.image = (AppDir() / "device" / DUI::WideToUtf8(image)).wstring();
            }
            // The model is pushed before its modes are read, so the copy in mice has no mode
            // fields. Each mode overwrites all of those fields, so nothing carries over between
            // modes.
            catalog.mice.push_back(entry);

            doc.EnterElement();
            while (doc.FindNext(L"mode")) {
                entry.mode = DUI::WToI(doc.GetAttribute(L"value"));
                entry.description = doc.GetAttribute(L"desc");
                entry.vendor_id = HexToInt(doc.GetAttribute(L"vid"));
                entry.product_id = HexToInt(doc.GetAttribute(L"pid"));
                entry.device_id = doc.GetAttribute(L"dev_id");
                entry.hid_interface = doc.GetAttribute(L"hid_interface");
                catalog.modes.push_back(entry);
                catalog.connection_modes.push_back(entry);
                catalog.registrations.push_back({.vendor_id = entry.vendor_id,
                                                 .product_id = entry.product_id,
                                                 .path = L"",
                                                 .device_type = entry.device_type,
                                                 .mode = entry.mode,
                                                 .device_id = entry.device_id});
            }
            // Stepping out of each mouse lets the next FindNext search its siblings.
            doc.LeaveElement();
        }
        doc.LeaveElement();
    }
    catalog.has_software = ReadSoftwareInfo(doc, catalog.software);
    return catalog;
}

// Returns the first match. The pointer points into catalog.mice, so it is valid only while that
// vector lives and is not changed.
const DeviceEntry* FindModel(const DeviceCatalog& catalog, int device_type) {
    for (const DeviceEntry& entry : catalog.mice) {
        if (entry.device_type == device_type) {
            return &entry;
        }
    }
    return nullptr;
}

CurrentModel ReadCurrentModel(const DeviceCatalog& catalog) {
    CurrentModel current;
    // The saved type is kept even when the catalogue has no such model, and name and key then stay
    // empty.
    current.device_type = ReadAppRegInt(L"DeviceType");
    if (const DeviceEntry* entry = FindModel(catalog, current.device_type)) {
        current.name = entry->name;
        current.device_key = entry->device_key;
    }
    return current;
}

}  // namespace pellora
