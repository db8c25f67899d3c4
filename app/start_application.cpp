#include "app/start_application.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace app {

namespace {

// A message of Qt's, kept with what its context names.
struct KeptMessage {
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};

std::mutex keptMutex;
std::vector<KeptMessage> keptMessages;
QtMessageHandler passOn = nullptr;

// The text as it can be shown: printable ASCII stays, every other byte is
// written as \xHH.
QByteArray Printable(const QByteArray& text) {
    QByteArray shown;
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte >= 0x20 && byte < 0x7f && ch != '\\') {
            shown += ch;
        } else {
            shown += "\\x" + QByteArray::number(byte, 16).rightJustified(2, '0').toUpper();
        }
    }
    return shown;
}

// A context's text as it was: a name the context did not give stays null.
const char* Kept(const QByteArray& text) { return text.isNull() ? nullptr : text.constData(); }

// Hands the kept messages to the handler that was there before, in order.
void PassOnKept() {
    const std::scoped_lock lock(keptMutex);
    for (const KeptMessage& kept : keptMessages) {
        const QMessageLogContext context(Kept(kept.file), kept.line, Kept(kept.function),
                                         Kept(kept.category));
        passOn(kept.type, context, kept.text);
    }
    keptMessages.clear();
}

// Whether Qt may end the program on this message: a fatal one, and a
// warning or a critical one where QT_FATAL_WARNINGS or QT_FATAL_CRITICALS
// asks for that. Such a message is never held back.
bool MayEnd(QtMsgType type) {
    return type == QtFatalMsg ||
           (type == QtWarningMsg && qEnvironmentVariableIsSet("QT_FATAL_WARNINGS")) ||
           ((type == QtWarningMsg || type == QtCriticalMsg) &&
            qEnvironmentVariableIsSet("QT_FATAL_CRITICALS"));
}

void KeepMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (!MayEnd(type)) {
        const std::scoped_lock lock(keptMutex);
        keptMessages.push_back({type, QByteArray(context.file), context.line,
                                QByteArray(context.function), QByteArray(context.category), text});
        return;
    }
    if (type != QtFatalMsg || !QGuiApplication::platformName().isEmpty()) {
        // Another fatal error: Qt's messages and its own ending, as ever.
        PassOnKept();
        passOn(type, context, text);
        return;
    }
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    std::fprintf(stderr,
                 CALCULATOR_PROGRAM_NAME ": no display could be opened. Set DISPLAY to a running X "
                                         "display or WAYLAND_DISPLAY to a running Wayland display.%s\n",
                 platform.isEmpty() ? ""
                                    : (" QT_QPA_PLATFORM is set, and names the window system \"" +
                                       Printable(platform) + "\", which could not be started.")
                                          .constData());
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

// How long the program may take, from its start, to paint its window.
// Qt can wait for ever on the way, showing nothing: on a display that takes
// the connection and never answers, or on a thread it could not start (its
// thread to the session bus, which the first label's text asks for, at the
// user's process limit). The window is painted in about a third of a
// second on a local display; on a remote one each round trip to the display
// adds to that (13 s at a round trip of 200 ms, and more on a machine under
// load), and the bound leaves room for more than four times that.
constexpr unsigned ShowBoundSeconds = 60;

// The line written when the bound is reached, made before the bound is set:
// the signal handler only writes it and ends the program.
std::array<char, 256> boundLine{};
std::size_t boundLineLength = 0;

void StartBound() {
    const int length = std::snprintf(
        boundLine.data(), boundLine.size(),
        CALCULATOR_PROGRAM_NAME ": the window could not be shown within %u s: the display did not "
                                "answer, or too many processes were running to start the program.\n",
        ShowBoundSeconds);
    boundLineLength = std::min(static_cast<std::size_t>(std::max(length, 0)), boundLine.size() - 1);
    // Whatever the program was started with: a handler of its own, and the
    // signal unblocked (Qt's threads take the mask of the thread that starts
    // them).
    struct sigaction bound = {};
    bound.sa_handler = [](int) {
        [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, boundLine.data(), boundLineLength);
        _exit(EXIT_FAILURE);
    };
    sigemptyset(&bound.sa_mask);
    sigaction(SIGALRM, &bound, nullptr);
    sigset_t alarmSignal{};
    sigemptyset(&alarmSignal);
    sigaddset(&alarmSignal, SIGALRM);
    sigprocmask(SIG_UNBLOCK, &alarmSignal, nullptr);
    alarm(ShowBoundSeconds);
}

// Lifts the bound once the window has been painted: at the first paint of
// any of its widgets (the window's own area may be all children), by a
// timer that runs after that paint and its flush to the display.
class LiftOnPaint : public QObject {
public:
    explicit LiftOnPaint(QWidget& window) : QObject(&window), window_(window) {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == &window_) {
            QCoreApplication::instance()->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                alarm(0);
                deleteLater();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget& window_;
};

// libdbus, when it is given no session bus address and the user's bus
// socket ($XDG_RUNTIME_DIR/bus, the user's own) is not there, starts a bus
// on X11 ("autolaunch"): it runs dbus-launch, and where its own installed
// one is missing (Debian installs none by default), whichever dbus-launch
// PATH leads to, an empty or relative entry of PATH included: a program in
// the folder the calculator was started in. Qt's accessibility bridge asks
// for the session bus when the first label is given its text. No bus is
// started for the calculator: a bus started so is a new one, and the
// screen reader is on the desktop's own session bus, which is named in
// DBUS_SESSION_BUS_ADDRESS or is the user's bus socket; both are left to
// libdbus as before. Where there is neither, the address given is a file
// that is no socket, which libdbus fails to connect to at once, running
// nothing; Qt goes on without a session bus. The programs the calculator
// starts (start.exe, and through it the desktop's opener) inherit it.
void NoBusAutolaunch() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat info = {};
    if (runtime.startsWith('/') && stat((runtime + "/bus").constData(), &info) == 0 &&
        S_ISSOCK(info.st_mode) && info.st_uid == getuid())
        return;
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null", 1);
}

} // namespace

std::unique_ptr<QApplication> StartApplication(int& argc, char** argv) {
    NoBusAutolaunch();
    StartBound();
    passOn = qInstallMessageHandler(KeepMessage);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(passOn);
    PassOnKept();
    return application;
}

void LiftBoundWhenPainted(QWidget& window) { new LiftOnPaint(window); }

} // namespace app
