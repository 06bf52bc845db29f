#include "pages/standard_pages.h"

#include <memory>

#include "pages/dpi/dpi_page.h"
#include "pages/empty_page.h"
#include "pages/keys/key_page.h"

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
    router.Add(std::make_unique<KeyPage>());
    router.Add(std::make_unique<DpiPage>());
    router.Add(std::make_unique<EmptyPage>(kPageLighting, kLightingContainer,
                                           std::vector<IdRange>{{192, 233}}));
    router.Add(
        std::make_unique<EmptyPage>(kPageMacro, kMacroContainer, std::vector<IdRange>{{160, 191}}));
    router.Add(
        std::make_unique<EmptyPage>(kPageMouse, kMouseContainer, std::vector<IdRange>{{192, 249}}));
    router.Add(std::make_unique<EmptyPage>(kPageSystem, kSystemContainer,
                                           std::vector<IdRange>{{248, 288}}));
}

}  // namespace pellora
