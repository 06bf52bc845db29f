/*
 * PageRouter owns the pages in the order they were added and finds them by name, by container or
 * by identifier. Dispatch uses Route to pick the page and forwards the notification to that page's
 * OnMessage.
 */
#include "pages/page_router.h"

#include <algorithm>

namespace pellora {

// True when any declared range contains the identifier; a page that declared no ranges owns
// nothing.
bool Page::Owns(unsigned id) const {
    return std::any_of(ids_.begin(), ids_.end(), [id](const IdRange& r) { return r.Contains(id); });
}

// A null page is ignored, so pages_ never holds null and the loops below can dereference every
// entry.
void PageRouter::Add(std::unique_ptr<Page> page) {
    if (page) {
        pages_.push_back(std::move(page));
    }
}

// The first page added under that name wins when names repeat.
Page* PageRouter::Find(const std::string& name) const {
    for (const auto& p : pages_) {
        if (p->Name() == name) {
            return p.get();
        }
    }
    return nullptr;
}

Page* PageRouter::ForContainer(unsigned container_id) const {
    for (const auto& p : pages_) {
        if (p->ContainerId() == container_id) {
            return p.get();
        }
    }
    return nullptr;
}

// A shown owner is returned at once; otherwise the earliest-added owner. For example, if the key
// and macro pages both own 300 and only the macro container is visible, the macro page gets it.
// With an empty `shown`, the first owner always wins.
Page* PageRouter::Route(unsigned id, const std::function<bool(unsigned)>& shown) const {
    Page* first = nullptr;
    for (const auto& p : pages_) {
        if (!p->Owns(id)) {
            continue;
        }
        if (shown && shown(p->ContainerId())) {
            return p.get();
        }
        if (first == nullptr) {
            first = p.get();
        }
    }
    return first;
}

// The result is nullopt only when no page owns the identifier; otherwise it is whatever the page
// returned, 0 included.
std::optional<long> PageRouter::Dispatch(unsigned id, unsigned code, unsigned wParam, long lParam,
                                         const std::function<bool(unsigned)>& shown) const {
    if (Page* page = Route(id, shown)) {
        return page->OnMessage(id, code, wParam, lParam);
    }
    return std::nullopt;
}

void PageRouter::ForEach(const std::function<void(Page&)>& fn) const {
    for (const auto& p : pages_) {
        fn(*p);
    }
}

}  // namespace pellora
