#pragma once
// Turns captured key and button events into the steps of a macro while the page records: the
// delays between them (none, the real ones capped at 31 s, or a fixed one), a release sharing
// its press's timestamp, timestamps that never collide with the list's, auto-repeat and stray
// releases left out, and the 30-event stop.

#include <cstdint>
#include <string>
#include <vector>

#include "pages/macro/raw_capture.h"

namespace DUI {
class CRecordList;
}

namespace pellora {

class MacroRecorder {
  public:
    // Delay modes, as the page's delay option stores them.
    static constexpr int kNoDelays = 0;
    static constexpr int kRealDelays = 1;
    static constexpr int kFixedDelay = 2;
    // A recording stops once the list holds this many events.
    static constexpr int kMaxEvents = 30;

    enum class Result {
        kIgnored,   // not a step (no name, repeat, a release whose press was not recorded)
        kRecorded,  // added, recording goes on
        kFull,      // the list is full: recording stops (the event was added when it fitted)
    };

    // `first_timestamp` starts the counter the steps are numbered with.
    void Start(int delay_mode, int fixed_delay, int first_timestamp);
    Result Record(const CapturedEvent& event, DUI::CRecordList& list);
    // At the stop: the delay after the last recorded event (only when one was recorded), then
    // a release for every key or button still held, so the mouse never keeps one down.
    void Finish(DUI::CRecordList& list, std::uint64_t now_ms);

    int DelayMode() const { return delay_mode_; }
    bool RecordedAny() const { return recorded_; }

  private:
    struct Held {
        int kind;  // the press kind
        int code;
        int timestamp;
        std::wstring name;
    };
    int NextTimestamp(const DUI::CRecordList& list);
    void AppendDelay(DUI::CRecordList& list, int ms);
    std::vector<Held>::iterator FindHeld(int press_kind, int code);

    int delay_mode_ = kRealDelays;
    int fixed_delay_ = 10;
    int counter_ = 0;
    std::uint64_t last_event_ms_ = 0;
    bool have_last_ = false;
    bool recorded_ = false;
    std::vector<Held> held_;
};

}  // namespace pellora
