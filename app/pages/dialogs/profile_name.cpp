#include "pages/dialogs/profile_name.h"

namespace pellora {

namespace {

// The words the program writes into the names of the profiles it creates.
constexpr const wchar_t* kGivenPrefixes[] = {L"Profile", L"配置"};

}  // namespace

std::wstring ShownProfileName(const std::wstring& stored, const std::wstring& profile_word) {
    for (const wchar_t* prefix : kGivenPrefixes) {
        const std::wstring p(prefix);
        if (stored.compare(0, p.size(), p) != 0) {
            continue;
        }
        std::size_t i = p.size();
        while (i < stored.size() && stored[i] == L' ') {
            ++i;
        }
        const std::wstring digits = stored.substr(i);
        for (const wchar_t c : digits) {
            if (c < L'0' || c > L'9') {
                return stored;  // "Profiles CS" is the user's own name
            }
        }
        return digits.empty() ? profile_word : profile_word + L" " + digits;
    }
    return stored;
}

}  // namespace pellora
