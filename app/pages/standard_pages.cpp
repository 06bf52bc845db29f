#include "pages/standard_pages.h"

#include <memory>

#include "pages/empty_page.h"
#include "pages/lighting_page.h"
#include "pages/mouse_page.h"
#include "pages/system_page.h"

namespace pellora {

namespace {

// Containers the frame creates for the pages.
constexpr unsigned kKeyContainer = 50;
constexpr unsigned kDpiContainer = 52;
constexpr unsigned kMacroContainer = 53;
constexpr unsigned kLightingContainer = 54;
constexpr unsigned kMouseContainer = 55;
constexpr unsigned kSystemContainer = 56;

}  // namespace

void AddStandardPages(PageRouter& router) {
    // The pages number their controls independently and some numbers repeat between pages;
    // the router prefers the page that is shown.
    router.Add(
        std::make_unique<EmptyPage>(kPageKeys, kKeyContainer, std::vector<IdRange>{{67, 182}}));
    router.Add(
        std::make_unique<EmptyPage>(kPageDpi, kDpiContainer, std::vector<IdRange>{{115, 148}}));
    router.Add(std::make_unique<LightingPage>(kPageLighting, kLightingContainer));
    router.Add(
        std::make_unique<EmptyPage>(kPageMacro, kMacroContainer, std::vector<IdRange>{{160, 191}}));
    router.Add(std::make_unique<MousePage>(kPageMouse, kMouseContainer));
    router.Add(std::make_unique<SystemPage>(kPageSystem, kSystemContainer));
}

}  // namespace pellora
