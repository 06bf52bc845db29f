/*
 * Reads a model's description XML into plain values and passes them on. ReadModelDescription and
 * ReadModelDefaults both open the file through EnterModel. Each walks the children with one
 * forward-moving XmlDoc cursor, entering and leaving nested elements as it goes.
 * ApplyModelDescription replays a ModelDescription onto a ModelDescriptionTarget, and
 * FactoryKeyRecord turns each button into its factory KeyRecord. Numbers are read with WToI,
 * colours become BGR integers, and call-out geometry is split on '#'.
 */
#include "files/device_description.h"

#include "base/text.h"
#include "files/device_catalog.h"
#include "files/language.h"
#include "files/xml_doc.h"
#include "platform/folders.h"
#include "store/profile_settings.h"

namespace pellora {
namespace {

int Number(const XmlDoc& doc, std::wstring_view attribute) {
    return DUI::WToI(doc.GetAttribute(attribute));
}

// True only for exactly 1, so 0, 2 or any other number counts as off.
bool IsOne(const XmlDoc& doc, std::wstring_view attribute) {
    return Number(doc, attribute) == 1;
}

// Leaves the cursor inside the root `mouse` element. It returns false when the file does not load,
// has no `mouse`, or cannot be entered, and both callers then return their empty result.
bool EnterModel(XmlDoc& doc, const std::wstring& device_key) {
    return doc.LoadFile(DescriptionPath(device_key)) && doc.FindNext(L"mouse") &&
           doc.EnterElement();
}

}  // namespace

int ButtonDefinition::NameText() const {
    return DUI::WToI(name_attr);
}

int ButtonDefinition::FunctionText() const {
    return DUI::WToI(func_desc_attr);
}

std::filesystem::path DescriptionPath(const std::wstring& device_key) {
    // For key "abc" this gives <app folder>/device/abc.xml. The key is converted to UTF-8 before
    // it becomes part of the path.
    return AppDir() / "device" / (DUI::WideToUtf8(device_key) + ".xml");
}

int ColorTextToBgr(std::wstring_view text) {
    if (!text.empty() && text.front() == L'#') {
        text.remove_prefix(1);
    }
    // Only the first six characters after an optional '#' are read, and the mask keeps 24 bits.
    // Example: "#FF8000" gives rgb 0xFF8000, so red is 0xFF, green 0x80 and blue 0x00, and the
    // result is 0x0080FF.
    const int rgb = HexToInt(text.substr(0, 6)) & 0xFFFFFF;
    const int red = (rgb >> 16) & 0xFF;
    const int green = (rgb >> 8) & 0xFF;
    const int blue = rgb & 0xFF;
    return red | (green << 8) | (blue << 16);
}

std::array<int, 3> ParseRect(std::wstring_view text) {
    std::array<int, 3> rect{};
    for (int& value : rect) {
        // Each pass takes the text before the next '#'. Example: "10#20" gives 10, then 20 with no
        // '#' left, so the loop stops and the third value stays 0. In "1#2#3#4" the part after the
        // third '#' is never read.
        const std::size_t hash = text.find(L'#');
        value = DUI::WToI(text.substr(0, hash));
        if (hash == std::wstring_view::npos) {
            break;
        }
        text.remove_prefix(hash + 1);
    }
    return rect;
}

ModelDescription ReadModelDescription(const std::wstring& device_key) {
    ModelDescription model;
    XmlDoc doc;
    if (!EnterModel(doc, device_key)) {
        return model;
    }
    // Set as soon as the root is entered, so a file with no recognised children still counts as
    // loaded. Applying it then calls only what is present.
    model.loaded = true;
    if (doc.FindNext(L"image_file")) {
        model.picture = L"device/" + doc.GetAttribute(L"mouse_img");
    }
    if (doc.FindNext(L"menu")) {
        model.lighting_page = IsOne(doc, L"light");
    }
    if (doc.FindNext(L"custom")) {
        model.custom = CustomSwitches{.show_dpi_tips = IsOne(doc, L"show_dpitips"),
                                      .show_save_tips = IsOne(doc, L"show_savetips"),
                                      .show_lod = IsOne(doc, L"show_lod"),
                                      .show_sensor = IsOne(doc, L"show_sensor")};
    }
    if (doc.FindNext(L"firmware")) {
        model.firmware_url = doc.GetAttribute(L"url");
    }
    if (doc.FindNext(L"mouse_key")) {
        // Set even when the list turns out empty, so applying such a model still clears the
        // target's keys.
        model.has_keys = true;
        doc.EnterElement();
        while (doc.FindNext(L"key")) {
            model.buttons.push_back({.name_attr = doc.GetAttribute(L"name"),
                                     .key_value = Number(doc, L"key_value"),
                                     .direction = Number(doc, L"direction"),
                                     .rect = ParseRect(doc.GetAttribute(L"rect")),
                                     .func_desc_attr = doc.GetAttribute(L"func_desc"),
                                     .func_type = Number(doc, L"func_type"),
                                     .func_value = Number(doc, L"func_value")});
        }
        // Steps back out to the children of `mouse`, so the search for mouse_info continues after
        // mouse_key.
        doc.LeaveElement();
    }
    if (!doc.FindNext(L"mouse_info") || !doc.EnterElement()) {
        return model;
    }
    if (doc.FindNext(L"dpi_info")) {
        // A sensor of 0 or below leaves sensor_code unset.
        if (const int sensor = Number(doc, L"sensor"); sensor > 0) {
            model.sensor_code = sensor;
        }
    }
    if (doc.FindNext(L"light_info")) {
        std::array<bool, kLightEffectCount> effects{};
        doc.EnterElement();
        // Child light_n fills slot n-1, so light_3 sets effects[2]. A child that is not found
        // leaves its slot false.
        for (int n = 1; n <= kLightEffectCount; ++n) {
            if (doc.FindNext(L"light_" + std::to_wstring(n))) {
                effects[static_cast<std::size_t>(n - 1)] = IsOne(doc, L"enable");
            }
        }
        // The whole array is set once light_info is present, even if none of its children were
        // found.
        model.light_effects = effects;
    }
    return model;
}

KeyRecord FactoryKeyRecord(const ButtonDefinition& button) {
    KeyRecord record;
    record.key_code = button.key_value;
    record.layout_value = button.key_value;
    record.layout_desc = button.name_attr;
    record.macro_type = button.func_type;
    record.macro_value = button.func_value;
    record.macro_desc = button.func_desc_attr;
    return record;
}

void ApplyModelDescription(const ModelDescription& description, ModelDescriptionTarget& target) {
    if (!description.loaded) {
        return;
    }
    if (description.picture) {
        target.SetMousePicture(*description.picture);
    }
    if (description.lighting_page) {
        target.SetLightingPage(*description.lighting_page);
    }
    if (description.custom) {
        target.SetCustomSwitches(*description.custom);
    }
    if (description.firmware_url) {
        target.SetFirmwareUrl(*description.firmware_url);
    }
    // ClearKeys comes first and KeysAdded last. Each button adds its call-out and its factory
    // record in the same pass, so both lists stay in button order.
    if (description.has_keys) {
        target.ClearKeys();
        for (const ButtonDefinition& button : description.buttons) {
            target.AddKey(button, GetText(button.NameText()), GetText(button.FunctionText()));
            target.AddFactoryKey(FactoryKeyRecord(button));
        }
        target.KeysAdded();
    }
    if (description.light_effects) {
        target.SetLightEffects(*description.light_effects);
    }
}

ConfigDefaults ReadModelDefaults(const std::wstring& device_key, bool full_set) {
    ConfigDefaults values;
    XmlDoc doc;
    // Only mouse_info is needed here, so the cursor goes straight past the earlier children of
    // `mouse`. Any failure to reach it returns an empty list.
    if (!EnterModel(doc, device_key) || !doc.FindNext(L"mouse_info") || !doc.EnterElement()) {
        return values;
    }
    const auto add = [&](const wchar_t* key, int value) {
        values.emplace_back(key, std::to_wstring(value));
    };
    if (doc.FindNext(L"dpi_info")) {
        add(config_key::kDpiIndex, Number(doc, L"default_dpi"));
        add(config_key::kDpiFlag, Number(doc, L"dpi_count"));
        add(config_key::kDpiCount, Number(doc, L"dpi_count"));
        doc.EnterElement();
        // Levels dpi_1 to dpi_6 map to configuration levels 0 to 5, so dpi_2 fills
        // dpi_group1_value and dpi_group1_rgb. The colour is stored as the decimal text of its BGR
        // integer, so "#FF0000" becomes "255".
        for (int n = 1; n <= 6; ++n) {
            if (doc.FindNext(L"dpi_" + std::to_wstring(n))) {
                values.emplace_back(DpiValueKey(n - 1), std::to_wstring(Number(doc, L"value")));
                values.emplace_back(DpiColourKey(n - 1),
                                    std::to_wstring(ColorTextToBgr(doc.GetAttribute(L"color"))));
            }
        }
        // Back at the children of mouse_info, so the remaining searches can still find report_rate
        // and the sleep and wake options.
        doc.LeaveElement();
    }
    if (!full_set) {
        return values;
    }
    if (doc.FindNext(L"report_rate")) {
        add(L"report_rate", Number(doc, L"default_value"));
    }
    // Each option is searched after the previous match, so they are found only in this order.
    for (const wchar_t* key : {L"sleep_light", L"move_wakeup", L"move_closelight"}) {
        if (doc.FindNext(key)) {
            add(key, Number(doc, L"value"));
        }
    }
    return values;
}

}  // namespace pellora
