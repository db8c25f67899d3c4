#pragma once

// What the window tests do again and again: press a key's button, open the
// calculator window as the program opens it and the About box by its
// button, click a window's close box, delete the windows that closed, and
// give the recording stand-in for the document launcher a folder to write
// its calls into. A test finds a window's controls by name with Child: a
// missing control ends the test program at once, naming it, rather than
// failing later on a null pointer far from the cause.

#include "tests/support/keys.h"
#include "tests/support/recorded_calls.h"
#include "ui/about/frm_about.h"
#include "ui/main/frm_main.h"

#include <QApplication>
#include <QByteArray>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <QtGlobal>

namespace test_support {

// The control of window (one of its direct children) with this object name.
// A name missing from the window's table, or a control of another class,
// ends the test program at once, naming the control.
template <typename Widget> Widget* Child(const QWidget& window, const QString& name) {
    auto* widget = window.findChild<Widget*>(name, Qt::FindDirectChildrenOnly);
    if (widget == nullptr) {
        qFatal("%s has no control %s of class %s", window.metaObject()->className(), qPrintable(name),
               Widget::staticMetaObject.className());
    }
    return widget;
}

// The calculator window's button for a key.
inline QPushButton* KeyButton(const QWidget* window, Key key) {
    return Child<QPushButton>(*window, QString::fromStdString(ControlName(key)));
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

// The About boxes shown now.
inline QList<frmAbout*> ShownAboutBoxes() {
    QList<frmAbout*> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<frmAbout*>(widget); box != nullptr && box->isVisible())
            boxes << box;
    }
    return boxes;
}

// Clicks About on the calculator window and returns the one About box then
// shown, with launcher as the program its links start; null unless exactly
// one box is shown.
inline frmAbout* ClickAbout(const frmMain& calculator, const QString& launcher) {
    QTest::mouseClick(Child<QPushButton>(calculator, QStringLiteral("cmdAbout")), Qt::LeftButton);
    const QList<frmAbout*> boxes = ShownAboutBoxes();
    if (boxes.size() != 1)
        return nullptr;
    boxes.front()->SetLauncherPath(launcher);
    return boxes.front();
}

// Sends what the window system sends when the window's close box is
// clicked; true when the window accepted it.
inline bool ClickCloseBox(QWidget& window) {
    if (window.windowHandle() == nullptr)
        return false;
    QCloseEvent close;
    QCoreApplication::sendEvent(window.windowHandle(), &close);
    return close.isAccepted();
}

// Deletes the windows that closed: they delete themselves from the event
// loop, which a test does not always return to.
inline void DeleteClosedWindows() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Closes every window the test left open and deletes them.
inline void CloseEveryWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        widget->close();
    DeleteClosedWindows();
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
