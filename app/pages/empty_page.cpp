/*
 * Builds nothing; counts each message and returns 0 for all.
 */
#include "pages/empty_page.h"

namespace pellora {

void EmptyPage::Build(PageHost&, DUI::MControl&) {}

long EmptyPage::OnMessage(unsigned, unsigned, unsigned, long) {
    ++messages_;
    return 0;
}

}  // namespace pellora
