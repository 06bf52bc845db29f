#pragma once
// How a stored profile name is shown: the names the program gave ("Profile 2", "配置2") are
// shown with the word of the current language; a name the user typed is shown as typed.

#include <string>

namespace pellora {

// `profile_word` is the current language's word for a profile. A name made of "Profile" or
// "配置", optional spaces and optional digits becomes that word, a space and the digits (no
// space without digits); any other name is returned unchanged.
std::wstring ShownProfileName(const std::wstring& stored, const std::wstring& profile_word);

}  // namespace pellora
