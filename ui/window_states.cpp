#include "ui/window_states.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QObject>
#include <QSize>
#include <QString>
#include <QWidget>

#ifdef CALCULATOR_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#endif

namespace {

constexpr Qt::WindowStates Refused = Qt::WindowMaximized | Qt::WindowFullScreen;

bool OnWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

// Watches one window's state and size and puts them back. A change is
// undone after the event that reports it, once Qt has taken in the whole
// change.
class DesignedSize final : public QObject {
public:
    explicit DesignedSize(QWidget* window) : QObject(window), window_(window) {
        if (OnWayland())
            window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_)
            return false;
        if (event->type() == QEvent::WindowStateChange && window_->windowState().testAnyFlags(Refused)) {
            larger_ = true;
            QMetaObject::invokeMethod(this, &DesignedSize::Normalise, Qt::QueuedConnection);
        } else if (event->type() == QEvent::Resize && OnWayland()) {
            QMetaObject::invokeMethod(this, &DesignedSize::Shrink, Qt::QueuedConnection);
        }
        return false;
    }

private:
    // Only the state is put back: the window manager gives the window its
    // size and place from before again. On Wayland the compositor first
    // configures the normal state, and then Qt gives the window the size it
    // had before.
    void Normalise() {
        const Qt::WindowStates state = window_->windowState();
        if (state.testAnyFlags(Refused))
            window_->setWindowState(state & ~Refused);
    }

    // On Wayland the window can also be made larger in its normal state, by
    // its frame's edges; it goes back to its designed size. Not while the
    // compositor may still have the maximised or full-screen state
    // configured: a size of the program's own would not match it, which ends
    // the program. That lasts until Qt has given the window its normal size.
    void Shrink() {
        const QSize designed = window_->minimumSize();
        if (window_->windowState().testAnyFlags(Refused))
            return;
        if (larger_) {
            larger_ = window_->size() != designed;
            return;
        }
        if (window_->size() != designed)
            window_->resize(designed);
    }

    QWidget* window_;
    bool larger_ = false;
};

#ifdef CALCULATOR_HAVE_XCB
// The X connection Qt's xcb platform holds, or none on any other platform.
xcb_connection_t* X11Connection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}
#endif

// A window that the window manager rolled up to its title bar (shaded:
// xfwm4 does it on a mouse-wheel turn over the title bar) is unrolled. Qt has
// no window state for it; on X11 the window asks the window manager to take
// away _NET_WM_STATE_SHADED the way the extended window-manager hints (EWMH)
// have a mapped window ask: a client message to the root window. A window
// that is not rolled up is left as it is.
void Unroll(QWidget* window) {
#ifdef CALCULATOR_HAVE_XCB
    xcb_connection_t* connection = X11Connection();
    if (!connection)
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, id), nullptr), &std::free);
    const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
    const xcb_atom_t shaded = Atom(connection, "_NET_WM_STATE_SHADED");
    if (!tree || state == XCB_ATOM_NONE || shaded == XCB_ATOM_NONE)
        return;
    constexpr std::uint32_t Remove = 0;          // _NET_WM_STATE_REMOVE
    constexpr std::uint32_t FromApplication = 1; // the source: a program, not a pager
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = state;
    message.data.data32[0] = Remove;
    message.data.data32[1] = shaded;
    message.data.data32[3] = FromApplication;
    xcb_send_event(connection, 0, tree->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
#else
    (void)window;
#endif
}

} // namespace

namespace ui {

void KeepDesignedSize(QWidget* window) { new DesignedSize(window); }

void KeepOutOfTaskbar(QWidget* window) {
#ifdef CALCULATOR_HAVE_XCB
    xcb_connection_t* connection = X11Connection();
    if (!connection)
        return;
    const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
    const xcb_atom_t skipTaskbar = Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    if (state == XCB_ATOM_NONE || skipTaskbar == XCB_ATOM_NONE)
        return;
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, static_cast<xcb_window_t>(window->winId()),
                        state, XCB_ATOM_ATOM, 32, 1, &skipTaskbar);
    xcb_flush(connection);
#else
    (void)window;
#endif
}

void BringBack(QWidget* window) {
    if (OnWayland()) {
        // A new surface, which the compositor shows and gives the focus.
        window->hide();
        window->show();
    } else {
        // Restoring an iconified window maps it again; its activation waits
        // until it is mapped.
        Unroll(window);
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->show();
    }
    window->raise();
    window->activateWindow();
}

} // namespace ui
