#pragma once

// What the window tests do again and again: find a control, open the
// calculator window as the program opens it, delete the windows that
// closed, and give the recording stand-in for the document launcher a
// folder to write its calls into.

#include "tests/support/keys.h"
#include "tests/support/recorded_calls.h"
#include "ui/main/frm_main.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QtGlobal>

namespace test_support {

// The control of window with the objectName name. A missing control ends
// the test program at once, naming it, rather than failing later on a null
// pointer far from the cause.
template <typename Widget = QWidget> Widget* Control(const QWidget* window, const QString& name) {
    auto* control = window->findChild<Widget*>(name);
    if (control == nullptr)
        qFatal("no control %s", qPrintable(name));
    return control;
}

// The calculator window's button for a key.
inline QPushButton* KeyButton(const QWidget* window, Key key) {
    return Control<QPushButton>(window, QString::fromStdString(ControlName(key)));
}

// A calculator window, loaded and shown as the program shows it, and
// active; null when it did not become active.
inline frmMain* OpenCalculator() {
    auto* window = new frmMain;
    window->Form_Load();
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window)) {
        delete window;
        return nullptr;
    }
    return window;
}

// Deletes the windows that closed: they delete themselves from the event
// loop, which a test does not always return to.
inline void DeleteClosedWindows() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A fresh folder for the recording stand-in, named by RECORD_ARGS_DIR from
// now on, and the calls recorded there.
class RecordedLaunches {
public:
    RecordedLaunches() { qputenv("RECORD_ARGS_DIR", dir_.path().toLocal8Bit()); }

    bool IsValid() const { return dir_.isValid(); }
    QString Path() const { return dir_.path(); }
    QList<QStringList> Calls() const { return RecordedCalls(dir_.path()); }

private:
    QTemporaryDir dir_;
};

} // namespace test_support
