#pragma once

// The program's application object, made where no display can be opened.
//
// Qt ends a program whose window system cannot be reached (no DISPLAY and no
// WAYLAND_DISPLAY, a display that does not answer, a QT_QPA_PLATFORM that
// names no platform) by aborting, after a few lines that suggest
// reinstalling it; where core dumps are enabled that leaves a core file
// behind. StartApplication makes the QApplication, and when Qt could start
// no window-system platform, ends the program with exit status 1 and one
// line on standard error that names the variables to set.
//
// It tells that case from any other fatal error by Qt's platform name:
// QGuiApplication::platformName() stays empty until a platform has been
// started, so a fatal error while it is empty, in the application's
// construction, is the one of no platform. Any other fatal error is
// handled by Qt as before. Qt's messages while it connects (which
// platforms it tried, and why each failed) are kept back until the
// application is made, and then passed on in their order; when no platform
// could start, the one line takes their place, naming QT_QPA_PLATFORM's
// platform when it is set.
//
// Qt can also wait for ever, showing nothing, without ending: on a display
// that takes the connection and never answers, or at a process limit that
// leaves no room for its threads. So StartApplication also sets a bound
// (an alarm, whatever signal mask and handler the program inherited): when
// the window has not been painted within it, the program ends with exit
// status 1 and one line on standard error that says so. LiftBoundWhenPainted
// lifts it once the window has been painted.
//
// Before Qt starts, StartApplication also makes sure that no session bus is
// started through a dbus-launch found on PATH (start_application.cpp says
// how and why).

#include <QApplication>
#include <QWidget>

#include <memory>

namespace app {

std::unique_ptr<QApplication> StartApplication(int& argc, char** argv);

void LiftBoundWhenPainted(QWidget& window);

} // namespace app
