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

} // namespace app
