#pragma once

// InputGate: the one rule by which the calculator window and the About box
// take input. Handlers run one at a time: an input reaches its handler only
// while no handler of either window is running, no modal box of either is
// open, no popup menu is up, and its own window has not been closed. Each
// window owns one gate and wires every control to its handler through it.
//
// What the gate refuses is dropped, not kept for later:
// - a click, key or access key that reaches a control while another handler
//   runs or a box is open (events Qt's modality lets through, such as the
//   delayed click of an animated press, or an accessibility "Press");
// - a click whose press came while the gate was shut, even when the click
//   itself comes after (the animated click started by a press behind a box);
// - anything that reaches a window after it was closed (events queued for
//   it before it closed, as a link's second click);
// - a close of either window while a box or popup menu is open: the box runs
//   its own event loop, and a window deleted there would be deleted under
//   the handler that opened the box.
// A handler's own close (Exit, a link) is let through: it runs with no box
// open, so the window is deleted only once the handler has returned.

#include <QAbstractButton>
#include <QObject>

#include <functional>
#include <memory>
#include <utility>

class QCloseEvent;
class QDialog;

namespace ui {

class InputGate {
public:
    // Runs the handler as the window's one turn, when the rule allows it.
    void Run(const std::function<void()>& handler) const { Run(*closed_, handler); }

    // Wires a control's click to its handler through the gate: the click
    // runs the handler only when the rule allows it both at the press and
    // at the click. `pressed` and `clicked` are the control's signals.
    template <typename Control, typename Pressed, typename Clicked>
    void Connect(Control* control, Pressed pressed, Clicked clicked, std::function<void()> handler) {
        auto pressedOpen = std::make_shared<bool>(false);
        QObject::connect(control, pressed, control,
                         [closed = closed_, pressedOpen] { *pressedOpen = !*closed && !Busy(); });
        QObject::connect(control, clicked, control,
                         [closed = closed_, pressedOpen, handler = std::move(handler)] {
                             if (std::exchange(*pressedOpen, false)) {
                                 Run(*closed, handler);
                             }
                         });
    }
    void Connect(QAbstractButton* button, std::function<void()> handler) {
        Connect(button, &QAbstractButton::pressed, &QAbstractButton::clicked, std::move(handler));
    }

    // Opens a modal box from within a handler and waits for its answer;
    // while it is open every input of both windows is refused. Once it is
    // closed, the control that had the focus has it again, in its window
    // made active.
    static int Exec(QDialog& box);

    // The window's closeEvent: runs `close` (the base class's closeEvent)
    // when the rule allows a close, else ignores the event. A close that
    // went through shuts this window's gate for good.
    void Close(QCloseEvent* event, const std::function<void(QCloseEvent*)>& close);

private:
    // Whether a handler is running, a box is open or a popup menu is up.
    static bool Busy();
    static void Run(bool closed, const std::function<void()>& handler);

    // Shared with the connections, which may outlive the gate while the
    // window's children are deleted.
    std::shared_ptr<bool> closed_ = std::make_shared<bool>(false);
};

} // namespace ui
