// Recording on the macro page: Record and Stop, and the captured input on its way into the
// step list.

#include <chrono>

#include "pages/macro/macro_page.h"
#include "pages/macro/macro_steps.h"
#include "pages/macro/macro_texts.h"
#include "pages/macro/raw_capture.h"
#include "pages/page_host.h"
#include "store/device_database.h"
#include "tessel/controls/buttons.h"
#include "tessel/controls/medit.h"
#include "tessel/platform/window.h"
#include "tessel/widgets/macro_widgets.h"

namespace pellora {

namespace {

namespace text = macro_text;

std::uint64_t NowMs(PageHost& host) {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(host.Clock().now().time_since_epoch())
            .count());
}

}  // namespace

void MacroPage::ToggleRecording() {
    if (recording_) {
        FinishRecording(false);
        return;
    }
    if (SelectedMacro() <= 0) {
        Notice(text::kNoMacroSelected, text::kRecord);
        return;
    }
    StartRecording();
}

void MacroPage::StartRecording() {
    HideStepEditor();
    int mode = MacroRecorder::kRealDelays;
    int fixed = 10;
    const auto checked = [&](unsigned id) {
        auto* r = controls_.As<DUI::CRadioButton>(id);
        return r != nullptr && r->GetCheck() != 0;
    };
    if (checked(kNoDelays)) {
        mode = MacroRecorder::kNoDelays;
    } else if (checked(kFixedDelay)) {
        mode = MacroRecorder::kFixedDelay;
        if (auto* field = controls_.As<DUI::MEdit>(kDelayTime)) {
            if (field->GetEditText().empty()) {
                field->SetEditText(L"10");
            }
            fixed = FieldNumber(field->GetEditText());
        }
    }
    recorder_.Start(mode, fixed, static_cast<int>(NowMs(*host_) & 0x7FFFFFFF));
    recording_store_ = host_->Store().Path();
    recording_macro_ = SelectedMacro();
    recording_ = true;
    StartCapture(kCaptureRecording);
    ShowRecordButton();
    // Where the display lets no program hear the others, the user must know to stay here.
    controls_.Show(kCaptureNotice, capture_ == nullptr || !capture_->SystemWide());
}

void MacroPage::FinishRecording(bool limit_reached) {
    if (!recording_) {
        return;
    }
    StopCapture();
    recording_ = false;
    ShowRecordButton();
    controls_.Show(kCaptureNotice, false);
    DUI::CRecordList* list = Steps();
    // Saved only into the macro it was recorded for, in the store it began in: the device (and
    // with it the store) may have changed meanwhile.
    if (list != nullptr && host_->Store().Path() == recording_store_ &&
        SelectedMacro() == recording_macro_) {
        recorder_.Finish(*list, NowMs(*host_));
        SaveSteps();
    }
    if (limit_reached) {
        Notice(text::kMacroFull, text::kRecordingStopped);
    }
}

void MacroPage::StopRecording() {
    FinishRecording(false);
}

void MacroPage::StartCapture(int mode) {
    capture_.reset();
    capture_mode_ = kCaptureNone;
    DUI::HWND window = Window();
    if (window == nullptr) {
        return;
    }
    capture_ = std::make_unique<RawCapture>(window);
    capture_mode_ = mode;
}

void MacroPage::StopCapture() {
    capture_.reset();
    capture_mode_ = kCaptureNone;
}

bool MacroPage::InsideControl(unsigned id, const DUI::POINT& screen) const {
    DUI::MControl* control = controls_.Get(id);
    if (control == nullptr || !control->IsVisible()) {
        return false;
    }
    DUI::POINT point = screen;
    if (!DUI::ScreenToClient(Window(), &point)) {
        return false;
    }
    return control->GetRect().PtInRect(DUI::CPoint(point.x, point.y)) != 0;
}

void MacroPage::OnRawInput(DUI::LPARAM handle) {
    if (host_ == nullptr || capture_mode_ == kCaptureNone) {
        return;
    }
    const CapturedEvent event = ReadCapturedEvent(handle);
    if (capture_mode_ == kCaptureKey) {
        OnCapturedKey(event);
        return;
    }
    DUI::CRecordList* list = Steps();
    if (!recording_ || list == nullptr) {
        return;
    }
    // Clicks on the step list and on the Stop button are the user working the page.
    if (event.kind == CapturedEvent::kMouse &&
        (InsideControl(kStepList, event.screen) || InsideControl(kRecord, event.screen))) {
        return;
    }
    if (recorder_.Record(event, *list) == MacroRecorder::Result::kFull) {
        FinishRecording(true);
    }
}

}  // namespace pellora
