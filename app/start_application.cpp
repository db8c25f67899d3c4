#include "app/start_application.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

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
    std::fprintf(stderr,
                 CALCULATOR_PROGRAM_NAME ": no display could be opened. Set DISPLAY to a running X "
                                         "display or WAYLAND_DISPLAY to a running Wayland display.%s\n",
                 qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
                     ? ""
                     : " QT_QPA_PLATFORM is set, and names the window system to use.");
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

} // namespace

std::unique_ptr<QApplication> StartApplication(int& argc, char** argv) {
    passOn = qInstallMessageHandler(KeepMessage);
    auto application = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(passOn);
    PassOnKept();
    return application;
}

} // namespace app
