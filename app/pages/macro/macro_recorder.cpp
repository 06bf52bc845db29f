/*
 * Implements MacroRecorder, which turns captured input into macro steps. Start resets the state
 * for one recording. Record takes each captured event and appends the delay before it, then its
 * step. Finish closes the recording with a trailing delay and with releases for anything still
 * held. Each step gets a timestamp from NextTimestamp that no list item already carries. held_
 * pairs each recorded press with its later release so the two share one timestamp. Start must run
 * before Record, and Finish clears held_ and recorded_ so the next Start begins clean.
 */
#include "pages/macro/macro_recorder.h"

#include <algorithm>
#include <set>

#include "pages/macro/macro_steps.h"
#include "tessel/widgets/macro_widgets.h"

namespace pellora {

void MacroRecorder::Start(int delay_mode, int fixed_delay, int first_timestamp) {
    delay_mode_ = delay_mode;
    fixed_delay_ = ClampTypedDelay(fixed_delay);
    counter_ = first_timestamp;
    last_event_ms_ = 0;
    have_last_ = false;
    recorded_ = false;
    held_.clear();
}

int MacroRecorder::NextTimestamp(const DUI::CRecordList& list) {
    std::set<int> used{0, -1};
    for (const DUI::RecordItem* item : list.GetRecordItems()) {
        used.insert(item->timestamp);
    }
    do {
        // The counter wraps from INT32_MAX to 1 instead of overflowing and skips 0, -1 and every
        // timestamp in the list. For example, with the counter at 5 and the list holding 6, it
        // returns 7.
        counter_ = counter_ == INT32_MAX ? 1 : counter_ + 1;
    } while (used.count(counter_) != 0);
    return counter_;
}

void MacroRecorder::AppendDelay(DUI::CRecordList& list, int ms) {
    list.AddString(DelayText(ms).c_str(), kMacroStepDelay, ms, NextTimestamp(list));
}

std::vector<MacroRecorder::Held>::iterator MacroRecorder::FindHeld(int press_kind, int code) {
    return std::find_if(held_.begin(), held_.end(),
                        [&](const Held& h) { return h.kind == press_kind && h.code == code; });
}

MacroRecorder::Result MacroRecorder::Record(const CapturedEvent& event, DUI::CRecordList& list) {
    if (event.name.empty() || event.kind == CapturedEvent::kOther || event.repeat) {
        return Result::kIgnored;
    }
    const bool mouse = event.kind == CapturedEvent::kMouse;
    const int press_kind = mouse ? kMacroStepButtonDown : kMacroStepKeyDown;
    // A release kind is always its press kind plus one; Finish relies on the same rule.
    const int kind = event.press ? press_kind : press_kind + 1;
    const auto held = FindHeld(press_kind, event.code);
    // A key held down repeats without saying so on some sources; a release whose press came
    // before the recording started has nothing to end.
    if (event.press == (held != held_.end())) {
        return Result::kIgnored;
    }
    // Checked before any delay is added, so an event that would not fit leaves the list untouched.
    if (list.GetEventCount() >= kMaxEvents) {
        return Result::kFull;
    }
    if (delay_mode_ == kRealDelays) {
        // The first event after Start has no delay before it because have_last_ is false, and an
        // event stamped at or before the previous one gets none either. Events at 1000 and 1250 ms
        // put a 250 ms delay between them, while a 40 s gap is cut to kMaxRecordedDelay.
        if (have_last_ && event.time_ms > last_event_ms_) {
            const auto d = std::min<std::uint64_t>(event.time_ms - last_event_ms_,
                                                   static_cast<std::uint64_t>(kMaxRecordedDelay));
            AppendDelay(list, static_cast<int>(d));
        }
        last_event_ms_ = event.time_ms;
        have_last_ = true;
    } else if (delay_mode_ == kFixedDelay && list.GetEventCount() > 0) {
        AppendDelay(list, fixed_delay_);
    }
    const int timestamp = NextTimestamp(list);
    list.AddString(StepText(kind, event.name).c_str(), kind, event.code, timestamp);
    if (event.press) {
        held_.push_back({press_kind, event.code, timestamp, event.name});
    } else {
        // The release takes its press's timestamp, so the two are edited as one action.
        list.UpdateTimeStamp(kind, event.code, held->timestamp);
        held_.erase(held);
    }
    recorded_ = true;
    return list.GetEventCount() >= kMaxEvents ? Result::kFull : Result::kRecorded;
}

void MacroRecorder::Finish(DUI::CRecordList& list, std::uint64_t now_ms) {
    if (recorded_) {
        // The closing delay runs from the last event to the moment of the stop.
        if (delay_mode_ == kRealDelays && have_last_ && now_ms > last_event_ms_) {
            const auto d = std::min<std::uint64_t>(now_ms - last_event_ms_,
                                                   static_cast<std::uint64_t>(kMaxRecordedDelay));
            AppendDelay(list, static_cast<int>(d));
        } else if (delay_mode_ == kFixedDelay) {
            AppendDelay(list, fixed_delay_);
        }
    }
    // Walking backwards releases the last-pressed key first, and each release reuses its press's
    // timestamp so the pair stays linked.
    for (auto it = held_.rbegin(); it != held_.rend(); ++it) {
        list.AddString(StepText(it->kind + 1, it->name).c_str(), it->kind + 1, it->code,
                       it->timestamp);
    }
    held_.clear();
    recorded_ = false;
}

}  // namespace pellora
