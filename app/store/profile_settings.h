#pragma once
// The configuration keys the program reads and writes itself, named once, and typed access to
// a profile's values over the store. The store keeps every value as decimal text (colours as
// the text of 0x00BBGGRR); ProfileSettings does the conversion in one place.

#include <string>

#include "store/device_database.h"

namespace pellora {

namespace config_key {
inline constexpr const wchar_t* kDpiIndex = L"dpi_index";
inline constexpr const wchar_t* kDpiCount = L"dpi_count";
inline constexpr const wchar_t* kDpiFlag = L"dpi_flag";
inline constexpr const wchar_t* kReportRate = L"report_rate";
inline constexpr const wchar_t* kReportRateWireless = L"report_rate_wireless";
inline constexpr const wchar_t* kLiftoffHeight = L"liftoff_height";
inline constexpr const wchar_t* kSensorFlag = L"sensor_flag";
inline constexpr const wchar_t* kSleepLight = L"sleep_light";
inline constexpr const wchar_t* kMoveWakeup = L"move_wakeup";
inline constexpr const wchar_t* kMoveCloselight = L"move_closelight";
inline constexpr const wchar_t* kButtonRespondtime = L"button_respondtime";
}  // namespace config_key

// DPI levels the mouse takes (0x03, 0x04, 0x13, 0x14); the store holds more.
inline constexpr int kDeviceDpiLevels = 6;

// "dpi_group<level>_value" and "dpi_group<level>_rgb", level counted from 0.
std::wstring DpiValueKey(int level);
std::wstring DpiColourKey(int level);

class ProfileSettings {
  public:
    ProfileSettings(DeviceDatabase& db, int profile) : db_(db), profile_(profile) {}

    int profile() const { return profile_; }

    // A missing or unreadable value reads as 0, as the C runtime's conversion gives it.
    int GetInt(const std::wstring& key) const;
    bool SetInt(const std::wstring& key, int value);

    int DpiLevel(int level) const { return GetInt(DpiValueKey(level)); }
    bool SetDpiLevel(int level, int dpi) { return SetInt(DpiValueKey(level), dpi); }
    // 0x00BBGGRR.
    int DpiColour(int level) const { return GetInt(DpiColourKey(level)); }
    bool SetDpiColour(int level, int bgr) { return SetInt(DpiColourKey(level), bgr); }

  private:
    DeviceDatabase& db_;
    int profile_;
};

}  // namespace pellora
