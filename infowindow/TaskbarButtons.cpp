/*
 * Switches the skip-taskbar state of X11 windows on and off; built without XCB, or run on another
 * platform, it changes nothing. The hider's constructor sets the state on each window it is given
 * and remembers those visible at that moment, and its destructor clears it on the remembered
 * windows that still exist. Each change makes a short-lived TWindowStates, which looks up its
 * atoms on Qt's own connection and then takes one of two routes, chosen by whether the window is
 * visible.
 */
#include "infowindow/TaskbarButtons.h"

#include <QGuiApplication>

#ifdef BRAMBOOLY_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>
#endif

namespace {

#ifdef BRAMBOOLY_HAVE_XCB

template <typename TReply>
using TReplyPointer = std::unique_ptr<TReply, decltype(&std::free)>;

// XCB allocates replies with malloc and leaves them to the caller, so they are released with free
// rather than delete. A null reply, meaning the request failed, is passed through for the caller
// to test.
template <typename TReply>
TReplyPointer<TReply> Owned(TReply* Reply)
{
    return TReplyPointer<TReply>(Reply, &std::free);
}

// The window state protocol of the window-manager hints: a window that is
// not on screen carries its states in a property; for one that is, the
// client asks the window manager through a message to the root window.
class TWindowStates {
public:
    static std::unique_ptr<TWindowStates> ForThisDisplay()
    {
        // Both steps can give null: there may be no application object yet, and Qt offers this
        // interface only when it runs on X11.
        auto* X11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        if (!X11 || !X11->connection())
            return nullptr;
        return std::unique_ptr<TWindowStates>(new TWindowStates(X11->connection()));
    }

    void SetSkipTaskbar(QWindow& Window, bool Skip)
    {
        // winId() creates the native window if there is none yet, so a window that was never shown
        // also has something to carry the property.
        const xcb_window_t Id = xcb_window_t(Window.winId());
        if (Window.isVisible())
            AskWindowManager(Id, Skip);
        else
            EditProperty(Id, Skip);
        // XCB only queues requests; without the flush the change could wait until something else
        // sends the buffer.
        xcb_flush(Connection);
    }

private:
    explicit TWindowStates(xcb_connection_t* Connection)
        : Connection(Connection), State(Atom("_NET_WM_STATE")), SkipTaskbar(Atom("_NET_WM_STATE_SKIP_TASKBAR"))
    {
    }

    xcb_atom_t Atom(const char* Name) const
    {
        // The zero asks the server to create the atom if no client has used the name yet.
        const auto Reply =
            Owned(xcb_intern_atom_reply(Connection, xcb_intern_atom(Connection, 0, std::strlen(Name), Name), nullptr));
        return Reply ? Reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    void AskWindowManager(xcb_window_t Id, bool Skip) const
    {
        // The message has to go to the root of the window's own screen, and the geometry reply is
        // what names that root.
        const auto Geometry = Owned(xcb_get_geometry_reply(Connection, xcb_get_geometry(Connection, Id), nullptr));
        if (!Geometry)
            return;
        constexpr std::uint32_t Remove = 0, Add = 1, FromApplication = 1;
        xcb_client_message_event_t Message{};
        Message.response_type = XCB_CLIENT_MESSAGE;
        Message.format = 32;
        Message.window = Id;
        Message.type = State;
        // Element 2 stays zero from the initialization, which says that no second state is changed
        // by this message.
        Message.data.data32[0] = Skip ? Add : Remove;
        Message.data.data32[1] = SkipTaskbar;
        Message.data.data32[3] = FromApplication;
        // These masks deliver the event to clients that listen for such changes on the root
        // window, which is how a window manager receives it.
        xcb_send_event(Connection, 0, Geometry->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&Message));
    }

    // Keeps the states already there (Qt merges its own into them when it
    // maps the window).
    void EditProperty(xcb_window_t Id, bool Skip) const
    {
        constexpr std::uint32_t MaxStates = 1024;
        const auto Reply = Owned(xcb_get_property_reply(
            Connection, xcb_get_property(Connection, 0, Id, State, XCB_ATOM_ATOM, 0, MaxStates), nullptr));
        QList<xcb_atom_t> States;
        if (Reply && Reply->format == 32 && Reply->type == XCB_ATOM_ATOM) {
            const auto* Values = static_cast<const xcb_atom_t*>(xcb_get_property_value(Reply.get()));
            // The length comes in bytes while an atom takes four, so 12 bytes make 3 states.
            States = QList<xcb_atom_t>(Values, Values + xcb_get_property_value_length(Reply.get()) / 4);
        }
        // Removing first keeps the atom from being listed twice when the state is set again.
        States.removeAll(SkipTaskbar);
        if (Skip)
            States.append(SkipTaskbar);
        xcb_change_property(Connection, XCB_PROP_MODE_REPLACE, Id, State, XCB_ATOM_ATOM, 32,
                            std::uint32_t(States.size()), States.constData());
    }

    // Must stay declared before the atoms: members are initialized in this order, and Atom()
    // already uses the connection.
    xcb_connection_t* Connection;
    xcb_atom_t State;
    xcb_atom_t SkipTaskbar;
};

void SetSkipTaskbar(QWindow& Window, bool Skip)
{
    if (const auto States = TWindowStates::ForThisDisplay())
        States->SetSkipTaskbar(Window, Skip);
}

#else

void SetSkipTaskbar(QWindow&, bool) {}

#endif

} // namespace

TTaskbarButtonHider::TTaskbarButtonHider(const QList<QWindow*>& Windows)
{
    for (QWindow* Window : Windows) {
        // Visibility is noted per window before its state changes. Windows not visible now are
        // marked as well but not remembered, so the destructor leaves them as they are.
        if (Window->isVisible())
            Restored.append(Window);
        SetSkipTaskbar(*Window, true);
    }
}

TTaskbarButtonHider::~TTaskbarButtonHider()
{
    for (const QPointer<QWindow>& Window : Restored)
        if (Window)
            SetSkipTaskbar(*Window, false);
}
