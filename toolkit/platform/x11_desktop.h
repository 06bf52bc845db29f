#pragma once
// The few desktop questions SDL does not answer, asked of the X server directly. Every call is a
// harmless no-op (0 or false) under Wayland or without a display.

#include "tessel/platform/types.h"

struct SDL_Window;

namespace DUI::detail {

// The desktop's text scale as dots per inch (the "Xft.dpi" resource); 0 when none is set.
UINT X11DesktopDpi();
// Asks the window manager to activate the window as a pager would, which focus-stealing
// prevention lets through; without a window manager, gives it the keyboard focus.
bool X11ForceActivate(SDL_Window* window);
// Maps the window without giving it the keyboard: SDL's own show hands the focus to every new
// window when no window manager runs, and a window manager is told (user time 0) not to focus
// it. False when the window is not an X11 one; the caller then shows it the ordinary way.
bool X11ShowWithoutActivation(SDL_Window* window);

}  // namespace DUI::detail
