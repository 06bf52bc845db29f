#include "pages/standard_pages.h"

#include <memory>

#include "pages/dpi/dpi_page.h"
#include "pages/keys/key_page.h"
#include "pages/lighting_page.h"
#include "pages/macro/macro_page.h"
#include "pages/mouse_page.h"
#include "pages/system_page.h"

namespace pellora {

namespace {

// Containers the frame creates for the pages.
constexpr unsigned kMacroContainer = 53;
constexpr unsigned kLightingContainer = 54;
constexpr unsigned kMouseContainer = 55;
constexpr unsigned kSystemContainer = 56;

}  // namespace

void AddStandardPages(PageRouter& router) {
    // The pages number their controls independently and some numbers repeat between pages;
    // the router prefers the page that is shown.
    auto keys = std::make_unique<KeyPage>();
    KeyPage* key_page = keys.get();
    router.Add(std::move(keys));
    router.Add(std::make_unique<DpiPage>());
    router.Add(std::make_unique<LightingPage>(kPageLighting, kLightingContainer));
    router.Add(std::make_unique<MacroPage>(kPageMacro, kMacroContainer, key_page));
    router.Add(std::make_unique<MousePage>(kPageMouse, kMouseContainer));
    router.Add(std::make_unique<SystemPage>(kPageSystem, kSystemContainer));
}

}  // namespace pellora
