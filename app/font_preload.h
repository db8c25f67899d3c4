#pragma once

// Reads the desktop's font configuration on a thread of its own while the
// program connects to the window system, instead of after it.
//
// Every text the windows draw needs the font list, and the font list needs
// the font configuration: dozens of configuration files parsed and the font
// caches loaded, a third of the work before the first frame. Qt reads it
// only when the first text is measured, after it has connected to the
// window system, one after the other on the main thread. Here the thread
// reads the configuration as soon as the program starts, builds Qt's font
// list once the application exists, and the window is built meanwhile; the
// window's first measurement waits only for what is left.
//
// Usage, in this order, on the main thread:
//
//     FontPreload fonts;               // first thing in main
//     QApplication application(...);
//     fonts.BuildFontList();
//     ... build the windows ...
//     fonts.Finish();                  // before the first window is shown
//
// Destroying it without BuildFontList or Finish is safe: the thread is told
// there is no application and is waited for.

#include <atomic>
#include <latch>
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

    // Once the application object exists: waits until the configuration
    // has been read, then lets the thread build the font list while the
    // caller goes on.
    void BuildFontList();

    // Waits for the thread to end.
    void Finish();

private:
    void Run();

    std::latch configured_{1};
    std::latch application_{1};
    std::atomic<bool> build_list_{false};
    bool released_ = false;
    std::thread thread_;
};

} // namespace app
