// The program icon for desktops: one PNG per size and a scalable SVG, laid out as the hicolor
// icon theme wants them (SIZExSIZE/apps/NAME.png, scalable/apps/NAME.svg).
#pragma once

#include <filesystem>
#include <string>

namespace pellora::theme {

bool WriteHicolorIcons(const std::filesystem::path& root, const std::string& name);

}  // namespace pellora::theme
