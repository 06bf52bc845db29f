// Notifications reach the page that declares their identifier, the shown page first when two
// pages use the same numbers.

#include <gtest/gtest.h>

#include <set>

#include "pages/empty_page.h"
#include "pages/page_router.h"
#include "pages/standard_pages.h"

namespace pellora::testing {
namespace {

TEST(PageRouter, RoutesByRangeAndPrefersTheShownPage) {
    PageRouter router;
    router.Add(std::make_unique<EmptyPage>("a", 50, std::vector<IdRange>{{100, 120}}));
    router.Add(std::make_unique<EmptyPage>("b", 52, std::vector<IdRange>{{110, 130}, {200, 200}}));
    auto* a = static_cast<EmptyPage*>(router.Find("a"));
    auto* b = static_cast<EmptyPage*>(router.Find("b"));
    const auto shown_is = [](unsigned container) {
        return [container](unsigned c) { return c == container; };
    };
    const struct {
        unsigned id;
        unsigned shown;
        Page* expected;
    } cases[] = {
        {100, 52, a},       // only a declares it, shown or not
        {115, 50, a},       // both: the shown one
        {115, 52, b},       //
        {115, 0, a},        // both, neither shown: the first
        {200, 50, b},       // b's second range
        {130, 50, b},       // range ends are inclusive
        {131, 50, nullptr}  // nobody's
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(router.Route(c.id, shown_is(c.shown)), c.expected);
    }
    EXPECT_FALSE(router.Dispatch(131, 2, 0, 0, shown_is(50)).has_value());
    EXPECT_TRUE(router.Dispatch(115, 2, 0, 0, shown_is(52)).has_value());
    EXPECT_EQ(b->messages_seen(), 1);
    EXPECT_EQ(a->messages_seen(), 0);
}

TEST(PageRouter, StandardPagesHaveDistinctNamesAndContainers) {
    PageRouter router;
    AddStandardPages(router);
    std::set<std::string> names;
    std::set<unsigned> containers;
    for (const auto& p : router.Pages()) {
        names.insert(p->Name());
        containers.insert(p->ContainerId());
        EXPECT_FALSE(p->Ids().empty()) << p->Name();
    }
    EXPECT_EQ(names.size(), router.Pages().size());
    EXPECT_EQ(containers.size(), router.Pages().size());
    for (const char* name :
         {kPageKeys, kPageDpi, kPageMacro, kPageLighting, kPageMouse, kPageSystem}) {
        EXPECT_NE(router.Find(name), nullptr) << name;
    }
}

}  // namespace
}  // namespace pellora::testing
