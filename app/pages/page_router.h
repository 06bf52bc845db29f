#pragma once
// The pages of the main window and the routing of notifications to them by identifier range.
// Two pages may use the same numbers (each page numbers its controls on its own); a
// notification then goes to the page that is shown, else to the first page that declares it.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "pages/page.h"

namespace pellora {

class PageRouter {
  public:
    void Add(std::unique_ptr<Page> page);
    const std::vector<std::unique_ptr<Page>>& Pages() const { return pages_; }
    Page* Find(const std::string& name) const;
    Page* ForContainer(unsigned container_id) const;

    // The page a notification of `id` goes to; `shown` tells whether a container is visible.
    Page* Route(unsigned id, const std::function<bool(unsigned container_id)>& shown) const;
    // Routes and answers; nullopt when no page declares the identifier.
    std::optional<long> Dispatch(unsigned id, unsigned code, unsigned wParam, long lParam,
                                 const std::function<bool(unsigned)>& shown) const;

    void ForEach(const std::function<void(Page&)>& fn) const;

  private:
    std::vector<std::unique_ptr<Page>> pages_;
};

}  // namespace pellora
