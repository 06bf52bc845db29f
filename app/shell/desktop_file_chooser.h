#pragma once
// The main window's file chooser on a Linux desktop: the desktop portal first, then zenity,
// then kdialog. The answer arrives on a helper thread; the window posts it to its own.

#include <functional>
#include <string>

#include "pages/page_host.h"

namespace pellora {

using ChooseFileHook =
    std::function<void(const FileRequest& request, unsigned long parent, FileChosen done)>;

// The hook keeps its choosers alive for as long as any copy of it exists. A request that no
// chooser could show is answered with an empty path, as a cancel is.
ChooseFileHook MakeDesktopFileChooser();

}  // namespace pellora
