// A stand-in for a program that another one starts: it writes the
// arguments it was given into a new file in the folder named by
// RECORD_ARGS_DIR, each argument followed by a NUL byte, one file per call,
// and exits with status 0. The file appears whole (written, then renamed).

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include <unistd.h>

int main(int argc, char** argv) {
    const char* dir = std::getenv("RECORD_ARGS_DIR");
    if (dir == nullptr || *dir == '\0') {
        return 3;
    }
    // A name of its own for every call: the process id keeps apart calls
    // that run at the same time, the time two calls with one process id (a
    // long run that has gone through every process id). The name is no
    // record of the order of the calls: the tests read the files sorted by
    // name (tests/support/recorded_calls.h).
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const std::string stem = std::string(dir) + "/call-" + std::to_string(getpid()) + "-" +
                             std::to_string(now.tv_sec) + std::to_string(now.tv_nsec);
    const std::string partial = stem + ".partial";
    std::FILE* out = std::fopen(partial.c_str(), "wb");
    if (!out)
        return 4;
    for (int i = 1; i < argc; ++i) {
        std::fputs(argv[i], out);
        std::fputc('\0', out);
    }
    if (std::fclose(out) != 0)
        return 5;
    return std::rename(partial.c_str(), (stem + ".args").c_str()) == 0 ? 0 : 6;
}
