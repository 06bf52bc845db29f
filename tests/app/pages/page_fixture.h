#pragma once
// The main window on the simulated mouse with its questions answered by the test: every
// message box is recorded and answered with `answer`.

#include "../shell/main_window_fixture.h"
#include "onboard_memory.h"
#include "pages/standard_pages.h"
#include "tessel/controls/lists.h"

namespace pellora::testing {

class AnsweringWindow : public DeviceMainDlg {
  public:
    using DeviceMainDlg::DeviceMainDlg;
    int ShowMessageBox(const std::wstring& text, const std::wstring&, int buttons) override {
        asked.push_back(text);
        button_counts.push_back(buttons);
        return answer;
    }
    void ShowSaveTip() override { ++save_tips; }

    int answer = static_cast<int>(DUI::IDOK);
    std::vector<std::wstring> asked;
    std::vector<int> button_counts;
    int save_tips = 0;
};

class PageTest : public MainWindowTest {
  protected:
    void OpenDevice(int type = 1, Link link = Link::kCable) {
        bus->Plug(type, link);
        Start<AnsweringWindow>();
        OpenSelected();
    }
    // The window's store (the core's).
    DeviceDatabase& Db() { return core->db(); }
    AnsweringWindow& Window() { return static_cast<AnsweringWindow&>(*window); }
    template <class T>
    T* PageNamed(const char* name) {
        return dynamic_cast<T*>(window->Pages().Find(name));
    }
    bool ShowView(const char* name) {
        const bool shown = window->ShowNamedView(name);
        Settle();
        return shown;
    }
    sim::OnboardMemory Memory(int type = 1) {
        sim::OnboardMemory m;
        EXPECT_TRUE(bus->GetMemory(type, m));
        return m;
    }
    // A notification from a page control, as the control sends it.
    long Notify(unsigned id, unsigned code, unsigned wParam = 0) {
        const long answer = window->OnMessage(id, code, wParam, 0);
        Settle();
        return answer;
    }
    int Profile() { return Db().GetActiveProfile(); }
    std::wstring Config(const wchar_t* key) {
        std::wstring value;
        Db().GetConfigValue(Profile(), key, value);
        return value;
    }
};

}  // namespace pellora::testing
