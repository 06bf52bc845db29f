#pragma once
// The pages of the main window in the order they are built (key page, DPI page, lighting page,
// macro page, mouse-settings page, system settings view), each with its container and the
// identifiers it answers.

#include "pages/page_router.h"

namespace pellora {

// Page names, also the --page values of the screenshot option.
inline constexpr const char* kPageKeys = "keys";
inline constexpr const char* kPageDpi = "dpi";
inline constexpr const char* kPageLighting = "lighting";
inline constexpr const char* kPageMacro = "macro";
inline constexpr const char* kPageMouse = "mouse";
inline constexpr const char* kPageSystem = "system";

void AddStandardPages(PageRouter& router);

}  // namespace pellora
