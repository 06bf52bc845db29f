#include "store/default_lights.h"

namespace pellora {

namespace {

// Parameter flags of an effect (config_func).
constexpr int kBrightnessAdjustable = 0x1;
constexpr int kSpeedAdjustable = 0x2;
constexpr int kOneColour = 0x10;
constexpr int kSevenColours = 0x800;

struct EffectRow {
    int mode;
    const wchar_t* stored_name;
    int flags;
    int text_id;  // language text of the displayed name, kept in `reserved`
};

// In the order of the switches light_1 … light_6. Breathing sends all seven colours and steady
// light its first one, so those two let the user choose them.
constexpr std::array<EffectRow, kLightEffectSwitches> kEffects = {{
    {1, L"流光", kSpeedAdjustable, 280},
    {2, L"呼吸", kSpeedAdjustable | kSevenColours, 281},
    {3, L"常亮", kBrightnessAdjustable | kOneColour, 282},
    {4, L"霓虹", kSpeedAdjustable, 283},
    {5, L"七彩波浪", kSpeedAdjustable, 284},
    {0, L"关闭", 0, 285},
}};

constexpr int kDefaultBrightness = 4;
constexpr int kDefaultSpeed = 2;
// Red, green, blue, cyan, yellow, magenta, white as stored (0x00BBGGRR).
constexpr int kDefaultColours[kLightColourCount] = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFF00,
                                                    0x00FFFF, 0xFF00FF, 0xFFFFFF};

}  // namespace

bool CreateDefaultLights(DeviceDatabase& db, int profile, const LightEffectSwitches& enabled) {
    auto hold = db.Lock();
    SQLiteAutoTransaction transaction(&db);
    if (!transaction.Begin()) {
        return false;
    }
    for (std::size_t i = 0; i < kEffects.size(); ++i) {
        if (!enabled[i]) {
            continue;
        }
        LightRecord light;
        light.profile = profile;
        light.name = kEffects[i].stored_name;
        light.mode = kEffects[i].mode;
        light.brightness = kDefaultBrightness;
        light.speed = kDefaultSpeed;
        light.colorful = 1;
        std::copy(std::begin(kDefaultColours), std::end(kDefaultColours), light.color_values);
        light.config_func = kEffects[i].flags;
        light.reserved = kEffects[i].text_id;
        if (db.AddLight(light) <= 0) {
            transaction.Rollback();
            return false;
        }
    }
    db.SetActiveLightMode(profile, kDefaultLightMode);
    if (!transaction.End()) {
        transaction.Rollback();
        return false;
    }
    return true;
}

}  // namespace pellora
