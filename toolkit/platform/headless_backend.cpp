// Windows that exist only in memory: nothing is shown, every frame stays in the window state.
#include <mutex>

#include "platform/backend.h"

namespace DUI {
namespace {

// Shared settings of the in-memory screen, read by every headless backend and changed only by
// SetHeadlessDisplayForTesting; the lock guards all four values so a reader never sees half of an
// update.
struct HeadlessDisplay {
    std::mutex lock;
    // A 1920 x 1080 screen at 100 % with a 40-pixel panel at the bottom.
    int width = 1920;
    int height = 1080;
    UINT dpi = USER_DEFAULT_SCREEN_DPI;
    // The work area is the screen less the panel: 1080 - 40 = 1040 rows, at full width.
    CRect work{0, 0, 1920, 1040};
};

HeadlessDisplay& Display() {
    static HeadlessDisplay display;
    return display;
}

}  // namespace

// Replaces the whole display at once under the lock, so later WorkArea, ScreenSize and Dpi calls
// see the new values; the work area is taken as given, not checked against the size.
void SetHeadlessDisplayForTesting(int width, int height, UINT dpi, const RECT& workArea) {
    HeadlessDisplay& d = Display();
    std::lock_guard lock(d.lock);
    d.width = width;
    d.height = height;
    d.dpi = dpi;
    d.work = CRect(workArea);
}

namespace detail {
namespace {

class HeadlessBackend final : public Backend {
  public:
    BackendKind Kind() const override { return BackendKind::Headless; }
    // Creating always succeeds and keeps nothing in backendData: the window's own state holds the
    // frame.
    bool Create(NativeWindow*) override { return true; }
    void Destroy(NativeWindow*) override {}
    void Show(NativeWindow*, bool) override {}
    void Place(NativeWindow*) override {}
    void Present(NativeWindow*, const CRect&) override {}
    bool WorkArea(RECT* rect) override {
        HeadlessDisplay& d = Display();
        std::lock_guard lock(d.lock);
        *rect = d.work;
        return true;
    }
    bool ScreenSize(int* width, int* height) override {
        HeadlessDisplay& d = Display();
        std::lock_guard lock(d.lock);
        *width = d.width;
        *height = d.height;
        return true;
    }
    UINT Dpi() override {
        HeadlessDisplay& d = Display();
        std::lock_guard lock(d.lock);
        return d.dpi;
    }
    bool PerPixelAlpha() const override { return true; }
};

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend() {
    return std::make_unique<HeadlessBackend>();
}

}  // namespace detail
}  // namespace DUI
