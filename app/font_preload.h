#pragma once

// Reads the desktop's font configuration on a thread of its own while the
// program connects to the window system, instead of after it.
//
// Every text the windows draw needs the font configuration: dozens of
// configuration files parsed and the font caches loaded, about a third of
// the work before the first frame. Qt reads it only when the first text is
// measured, after it has connected to the window system, one after the
// other on the main thread. Here the thread reads it as soon as the
// program starts, while the application object connects to the window
// system, and Qt then finds it read.
//
// Where the program will reach X through Xlib (ConnectsThroughXlib), the
// thread first loads Xlib's tables for the locale: Qt names its hidden
// clipboard window through Xlib's conversion to the locale's encoding while
// it connects, and Xlib reads those tables on that first use, on the main
// thread. Xlib keeps them for the locale, and Qt finds them loaded.
//
// Usage, on the main thread:
//
//     FontPreload fonts;               // first thing in main
//     QApplication application(...);
//     fonts.Finish();                  // before any text is measured
//
// Destroying it without Finish waits for the thread as well.

#include <thread>

namespace app {

class FontPreload {
public:
    // Starts the thread. Call before the application object is made, while
    // the program has no other thread.
    FontPreload();
    ~FontPreload();

    FontPreload(const FontPreload&) = delete;
    FontPreload& operator=(const FontPreload&) = delete;

    // Waits until the configuration has been read. Qt would read it a
    // second time if a text were measured before.
    void Finish();

private:
    std::thread thread_;
};

// Whether Qt will reach the display through its X plugin (which uses
// Xlib), from the environment's QT_QPA_PLATFORM, DISPLAY and
// WAYLAND_DISPLAY (any of them may be null): a platform asked for by name
// decides (the first of a ';' list, without its ':' options); otherwise
// only an X display with no Wayland display beside it, where Qt has no
// other choice.
bool ConnectsThroughXlib(const char* platform, const char* display, const char* wayland_display);

} // namespace app
