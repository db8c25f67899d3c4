// The About box beside the calculator window, offscreen with real widgets:
// opened by About, brought forward by a second click (minimised or not),
// unloaded alone by its own Exit and close box, sharing its pictures with
// the boxes before it, surviving the main window's close box, closed by the
// main window's Exit, and ending the program through a link; both windows
// refusing the maximised and full-screen states.

#include "tests/support/both_windows.h"
#include "tests/support/link_rows.h"
#include "tests/support/message_boxes.h"
#include "tests/support/windows.h"
#include "ui/about/frm_about.h"
#include "ui/icon.h"
#include "ui/main/frm_main.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSize>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

using test_support::ClickCloseBox;
using test_support::DeleteClosedWindows;
using test_support::ShownAboutBoxes;

} // namespace

class tst_about_lifecycle : public test_support::BothWindowsTest {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void aboutOpensModelessBox();
    void secondClickOnlyRaises();
    void secondAboutRestoresMinimisedBox_data();
    void secondAboutRestoresMinimisedBox();
    void windowsRefuseLargerStates_data();
    void windowsRefuseLargerStates();
    void exitOfBoxUnloadsBoxAlone_data();
    void exitOfBoxUnloadsBoxAlone();
    void reopenedBoxIsLoadedAfresh();
    void reopenedBoxSharesItsPictures();
    void mainExitClosesBoth_data();
    void mainExitClosesBoth();
    void boxSurvivesMainCloseBox();
    void linkEndsProgram_data();
    void linkEndsProgram();
    void launcherMissingKeepsCalculation();
};

void tst_about_lifecycle::init() { OpenWindows(); }

void tst_about_lifecycle::cleanup() {
    CloseWindows();
    QVERIFY(ShownAboutBoxes().isEmpty());
}

void tst_about_lifecycle::aboutOpensModelessBox() {
    QVERIFY(ShownAboutBoxes().isEmpty());
    QPointer<frmAbout> box = ClickAbout();
    QVERIFY(box);
    QVERIFY(!box->isModal());
    QCOMPARE(box->parentWidget(), nullptr);
    QCOMPARE(box->windowIcon().pixmap(32).toImage(), ui::CalculatorIcon().pixmap(32).toImage());
    QVERIFY(test_support::Child<QLabel>(*box, QStringLiteral("lblClock"))->text() !=
            QStringLiteral("Clock"));

    // The calculator still takes its keys while the box is open.
    const QString before = Readout();
    QTest::mouseClick(test_support::Child<QPushButton>(*main_, "Number(7)"), Qt::LeftButton);
    QVERIFY(Readout() != before);
    QVERIFY(Readout().startsWith(u'7'));
    QVERIFY(box->isVisible());
}

void tst_about_lifecycle::secondClickOnlyRaises() {
    QPointer<frmAbout> box = ClickAbout();
    QVERIFY(box);
    main_->activateWindow();
    QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == main_.data(); }, 2000));
    // Something typed into the box stays: it is not loaded again.
    auto* text = test_support::Child<QPlainTextEdit>(*box, QStringLiteral("Text1"));
    text->setPlainText(QStringLiteral("typed"));

    QTest::mouseClick(test_support::Child<QPushButton>(*main_, "cmdAbout"), Qt::LeftButton);
    QCOMPARE(ShownAboutBoxes().size(), 1);
    QCOMPARE(ShownAboutBoxes().front(), box.data());
    QCOMPARE(text->toPlainText(), QStringLiteral("typed"));
    QVERIFY(QTest::qWaitFor(
        [&] { return QApplication::activeWindow() == static_cast<QWidget*>(box.data()); }, 2000));
}

void tst_about_lifecycle::secondAboutRestoresMinimisedBox_data() {
    QTest::addColumn<bool>("accessKey"); // else a click on About
    QTest::newRow("About") << false;
    QTest::newRow("Alt+A") << true;
}

void tst_about_lifecycle::secondAboutRestoresMinimisedBox() {
    QFETCH(bool, accessKey);
    QPointer<frmAbout> box = ClickAbout();
    QVERIFY(box);
    box->showMinimized();
    QVERIFY(QTest::qWaitFor([&] { return box->isMinimized(); }, 2000));
    main_->activateWindow();
    QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == main_.data(); }, 2000));

    if (accessKey) {
        QTest::keyClick(main_, Qt::Key_A, Qt::AltModifier);
    } else {
        QTest::mouseClick(test_support::Child<QPushButton>(*main_, "cmdAbout"), Qt::LeftButton);
    }
    QCOMPARE(ShownAboutBoxes().size(), 1);
    QCOMPARE(ShownAboutBoxes().front(), box.data());
    QVERIFY(QTest::qWaitFor([&] { return !box->isMinimized(); }, 2000));
    QVERIFY(QTest::qWaitFor(
        [&] { return QApplication::activeWindow() == static_cast<QWidget*>(box.data()); }, 2000));
    QCOMPARE(box->size(), QSize(313, 260));
}

// The state a window manager or the user asks for: the window goes back to
// its normal state, at its designed size and place.
void tst_about_lifecycle::windowsRefuseLargerStates_data() {
    QTest::addColumn<bool>("about"); // else the calculator window
    QTest::addColumn<Qt::WindowState>("state");
    QTest::newRow("calculator maximised") << false << Qt::WindowMaximized;
    QTest::newRow("calculator full screen") << false << Qt::WindowFullScreen;
    QTest::newRow("About box maximised") << true << Qt::WindowMaximized;
    QTest::newRow("About box full screen") << true << Qt::WindowFullScreen;
}

void tst_about_lifecycle::windowsRefuseLargerStates() {
    QFETCH(bool, about);
    QFETCH(Qt::WindowState, state);
    QWidget* window = main_;
    if (about) {
        window = ClickAbout();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    const QRect designed = window->geometry();
    window->setWindowState(state);
    QVERIFY(QTest::qWaitFor(
        [&] {
            return (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) ==
                   Qt::WindowStates();
        },
        2000));
    QVERIFY(QTest::qWaitFor([&] { return window->geometry() == designed; }, 2000));
    QCOMPARE(window->minimumSize(), designed.size());
}

void tst_about_lifecycle::exitOfBoxUnloadsBoxAlone_data() {
    QTest::addColumn<bool>("closeBox"); // else the box's Exit button
    QTest::newRow("Exit") << false;
    QTest::newRow("close box") << true;
}

void tst_about_lifecycle::exitOfBoxUnloadsBoxAlone() {
    QFETCH(bool, closeBox);
    QPointer<frmAbout> box = ClickAbout();
    QVERIFY(box);
    if (closeBox) {
        QVERIFY(ClickCloseBox(*box));
    } else {
        QTest::mouseClick(test_support::Child<QPushButton>(*box, "cmdExitAbout"), Qt::LeftButton);
    }
    DeleteClosedWindows();
    QVERIFY(box.isNull());
    QVERIFY(main_ && main_->isVisible());
}

void tst_about_lifecycle::reopenedBoxIsLoadedAfresh() {
    QPointer<frmAbout> first = ClickAbout();
    QVERIFY(first);
    test_support::Child<QPlainTextEdit>(*first, QStringLiteral("Text1"))
        ->setPlainText(QStringLiteral("typed"));
    QTest::mouseClick(test_support::Child<QPushButton>(*first, "cmdExitAbout"), Qt::LeftButton);
    DeleteClosedWindows();
    QVERIFY(first.isNull());

    QPointer<frmAbout> second = ClickAbout();
    QVERIFY(second);
    QVERIFY(test_support::Child<QPlainTextEdit>(*second, QStringLiteral("Text1"))
                ->toPlainText()
                .startsWith(QStringLiteral("This program is being offered")));
    QVERIFY(test_support::Child<QLabel>(*second, QStringLiteral("lblClock"))->text() !=
            QStringLiteral("Clock"));
    QVERIFY(test_support::Child<QTimer>(*second, QStringLiteral("TimerClock"))->isActive());
}

// Every box carries the very pictures of the ones before it (the same
// icon, the same cursor bitmaps, by cache key), not equal copies: the X
// platform and Qt's pixmap cache keep what they make of a picture by its
// key, so new pictures for each box would pile up there.
void tst_about_lifecycle::reopenedBoxSharesItsPictures() {
    struct Pictures {
        qint64 icon, iconPixmap, cursorBitmap, cursorMask;
    };
    const auto pictures = [](const QWidget* window, const QWidget* link) {
        return Pictures{window->windowIcon().cacheKey(), window->windowIcon().pixmap(32).cacheKey(),
                        link->cursor().bitmap().cacheKey(), link->cursor().mask().cacheKey()};
    };
    const auto link = [](const frmAbout* box) {
        return test_support::Child<QLabel>(*box, QStringLiteral("lblidSoftwareLink"));
    };

    QPointer<frmAbout> first = ClickAbout();
    QVERIFY(first);
    const Pictures before = pictures(first, link(first));
    QTest::mouseClick(test_support::Child<QPushButton>(*first, "cmdExitAbout"), Qt::LeftButton);
    DeleteClosedWindows();
    QVERIFY(first.isNull());

    QPointer<frmAbout> second = ClickAbout();
    QVERIFY(second);
    const Pictures after = pictures(second, link(second));
    QCOMPARE(after.icon, before.icon);
    QCOMPARE(after.iconPixmap, before.iconPixmap);
    QCOMPARE(after.cursorBitmap, before.cursorBitmap);
    QCOMPARE(after.cursorMask, before.cursorMask);
    // The calculator window carries the same icon.
    QCOMPARE(main_->windowIcon().cacheKey(), before.icon);
}

void tst_about_lifecycle::mainExitClosesBoth_data() {
    QTest::addColumn<int>("key"); // 0: click Exit
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Exit clicked") << 0 << 0;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier);
    QTest::newRow("Alt+X") << int(Qt::Key_X) << int(Qt::AltModifier);
}

void tst_about_lifecycle::mainExitClosesBoth() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QPointer<frmAbout> box = ClickAbout();
    QVERIFY(box);
    main_->activateWindow();
    QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == main_.data(); }, 2000));
    if (key == 0) {
        QTest::mouseClick(test_support::Child<QPushButton>(*main_, "cmdExit"), Qt::LeftButton);
    } else {
        QTest::keyClick(main_.data(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    }
    // Keys press Exit with a short visible press.
    QVERIFY(QTest::qWaitFor([&] { return main_.isNull(); }, 2000));
    QVERIFY(QTest::qWaitFor([&] { return box.isNull(); }, 2000));
}

// Runs the real event loop: closing the main window by its close box must
// not end the program while the About box is open; closing the box then
// does.
void tst_about_lifecycle::boxSurvivesMainCloseBox() {
    QPointer<frmAbout> box = ClickAbout();
    QVERIFY(box);
    QObject context;
    bool boxUpAfterMainClosed = false;
    bool mainGone = false;
    bool boxUpAtQuit = true;
    connect(qApp, &QCoreApplication::aboutToQuit, &context,
            [&] { boxUpAtQuit = !box.isNull() && box->isVisible(); });
    QTimer::singleShot(0, &context, [&] {
        ClickCloseBox(*main_);
        QTimer::singleShot(0, &context, [&] {
            DeleteClosedWindows();
            mainGone = main_.isNull();
            boxUpAfterMainClosed = !box.isNull() && box->isVisible();
            if (box)
                box->close();
        });
    });
    QTimer::singleShot(5000, &context, [] { QCoreApplication::exit(1); }); // never hang
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(mainGone);
    QVERIFY2(boxUpAfterMainClosed, "the program ended with the main window");
    QVERIFY(!boxUpAtQuit);
}

void tst_about_lifecycle::linkEndsProgram_data() { test_support::AddLinkRows(); }

void tst_about_lifecycle::linkEndsProgram() {
    QFETCH(QString, control);
    QFETCH(QString, target);
    QPointer<frmAbout> box = ClickAbout();
    QVERIFY(box);
    QTest::mouseClick(test_support::Child<QWidget>(*box, control), Qt::LeftButton);
    DeleteClosedWindows();
    QVERIFY(box.isNull());
    QVERIFY(main_.isNull());
    QVERIFY(QTest::qWaitFor([&] { return launches_->Calls().size() == 1; }, 5000));
    QCOMPARE(launches_->Calls().front(), QStringList{target});
}

void tst_about_lifecycle::launcherMissingKeepsCalculation() {
    for (const char* key : {"Number(1)", "Number(2)", "Operator(1)", "Number(3)"})
        QTest::mouseClick(test_support::Child<QPushButton>(*main_, key), Qt::LeftButton);
    const QString readout = Readout();

    QPointer<frmAbout> box = ClickAbout();
    QVERIFY(box);
    box->SetLauncherPath(launches_->Path() + QStringLiteral("/no-such-launcher"));
    const test_support::MessageBoxAnswerer answerer;
    QTest::mouseClick(test_support::Child<QPushButton>(*box, "cmdMfdWeb"), Qt::LeftButton);
    QCOMPARE(answerer.Seen().size(), 1);
    const QString warning = answerer.Seen().front().text;
    QVERIFY2(warning.contains(QStringLiteral(PUBLISHER_WEB_URL)), qPrintable(warning));

    DeleteClosedWindows();
    QVERIFY(!box.isNull() && box->isVisible());
    QVERIFY(main_ && main_->isVisible());
    QCOMPARE(Readout(), readout);
    QTest::mouseClick(test_support::Child<QPushButton>(*main_, "Operator(4)"), Qt::LeftButton);
    QCOMPARE(Readout(), QStringLiteral("15"));
}

QTEST_MAIN(tst_about_lifecycle)
#include "tst_about_lifecycle.moc"
