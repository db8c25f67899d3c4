#include "app/font_preload.h"

#include <fontconfig/fontconfig.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <clocale>
#include <cstdlib>
#include <string>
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

} // namespace

FontPreload::FontPreload() {
    // The application sets the locale the environment asks for as it
    // starts, while the thread reads numbers in the configuration by the
    // locale. Set here first, before the thread exists, the application's
    // own setting later changes nothing under the thread.
    std::setlocale(LC_ALL, "");
#ifdef __GLIBC__
    // What the thread allocates (the configuration) is kept for the life
    // of the program. In a heap of the thread's own, the rest of that heap
    // would stay resident for good as well; one heap for all threads keeps
    // the memory what it is without the thread. The program's other
    // threads allocate little.
    mallopt(M_ARENA_MAX, 1);
#endif
    MoveToEnd("DESKTOP_STARTUP_ID");
    MoveToEnd("XDG_ACTIVATION_TOKEN");
    try {
        thread_ = std::thread([] { FcInit(); });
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
    }
}

} // namespace app
