// On X11: while the info window is open the program's windows carry the
// skip-taskbar state, and the main window gets its button back on closing.
// The test listens on the root window the way a window manager does.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <poll.h>
#include <xcb/xcb.h>

#include "infowindow/Info.h"

namespace {

template <typename T>
std::unique_ptr<T, decltype(&std::free)> Owned(T* Reply)
{
    return {Reply, &std::free};
}

class Taskbar : public testing::Test {
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "the taskbar state is an X11 window-manager hint";
        Listener = xcb_connect(nullptr, nullptr);
        ASSERT_EQ(xcb_connection_has_error(Listener), 0);
        const xcb_screen_t* Screen = xcb_setup_roots_iterator(xcb_get_setup(Listener)).data;
        const std::uint32_t Mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(Listener, Screen->root, XCB_CW_EVENT_MASK, &Mask);
        State = Atom("_NET_WM_STATE");
        SkipTaskbar = Atom("_NET_WM_STATE_SKIP_TASKBAR");
        Root = Screen->root;
        if (!WindowManagerRuns())
            GTEST_SKIP() << "no window manager on this X server to keep the taskbar state (the test run starts "
                            "openbox with WITH_WINDOW_MANAGER=1)";
    }

    // A window manager that follows the desktop hints names its check window on the root.
    bool WindowManagerRuns() const
    {
        const xcb_atom_t Check = Atom("_NET_SUPPORTING_WM_CHECK");
        const auto Reply = Owned(xcb_get_property_reply(
            Listener, xcb_get_property(Listener, 0, Root, Check, XCB_ATOM_WINDOW, 0, 1), nullptr));
        return Reply && Reply->value_len == 1;
    }

    // Whether the window manager lists the window among its clients, as a
    // taskbar reads them.
    bool Managed(WId Window) const
    {
        const xcb_atom_t Clients = Atom("_NET_CLIENT_LIST");
        const auto Reply = Owned(xcb_get_property_reply(
            Listener, xcb_get_property(Listener, 0, Root, Clients, XCB_ATOM_WINDOW, 0, 1024), nullptr));
        if (!Reply)
            return false;
        const auto* Windows = static_cast<const xcb_window_t*>(xcb_get_property_value(Reply.get()));
        return std::find(Windows, Windows + Reply->value_len, xcb_window_t(Window)) != Windows + Reply->value_len;
    }

    // Runs the program's event loop until the window manager has set or
    // cleared the window's skip-taskbar state.
    bool WaitForSkipTaskbar(WId Window, bool Wanted) const
    {
        return QTest::qWaitFor([&] { return HasSkipTaskbarProperty(Window) == Wanted; }, 5000);
    }
    void TearDown() override
    {
        if (Listener)
            xcb_disconnect(Listener);
    }

    xcb_atom_t Atom(const char* Name) const
    {
        const auto Reply =
            Owned(xcb_intern_atom_reply(Listener, xcb_intern_atom(Listener, 0, std::strlen(Name), Name), nullptr));
        return Reply ? Reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    bool HasSkipTaskbarProperty(WId Window) const
    {
        const auto Reply = Owned(xcb_get_property_reply(
            Listener, xcb_get_property(Listener, 0, xcb_window_t(Window), State, XCB_ATOM_ATOM, 0, 64), nullptr));
        if (!Reply || Reply->format != 32)
            return false;
        const auto* Atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(Reply.get()));
        return std::find(Atoms, Atoms + Reply->value_len, SkipTaskbar) != Atoms + Reply->value_len;
    }

    // The next skip-taskbar request sent to the window manager; the program's
    // own event loop runs meanwhile so that it can send it.
    std::optional<std::pair<xcb_window_t, std::uint32_t>> NextRequest()
    {
        QDeadlineTimer Deadline(5000);
        while (!Deadline.hasExpired()) {
            QCoreApplication::processEvents();
            while (auto Event = Owned(xcb_poll_for_event(Listener))) {
                if ((Event->response_type & 0x7F) != XCB_CLIENT_MESSAGE)
                    continue;
                const auto* Message = reinterpret_cast<const xcb_client_message_event_t*>(Event.get());
                if (Message->type == State && Message->data.data32[1] == SkipTaskbar)
                    return std::pair(Message->window, Message->data.data32[0]);
            }
            pollfd Wait{xcb_get_file_descriptor(Listener), POLLIN, 0};
            poll(&Wait, 1, 50);
        }
        return std::nullopt;
    }

    xcb_connection_t* Listener = nullptr;
    xcb_window_t Root = XCB_WINDOW_NONE;
    xcb_atom_t State = XCB_ATOM_NONE;
    xcb_atom_t SkipTaskbar = XCB_ATOM_NONE;
};

TEST_F(Taskbar, NoButtonWhileOpenAndBackAfterwards)
{
    QWidget MainWindow;
    MainWindow.resize(200, 100);
    MainWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&MainWindow));
    {
        TInfoForm Form;
        Form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form));
        const auto Hide = NextRequest();
        ASSERT_TRUE(Hide);
        EXPECT_EQ(Hide->first, xcb_window_t(MainWindow.winId()));
        EXPECT_EQ(Hide->second, 1u) << "add";
        // The window manager has taken the request: the main window is one
        // of its clients and carries the state a taskbar leaves out.
        EXPECT_TRUE(Managed(MainWindow.winId()));
        EXPECT_TRUE(WaitForSkipTaskbar(MainWindow.winId(), true));
        // The info window itself is marked before it first appears.
        EXPECT_TRUE(HasSkipTaskbarProperty(Form.winId()));
        Form.close();
        const auto Restore = NextRequest();
        ASSERT_TRUE(Restore);
        EXPECT_EQ(Restore->first, xcb_window_t(MainWindow.winId()));
        EXPECT_EQ(Restore->second, 0u) << "remove";
    }
    EXPECT_TRUE(WaitForSkipTaskbar(MainWindow.winId(), false));
}

} // namespace
