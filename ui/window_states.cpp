#include "ui/window_states.h"

#include <QDialog>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>
#include <QWindow>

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

// The title bar Qt draws on Wayland where the compositor draws none (Qt's
// "bradient" decoration, Qt 6.4 and 6.8): the title in a 14-pixel font,
// centred over the whole bar and cut off where the three buttons begin,
// 77 pixels from the bar's right end; the bar is 6 pixels wider than the
// window. So a window shows its title whole when it is at least the title
// and twice those 77 pixels, less the 6, wide.
constexpr int TitleFontPixels = 14;
constexpr int TitleBarBeside = (2 * 77) - 6;

int WidthForTitle(const QWidget& window) {
    QFont font = QGuiApplication::font();
    font.setPixelSize(TitleFontPixels);
    return QFontMetrics(font).horizontalAdvance(window.windowTitle()) + TitleBarBeside;
}

// Watches one window's state and size and puts them back. A change is
// undone after the event that reports it, once Qt has taken in the whole
// change.
class DesignedSize final : public QObject {
public:
    DesignedSize(QWidget* window, bool fitTitle)
        : QObject(window), window_(window), fitTitle_(fitTitle) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_) {
            if (event->type() == QEvent::Show)
                Watch(window_->windowHandle());
            if (event->type() == QEvent::WindowStateChange &&
                window_->windowState().testAnyFlags(Refused))
                QMetaObject::invokeMethod(this, &DesignedSize::Normalise, Qt::QueuedConnection);
            if (OnWayland() && (event->type() == QEvent::Show || event->type() == QEvent::Resize ||
                                event->type() == QEvent::WindowStateChange))
                QMetaObject::invokeMethod(this, &DesignedSize::Settle, Qt::QueuedConnection);
        } else if (watched == handle_ && event->type() == QEvent::WindowStateChange) {
            // The window system reports a state: on Wayland, the compositor
            // has configured the window (the state Qt now holds).
            configured_ = handle_->windowStates();
            awaiting_ = false;
            if (OnWayland())
                QMetaObject::invokeMethod(this, &DesignedSize::Settle, Qt::QueuedConnection);
        }
        return false;
    }

private:
    // The window's native window, once it has one: its requested states are
    // known as soon as they are asked for, before the window system answers.
    void Watch(QWindow* handle) {
        if (!handle || handle == handle_)
            return;
        handle_ = handle;
        handle->installEventFilter(this);
        connect(handle, &QWindow::windowStateChanged, this, &DesignedSize::StateAsked);
    }

    // Qt's own title bar asks for a state by setting it on the native
    // window, which sends the request to the compositor and tells this at
    // once; the compositor's answer comes later. On Wayland the window must
    // then take the size the compositor configures, so its maximum size is
    // lifted until the normal state is configured again. (When the
    // compositor itself sets the state, this comes as the state is taken in;
    // lifting the maximum then changes nothing until the next configure.)
    void StateAsked(Qt::WindowState state) {
        if (!OnWayland() || !Refused.testFlag(state))
            return;
        if (!lifted_) {
            designed_ = window_->maximumSize();
            lifted_ = true;
            window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        }
        awaiting_ = true;
    }

    // Only the state is put back: the window manager gives the window its
    // size and place from before again. On Wayland the compositor first
    // configures the normal state, and then Qt gives the window the size it
    // had before.
    void Normalise() {
        const Qt::WindowStates state = window_->windowState();
        if (state.testAnyFlags(Refused))
            window_->setWindowState(state & ~Refused);
    }

    // On Wayland: once the compositor has answered and configured the
    // normal state, the window is fixed-size at its designed size again
    // (setting the maximum brings a larger window back to it). Not before:
    // a size of the program's own would not match a maximised or
    // full-screen state the compositor still has configured, which ends
    // the program. A window made larger in its normal state goes back to
    // its designed size too: Qt 6.8 takes the sizes the compositor
    // configures while the frame's edges are dragged, beyond the maximum
    // (Qt 6.4 keeps to it). A message box is then made wide enough for its
    // title.
    void Settle() {
        if (awaiting_ || configured_.testAnyFlags(Refused) ||
            window_->windowState().testAnyFlags(Refused))
            return;
        if (lifted_) {
            lifted_ = false;
            window_->setMaximumSize(designed_);
        }
        if (window_->size() != window_->maximumSize())
            window_->resize(window_->maximumSize());
        if (fitTitle_ && window_->isVisible()) {
            const int wide = WidthForTitle(*window_);
            if (window_->width() < wide)
                window_->setFixedSize(wide, window_->height());
        }
    }

    QWidget* window_;
    const bool fitTitle_;
    QPointer<QWindow> handle_;
    Qt::WindowStates configured_ = Qt::WindowNoState;
    QSize designed_;
    bool lifted_ = false;
    bool awaiting_ = false;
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

void NameToDesktop() {
    // On X11 Qt writes the application's name as WM_CLASS's class (its
    // instance is the program's file name); on Wayland the desktop file's
    // name is the app_id.
    QGuiApplication::setApplicationName(QStringLiteral(CALCULATOR_DESKTOP_ID));
    QGuiApplication::setDesktopFileName(QStringLiteral(CALCULATOR_DESKTOP_ID));
}

void KeepDesignedSize(QWidget* window) { new DesignedSize(window, false); }

void KeepBoxSize(QDialog& box) { new DesignedSize(&box, true); }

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
