#pragma once
// Opening a web page or a local file in the user's own program for it. Only http, https and
// file addresses are opened: the texts and the version endpoint are data, and an address from
// them must never start anything else.

#include <string>

#include "platform/process_spawn.h"

namespace pellora {

// http://, https:// or file:// (the scheme in any case), followed by something, with no
// whitespace or control characters anywhere.
bool IsOpenableUrl(const std::string& url);

class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    // False when the address is refused or no opener could be started.
    virtual bool Open(const std::string& url) = 0;
};

// Hands the address to xdg-open, which also goes through the desktop portal inside a sandbox.
class DesktopUrlOpener : public UrlOpener {
  public:
    explicit DesktopUrlOpener(ProgramLauncher launcher = SpawnDetached)
        : launcher_(std::move(launcher)) {}
    bool Open(const std::string& url) override;

  private:
    ProgramLauncher launcher_;
};

}  // namespace pellora
