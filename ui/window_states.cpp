#include "ui/window_states.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QWidget>

namespace {

constexpr Qt::WindowStates Refused = Qt::WindowMaximized | Qt::WindowFullScreen;

bool OnWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// Watches one window's state, and puts it back when the desktop maximised
// the window or made it full-screen. The change is undone after the event
// that reports it, once Qt has taken in the whole change.
class DesignedSize final : public QObject {
public:
    explicit DesignedSize(QWidget* window) : QObject(window), window_(window) {
        if (OnWayland())
            window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::WindowStateChange
            && (window_->windowState() & Refused))
            QMetaObject::invokeMethod(this, &DesignedSize::Normalise, Qt::QueuedConnection);
        return false;
    }

private:
    // Only the state is put back: the window manager gives the window its
    // size and place from before again. On Wayland the compositor first
    // configures the normal state, and then Qt gives the window the size it
    // had before; a size of the program's own before that would not match
    // the maximised state still configured, which ends the program.
    void Normalise() {
        const Qt::WindowStates state = window_->windowState();
        if (state & Refused)
            window_->setWindowState(state & ~Refused);
    }

    QWidget* window_;
};

} // namespace

namespace ui {

void KeepDesignedSize(QWidget* window) { new DesignedSize(window); }

void BringBack(QWidget* window) {
    if (OnWayland()) {
        // A new surface, which the compositor shows and gives the focus.
        window->hide();
        window->show();
    } else {
        // Restoring an iconified window maps it again; its activation waits
        // until it is mapped.
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->show();
    }
    window->raise();
    window->activateWindow();
}

} // namespace ui
