#pragma once
// What the program's small windows share: their window styles, the button picture and the way
// a control of a dialog is made and given its look.

#include "tessel/core/mdialog.h"
#include "tessel/platform/messages.h"

namespace pellora::dialogs {

// A pop-up drawn by the toolkit, visible from creation.
inline constexpr DUI::DWORD kPopupStyle =
    DUI::WS_POPUP | DUI::WS_VISIBLE | DUI::WS_CLIPSIBLINGS | DUI::WS_CLIPCHILDREN;
// Pop-ups that must stay out of the task bar.
inline constexpr DUI::DWORD kToolWindow = DUI::WS_EX_TOOLWINDOW;

inline constexpr const wchar_t* kButtonImage = L"img_button.png";
inline constexpr int kButtonFrames = 4;
inline constexpr const wchar_t* kCloseImage = L"sysbtn_close.png";
inline constexpr int kDialogFontSize = 16;

// Notification code of a click, as every toolkit button sends it.
inline constexpr unsigned kClicked = 2;

// A control of `dialog` by class name, cast to what the caller configures; null when the
// factory does not know the class.
template <class T>
T* Make(DUI::MDialog& dialog, const wchar_t* class_name, unsigned id, DUI::CRect rect,
        const wchar_t* title = L"") {
    return dynamic_cast<T*>(dialog.CreateControl(class_name, id, rect, title, 1, 1));
}

}  // namespace pellora::dialogs
