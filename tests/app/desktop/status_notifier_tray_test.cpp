/*
 * Runs StatusNotifierTray on a private bus, with a FakeWatcher as the panel and a DbusClient
 * playing the panel's reads and clicks. The first test checks several things: one registration for
 * repeated Adds, a tooltip cut to 127 characters, icon bytes in A, R, G, B order, activation and
 * context-menu positions, and menu labels with clicks turned into commands. The second follows the
 * host coming, going and returning, and checks that Remove is final. The last checks that an
 * unreachable bus neither blocks nor reports a host.
 */
#include "platform/desktop/status_notifier_tray.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>

#include "dbus_client.h"
#include "fake_watcher.h"
#include "support/private_bus.h"
#include "support/wait.h"

using pellora::StatusNotifierTray;
using pellora::TraySetup;
using pellora::testing::DbusClient;
using pellora::testing::FakeWatcher;
using pellora::testing::PrivateBus;
using pellora::testing::WaitFor;

namespace {

constexpr const char* kItemInterface = "org.kde.StatusNotifierItem";
constexpr const char* kMenuInterface = "com.canonical.dbusmenu";
// GetLayout's property filter: empty asks for every property.
const gchar* const kNoNames[] = {nullptr};

// What the tray handed to the window, counted across its thread.
struct Seen {
    // One mutex guards the counts, the positions and the host changes, since the tray's callbacks
    // arrive on its thread.
    std::mutex mutex;
    std::map<std::string, int> counts;
    std::vector<bool> host_changes;
    int x = 0;
    int y = 0;

    // Each event overwrites x and y, so the position read back is the most recent event's.
    void Count(const std::string& what, int at_x = 0, int at_y = 0) {
        std::lock_guard lock(mutex);
        ++counts[what];
        x = at_x;
        y = at_y;
    }
    int Of(const std::string& what) {
        std::lock_guard lock(mutex);
        return counts[what];
    }
    std::vector<bool> HostChanges() {
        std::lock_guard lock(mutex);
        return host_changes;
    }
};

TraySetup MakeSetup(Seen* seen, std::wstring name) {
    TraySetup setup;
    setup.application_name = std::move(name);
    // The icon is 2 by 1 pixels; each pixel is a 32-bit A, R, G, B value, so 0x80FF0000 is
    // half-transparent red.
    setup.icon = {{2, 1, {0x80FF0000u, 0xFF00FF00u}}};
    setup.exit_label = L"E_xit";
    setup.about_label = L"About";
    setup.events.activate = [seen](int x, int y) { seen->Count("activate", x, y); };
    setup.events.context_menu = [seen](int x, int y) { seen->Count("context", x, y); };
    setup.events.command = [seen](int command) {
        seen->Count("command " + std::to_string(command));
    };
    setup.events.host_changed = [seen](bool host) {
        std::lock_guard lock(seen->mutex);
        seen->host_changes.push_back(host);
    };
    return setup;
}

// GetLayout replies with (revision, (id, properties, children)); each child is a variant boxing
// its own (id, properties, children). A child without a "label" property gives "".
std::string MenuLabelOf(GVariant* layout_reply, int index) {
    GVariant* layout = g_variant_get_child_value(layout_reply, 1);
    GVariant* children = g_variant_get_child_value(layout, 2);
    GVariant* boxed = g_variant_get_child_value(children, static_cast<gsize>(index));
    GVariant* child = g_variant_get_variant(boxed);
    GVariant* props = g_variant_get_child_value(child, 1);
    const gchar* label = "";
    g_variant_lookup(props, "label", "&s", &label);
    std::string result = label;
    // Each value from get_child_value or get_variant is a new reference, so all five are released.
    for (GVariant* v : {props, child, boxed, children, layout}) {
        g_variant_unref(v);
    }
    return result;
}

class StatusNotifierTrayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(bus_.address().empty()) << bus_.error();
        client_ = std::make_unique<DbusClient>(bus_.address());
        ASSERT_TRUE(client_->connected());
    }

    // Calls the tray's service and drops the reply; true when it answered without error.
    bool CallTray(const StatusNotifierTray& tray, const char* path, const char* interface,
                  const char* method, GVariant* parameters) {
        // CallTray takes a `const` tray because only ServiceName is read; the reply's content is
        // ignored.
        GVariant* reply = client_->Call(tray.ServiceName(), path, interface, method, parameters);
        if (reply == nullptr) {
            return false;
        }
        g_variant_unref(reply);
        return true;
    }

    PrivateBus bus_;
    std::unique_ptr<DbusClient> client_;
};

}  // namespace

TEST_F(StatusNotifierTrayTest, RegistersOnceShowsTheCutTipAndDeliversEachEventOnce) {
    FakeWatcher watcher(bus_.address());
    ASSERT_TRUE(WaitFor([&] { return watcher.OwnsName(); }));

    // 200 characters, not all of them ASCII: the tip keeps the first 127 characters.
    const std::wstring name = L"Pellora " + std::wstring(192, L'\u00e9');
    Seen seen;
    StatusNotifierTray tray(MakeSetup(&seen, name), bus_.address());
    // The host is unknown until Add has registered with the watcher.
    EXPECT_FALSE(tray.HasHost());
    tray.Add();
    tray.Add();  // a second Add changes nothing
    ASSERT_TRUE(WaitFor([&] { return tray.HasHost(); }));
    // One entry, naming the tray's own service, shows that the second Add sent nothing.
    ASSERT_EQ(watcher.Registrations(), std::vector<std::string>{tray.ServiceName()});

    GVariant* tip =
        client_->Property(tray.ServiceName(), "/StatusNotifierItem", kItemInterface, "ToolTip");
    ASSERT_NE(tip, nullptr);
    const gchar* tip_title = nullptr;
    // ToolTip is (icon name, pixmaps, title, description); the null pointers skip every field
    // except the title.
    g_variant_get(tip, "(&s@a(iiay)&s&s)", nullptr, nullptr, &tip_title, nullptr);
    std::string expected = "Pellora ";
    for (int i = 0; i < 127 - 8; ++i) {
        expected += "\u00e9";
    }
    EXPECT_EQ(std::string(tip_title), expected);
    g_variant_unref(tip);

    // Pixels travel as A, R, G, B bytes.
    GVariant* icon =
        client_->Property(tray.ServiceName(), "/StatusNotifierItem", kItemInterface, "IconPixmap");
    ASSERT_NE(icon, nullptr);
    ASSERT_EQ(g_variant_n_children(icon), 1u);
    gint width = 0;
    gint height = 0;
    GVariant* bytes = nullptr;
    g_variant_get_child(icon, 0, "(ii@ay)", &width, &height, &bytes);
    gsize size = 0;
    // The byte array's element size is 1, and `size` comes back as a byte count: 8 for two pixels.
    const auto* data = static_cast<const guint8*>(g_variant_get_fixed_array(bytes, &size, 1));
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 1);
    // Each 32-bit pixel is laid out with its high byte first: 0x80FF0000 gives 80 FF 00 00.
    EXPECT_EQ(std::vector<guint8>(data, data + size),
              (std::vector<guint8>{0x80, 0xFF, 0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00}));
    g_variant_unref(bytes);
    g_variant_unref(icon);

    ASSERT_TRUE(CallTray(tray, "/StatusNotifierItem", kItemInterface, "Activate",
                         g_variant_new("(ii)", 10, 20)));
    // Tray events reach the callbacks on the tray's thread, so the count is polled rather than
    // read right away.
    ASSERT_TRUE(WaitFor([&] { return seen.Of("activate") == 1; }));
    EXPECT_EQ(seen.x, 10);
    EXPECT_EQ(seen.y, 20);
    ASSERT_TRUE(CallTray(tray, "/StatusNotifierItem", kItemInterface, "ContextMenu",
                         g_variant_new("(ii)", 30, 40)));
    ASSERT_TRUE(WaitFor([&] { return seen.Of("context") == 1; }));
    EXPECT_EQ(seen.x, 30);

    // The menu: About, then Exit, with the access-key marker kept literal.
    GVariant* layout = client_->Call(tray.ServiceName(), "/MenuBar", kMenuInterface, "GetLayout",
                                     g_variant_new("(ii^as)", 0, -1, kNoNames));
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(MenuLabelOf(layout, 0), "About");
    // The single underscore of "E_xit" is doubled, so the menu shows it as written.
    EXPECT_EQ(MenuLabelOf(layout, 1), "E__xit");
    g_variant_unref(layout);

    const auto event = [&](int id, const char* what) {
        return CallTray(tray, "/MenuBar", kMenuInterface, "Event",
                        g_variant_new("(isvu)", id, what, g_variant_new_int32(0), 0u));
    };
    // Of these four calls, only the clicks on 100 and 102 should become commands; each call has
    // already been answered before the next one goes out.
    ASSERT_TRUE(event(100, "clicked"));
    ASSERT_TRUE(event(102, "hovered"));  // only clicks are commands
    ASSERT_TRUE(event(55, "clicked"));   // not an item of ours
    ASSERT_TRUE(event(102, "clicked"));
    ASSERT_TRUE(WaitFor([&] { return seen.Of("command 102") == 1; }));
    EXPECT_EQ(seen.Of("command 100"), 1);
    EXPECT_EQ(seen.Of("command 55"), 0);
    // Menu events must not count as activations.
    EXPECT_EQ(seen.Of("activate"), 1);
    EXPECT_EQ(watcher.Registrations().size(), 1u);

    // A language switch relabels the menu.
    tray.SetMenuLabels(L"Beenden", L"Über");
    ASSERT_TRUE(WaitFor([&] {
        GVariant* relabelled =
            client_->Call(tray.ServiceName(), "/MenuBar", kMenuInterface, "GetLayout",
                          g_variant_new("(ii^as)", 0, -1, kNoNames));
        // The relabelling reaches the bus later, so the layout is fetched again until it shows the
        // new label.
        const bool done = relabelled != nullptr && MenuLabelOf(relabelled, 1) == "Beenden";
        if (relabelled != nullptr) {
            g_variant_unref(relabelled);
        }
        return done;
    }));
}

TEST_F(StatusNotifierTrayTest, FollowsTheWatcherComingAndGoingAndIsRemovedOnce) {
    Seen seen;
    StatusNotifierTray tray(MakeSetup(&seen, L"Pellora"), bus_.address());
    tray.Add();
    // No panel yet: the item is on the bus, but there is no host to show it.
    ASSERT_TRUE(WaitFor([&] { return client_->NameHasOwner(tray.ServiceName()); }));
    EXPECT_FALSE(tray.HasHost());

    auto first = std::make_unique<FakeWatcher>(bus_.address());
    // Registration happens when a watcher's name appears, not only at Add.
    ASSERT_TRUE(WaitFor([&] { return tray.HasHost(); }));
    EXPECT_EQ(first->Registrations().size(), 1u);

    first->Leave();
    // A watcher leaving the bus takes the host away.
    ASSERT_TRUE(WaitFor([&] { return !tray.HasHost(); }));

    FakeWatcher second(bus_.address());
    ASSERT_TRUE(WaitFor([&] { return tray.HasHost(); }));
    // The second watcher's single entry shows that the tray registers again with each new watcher.
    EXPECT_EQ(second.Registrations(), std::vector<std::string>{tray.ServiceName()});

    tray.Remove();
    EXPECT_FALSE(tray.HasHost());
    // Remove gives up the tray's name on the bus as well.
    ASSERT_TRUE(WaitFor([&] { return !client_->NameHasOwner(tray.ServiceName()); }));
    tray.Remove();
    tray.Add();  // a removed tray stays removed
    // Two gains and two losses, one per watcher arriving or leaving plus the Remove; the later
    // Remove and Add added none.
    EXPECT_EQ(seen.HostChanges(), (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(second.Registrations().size(), 1u);
}

TEST(StatusNotifierTrayNoBusTest, WithoutABusThereIsNoHostAndNothingBlocks) {
    Seen seen;
    // Nothing listens at this address, so the tray never connects.
    StatusNotifierTray tray(MakeSetup(&seen, L"Pellora"), "unix:path=/nonexistent/bus");
    tray.Add();
    tray.Remove();
    EXPECT_FALSE(tray.HasHost());
    // With no bus, host_changed is never called, not even with false.
    EXPECT_TRUE(seen.HostChanges().empty());
}
