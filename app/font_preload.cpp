#include "app/font_preload.h"

#include <fontconfig/fontconfig.h>

#if CALCULATOR_PRELOAD_XLIB_LOCALE
#include <X11/Xlib.h>
#endif

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <clocale>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

namespace app {

namespace {

// Puts an environment variable last in the environment, its value
// unchanged.
//
// While the thread reads the font configuration it looks up environment
// variables (HOME, XDG_CONFIG_HOME, XDG_CACHE_HOME, ...), and meanwhile the
// window system's plugin takes its start-up token out of the environment
// (on X the start-up notification id, so that it is not handed on to the
// programs the calculator starts). Taking a variable out moves each later
// one up a place, and a lookup running on another thread at that moment can
// step over one of them and find it missing. With the token last, nothing
// moves that the configuration reads.
void MoveToEnd(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) {
        return;
    }
    const std::string kept(value);
    ::unsetenv(name);
    ::setenv(name, kept.c_str(), 1);
}

bool IsSet(const char* value) {
    return value != nullptr && *value != '\0';
}

// Makes Xlib ready to be used from more than one thread, where the program
// will connect through it; false where it will not, or Xlib cannot. This
// must come before any other call into Xlib (Qt's X plugin asks for the
// same, which then changes nothing).
bool ReadyXlibForThreads() {
#if CALCULATOR_PRELOAD_XLIB_LOCALE
    return ConnectsThroughXlib(std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"),
                               std::getenv("WAYLAND_DISPLAY")) &&
           XInitThreads() != 0;
#else
    return false;
#endif
}

// Loads Xlib's tables for the locale, which Xlib keeps for it, once Xlib
// has been made ready for threads.
void LoadXlibLocale(bool xlib_ready) {
#if CALCULATOR_PRELOAD_XLIB_LOCALE
    if (xlib_ready) {
        (void)XSupportsLocale();
    }
#else
    (void)xlib_ready;
#endif
}

} // namespace

bool ConnectsThroughXlib(const char* platform, const char* display, const char* wayland_display) {
    if (IsSet(platform)) {
        std::string_view name(platform);
        name = name.substr(0, name.find(';'));
        name = name.substr(0, name.find(':'));
        return name == "xcb";
    }
    return IsSet(display) && !IsSet(wayland_display);
}

FontPreload::FontPreload() {
    // The application sets the locale the environment asks for as it
    // starts, while the thread reads numbers in the configuration by the
    // locale. Set here first, before the thread exists, the application's
    // own setting later changes nothing under the thread.
    std::setlocale(LC_ALL, "");
    MoveToEnd("DESKTOP_STARTUP_ID");
    MoveToEnd("XDG_ACTIVATION_TOKEN");
    const bool xlib_ready = ReadyXlibForThreads();
    try {
        thread_ = std::thread([xlib_ready] {
            // First: Qt needs the tables early, while it connects, and the
            // font configuration only once the application exists.
            LoadXlibLocale(xlib_ready);
            FcInit();
        });
    } catch (const std::system_error&) {
        // No thread: Qt reads the configuration itself, as it would
        // without this.
    }
}

FontPreload::~FontPreload() {
    Finish();
}

void FontPreload::Finish() {
    if (thread_.joinable()) {
        thread_.join();
#ifdef __GLIBC__
        // The thread allocated from a heap of its own, so that neither
        // thread waited for the other's allocations. What it keeps (the
        // configuration) stays there; the pages of what it used only
        // while reading are handed back, so that its heap adds to the
        // program's peak memory no more than the one heap did.
        malloc_trim(0);
#endif
    }
}

} // namespace app
