#pragma once
// The desktop portal's file chooser (org.freedesktop.portal.FileChooser, OpenFile and SaveFile):
// the desktop's own dialog, also from inside a sandbox. The call returns a request handle at
// once; the user's answer arrives later as the request's Response signal. Both are handled on
// the chooser's own D-Bus thread.
//
// With no portal on the bus (or one whose dialog could not be shown) the answer is
// "unavailable", so a ChainedFileChooser goes on to zenity and kdialog.

#include <memory>
#include <string>

#include "platform/file_chooser.h"

namespace pellora {

class GlibThread;

class PortalFileChooser : public FileChooser {
  public:
    // `bus_address` empty: the session bus. Tests pass a private bus's address.
    explicit PortalFileChooser(std::string bus_address = {});
    // Requests still open are answered "cancelled".
    ~PortalFileChooser() override;

    void Choose(const FileChooserRequest& request, FileChooserDone done) override;

    struct State;  // lives on the D-Bus thread

  private:
    std::unique_ptr<GlibThread> thread_;
    std::shared_ptr<State> state_;
};

}  // namespace pellora
