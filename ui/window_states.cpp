#include "ui/window_states.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QObject>
#include <QSize>
#include <QString>
#include <QWidget>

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
