#pragma once

// What both windows do with the window states a desktop offers them.
//
// Neither window can be resized, so neither takes a maximised or full-screen
// state, whether the window manager, the compositor or the user asks for it:
// the window returns to its normal state, at its designed size and place.
//
// On X11 the windows are fixed-size: their minimum and maximum size are the
// designed size. On Wayland a fixed-size window that is asked to maximise
// commits a size other than the one the compositor configured, which is a
// protocol error that ends the program; there only the minimum size is the
// designed size, and the window comes back to it from the maximised state
// and from a drag on its frame's edges.

class QWidget;

namespace ui {

// Holds the top-level window at the size it was given (with setFixedSize)
// from now on, as above.
void KeepDesignedSize(QWidget* window);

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
