#pragma once

// What the program's windows (both windows, every message box and the
// launcher's box) do with the window states a desktop offers them, and the
// name the desktop knows them by.
//
// No window can be resized, so none takes a maximised or full-screen state,
// whether the window manager, the compositor or the user asks for it: the
// window returns to its normal state, at its designed size and place.
//
// Every window is fixed-size: its minimum and maximum size are the designed
// size, on X11 and on Wayland alike, so that a tiling compositor floats it
// at that size, as it floats any fixed-size window. On Wayland a fixed-size
// window that the compositor configures maximised would commit a size other
// than the configured one, a protocol error that ends the program. So when
// the program itself asks for a refused state (the maximise button of the
// title bar Qt draws), the window first lifts its maximum size, takes the
// size the compositor then configures and asks at once to leave the state;
// once the compositor has configured the normal state again, it is
// fixed-size at its designed size again.

class QDialog;
class QWidget;

namespace ui {

// Names the program to the desktop as its menu entry is named: the app_id
// on Wayland and WM_CLASS on X11, so that docks,
// task switchers and title bars show the program's icon and group its
// windows with its menu entry. Called once the application exists.
void NameToDesktop();

// Holds the top-level window at the size it was given (with setFixedSize)
// from now on, as above.
void KeepDesignedSize(QWidget* window);

// The same for a message box, whose designed size is the one it gives
// itself when it is shown. On Wayland, where Qt may draw the title bar, the
// box is at least as wide as Qt's title bar needs to show its title whole.
void KeepBoxSize(QDialog& box);

// Keeps a window out of the taskbar. On X11 this is the window state
// _NET_WM_STATE_SKIP_TASKBAR, set before the window is mapped; Qt merges
// the window states it sets itself with the ones already there.
void KeepOutOfTaskbar(QWidget* window);

// Brings a shown window back to the front from whatever state it is in:
// minimised windows are restored, rolled-up (shaded) ones unrolled, then the
// window is raised and activated.
// On Wayland, where a program cannot see that its window was minimised nor
// always ask for it to be activated, the window is shown afresh.
void BringBack(QWidget* window);

} // namespace ui
