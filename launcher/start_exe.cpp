// start.exe: the calculator's document launcher. It takes exactly one
// argument, one of the About box's addresses (values of the build, checked
// when it was configured: addresses.cmake), and hands it to the desktop's
// opener, xdg-open, as that program's one argument; any other argument is
// refused. No shell is involved, so nothing in the address is ever read as
// a command.
//
// xdg-open is named by a full path: it is looked for only in the absolute
// folders of PATH (empty and relative entries, which would mean the working
// folder, are passed over), or in a fixed list of system folders when PATH
// is unset or empty; then xdg-open, a shell script, is given those folders
// as its PATH, to find the tools it runs. start.exe works in "/" and waits
// for xdg-open.
//
// Whatever stops the address from being opened (a refused address, no
// xdg-open, xdg-open failing) is written to standard error and then shown to
// the user in a modal message box, since the calculator that started
// start.exe has closed by then.
//
// Exit status: 0 when xdg-open opened the address; 2 when the address was
// refused; 127 when xdg-open could not be found or started; otherwise
// xdg-open's own non-zero status, or 128 plus the signal that stopped it.

#include "app/standard_streams.h"
#include "launcher/addresses.h"
#include "ui/icon.h"
#include "ui/window_states.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#ifdef CALCULATOR_HAVE_XCB
#include <QGuiApplication>
#include <xcb/xcb.h>
#endif

namespace {

constexpr int ExitRefused = 2;
constexpr int ExitCannotRun = 127;
constexpr int ExitSignalBase = 128;

// How long Qt may take, from its start, to show the message box: until the
// box has been painted, so that the user can see it. Qt can wait for ever
// on the way: on a display that takes the connection and never answers, or
// on a thread it could not start (its thread to the session bus, at the
// user's process limit). When the bound is reached, start.exe ends with its
// failure's own status, its line on standard error already written. Qt
// paints the box in about a tenth of a second on a local display; on a
// remote one, each of its round trips to the display adds to that (about 65
// of them: 13 s at a round trip of 200 ms, and more on a machine under
// load), and the bound leaves room for more than four times that.
constexpr unsigned BoxBoundSeconds = 60;

// Once the box is painted, start.exe waits for the user, who may take their
// time; but a display that stops answering must not keep it for ever. Every
// HeartbeatMilliseconds, the event loop makes one round trip to the display
// and sets the alarm StallBoundSeconds ahead again: while the loop runs and
// the display answers, the alarm never goes off; a display that stops
// answering (or a wait of Qt's on it that never ends) stops the heartbeat,
// and the alarm ends start.exe.
constexpr int HeartbeatMilliseconds = 1000;
constexpr unsigned StallBoundSeconds = 15;

// The status start.exe ends with when the bound is reached.
volatile std::sig_atomic_t boundStatus = 1;

// The signals start.exe relies on, whatever it was started with: SIGALRM
// for the bound, unblocked, with a handler that only calls _exit (safe in a
// signal handler, whichever thread it reaches; Qt's threads take the mask
// of the thread that starts them); SIGCHLD at its default, since an ignored
// SIGCHLD would make the wait for xdg-open lose it; SIGPIPE ignored, since
// standard error may be a pipe whose reader has gone: the line written
// there is then lost, but start.exe goes on to its box.
void SetSignals() {
    struct sigaction bound = {};
    bound.sa_handler = [](int) { _exit(boundStatus); };
    sigemptyset(&bound.sa_mask);
    sigaction(SIGALRM, &bound, nullptr);
    std::signal(SIGCHLD, SIG_DFL);
    std::signal(SIGPIPE, SIG_IGN);
    sigset_t alarmSignal{};
    sigemptyset(&alarmSignal);
    sigaddset(&alarmSignal, SIGALRM);
    sigprocmask(SIG_UNBLOCK, &alarmSignal, nullptr);
}

// One round trip to the X display, when Qt runs on one: it returns when the
// display has answered.
void RoundTrip() {
#ifdef CALCULATOR_HAVE_XCB
    if (const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>()) {
        xcb_connection_t* connection = x11->connection();
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
#endif
}

// Lifts the bound on the way to the box once the box has been painted (at
// the first paint of any of its widgets, by a timer that runs after that
// paint and its flush to the display), and from then on keeps the
// heartbeat.
class Heartbeat : public QObject {
public:
    // The box owns it.
    explicit Heartbeat(QWidget& box) : QObject(&box), box_(box) {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == &box_) {
            QCoreApplication::instance()->removeEventFilter(this);
            QTimer::singleShot(0, this, &Heartbeat::Beat);
            auto* timer = new QTimer(this);
            timer->callOnTimeout(this, &Heartbeat::Beat);
            timer->start(HeartbeatMilliseconds);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static void Beat() {
        alarm(StallBoundSeconds);
        RoundTrip();
    }

    QWidget& box_;
};

// Where xdg-open is looked for when PATH is unset or empty.
constexpr std::string_view SystemFolders = "/usr/local/bin:/usr/bin:/bin";

constexpr std::string_view OpenerName = "xdg-open";

// Shows the text in the modal box "Link not opened", with the calculator's
// icon, when there is a display to show it on: with none (no X or Wayland
// display, or Qt's offscreen or minimal platform) the line on standard
// error is all there is.
void ShowFailure(const std::string& text, int status) {
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    const bool display = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (chosen.startsWith("offscreen") || chosen.startsWith("minimal") ||
        (chosen.isEmpty() && !display && !wayland))
        return;
    // Qt ends the program when none of the platforms it is asked for can
    // start (a display that is set but cannot be reached). The offscreen
    // platform, tried last, always starts, and tells that the box could not
    // be shown. The platforms are named on Qt's command line, which takes
    // the place of QT_QPA_PLATFORM.
    QByteArray platforms = chosen;
    if (platforms.isEmpty() && !wayland) {
        platforms = "xcb";
    } else if (platforms.isEmpty()) {
        platforms = display ? "wayland;xcb" : "wayland";
    }
    platforms += ";offscreen";

    // The bound (SetSignals): SIGALRM ends start.exe at once.
    boundStatus = status;
    alarm(BoxBoundSeconds);
    std::string name = "start.exe";
    std::string platformOption = "-platform";
    std::array<char*, 4> argv{name.data(), platformOption.data(), platforms.data(), nullptr};
    int argc = static_cast<int>(argv.size()) - 1;
    const QApplication application(argc, argv.data());
    if (QApplication::platformName() == QLatin1String("offscreen"))
        return;
    // Known to the desktop as the calculator, as its windows are.
    ui::NameToDesktop();
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Link not opened"),
                    QString::fromStdString(text), QMessageBox::Ok);
    // The calculator's icon, so that the window manager shows the box as the
    // calculator's rather than with its own default icon.
    box.setWindowIcon(ui::CalculatorIcon());
    box.setWindowModality(Qt::ApplicationModal);
    ui::KeepBoxSize(box);
    new Heartbeat(box);
    box.exec();
}

// Writes the problem on standard error, then shows it in a message box,
// and returns the exit status.
int Fail(int status, const std::string& text) {
    std::string line = text;
    for (auto at = line.find("\n\n"); at != std::string::npos; at = line.find("\n\n", at))
        line.replace(at, 2, " ");
    std::fprintf(stderr, "start.exe: %s\n", line.c_str());
    ShowFailure(text, status);
    return status;
}

// The address as it can be shown: printable ASCII stays, a backslash and a
// double quote get a backslash, every other byte is written as \xHH. No
// control byte of the address reaches the terminal or the message box.
std::string Escaped(std::string_view text) {
    std::string escaped;
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (ch == '\\' || ch == '"') {
            escaped += '\\';
            escaped += ch;
        } else if (byte >= 0x20 && byte < 0x7f) {
            escaped += ch;
        } else {
            std::array<char, 5> hex{};
            std::snprintf(hex.data(), hex.size(), "\\x%02X", byte);
            escaped += hex.data();
        }
    }
    return escaped;
}

// The entries of a PATH-like list, in order, empty ones included.
std::vector<std::string_view> Entries(std::string_view list) {
    std::vector<std::string_view> entries;
    for (std::size_t start = 0;;) {
        const auto colon = list.find(':', start);
        entries.push_back(list.substr(start, colon - start));
        if (colon == std::string_view::npos)
            return entries;
        start = colon + 1;
    }
}

bool IsAbsolute(std::string_view folder) { return folder.starts_with('/'); }

// The first absolute folder of the list that holds an executable xdg-open,
// as the full path of that xdg-open; empty when none does. An empty or
// relative entry would be looked up from the working folder: never used.
std::string FindOpener(std::string_view folders) {
    for (const std::string_view folder : Entries(folders)) {
        if (!IsAbsolute(folder))
            continue;
        std::string candidate(folder);
        if (!candidate.ends_with('/'))
            candidate += '/';
        candidate += OpenerName;
        struct stat info = {};
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

// Why xdg-open was not found: which folders were searched, or that PATH
// names none that is (path: the PATH variable, null when unset).
std::string NotFoundText(const char* path) {
    const std::string opener = "The desktop's opener, " + std::string(OpenerName) + ", ";
    const std::string package = " It comes with the package xdg-utils.";
    if (path == nullptr || *path == '\0') {
        return opener + "was not found in the folders " + std::string(SystemFolders) +
               ", which are searched when PATH is " + (path == nullptr ? "unset" : "empty") + "." +
               package;
    }
    const std::vector<std::string_view> entries = Entries(path);
    const std::string shownPath = "PATH (\"" + Escaped(path) + "\")";
    if (std::ranges::none_of(entries, IsAbsolute)) {
        return opener + "was not looked for: " + shownPath +
               " names no absolute folder, and only absolute folders are searched.";
    }
    return opener + "was not found in the folders of " + shownPath +
           (std::ranges::all_of(entries, IsAbsolute)
                ? "."
                : ", of which only the absolute ones are searched.") +
           package;
}

// start.exe's environment as xdg-open gets it: the same, except that when
// PATH is unset or empty, it is the folders xdg-open was looked for in
// (pathEntry, "PATH=..."). The entries point into environ and pathEntry.
std::vector<char*> OpenerEnvironment(bool pathGiven, std::string& pathEntry) {
    std::vector<char*> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (pathGiven || !std::string_view(*entry).starts_with("PATH="))
            entries.push_back(*entry);
    }
    if (!pathGiven)
        entries.push_back(pathEntry.data());
    entries.push_back(nullptr);
    return entries;
}

// Starts xdg-open with SIGPIPE back at its default (start.exe ignores it)
// and no signal blocked, whatever start.exe was started with; returns 0 or
// the error number.
int StartOpener(pid_t& child, const std::string& opener, char* const* arguments,
                char* const* environment) {
    posix_spawnattr_t attributes{};
    posix_spawnattr_init(&attributes);
    sigset_t startSignals{};
    sigemptyset(&startSignals);
    posix_spawnattr_setsigmask(&attributes, &startSignals);
    sigaddset(&startSignals, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &startSignals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    const int error = posix_spawn(&child, opener.c_str(), nullptr, &attributes, arguments, environment);
    posix_spawnattr_destroy(&attributes);
    return error;
}

// What xdg-open's exit status says, in its own manual's terms. Status 2 is
// also what its shell ends with when it fails, as when it cannot start a
// program (at the user's process limit: "Cannot fork").
std::string OpenerStatusText(int status) {
    switch (status) {
    case 1:
        return "there was an error in its command line";
    case 2:
        return "the address was not found, or that it failed itself, for instance because it could "
               "not start a program";
    case 3:
        return "a program it needs was not found";
    case 4:
        return "the program chosen for the address failed to open it";
    default:
        return "it failed";
    }
}

} // namespace

// main's parameters keep the form the language gives them.
// cppcheck-suppress constParameter
int main(int argc, char* argv[]) {
    app::OpenStandardStreams();
    SetSignals();
    if (argc != 2) {
        return Fail(ExitRefused, "start.exe takes exactly one address, and was given " +
                                     std::to_string(argc - 1) +
                                     ".\n\nUsage: start.exe ADDRESS, where ADDRESS is a web "
                                     "address (http://..., https://...) or a mail address "
                                     "(mailto:...).");
    }
    const std::string_view address = argv[1];
    const std::string shown = "The address \"" + Escaped(address) + "\"";
    if (std::ranges::find(launcher::Addresses, address) == launcher::Addresses.end()) {
        return Fail(ExitRefused, shown + " was not opened: start.exe opens only the addresses of "
                                         "the calculator's About box.");
    }
    const std::string notOpened = shown + " could not be opened.\n\n";

    const char* pathVariable = std::getenv("PATH");
    const bool pathGiven = pathVariable != nullptr && *pathVariable != '\0';
    const std::string opener = FindOpener(pathGiven ? pathVariable : SystemFolders);
    if (opener.empty())
        return Fail(ExitCannotRun, notOpened + NotFoundText(pathVariable));
    const std::string openerNamed = notOpened + "The desktop's opener " + opener;

    // "/" is always there, whatever folder the calculator was started in.
    if (chdir("/") != 0)
        return Fail(ExitCannotRun, openerNamed + " was not started: / cannot be entered.");
    pid_t child = 0;
    std::string openerArgument(OpenerName);
    std::string addressArgument(address);
    std::array<char*, 3> arguments{openerArgument.data(), addressArgument.data(), nullptr};
    std::string pathEntry = "PATH=" + std::string(SystemFolders);
    const std::vector<char*> environment = OpenerEnvironment(pathGiven, pathEntry);
    if (const int error = StartOpener(child, opener, arguments.data(), environment.data()); error != 0)
        return Fail(ExitCannotRun, openerNamed + " could not be started: " + std::strerror(error) + ".");

    // No signal start.exe handles can come while it waits: the wait ends
    // only with xdg-open.
    int status = 0;
    if (waitpid(child, &status, 0) != child) {
        return Fail(ExitCannotRun, shown +
                                       " may not have been opened.\n\nstart.exe lost track of the "
                                       "desktop's opener " +
                                       opener + ": " + std::strerror(errno) + ".");
    }
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        return Fail(ExitSignalBase + signal, openerNamed + " was stopped by signal " +
                                                 std::to_string(signal) + " (" + strsignal(signal) +
                                                 ").");
    }
    const int exitStatus = WEXITSTATUS(status);
    if (exitStatus == 0)
        return 0;
    return Fail(exitStatus, openerNamed + " reported that " + OpenerStatusText(exitStatus) +
                                " (exit status " + std::to_string(exitStatus) + ").");
}
