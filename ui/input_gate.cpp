#include "ui/input_gate.h"

#include "ui/window_states.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QPointer>
#include <QWidget>

namespace ui {

namespace {

// One thread, one rule for both windows: the handlers on the stack and the
// boxes open, whichever window they belong to.
int running = 0;
int boxesOpen = 0;

// Counts a handler or a box for as long as it is on the stack.
class Count {
public:
    explicit Count(int& counter) : counter_(counter) { ++counter_; }
    ~Count() { --counter_; }
    Count(const Count&) = delete;
    Count& operator=(const Count&) = delete;

private:
    int& counter_;
};

// A popup menu runs an event loop of its own, as a box does.
bool PopupUp() { return QApplication::activePopupWidget() != nullptr; }

} // namespace

bool InputGate::Busy() { return running > 0 || boxesOpen > 0 || PopupUp(); }

void InputGate::Run(bool closed, const std::function<void()>& handler) {
    if (closed || Busy()) {
        return;
    }
    const Count turn(running);
    handler();
}

int InputGate::Exec(QDialog& box) {
    // The control that has the focus, else the box's window: it gets the
    // keyboard back once the box is closed.
    const QPointer<QWidget> focus = QApplication::focusWidget();
    const QPointer<QWidget> opener = focus ? focus->window() : box.parentWidget();
    // Like the windows, the box takes no maximised or full-screen state.
    KeepBoxSize(box);
    int answer = 0;
    {
        const Count open(boxesOpen);
        answer = box.exec();
    }
    // Qt gives a window its focus back when the window is activated again,
    // which a window manager does once the box is gone. Without a window
    // manager nothing activates it, and no control had the focus.
    if (opener && opener->isVisible()) {
        opener->activateWindow();
        if (focus && focus->isVisible())
            focus->setFocus(Qt::ActiveWindowFocusReason);
    }
    return answer;
}

void InputGate::Close(QCloseEvent* event, const std::function<void(QCloseEvent*)>& close) {
    if (boxesOpen > 0 || PopupUp()) {
        event->ignore();
        return;
    }
    close(event);
    if (event->isAccepted()) {
        *closed_ = true;
    }
}

} // namespace ui
