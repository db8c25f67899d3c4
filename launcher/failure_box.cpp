#include "launcher/failure_box.h"

#include "ui/icon.h"

#include <QAccessible>
#include <QApplication>
#include <QMessageBox>
#include <QString>

#include <array>
#include <string>

#include <pthread.h>

namespace launcher {

namespace {

// Whether a thread can be started now. Qt starts threads of its own for the
// box: one that reads the display's events, when it connects to the display,
// and one that reaches the session bus, through which a screen reader reads
// the box. Where none can be started (the user is at the process limit, or
// the address space is too small for a thread's stack), Qt goes on without
// them and its first wait for the bus never ends. A thread that returns at
// once, and is waited for, tells beforehand whether the limits leave room
// for one more; the check runs right before each of Qt's starts.
bool ThreadCanStart() {
    pthread_t probe{};
    if (pthread_create(
            &probe, nullptr, [](void*) -> void* { return nullptr; }, nullptr) != 0)
        return false;
    pthread_join(probe, nullptr);
    return true;
}

} // namespace

void ShowFailureBox(const QString& text) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Link not opened"), text, QMessageBox::Ok);
    // The calculator's icon, so that the window manager shows the box as the
    // calculator's rather than with its own default icon.
    box.setWindowIcon(ui::CalculatorIcon());
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void ShowFailure(const std::string& text) {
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
    if (platforms.isEmpty())
        platforms = wayland ? (display ? "wayland;xcb" : "wayland") : "xcb";
    platforms += ";offscreen";

    // With no thread to be had the box cannot be shown: the line on
    // standard error is all there is.
    if (!ThreadCanStart())
        return;
    std::string name = "start.exe";
    std::string platformOption = "-platform";
    std::array<char*, 4> argv{name.data(), platformOption.data(), platforms.data(), nullptr};
    int argc = static_cast<int>(argv.size()) - 1;
    const QApplication application(argc, argv.data());
    if (QApplication::platformName() == QLatin1String("offscreen"))
        return;
    // The screen reader's bus is looked up here, straight after the check,
    // rather than when the box's first text is set.
    if (!ThreadCanStart())
        return;
    QAccessible::isActive();
    ShowFailureBox(QString::fromStdString(text));
}

} // namespace launcher
