// The calculator window, driven headless with real clicks and key presses.

#include "tests/support/keys.h"
#include "tests/support/main_window_design.h"
#include "tests/support/message_boxes.h"
#include "tests/support/windows.h"
#include "ui/icon.h"
#include "ui/main/frm_main.h"
#include "ui/main/partner_host.h"
#include "ui/main/picture_box.h"
#include "ui/main/readout_label.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTimer>
#include <QWindow>
#include <QtTest>

namespace {

// The start and the end of a text with an ellipsis between them, as the
// readout and its tooltip show a text cut short.
QString Elided(const char* start, const char* end) {
    return QString::fromLatin1(start) + QChar(0x2026) + QString::fromLatin1(end);
}

} // namespace

class FrmMainTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowProperties();
    void controls_data();
    void controls();
    void readoutLook();
    void accessibility();
    void everyKeyHasTheReadoutSpoken();
    void tabOrderCycle();
    void keys_data();
    void keys();
    void calculationWithClicks_data();
    void calculationWithClicks();
    void divisionByZeroShowsWarning();
    void focusBackAfterWarning_data();
    void focusBackAfterWarning();
    void focusBackInAboutBoxAfterThanks();
    void exitAndCloseBoxCloseWindow_data();
    void exitAndCloseBoxCloseWindow();
    void commaLocaleEndToEnd();
    void longEntryShownByItsEnd_data();
    void longEntryShownByItsEnd();
    void copyLeavesOutTrailingSeparator_data();
    void copyLeavesOutTrailingSeparator();
    void logoDrawnAtOwnSizeFromTopLeft();
    void iconStaysSharpWhenEnlarged();

private:
    void OpenWindow();
    template <class T = QWidget> T* Control(const QString& name) const {
        return test_support::Child<T>(*window_, name);
    }
    ui::ReadoutLabel* Readout() const { return Control<ui::ReadoutLabel>(QStringLiteral("Readout")); }
    void Click(const QString& keys);

    QPointer<frmMain> window_;
};

void FrmMainTest::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void FrmMainTest::OpenWindow() {
    window_ = test_support::OpenCalculator();
    QVERIFY(window_ != nullptr);
}

void FrmMainTest::init() { OpenWindow(); }

void FrmMainTest::cleanup() {
    delete window_;
    // About opens the About box, which outlives the calculator window.
    test_support::CloseEveryWindow();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void FrmMainTest::Click(const QString& keys) {
    for (const QString& caption : keys.split(' ', Qt::SkipEmptyParts)) {
        const auto key = test_support::KeyWithCaption(caption.toStdString());
        if (!key)
            QFAIL(qPrintable(QStringLiteral("no key has the caption ") + caption));
        QTest::mouseClick(test_support::KeyButton(window_, *key), Qt::LeftButton);
    }
}

void FrmMainTest::windowProperties() {
    QCOMPARE(window_->windowTitle(), QStringLiteral("Quenmoor Calculator"));
    QVERIFY(window_->isWindow());
    QVERIFY(window_->parentWidget() == nullptr);

    // Fixed size: the client area as designed, neither larger nor smaller.
    QCOMPARE(window_->size(), QSize(517, 215));
    QCOMPARE(window_->minimumSize(), QSize(517, 215));
    QCOMPARE(window_->maximumSize(), QSize(517, 215));

    const Qt::WindowFlags flags = window_->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QCOMPARE(window_->windowType(), Qt::Window); // a plain window: shown in the taskbar

    const QFont font = window_->font();
    QCOMPARE(font.family(), QStringLiteral("Liberation Sans")); // "System", by its look-alike
    QCOMPARE(font.pointSizeF(), 9.75);
    QVERIFY(font.bold());

    const QIcon icon = window_->windowIcon();
    QVERIFY(!icon.isNull());
    QVERIFY(icon.availableSizes().contains(QSize(32, 32)));

    // Centred on the screen it opened on.
    const QPoint screenCentre = window_->screen()->availableGeometry().center();
    const QPoint windowCentre = window_->frameGeometry().center();
    const QPoint offset = screenCentre - windowCentre; // rounding of odd sizes aside
    QVERIFY2(qAbs(offset.x()) <= 2 && qAbs(offset.y()) <= 2,
             qPrintable(QStringLiteral("window centre %1,%2, screen centre %3,%4")
                            .arg(windowCentre.x())
                            .arg(windowCentre.y())
                            .arg(screenCentre.x())
                            .arg(screenCentre.y())));
}

void FrmMainTest::controls_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("face"); // the installed face it is drawn in
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("spoken");

    // As designed (tests/support/main_window_design.h).
    for (const test_support::DesignedControl& row : test_support::MainWindowDesign) {
        const auto caption =
            QString::fromUtf8(row.caption.data(), static_cast<qsizetype>(row.caption.size()));
        QTest::newRow(row.name) << row.kind << caption << row.left << row.top << row.width << row.height
                                << row.face << row.points << row.bold << row.spoken;
    }
}

void FrmMainTest::controls() {
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    QFETCH(int, left);
    QFETCH(int, top);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QString, face);
    QFETCH(double, points);
    QFETCH(bool, bold);
    QFETCH(QString, spoken);

    QWidget* widget = Control(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(widget->inherits(kind.toLatin1().constData()));
    QCOMPARE(widget->parentWidget(), window_.data());
    QVERIFY(widget->isVisible());
    QCOMPARE(widget->geometry(), QRect(left / 15, top / 15, width / 15, height / 15));

    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        QCOMPARE(button->text(), caption);
        QCOMPARE(widget->focusPolicy(), Qt::StrongFocus);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (label->toolTip().isEmpty()) {
            QCOMPARE(label->text(), caption);
        } else { // a text too wide for the label: its start, and the whole in the tooltip
            QCOMPARE(label->toolTip(), caption);
            QVERIFY(label->text().endsWith(QChar(0x2026)));
            QVERIFY(caption.startsWith(label->text().chopped(1)));
        }
        QCOMPARE(widget->focusPolicy(), Qt::NoFocus); // labels never take the focus
        QVERIFY(!label->wordWrap());
    }

    // The face asked for, and the one the font actually resolves to.
    QCOMPARE(widget->font().family(), face);
    QCOMPARE(QFontInfo(widget->font()).family(), face);
    QCOMPARE(widget->font().pointSizeF(), points);
    QCOMPARE(widget->font().bold(), bold);
    if (!spoken.isEmpty()) {
        QCOMPARE(widget->accessibleName(), spoken);
    }
}

void FrmMainTest::readoutLook() {
    ui::ReadoutLabel* readout = Readout();
    QCOMPARE(readout->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QVERIFY(readout->autoFillBackground());
    QCOMPARE(readout->palette().color(readout->backgroundRole()), QColor(Qt::white));
    QCOMPARE(readout->palette().color(readout->foregroundRole()), QColor(Qt::black));
    QCOMPARE(readout->frameShadow(), QFrame::Sunken);
    QVERIFY(readout->frameShape() != QFrame::NoFrame);
    QCOMPARE(readout->lineWidth(), 1);

    // Right-aligned: the painted text ends near the right border, and the
    // left part of the label stays white.
    const QImage image = readout->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    const auto dark = [&](int x) {
        for (int y = 3; y < readout->height() - 3; ++y) {
            if (qGray(image.pixel(qRound(x * ratio), qRound(y * ratio))) < 128) {
                return true;
            }
        }
        return false;
    };
    bool textNearRight = false;
    for (int x = readout->width() - 20; x < readout->width() - 2; ++x) {
        textNearRight = textNearRight || dark(x);
    }
    bool textOnLeft = false;
    for (int x = 3; x < readout->width() / 2; ++x) {
        textOnLeft = textOnLeft || dark(x);
    }
    QVERIFY(textNearRight);
    QVERIFY(!textOnLeft);
}

void FrmMainTest::accessibility() {
    QAccessibleInterface* readout = QAccessible::queryAccessibleInterface(Readout());
    QVERIFY(readout != nullptr);
    // The readout is the window's status bar, named with what it shows, so
    // that a screen reader's commands for the status bar say the number.
    QCOMPARE(readout->role(), QAccessible::StatusBar);
    QCOMPARE(readout->text(QAccessible::Name), QStringLiteral("0."));
    QCOMPARE(readout->text(QAccessible::Description), QStringLiteral("Display"));
    QCOMPARE(readout->text(QAccessible::Value), QStringLiteral("0."));
    QAccessibleInterface* window = readout->parent();
    QVERIFY(window != nullptr);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Quenmoor Calculator"));
    QAccessibleTextInterface* text = readout->textInterface();
    QVERIFY(text != nullptr);
    QCOMPARE(text->text(0, -1), QStringLiteral("0."));

    // Screen readers read the text as the readout changes (the events that
    // tell them of the change are seen on the accessibility bus, in
    // tests/desktop).
    Click(QStringLiteral("1 2 + 3"));
    QCOMPARE(readout->text(QAccessible::Value), QStringLiteral("3."));
    QCOMPARE(readout->text(QAccessible::Name), QStringLiteral("3."));
    QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("3."));

    // The characters lie left to right inside the readout, on screen.
    Click(QStringLiteral("C 1 2"));
    QCOMPARE(text->characterCount(), 3);
    const QRect onScreen(Readout()->mapToGlobal(QPoint(0, 0)), Readout()->size());
    int previousRight = onScreen.left();
    for (int offset = 0; offset < text->characterCount(); ++offset) {
        const QRect character = text->characterRect(offset);
        QVERIFY2(onScreen.contains(character), qPrintable(QString::number(offset)));
        QVERIFY(character.left() >= previousRight);
        QCOMPARE(text->offsetAtPoint(character.center()), offset);
        previousRight = character.right();
    }

    // A readout too long for the label: screen readers get all of it, and
    // the characters behind the ellipsis have no place on screen.
    Click(QStringLiteral("7 7 7 7 7 7 7 7 7 7 7 7 7 7 7 7 7 7 7 7 7 7 7 7 7 7 7 7 7 7"));
    QVERIFY(Readout()->IsCut());
    QCOMPARE(text->text(0, -1), Readout()->text());
    QVERIFY(text->characterRect(0).isEmpty());
    QVERIFY(onScreen.contains(text->characterRect(text->characterCount() - 1)));

    QAccessibleInterface* multiply =
        QAccessible::queryAccessibleInterface(Control(QStringLiteral("Operator(2)")));
    QVERIFY(multiply != nullptr);
    QCOMPARE(multiply->text(QAccessible::Name), QStringLiteral("Multiply"));
    QCOMPARE(multiply->role(), QAccessible::Button);

    QAccessibleInterface* logo =
        QAccessible::queryAccessibleInterface(Control(QStringLiteral("Picture1")));
    QVERIFY(logo != nullptr);
    QCOMPARE(logo->role(), QAccessible::Graphic);
    QCOMPARE(logo->text(QAccessible::Name), QStringLiteral("Partner logo"));

    QAccessibleInterface* host =
        QAccessible::queryAccessibleInterface(Control(QStringLiteral("Label1")));
    QVERIFY(host != nullptr);
    QCOMPARE(host->text(QAccessible::Name), QString::fromUtf8(build::PartnerHostText));
}

// The spoken form of the readout before Qt 6.8: a notification, the readout's
// one child, where the readout is painted, which holds a label named with
// every readout a key leaves, while the focus stays on the key. The
// notification itself is never showing, so that what a review finds at the
// readout is the readout alone. Qt 6.8 announces the readout with an event of
// its own, and the readout has no child. (That a screen reader speaks and
// brailles it as each key is pressed is heard in tests/desktop: offscreen,
// Qt sends no events.)
void FrmMainTest::everyKeyHasTheReadoutSpoken() {
    QAccessibleInterface* readout = QAccessible::queryAccessibleInterface(Readout());
    QVERIFY(readout != nullptr);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QCOMPARE(readout->childCount(), 0);
    QCOMPARE(readout->child(0), nullptr);
#else
    QCOMPARE(readout->childCount(), 1);
    QAccessibleInterface* notification = readout->child(0);
    QVERIFY(notification != nullptr);
    QVERIFY(notification->isValid());
    QCOMPARE(notification->role(), QAccessible::Notification);
    QCOMPARE(notification->parent(), readout);
    QCOMPARE(readout->indexOfChild(notification), 0);
    QVERIFY(readout->rect().contains(notification->rect()));
    QVERIFY(notification->state().invisible);
    QVERIFY(notification->text(QAccessible::Name).isEmpty());
    QVERIFY(notification->text(QAccessible::Description).isEmpty());
    // At the readout's place is the readout itself.
    const QPoint centre = readout->rect().center();
    QCOMPARE(readout->childAt(centre.x(), centre.y()), nullptr);

    QCOMPARE(notification->childCount(), 1);
    QAccessibleInterface* text = notification->child(0);
    QVERIFY(text != nullptr);
    QVERIFY(text->isValid());
    QCOMPARE(text->role(), QAccessible::StaticText);
    QCOMPARE(text->parent(), notification);
    QCOMPARE(notification->indexOfChild(text), 0);
    QCOMPARE(text->childCount(), 0);
    QCOMPARE(text->rect(), notification->rect());
    QVERIFY(!text->state().invisible);

    // Each key, and the readout it leaves.
    const QList<std::pair<QString, QString>> steps{{"7", "7."},  {"+", "7."},   {"7", "7."},
                                                   {"=", "14"},  {"C", "0."},   {"-", "-0."},
                                                   {".", "-0."}, {"5", "-0.5"}, {"CE", "0."}};
    for (const auto& [key, readoutText] : steps) {
        Click(key);
        QCOMPARE(text->text(QAccessible::Name), readoutText);
        QVERIFY(notification->text(QAccessible::Name).isEmpty());
    }
    // From the keyboard, the focus stays on the key.
    auto* seven = Control<QPushButton>(QStringLiteral("Number(7)"));
    seven->setFocus();
    QTest::keyClick(seven, Qt::Key_Space);
    QCOMPARE(text->text(QAccessible::Name), QStringLiteral("7."));
    QVERIFY(seven->hasFocus());

    // Hidden with its window, the label is no longer in view.
    window_->hide();
    QVERIFY(text->state().invisible);
    QVERIFY(notification->state().invisible);
#endif
}

void FrmMainTest::tabOrderCycle() {
    const QStringList order{"Number(0)",   "Number(1)",   "Number(2)",   "Number(3)",   "Number(4)",
                            "Number(5)",   "Number(6)",   "Number(7)",   "Number(8)",   "Number(9)",
                            "Cancel",      "CancelEntry", "Operator(1)", "Operator(3)", "Operator(2)",
                            "Operator(0)", "Operator(4)", "Percent",     "Decimal",     "cmdAbout",
                            "cmdExit",     "Picture1"};

    QVERIFY(QApplication::focusWidget() != nullptr);
    QCOMPARE(QApplication::focusWidget()->objectName(), order.front());

    // Forward round the whole cycle and back to the start.
    for (int step = 1; step <= order.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), order.at(step % order.size()));
    }
    // Backwards from the start reaches the logo box.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget()->objectName(), order.back());
}

void FrmMainTest::keys_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("readout"); // afterwards, when the window stays
    QTest::addColumn<bool>("exits");
    QTest::addColumn<int>("aboutClicks");

    const int none = Qt::NoModifier;
    const int alt = Qt::AltModifier;
    QTest::newRow("Enter presses the focused digit")
        << "Number(7)" << int(Qt::Key_Return) << none << "7." << false << 0;
    QTest::newRow("keypad Enter presses the focused digit")
        << "Number(3)" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "3." << false << 0;
    QTest::newRow("Enter at start types 0")
        << "Number(0)" << int(Qt::Key_Return) << none << "0." << false << 0;
    QTest::newRow("Enter presses the focused decimal point")
        << "Decimal" << int(Qt::Key_Return) << none << "0." << false << 0;
    QTest::newRow("Enter presses the focused About")
        << "cmdAbout" << int(Qt::Key_Return) << none << "0." << false << 1;
    QTest::newRow("Enter on Exit") << "cmdExit" << int(Qt::Key_Return) << none << "" << true << 0;
    QTest::newRow("Enter on the logo presses Exit")
        << "Picture1" << int(Qt::Key_Return) << none << "" << true << 0;
    QTest::newRow("Space presses the focused digit")
        << "Number(5)" << int(Qt::Key_Space) << none << "5." << false << 0;
    QTest::newRow("Space presses the focused minus")
        << "Operator(3)" << int(Qt::Key_Space) << none << "-0." << false << 0;
    QTest::newRow("Space on the logo does nothing")
        << "Picture1" << int(Qt::Key_Space) << none << "0." << false << 0;
    QTest::newRow("Escape on a digit") << "Number(0)" << int(Qt::Key_Escape) << none << "" << true << 0;
    QTest::newRow("Escape on an operator")
        << "Operator(2)" << int(Qt::Key_Escape) << none << "" << true << 0;
    QTest::newRow("Escape on About") << "cmdAbout" << int(Qt::Key_Escape) << none << "" << true << 0;
    QTest::newRow("Escape on the logo") << "Picture1" << int(Qt::Key_Escape) << none << "" << true << 0;
    QTest::newRow("Alt+X on a digit") << "Number(4)" << int(Qt::Key_X) << alt << "" << true << 0;
    QTest::newRow("Alt+X on the logo") << "Picture1" << int(Qt::Key_X) << alt << "" << true << 0;
    QTest::newRow("Alt+A on a digit") << "Number(4)" << int(Qt::Key_A) << alt << "0." << false << 1;
    QTest::newRow("typed digit does nothing")
        << "Number(0)" << int(Qt::Key_7) << none << "0." << false << 0;
    QTest::newRow("typed plus does nothing")
        << "Number(0)" << int(Qt::Key_Plus) << none << "0." << false << 0;
    QTest::newRow("typed X does nothing") << "Number(0)" << int(Qt::Key_X) << none << "0." << false << 0;
}

void FrmMainTest::keys() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, readout);
    QFETCH(bool, exits);
    QFETCH(int, aboutClicks);

    QWidget* target = Control(focus);
    target->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), target);
    auto* about = Control<QPushButton>(QStringLiteral("cmdAbout"));
    auto* exit = Control<QPushButton>(QStringLiteral("cmdExit"));
    QSignalSpy aboutSpy(about, &QPushButton::clicked);

    QTest::keyClick(target, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
    // An animated press clicks its button a moment after the key (100 ms);
    // this timer, started after the key and longer than that, runs out
    // after any such click has landed.
    QTimer pressesLanded;
    pressesLanded.setSingleShot(true);
    pressesLanded.start(300);

    if (exits) {
        QVERIFY(QTest::qWaitFor([&] { return window_.isNull(); }, 2000));
        return;
    }
    // Exit's delayed click would have pressed it down at once.
    QVERIFY(!exit->isDown());
    QVERIFY(QTest::qWaitFor([&] { return !pressesLanded.isActive(); }, 10000));
    QCOMPARE(aboutSpy.count(), aboutClicks);
    QVERIFY(!window_.isNull());
    QCOMPARE(Readout()->text(), readout);
}

void FrmMainTest::calculationWithClicks_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("readout");

    QTest::newRow("sum") << "1 2 + 3 ="
                         << "15";
    QTest::newRow("left to right") << "2 + 3 X 4 ="
                                   << "20";
    QTest::newRow("minus starts a negative number") << "- 5 + 2 ="
                                                    << "-3";
    QTest::newRow("fifteen digits") << "1 / 3 ="
                                    << "0.333333333333333";
    QTest::newRow("decimals") << "0 . 1 + 0 . 2 ="
                              << "0.3";
    QTest::newRow("percent") << "8 + 2 % ="
                             << "0.16";
    QTest::newRow("clear entry keeps the calculation") << "7 + CE 2 ="
                                                       << "9";
    QTest::newRow("clear restarts") << "9 + 4 C 2 + 2 ="
                                    << "4";
    QTest::newRow("number being typed") << "0 0 7"
                                        << "007.";
}

void FrmMainTest::calculationWithClicks() {
    QFETCH(QString, keys);
    QFETCH(QString, readout);
    Click(keys);
    QCOMPARE(Readout()->text(), readout);
}

void FrmMainTest::divisionByZeroShowsWarning() {
    Click(QStringLiteral("5 / 0"));
    test_support::MessageBoxAnswerer closer;
    Click(QStringLiteral("="));

    QCOMPARE(closer.Seen().size(), 1);
    const test_support::SeenBox& box = closer.Seen().front();
    QCOMPARE(box.text, QStringLiteral("Can't divide by zero"));
    QCOMPARE(box.title, QStringLiteral("Calculator"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.buttonCount, 1);
    QVERIFY(box.okPresent);
    QCOMPARE(box.modality, Qt::ApplicationModal);
    // The calculation goes on with the accumulator shown.
    QVERIFY(!window_.isNull());
    QCOMPARE(Readout()->text(), QStringLiteral("5."));
    Click(QStringLiteral("C 2"));
    QCOMPARE(Readout()->text(), QStringLiteral("2."));
}

// Once the warning is answered, the key that opened it has the focus
// again, in the active window, whether it was pressed from the keyboard or
// clicked.
void FrmMainTest::focusBackAfterWarning_data() {
    QTest::addColumn<bool>("keyboard"); // Space on the focused key, else a click
    QTest::newRow("Space on =") << true;
    QTest::newRow("click on =") << false;
}

void FrmMainTest::focusBackAfterWarning() {
    QFETCH(bool, keyboard);
    Click(QStringLiteral("5 / 0"));
    QPushButton* equals = test_support::KeyButton(window_, test_support::Key::Equals);
    test_support::MessageBoxAnswerer closer;
    if (keyboard) {
        equals->setFocus(Qt::TabFocusReason);
        QTest::keyClick(equals, Qt::Key_Space);
    } else {
        QTest::mouseClick(equals, Qt::LeftButton);
    }
    QCOMPARE(closer.Seen().size(), 1);
    QVERIFY(QTest::qWaitFor([&] { return window_->isActiveWindow(); }));
    QCOMPARE(QApplication::focusWidget(), equals);
}

// The same in the About box opened from here: after the thank-you message,
// the box is active again with the focus on the button that had it.
void FrmMainTest::focusBackInAboutBoxAfterThanks() {
    QTest::mouseClick(Control(QStringLiteral("cmdAbout")), Qt::LeftButton);
    const QList<frmAbout*> boxes = test_support::ShownAboutBoxes();
    QCOMPARE(boxes.size(), 1);
    frmAbout* about = boxes.front();
    QVERIFY(QTest::qWaitForWindowActive(about));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    const auto* web = test_support::Child<QPushButton>(*about, QStringLiteral("cmdMfdWeb"));
    QCOMPARE(QApplication::focusWidget(), web);
    test_support::MessageBoxAnswerer closer;
    QTest::mouseClick(test_support::Child<QWidget>(*about, QStringLiteral("lblNotes")), Qt::LeftButton);
    QCOMPARE(closer.Seen().size(), 1);
    QVERIFY(QTest::qWaitFor([&] { return about->isActiveWindow(); }));
    QCOMPARE(QApplication::focusWidget(), web);
}

void FrmMainTest::exitAndCloseBoxCloseWindow_data() {
    QTest::addColumn<bool>("closeBox"); // else the Exit button
    QTest::newRow("Exit") << false;
    QTest::newRow("close box") << true;
}

void FrmMainTest::exitAndCloseBoxCloseWindow() {
    QFETCH(bool, closeBox);
    if (closeBox) {
        QVERIFY(test_support::ClickCloseBox(*window_));
    } else {
        QTest::mouseClick(Control(QStringLiteral("cmdExit")), Qt::LeftButton);
    }
    QVERIFY(QTest::qWaitFor([&] { return window_.isNull(); }, 2000));
    // No window is left, so the program ends.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
    }
}

void FrmMainTest::commaLocaleEndToEnd() {
    delete window_;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    window_ = new frmMain;
    QCOMPARE(Readout()->text(), QStringLiteral("0.")); // as designed, until loaded
    window_->Form_Load();
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_));

    QCOMPARE(Readout()->text(), QStringLiteral("0,"));
    Click(QStringLiteral("1 . 5"));
    QCOMPARE(Readout()->text(), QStringLiteral("1,5"));
    Click(QStringLiteral("+ 1 ="));
    QCOMPARE(Readout()->text(), QStringLiteral("2,5"));
    Click(QStringLiteral("C 1 2"));
    QCOMPARE(Readout()->text(), QStringLiteral("12,"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("12"));
    // The key keeps its caption; only the readout speaks the user's locale.
    QCOMPARE(Control<QPushButton>(QStringLiteral("Decimal"))->text(), QStringLiteral("."));
}

// A long entry shows its end behind an ellipsis, the window and the label
// keep their size, and the tooltip is the whole text only while it is short
// enough to read (80 characters), else its first 32 characters and its last
// 32. The shown texts are written out for the readout's font, Liberation
// Sans Bold at 12 points (16 pixels; a digit is about 9 pixels wide), which
// the test fonts draw alike on every run and at twice the density: in the
// 200-pixel readout, at three times its width and at half of it.
void FrmMainTest::longEntryShownByItsEnd_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("entry"); // the readout the keys leave
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("shownWider");
    QTest::addColumn<QString>("shownNarrower");
    QTest::addColumn<QString>("toolTip");
    // count digit keys, cycling through step: their captions and the text
    // they type.
    const auto digits = [](int count, int step) {
        QStringList keys;
        QString typed;
        for (int i = 0; i < count; ++i) {
            int digit = (i % 9) + 1;
            if (step != 1)
                digit = (i * step) % 10 == 0 ? 1 : (i * step) % 10;
            keys << QString::number(digit);
            typed += QString::number(digit);
        }
        return std::pair{keys.join(' '), typed};
    };
    const auto [forty, fortyTyped] = digits(40, 1);
    QTest::newRow("41 digits: the end in view, the whole in the tooltip")
        << forty + QStringLiteral(" 8") << fortyTyped + QStringLiteral("8.")
        << Elided("", "5678912345678912348.")
        << QStringLiteral("12345678912345678912345678912345678912348.") << Elided("", "78912348.")
        << QStringLiteral("12345678912345678912345678912345678912348.");
    const auto [seventyNine, seventyNineTyped] = digits(79, 7);
    QTest::newRow("79 digits: 80 characters, the whole in the tooltip")
        << seventyNine << seventyNineTyped + '.' << Elided("", "1741852963174185296.")
        << Elided("", "5296317418529631741852963174185296317418529631741852963174185296.")
        << Elided("", "74185296.")
        << QStringLiteral("1741852963").repeated(7) + QStringLiteral("174185296.");
    const auto [eighty, eightyTyped] = digits(80, 7);
    QTest::newRow("80 digits: start and end in the tooltip")
        << eighty << eightyTyped + '.' << Elided("", "7418529631741852963.")
        << Elided("", "2963174185296317418529631741852963174185296317418529631741852963.")
        << Elided("", "41852963.")
        << Elided("17418529631741852963174185296317", "3174185296317418529631741852963.");
    const auto [whole, wholeTyped] = digits(3, 7);
    const auto [fraction, fractionTyped] = digits(1500, 7);
    QTest::newRow("fraction of 1,500 digits")
        << whole + QStringLiteral(" . ") + fraction << wholeTyped + '.' + fractionTyped
        << Elided("", "17418529631741852963")
        << Elided("", "52963174185296317418529631741852963174185296317418529631741852963")
        << Elided("", "41852963")
        << Elided("174.1741852963174185296317418529", "63174185296317418529631741852963");
    const auto [negative, negativeTyped] = digits(3000, 7);
    QTest::newRow("negative, 3,000 digits")
        << QStringLiteral("- ") + negative << '-' + negativeTyped + '.'
        << Elided("", "7418529631741852963.")
        << Elided("", "2963174185296317418529631741852963174185296317418529631741852963.")
        << Elided("", "41852963.")
        << Elided("-1741852963174185296317418529631", "3174185296317418529631741852963.");
}

void FrmMainTest::longEntryShownByItsEnd() {
    QFETCH(QString, keys);
    QFETCH(QString, entry);
    QFETCH(QString, shown);
    QFETCH(QString, shownWider);
    QFETCH(QString, shownNarrower);
    QFETCH(QString, toolTip);
    ui::ReadoutLabel* readout = Readout();
    const QSize windowSize = window_->size();
    const QRect readoutGeometry = readout->geometry();
    Click(keys);
    QCOMPARE(readout->text(), entry);

    QVERIFY(readout->IsCut());
    QCOMPARE(readout->ShownText(), shown);
    QCOMPARE(readout->toolTip(), toolTip);
    // Nothing grows.
    QCOMPARE(window_->size(), windowSize);
    QCOMPARE(readout->geometry(), readoutGeometry);

    // Wider and narrower, the label shows again what fits.
    readout->resize(600, readout->height());
    QCOMPARE(readout->ShownText(), shownWider);
    readout->resize(100, readout->height());
    QCOMPARE(readout->ShownText(), shownNarrower);

    // A short readout again shows whole, without a tooltip.
    Click(QStringLiteral("C"));
    QCOMPARE(readout->ShownText(), QStringLiteral("0."));
    QVERIFY(readout->toolTip().isEmpty());
}

void FrmMainTest::copyLeavesOutTrailingSeparator_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("copied");
    QTest::newRow("number being typed") << "1 2"
                                        << "12";
    QTest::newRow("zero readout") << ""
                                  << "0";
    QTest::newRow("fraction") << "1 . 5"
                              << "1.5";
    QTest::newRow("result") << "1 / 4 ="
                            << "0.25";
    QTest::newRow("negative zero") << "-"
                                   << "-0";
}

void FrmMainTest::copyLeavesOutTrailingSeparator() {
    QFETCH(QString, keys);
    QFETCH(QString, copied);
    Click(keys);

    QGuiApplication::clipboard()->clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);

    // The readout's context menu offers the same copy.
    ui::ReadoutLabel* readout = Readout();
    QCOMPARE(readout->contextMenuPolicy(), Qt::ActionsContextMenu);
    QCOMPARE(readout->actions().size(), 1);
    QAction* copy = readout->actions().front();
    QCOMPARE(copy->text(), QStringLiteral("&Copy"));
    QGuiApplication::clipboard()->clear();
    copy->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
}

void FrmMainTest::logoDrawnAtOwnSizeFromTopLeft() {
    auto* box = Control<ui::PictureBox>(QStringLiteral("Picture1"));
    QVERIFY(box != nullptr);
    QCOMPARE(box->size(), QSize(297, 169));
    Control(QStringLiteral("Number(0)"))->setFocus(); // no focus frame over the picture
    const QImage shown = box->grab().toImage();
    const int ratio = qRound(shown.devicePixelRatio());
    QVERIFY(ratio == 1 || ratio == 2);

    // Points of the logo (in its own pixels) and their colours in the logo
    // and in its twice-as-large rendering (at twice the point), as the build
    // embeds them by default (resources/logo.png, logo@2x.png). Inside the
    // one-pixel border the box shows the logo's top-left 295 x 167 pixels,
    // unscaled: points near the right and bottom edges tell it from the
    // whole logo shrunk into the box, edges of strokes from a logo moved by
    // a pixel.
    struct LogoPoint {
        const char* what;
        QPoint at;
        QRgb colour;
        QRgb colour2x;
    };
    // clang-format off
    const LogoPoint points[] = {
        {"top-left corner, sky",             {0, 0},     0x172f5e, 0x162f5e},
        {"top-right corner shown, sky",      {294, 0},   0x172f5e, 0x162f5e},
        {"bottom-left corner shown, hill",   {0, 166},   0x225237, 0x225237},
        {"bottom-right corner shown, hill",  {294, 166}, 0x225237, 0x225237},
        {"the sun",                          {232, 90},  0xffcf59, 0xffce58},
        {"edge of the Q of the wordmark",    {25, 54},   0xa8a9bc, 0xb3b4c4},
        {"edge of the r of the wordmark",    {167, 41},  0x646989, 0xacafc1},
        {"the track near the bottom edge",   {148, 163}, 0x5e7a59, 0xb8b78c},
        {"a ridge near the right edge",      {292, 131}, 0x516f60, 0x6a5c7b},
    };
    // clang-format on
    const QPoint origin(1, 1);
    for (const LogoPoint& point : points) {
        const QRgb got = shown.pixel((origin + point.at) * ratio) & RGB_MASK;
        const QRgb expected = ratio == 1 ? point.colour : point.colour2x;
        QVERIFY2(got == expected, qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(point.what),
                                                                          QColor(got).name())));
    }
    // The fixed single border, sunken: dark at the top and left, light at the
    // bottom and right, all round the logo.
    const QRgb dark = box->palette().color(QPalette::Dark).rgb();
    const QRgb light = box->palette().color(QPalette::Light).rgb();
    QVERIFY(dark != light);
    const auto shownAt = [&](int x, int y) { return shown.pixel(QPoint(x, y) * ratio); };
    for (int x = 1; x < 296; ++x) {
        QCOMPARE(shownAt(x, 0), dark);
        QCOMPARE(shownAt(x, 168), light);
    }
    for (int y = 1; y < 168; ++y) {
        QCOMPARE(shownAt(0, y), dark);
        QCOMPARE(shownAt(296, y), light);
    }
}

void FrmMainTest::iconStaysSharpWhenEnlarged() {
    const QIcon icon = ui::CalculatorIcon();
    const QImage picture = icon.pixmap(QSize(32, 32), 1.0).toImage();
    QCOMPARE(picture.size(), QSize(32, 32));

    QSet<QRgb> colours;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            colours.insert(picture.pixel(x, y));
        }
    }
    QVERIFY(colours.size() <= 16 + 1); // 16 colours and the transparent surround

    // Twice as large, every pixel is one of the picture's own: no blur.
    const QImage doubled = icon.pixmap(QSize(32, 32), 2.0).toImage();
    QCOMPARE(doubled.size(), QSize(64, 64));
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            QCOMPARE(doubled.pixel(x, y), picture.pixel(x / 2, y / 2));
        }
    }
}

QTEST_MAIN(FrmMainTest)
#include "tst_frm_main.moc"
