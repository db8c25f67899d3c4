// One handler at a time, across both windows, offscreen with real widgets:
// an input that comes while a message box is open (the delayed click of an
// animated press, an accessibility "Press") does nothing, no window is
// deleted under the box it opened, and a followed link takes no second
// click or Enter.

#include "tests/support/both_windows.h"
#include "tests/support/link_rows.h"
#include "tests/support/message_boxes.h"
#include "tests/support/windows.h"
#include "ui/about/frm_about.h"
#include "ui/main/frm_main.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <initializer_list>
#include <memory>

namespace {

using test_support::DeleteClosedWindows;
using test_support::MessageBoxAnswerer;

// The titles of the boxes the answerer saw.
QStringList Titles(const MessageBoxAnswerer& answerer) {
    QStringList titles;
    for (const test_support::SeenBox& box : answerer.Seen())
        titles << box.title;
    return titles;
}

// Waits, inside the box's loop, until the delayed click of an animated press
// has been delivered: the button's clicked signal, whatever its handler does.
void WaitForAnimatedClick(const QSignalSpy& clicks) {
    QVERIFY(QTest::qWaitFor([&] { return clicks.count() == 1; }, 5000));
}

void AccessiblePress(QWidget* control) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    QVERIFY(accessible != nullptr && accessible->actionInterface() != nullptr);
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

} // namespace

class tst_one_at_a_time : public test_support::BothWindowsTest {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void exitAnimatedBehindBox_data();
    void exitAnimatedBehindBox();
    void accessiblePressBehindDivideByZero();
    void linkTakesOnePress_data();
    void linkTakesOnePress();
    void aboutRightAfterItsExit();

private:
    void Click(const QString& name) {
        QTest::mouseClick(test_support::Child<QWidget>(*main_, name), Qt::LeftButton);
    }
    frmAbout* OpenAbout();
};

void tst_one_at_a_time::init() { OpenWindows(); }

void tst_one_at_a_time::cleanup() { CloseWindows(); }

// Opens the About box by its button, active, with the recording stand-in as
// its launcher.
frmAbout* tst_one_at_a_time::OpenAbout() {
    frmAbout* box = ClickAbout();
    if (box == nullptr)
        return nullptr;
    box->activateWindow();
    return QTest::qWaitForWindowActive(box) ? box : nullptr;
}

// A key starts Exit's animated press (Escape in the calculator window,
// Alt+X in the About box); a click at once opens a message box (the
// divide-by-zero warning after 5 / 0, the thank-you box of the version
// line), and the press's click comes while the box is open. The click is
// dropped: the window lives on under its box and after it, and the
// calculator goes on taking keys.
void tst_one_at_a_time::exitAnimatedBehindBox_data() {
    QTest::addColumn<bool>("inAbout"); // else in the calculator window
    QTest::addColumn<QString>("exitName");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("opensBox"); // the control whose click opens the box
    QTest::addColumn<QString>("boxTitle");
    QTest::newRow("calculator: Escape behind divide by zero")
        << false << QStringLiteral("cmdExit") << int(Qt::Key_Escape) << int(Qt::NoModifier)
        << QStringLiteral("Operator(4)") << QStringLiteral("Calculator");
    QTest::newRow("About box: Alt+X behind the thank-you box")
        << true << QStringLiteral("cmdExitAbout") << int(Qt::Key_X) << int(Qt::AltModifier)
        << QStringLiteral("lblNotes") << QStringLiteral("Thanks...");
}

void tst_one_at_a_time::exitAnimatedBehindBox() {
    QFETCH(bool, inAbout);
    QFETCH(QString, exitName);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, opensBox);
    QFETCH(QString, boxTitle);
    QPointer<QWidget> window = main_.data();
    if (inAbout) {
        window = OpenAbout();
        QVERIFY(window);
    } else {
        for (const char* digit : {"Number(5)", "Operator(0)", "Number(0)"})
            Click(QString::fromLatin1(digit));
    }
    auto* exit = test_support::Child<QPushButton>(*window, exitName);
    auto* opener = test_support::Child<QWidget>(*window, opensBox);
    const QSignalSpy exitClicks(exit, &QAbstractButton::clicked);
    QTest::keyClick(window.data(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(exit->isDown());
    QCOMPARE(exitClicks.count(), 0);

    bool aliveBehindBox = false;
    const MessageBoxAnswerer answerer([&] {
        WaitForAnimatedClick(exitClicks);
        DeleteClosedWindows();
        aliveBehindBox = !window.isNull() && window->isVisible();
    });
    QTest::mouseClick(opener, Qt::LeftButton);
    QCOMPARE(Titles(answerer), QStringList{boxTitle});
    QVERIFY(aliveBehindBox);
    DeleteClosedWindows();
    QVERIFY(window && window->isVisible());
    QVERIFY(main_ && main_->isVisible());

    // The calculator goes on taking keys.
    Click(QStringLiteral("Number(7)"));
    QVERIFY2(Readout().startsWith(u'7'), qPrintable(Readout()));
}

// An accessibility "Press" on 7 while the divide-by-zero box is open runs
// nothing, then or later: the readout is the one of 5 / 0 = alone, the
// first operand with its separator.
void tst_one_at_a_time::accessiblePressBehindDivideByZero() {
    for (const char* key : {"Number(5)", "Operator(0)", "Number(0)"})
        Click(QString::fromLatin1(key));

    auto* seven = test_support::Child<QPushButton>(*main_, QStringLiteral("Number(7)"));
    QSignalSpy sevenClicks(seven, &QAbstractButton::clicked);
    QString readoutBehindBox;
    const MessageBoxAnswerer answerer([&] {
        AccessiblePress(seven);
        WaitForAnimatedClick(sevenClicks);
        readoutBehindBox = Readout();
    });
    Click(QStringLiteral("Operator(4)"));
    QCOMPARE(Titles(answerer), QStringList{QStringLiteral("Calculator")});
    QCOMPARE(readoutBehindBox, QStringLiteral("0."));
    QCOMPARE(Readout(), QStringLiteral("5."));

    // A press with no box open acts as a click: 7 starts a new number.
    sevenClicks.clear();
    AccessiblePress(seven);
    WaitForAnimatedClick(sevenClicks);
    QCOMPARE(Readout(), QStringLiteral("7."));
}

void tst_one_at_a_time::linkTakesOnePress_data() { test_support::AddLinkRows(); }

// Three presses of a link in a row, before the program gets to delete its
// closed windows (as on a busy machine): one launch, one ending, and the
// closed box takes nothing after it, not even a click on its version line.
void tst_one_at_a_time::linkTakesOnePress() {
    QFETCH(QString, control);
    QFETCH(QString, target);
    frmAbout* opened = OpenAbout();
    QVERIFY(opened != nullptr);
    const QPointer<frmAbout> about = opened;
    QSignalSpy followed(opened, &frmAbout::LinkFollowed);
    auto* link = test_support::Child<QWidget>(*opened, control);
    auto* notes = test_support::Child<QLabel>(*opened, QStringLiteral("lblNotes"));
    auto* button = qobject_cast<QPushButton*>(link);
    if (button != nullptr)
        button->setFocus();
    for (int press = 0; press < 3; ++press) {
        if (button != nullptr) {
            QTest::keyClick(button, Qt::Key_Return);
        } else {
            QTest::mouseClick(link, Qt::LeftButton);
        }
    }
    QCOMPARE(followed.count(), 1);
    // A box opened now would be one the closed window shows.
    const MessageBoxAnswerer answerer;
    QTest::mouseClick(notes, Qt::LeftButton);
    QVERIFY2(answerer.Seen().isEmpty(), qPrintable(Titles(answerer).join(u' ')));

    DeleteClosedWindows();
    QVERIFY(about.isNull());
    QVERIFY(main_.isNull());
    QVERIFY(QTest::qWaitFor([&] { return launches_->Calls().size() == 1; }, 5000));
    QCOMPARE(launches_->Calls().front(), QStringList{target});
}

// About clicked right after the About box's Exit, before the closed box is
// deleted: a fresh box opens; the closed one is not brought forward.
void tst_one_at_a_time::aboutRightAfterItsExit() {
    frmAbout* first = OpenAbout();
    QVERIFY(first != nullptr);
    const QPointer<frmAbout> closed = first;
    QTest::mouseClick(test_support::Child<QPushButton>(*first, QStringLiteral("cmdExitAbout")),
                      Qt::LeftButton);
    QVERIFY(closed && !closed->isVisible());
    frmAbout* second = OpenAbout();
    QVERIFY(second != nullptr);
    QVERIFY(second != closed.data());
    DeleteClosedWindows();
    QVERIFY(closed.isNull());
    QVERIFY(second->isVisible());
}

QTEST_MAIN(tst_one_at_a_time)
#include "tst_one_at_a_time.moc"
