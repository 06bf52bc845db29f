/*
 * Declares the per-window PaintManager together with ImgResInfo, the cache entry for one picture
 * split into frames. The manager derives from CMTimer so that the high-resolution timer reaches it
 * through OnMTimer. Controls sit in two lists, areas and controls, and each list has its own
 * recursive mutex. Images are cached in three maps and private fonts in a fourth, and each map
 * owns its entries through unique_ptr, so the pointers the Add calls return point into those maps.
 * Repaint requests queue in m_pending under a plain mutex, and ApplyPendingUpdates completes them
 * before each paint.
 */
#pragma once
// One per window: holds the window's top-level controls, turns native messages into calls on
// them, keeps focus, hover, tooltips, timers and window dragging, paints the window, and caches
// its images and private fonts.

#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "tessel/core/cmtimer.h"
#include "tessel/core/mcontrolfont.h"
#include "tessel/platform/clock.h"
#include "tessel/platform/surface.h"

namespace DUI {

class MWindow;
class TooltipWindow;

// The mode is stored as an int in m_backMode, next to the parameter that SetBackMode also takes.
enum enumBackMode { BACK_MODE_NORMAL = 0, BACK_MODE_FRAME = 1 };

// A file-loaded entry is keyed by its path and a resource entry by its id, which gives three maps
// below. A frame count of 1 means the whole picture is one frame.
struct ImgResInfo {
    std::unique_ptr<Image> image;
    int frameWidth = 0;
    int frameHeight = 0;
    int frameCount = 1;
    CString source;
    unsigned resourceId = 0;
    CString resourceType;
};

// The class holds no lock across its whole state; each group of fields has its own mutex or is
// atomic.
class PaintManager : public CMTimer {
  public:
    PaintManager();
    ~PaintManager() override;

    void Init(HWND hwnd, MWindow* dialog);
    void DestroyData();
    int IsInitialised() const { return m_initialised; }

    // ---- factory and lists ----
    MControl* CreateControl(unsigned kind, MObject* parent, const wchar_t* className, unsigned id,
                            CRect rect, const wchar_t* title, int visible, int enabled);
    MControl* CreateArea(MObject* parent, const wchar_t* className, unsigned id, CRect rect,
                         const wchar_t* title, int visible, int enabled);
    MControl* CreateControl(MObject* parent, const wchar_t* className, unsigned id, CRect rect,
                            const wchar_t* title, int visible, int enabled);
    // Appends an already constructed control (kind 0 area, 1 control), giving it this manager.
    void AddControl(MControl* control, unsigned kind);
    // A lookup by control id.
    MControl* GetControl(unsigned id);
    std::vector<MControl*>& GetControls() { return m_controls; }
    std::vector<MControl*>& GetAreas() { return m_areas; }
    // Callers that walk the vectors returned above should hold the matching lock. Because the
    // mutexes are recursive, the same thread can take them again from inside a control callback
    // without deadlocking.
    std::recursive_mutex& ControlLock() { return m_controlLock; }
    std::recursive_mutex& AreaLock() { return m_areaLock; }
    int RemoveControl(MControl* control);
    void ClearControls();
    void ClearAreaControls();

    // ---- routing ----
    long OnWindowMessage(unsigned msg, unsigned wParam, long lParam);
    int PreTranslateMessage(MSG* msg);
    long OnControlUpdate(CRect rect, int flag, MControl* control);

    // ---- per-control native timers ----
    int SetTimer(MControl* control, unsigned key, unsigned ms);
    int KillTimer(MControl* control, unsigned key);
    // Kills every timer the control owns, where the overload above kills the one timer with that
    // key.
    void KillTimer(MControl* control);
    void ClearTimers();
    void OnTimer(unsigned id);

    // ---- high-resolution timer ----
    unsigned SetMTimer(unsigned ms);
    void KillMTimer(unsigned id);
    void KillMTimer();
    int AddMTimer(MControl* control);
    int DeleteTimer(MControl* control);
    // Declaring this override hides CMTimer's other OnMTimer overloads; the using-declaration
    // below makes them visible again.
    void OnMTimer(unsigned id) override;
    using CMTimer::OnMTimer;

    // ---- focus, hover, capture ----
    void SetFocusControl(MControl* control);
    // Records the focus control without telling either control (a press does the telling).
    void SetFocusRecord(MControl* control) { m_focus = control; }
    // A control being destroyed: drop every reference the manager keeps to it.
    void ForgetControl(MControl* control);
    // The hover and focus pointers are atomic loads: the manager does not keep the returned
    // control alive.
    MControl* GetFocusControl() const { return m_focus.load(); }
    MControl* GetHoverControl() const { return m_hover.load(); }
    MControl* GetNextFocusableControl();
    MControl* GetPrevFocusableControl();
    void SetCapture();
    void ReleaseCapture();
    int IsCaptured() const { return m_captured; }

    // ---- window properties ----
    void SetLayeredWindow(int layered) { m_layered = layered; }
    int IsLayered() const { return m_layered; }
    void EnableWndDrag(int enable) { m_windowDrag = enable; }
    void SetCaptionRect(CRect rect);
    CRect GetCaptionRect() const;
    void SetWindowMaxSize(int w, int h);
    void SetWindowMixSize(int w, int h);
    void GetWindowMinSize(int& w, int& h) const;
    void GetWindowManSize(int& w, int& h) const;
    CRect GetClientRect() const;
    CRect GetWindowRect() const;
    CSize GetClientSize() const;
    void SetClientRect(CRect rect);
    HWND GetPaintWnd() const { return m_hwnd.load(); }
    // The handle is the offscreen Surface owned by m_frame; it is null until that surface exists.
    HDC GetPaintDC() const { return m_frame.get(); }
    MWindow* GetMDialog() const { return m_dialog; }
    void Invalidate();
    void InvalidateRect(CRect rect, int erase);
    long SendMessageW(unsigned msg, unsigned wParam, long lParam);
    long PostMessageW(unsigned msg, unsigned wParam, long lParam);
    DWORD GetDefaultEnabledColor() const { return m_defaultEnabledColor; }
    void SetDefaultEnabledColor(DWORD color) { m_defaultEnabledColor = color; }
    void SetScrollResID(unsigned vertical, unsigned horizontal);
    unsigned GetScrollVID() const { return m_scrollV; }
    unsigned GetScrollHID() const { return m_scrollH; }

    // ---- tooltip ----
    int SetTooltip(const wchar_t* text, CRect rect);
    void ClearTooltip();
    void SetTooltipCtrlID(unsigned id) { m_tooltipOwner = id; }
    unsigned GetTooltipCtrlID() const { return m_tooltipOwner; }
    TooltipWindow* GetTooltipWindow() const { return m_tooltip.get(); }

    // ---- drawing ----
    int LoadBKImage(CString file);
    int LoadBKImage(unsigned id, CString type);
    void SetBackMode(enumBackMode mode, int parameter);
    void SetBackColor(DWORD inner, DWORD border);
    void SetMessage(CString text, CRect rect, int fontSize);
    void SetProgress(int percent, CString text, CRect rect);
    int GetProgressShown() const { return m_overlayShown; }
    int GetOverlayAlpha() const { return m_overlayAlpha; }
    // The cached entry is owned by its map's unique_ptr, and map nodes do not move on insertion,
    // so the pointer stays valid until ClearImgResInfo.
    ImgResInfo* AddImgResInfo(const wchar_t* file, int count);
    ImgResInfo* AddImgResInfo(unsigned id, CString type, int count, int fromApplication);
    void ClearImgResInfo();
    // Families are owned by m_fonts and keyed by family name; the returned pointers live until
    // ClearTempFont.
    FontFamily* AddTempFont(const wchar_t* family, const wchar_t* file);
    FontFamily* AddTempFont(const wchar_t* family, unsigned resourceId);
    FontFamily* FindTempFont(const wchar_t* family);
    int AddGDITempFont(unsigned resourceId, CString type);
    void ClearTempFont();
    // The bitmap pairs with m_dragBitmap.
    HBITMAP GetDropBitmap(MControl* control, const CRect& rect, DWORD color);
    // Paints the update region now (what the paint message does); returns 1 when painted.
    int Paint();
    // Paint pacing: the pause after each paint reads this clock.
    void SetClock(Clock* clock) { m_clock = clock; }

  private:
    void DrawBackground(Graphics& g, const CRect& client);
    void DrawOverlay(Graphics& g);
    void HandleMouseMove(CPoint point, unsigned flags);
    // Whether a responsive control later in the list (drawn above) is under the point.
    bool CoveredAt(MControl* hover, CPoint point);
    void HandleButtonDown(CPoint point, unsigned flags, bool right);
    void HandleButtonUp(CPoint point, unsigned flags, bool right);
    void HandleDblClk(CPoint point, unsigned flags, bool right);
    int HandleWheel(unsigned wParam, long lParam);
    void HandleLeave();
    void HandleDeactivate();
    void HandleKeyDown(unsigned key);
    void HandleMinMax(MINMAXINFO* info);
    void OverlayTimer(unsigned id);
    void MarkLaterSiblings(const CRect& rect, MControl* control, CRect& region);
    // Repaint requests, completed with their later overlapping siblings before each paint.
    void ApplyPendingUpdates();

    // Atomics let the inline getters read these values without taking a lock.
    std::atomic<int> m_initialised{0};
    std::atomic<HWND> m_hwnd{nullptr};
    MWindow* m_dialog = nullptr;
    std::atomic<DWORD> m_backInner{0x0C0B0A};
    std::atomic<DWORD> m_backBorder{0x983E50};
    std::atomic<int> m_maxW{0}, m_maxH{0}, m_minW{0}, m_minH{0};
    std::atomic<int> m_dragArmed{0};
    HBITMAP m_dragBitmap = nullptr;
    CPoint m_lastDragPoint;
    // The mutex is mutable so that the const getters GetCaptionRect and GetClientRect can lock it.
    // It guards the two CRects below, which are not atomic.
    mutable std::mutex m_rectLock;
    CRect m_caption;
    CRect m_client;
    std::atomic<int> m_layered{0};
    // Input state flags for mouse tracking, left and right presses, double clicks and capture.
    std::atomic<int> m_tracking{0};
    std::atomic<int> m_pressing{0};
    std::atomic<int> m_dblClkSeen{0};
    std::atomic<int> m_rightPressing{0};
    std::atomic<int> m_captured{0};
    std::atomic<MControl*> m_hover{nullptr};
    std::atomic<MControl*> m_focus{nullptr};
    std::atomic<int> m_windowDrag{1};
    // Owned by the manager; GetTooltipWindow hands out a non-owning pointer.
    std::unique_ptr<TooltipWindow> m_tooltip;
    std::atomic<unsigned> m_tooltipOwner{0};
    std::vector<MControl*> m_areas;
    std::vector<MControl*> m_controls;
    std::recursive_mutex m_areaLock;
    std::recursive_mutex m_controlLock;
    // Controls registered with AddMTimer; DeleteTimer removes them under m_fastTimerLock.
    std::vector<MControl*> m_fastTimers;
    std::recursive_mutex m_fastTimerLock;
    std::atomic<unsigned> m_fastTimerId{0};
    // Links the control and its key to the native timer id, so that OnTimer can find the owner.
    // The killed flag marks an entry as dead while it is still in the vector.
    struct TimerEntry {
        HWND hwnd;
        unsigned key;
        unsigned nativeId;
        bool killed;
        MControl* control;
    };
    std::vector<TimerEntry> m_timers;
    std::recursive_mutex m_timerLock;
    unsigned m_nextTimerId = 4096;
    // Overlay.
    std::recursive_mutex m_overlayLock;
    CString m_overlayText;
    CRect m_overlayRect;
    int m_overlayFontSize = 16;
    std::atomic<int> m_overlayAlpha{0};
    std::atomic<int> m_overlayShown{0};
    // Starts at -1, with no target set.
    std::atomic<int> m_overlayTarget{-1};
    std::atomic<DWORD> m_defaultEnabledColor{0x808080};
    std::atomic<unsigned> m_scrollV{0};
    std::atomic<unsigned> m_scrollH{0};
    std::atomic<int> m_backMode{0};
    std::atomic<int> m_backParam{4};
    std::unique_ptr<Image> m_backImage;
    // Guards m_backImage, which LoadBKImage replaces.
    std::recursive_mutex m_backLock;
    // The offscreen surface that painting draws into.
    std::unique_ptr<Surface> m_frame;
    // Caches.
    std::recursive_mutex m_imageLock;
    // File images are keyed by path; application and library resources are keyed by id in separate
    // maps, so the same id can be cached once in each.
    std::map<CString, std::unique_ptr<ImgResInfo>> m_fileImages;
    std::map<unsigned, std::unique_ptr<ImgResInfo>> m_appImages;
    std::map<unsigned, std::unique_ptr<ImgResInfo>> m_libImages;
    std::recursive_mutex m_fontLock;
    std::map<CString, std::unique_ptr<FontFamily>> m_fonts;
    // Ids of the fonts that AddGDITempFont added.
    std::vector<unsigned> m_gdiFonts;
    // Not owned; stays null until SetClock.
    Clock* m_clock = nullptr;
    struct PendingUpdate {
        CRect rect;
        const MControl* control;  // compared, never dereferenced: it may be gone by then
    };
    // A plain mutex separate from the recursive ones above. It guards only m_pending, which
    // OnControlUpdate fills and ApplyPendingUpdates drains.
    std::mutex m_pendingLock;
    std::vector<PendingUpdate> m_pending;
};

}  // namespace DUI
