#pragma once

// Standard input, output and error for a program that may be started with
// any of them closed. A closed descriptor 0, 1 or 2 would be taken by the
// next file or socket the program opens (Qt's connection to the X display,
// say), and a library's warning written to "standard error" would then land
// in the display's protocol stream. Each of them that is closed is opened on
// /dev/null, before anything else is opened: the lowest free descriptor is
// the one that is missing.

#include <cerrno>

#include <fcntl.h>

namespace app {

inline void OpenStandardStreams() {
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) == -1 && errno == EBADF)
            open("/dev/null", O_RDWR); // takes the lowest free descriptor: this one
    }
}

} // namespace app
