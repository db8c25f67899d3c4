#include "ui/about/launcher/failure_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

#include <array>
#include <string>

namespace launcher {

void ShowFailureBox(const QString& text) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Link not opened"), text,
                    QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void ShowFailure(const std::string& text) {
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    const bool display = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (chosen.startsWith("offscreen") || chosen.startsWith("minimal")
        || (chosen.isEmpty() && !display && !wayland))
        return;
    // Qt ends the program when none of the platforms it is asked for can
    // start (a display that is set but cannot be reached). The offscreen
    // platform, tried last, always starts, and tells that the box could not
    // be shown.
    QByteArray platforms = chosen;
    if (platforms.isEmpty())
        platforms = wayland ? (display ? "wayland;xcb" : "wayland") : "xcb";
    qputenv("QT_QPA_PLATFORM", platforms + ";offscreen");

    int argc = 1;
    std::string name = "start.exe";
    std::array<char*, 2> argv{name.data(), nullptr};
    const QApplication application(argc, argv.data());
    if (QApplication::platformName() == QLatin1String("offscreen"))
        return;
    ShowFailureBox(QString::fromStdString(text));
}

} // namespace launcher
