// One handler at a time, across both windows, offscreen with real widgets:
// an input that comes while a message box is open (the delayed click of an
// animated press, an accessibility "Press") does nothing, no window is
// deleted under the box it opened, and a followed link takes no second
// click or Enter.

#include "engine/calculator.h"
#include "tests/support/link_rows.h"
#include "tests/support/windows.h"
#include "ui/about/frm_about.h"
#include "ui/main/frm_main.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string_view>

namespace {

using test_support::Control;
using test_support::DeleteClosedWindows;

// Runs `during` inside the event loop of the next message box, then answers
// the box with OK. Armed before the click that opens the box.
class InsideNextBox : public QObject {
public:
    explicit InsideNextBox(std::function<void()> during) : during_(std::move(during)) {
        QTimer::singleShot(0, this, [this] { Answer(); });
    }
    // The title of the box it answered; empty when no box opened.
    const QString& Answered() const { return answered_; }

private:
    void Answer() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        answered_ = box->windowTitle();
        const QPointer<QMessageBox> guard(box);
        during_();
        if (guard) {
            QTest::mouseClick(guard->button(QMessageBox::Ok), Qt::LeftButton);
        }
    }

    std::function<void()> during_;
    QString answered_;
};

// Waits, inside the box's loop, until the delayed click of an animated press
// has been delivered: the button's clicked signal, whatever its handler does.
void WaitForAnimatedClick(const QSignalSpy& clicks) {
    QTRY_COMPARE_WITH_TIMEOUT(clicks.count(), 1, 5000);
}

void AccessiblePress(QWidget* control) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    QVERIFY(accessible != nullptr && accessible->actionInterface() != nullptr);
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

} // namespace

class tst_one_at_a_time : public QObject {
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
    void Click(const QString& name) { QTest::mouseClick(Control(main_, name), Qt::LeftButton); }
    QString Readout() const { return Control<QLabel>(main_, QStringLiteral("Readout"))->text(); }
    frmAbout* OpenAbout();

    QPointer<frmMain> main_;
    std::unique_ptr<test_support::RecordedLaunches> launches_;
};

void tst_one_at_a_time::init() {
    launches_ = std::make_unique<test_support::RecordedLaunches>();
    QVERIFY(launches_->IsValid());
    main_ = test_support::OpenCalculator();
    QVERIFY(main_);
}

void tst_one_at_a_time::cleanup() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        widget->close();
    DeleteClosedWindows();
    QVERIFY(main_.isNull());
}

// Opens the About box by its button, active, with the recording stand-in as
// its launcher.
frmAbout* tst_one_at_a_time::OpenAbout() {
    Click(QStringLiteral("cmdAbout"));
    frmAbout* box = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* about = qobject_cast<frmAbout*>(widget); about && about->isVisible())
            box = about;
    }
    if (box == nullptr)
        return nullptr;
    box->SetLauncherPath(QStringLiteral(RECORD_ARGS_PROGRAM));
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
    auto* exit = Control<QPushButton>(window, exitName);
    QWidget* opener = Control(window, opensBox);
    const QSignalSpy exitClicks(exit, &QAbstractButton::clicked);
    QTest::keyClick(window.data(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QVERIFY(exit->isDown());
    QCOMPARE(exitClicks.count(), 0);

    bool aliveBehindBox = false;
    const InsideNextBox inside([&] {
        WaitForAnimatedClick(exitClicks);
        DeleteClosedWindows();
        aliveBehindBox = !window.isNull() && window->isVisible();
    });
    QTest::mouseClick(opener, Qt::LeftButton);
    QCOMPARE(inside.Answered(), boxTitle);
    QVERIFY(aliveBehindBox);
    DeleteClosedWindows();
    QVERIFY(window && window->isVisible());
    QVERIFY(main_ && main_->isVisible());

    // The calculator goes on taking keys.
    Click(QStringLiteral("Number(7)"));
    QVERIFY2(Readout().startsWith(u'7'), qPrintable(Readout()));
}

// An accessibility "Press" on 7 while the divide-by-zero box is open runs
// nothing, then or later: the readout is the one of 5 / 0 = alone, as a
// second engine shows it.
void tst_one_at_a_time::accessiblePressBehindDivideByZero() {
    engine::Calculator expected(QLocale().decimalPoint().toStdString(),
                                [](std::string_view, std::string_view) {});
    expected.Form_Load();
    for (const char* key : {"Number(5)", "Operator(0)", "Number(0)"})
        Click(QString::fromLatin1(key));
    expected.Number_Click(5);
    expected.Operator_Click(0);
    expected.Number_Click(0);

    auto* seven = Control<QPushButton>(main_, QStringLiteral("Number(7)"));
    QSignalSpy sevenClicks(seven, &QAbstractButton::clicked);
    QString readoutBehindBox;
    const InsideNextBox inside([&] {
        AccessiblePress(seven);
        WaitForAnimatedClick(sevenClicks);
        readoutBehindBox = Readout();
    });
    Click(QStringLiteral("Operator(4)"));
    expected.Operator_Click(4);
    QCOMPARE(inside.Answered(), QStringLiteral("Calculator"));
    QVERIFY2(!readoutBehindBox.contains(u'7'), qPrintable(readoutBehindBox));
    QCOMPARE(Readout(), QString::fromStdString(expected.State().Readout));

    // A press with no box open acts as a click.
    sevenClicks.clear();
    AccessiblePress(seven);
    WaitForAnimatedClick(sevenClicks);
    expected.Number_Click(7);
    QCOMPARE(Readout(), QString::fromStdString(expected.State().Readout));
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
    auto* link = Control<QWidget>(opened, control);
    auto* notes = Control<QLabel>(opened, QStringLiteral("lblNotes"));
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
    const InsideNextBox inside([] {});
    QTest::mouseClick(notes, Qt::LeftButton);
    QVERIFY2(inside.Answered().isEmpty(), qPrintable(inside.Answered()));

    DeleteClosedWindows();
    QVERIFY(about.isNull());
    QVERIFY(main_.isNull());
    QTRY_COMPARE_WITH_TIMEOUT(launches_->Calls().size(), 1, 5000);
    QCOMPARE(launches_->Calls().front(), QStringList{target});
}

// About clicked right after the About box's Exit, before the closed box is
// deleted: a fresh box opens; the closed one is not brought forward.
void tst_one_at_a_time::aboutRightAfterItsExit() {
    frmAbout* first = OpenAbout();
    QVERIFY(first != nullptr);
    const QPointer<frmAbout> closed = first;
    QTest::mouseClick(Control(first, QStringLiteral("cmdExitAbout")), Qt::LeftButton);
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
