// start.exe: the calculator's document launcher. It takes exactly one
// argument, a web address (http, https) or a mail address (mailto), and
// hands it to the desktop's opener, xdg-open, as that program's one
// argument. No shell is involved, so nothing in the address is ever read
// as a command. Anything else is refused with a message on standard error
// and a non-zero exit status.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include <unistd.h>

namespace {

constexpr int ExitUsage = 2;
constexpr int ExitCannotRun = 127;

void Usage() {
    std::fputs("usage: start.exe ADDRESS\n"
               "Opens ADDRESS with the desktop's chosen program. ADDRESS is a web address\n"
               "(http://..., https://...) or a mail address (mailto:...).\n",
               stderr);
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char ch = text[i];
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
        if (ch != prefix[i])
            return false;
    }
    return true;
}

// Blanks and control characters have no place in an address; an address
// that carries them is refused rather than guessed at.
bool HasBlankOrControl(std::string_view text) {
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte <= 0x20 || byte == 0x7f)
            return true;
    }
    return false;
}

// Something must follow the scheme: a host for the web, an address for mail.
bool IsAddress(std::string_view text) {
    for (const std::string_view scheme : {"http://", "https://", "mailto:"}) {
        if (StartsWithNoCase(text, scheme))
            return text.size() > scheme.size();
    }
    return false;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "start.exe: expected one address, got %d arguments\n", argc - 1);
        Usage();
        return ExitUsage;
    }
    const std::string_view address = argv[1];
    if (HasBlankOrControl(address)) {
        std::fputs("start.exe: the address contains blanks or control characters\n", stderr);
        return ExitUsage;
    }
    if (!IsAddress(address)) {
        std::fprintf(stderr, "start.exe: not a web or mail address: %s\n", argv[1]);
        Usage();
        return ExitUsage;
    }

    char opener[] = "xdg-open";
    char* const openerArguments[] = {opener, argv[1], nullptr};
    execvp(opener, openerArguments);
    std::fprintf(stderr, "start.exe: cannot run xdg-open: %s\n", std::strerror(errno));
    return ExitCannotRun;
}
