// frmAbout with its real widgets, offscreen: layout, fonts, colours, the
// disclaimer, the clock, the thank-you box, the keyboard, and the links,
// which start a recording stand-in in place of the document launcher.

#include "tests/support/files.h"
#include "tests/support/heap.h"
#include "tests/support/link_rows.h"
#include "tests/support/message_boxes.h"
#include "tests/support/windows.h"
#include "ui/about/clock_text.h"
#include "ui/about/disclaimer.h"
#include "ui/about/frm_about.h"
#include "ui/about/launcher_path.h"
#include "ui/fonts.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QBitmap>
#include <QFile>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimeZone>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <optional>

#include <sys/stat.h>

namespace {

// The disclaimer line by line, as the user reads it.
const QStringList DisclaimerLines = {
    QStringLiteral("This program is being offered \"as-is\" with no warranty. "),
    QStringLiteral("Mirefield Software cannot be held responsible for "),
    QStringLiteral("any damage this program may cause. This is not a product "),
    QStringLiteral("of do Rovurara and all bug reports or technical support "),
    QStringLiteral("should be directed to our homepage or our e-mail "),
    QStringLiteral("addresses below. We recommend that webmasters link to "),
    QStringLiteral("our site or offer this program to the public in exchange for "),
    QStringLiteral("our service."),
};

using test_support::MessageBoxAnswerer;
using test_support::SeenBox;

} // namespace

class tst_frm_about : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds the private slots by name. It runs initTestCase once, then init and cleanup
    // around each data row. A slot whose name ends in _data fills the table for the test of the
    // same name, and it runs before that test's first init.
    void initTestCase();
    void init();
    void cleanup();

    void windowProperties();
    void controlGeometry_data();
    void controlGeometry();
    void separatorLines_data();
    void separatorLines();
    void fontsAndColours();
    void reopeningHoldsNoMoreMemory();
    void handCursor();
    void disclaimerText();
    void disclaimerIsEditable();

    void clockAtLoad_data();
    void clockAtLoad();
    void clockFollowsTimer();
    void clockRepaintsOnlyOnChange();

    void thankYouEveryTime();
    void tabOrder();
    void enterKey_data();
    void enterKey();
    void escapeDoesNothing_data();
    void escapeDoesNothing();
    void accessKeys_data();
    void accessKeys();
    void closeBoxCloses();

    void linkStartsLauncher_data();
    void linkStartsLauncher();
    void linkThroughStartExe();
    void launcherNotStarted_data();
    void launcherNotStarted();
    void screenReaderPress_data();
    void screenReaderPress();
    void screenReaderRoles_data();
    void screenReaderRoles();
    void otherFramesKeepTheirRole();

private:
    void OpenBox();
    // After the box has closed: startedTarget empty, no link was followed
    // and nothing started; otherwise the launcher started once, with it.
    void VerifyLaunches(const QSignalSpy& linked, const QString& startedTarget) const;
    static void VerifyClockShows(const QString& shown, const QDateTime& when, const QLocale& locale);
    template <typename Widget> Widget* Control(const char* name) {
        return test_support::Child<Widget>(*about_, QString::fromUtf8(name));
    }
    QList<QStringList> Calls() const { return launches_->Calls(); }

    // A guarded pointer: it becomes null when the box is deleted, by itself after closing or by a
    // test. Tests use isNull to tell a box that is gone from one merely hidden.
    QPointer<frmAbout> about_;
    // Replaced for each row, so calls recorded in one row are not counted in the next. The new
    // object sets RECORD_ARGS_DIR to its own folder before the old folder is removed.
    std::unique_ptr<test_support::RecordedLaunches> launches_;
    // The time the box's clock reads through the function given to SetClock. It stands still until
    // a test moves it, so the expected text does not depend on how long the test takes.
    QDateTime now_;
};

void tst_frm_about::initTestCase() {
    // The default locale belongs to the whole process. Setting it here covers the first _data
    // slot, which runs before init does.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void tst_frm_about::init() {
    launches_ = std::make_unique<test_support::RecordedLaunches>();
    QVERIFY(launches_->IsValid());
    // An afternoon hour with a one-digit minute and second: a 12-hour clock shows hour 2 and a
    // 24-hour clock 14, and a missing leading zero in 05 or 09 would show.
    now_ = QDateTime(QDate(2026, 12, 22), QTime(14, 5, 9));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void tst_frm_about::cleanup() {
    // Runs after a failed test too, when the box may still be open. If the box has already deleted
    // itself, the pointer is null and the delete does nothing.
    delete about_.data();
    // Undoes what clockAtLoad sets, before the next _data slot or test runs.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// Loads and shows a fresh box with the fake clock and the recording
// stand-in as its launcher.
void tst_frm_about::OpenBox() {
    // The box has no parent to own it: it goes when it is closed, or else in cleanup.
    about_ = new frmAbout;
    // The clock and the launcher are set before show, because showing the box loads it and the
    // load already writes the time into lblClock.
    about_->SetClock([this] { return now_; });
    about_->SetLauncherPath(QStringLiteral(RECORD_ARGS_PROGRAM));
    about_->show();
    about_->activateWindow();
    // The tests of keys and focus need this wait: until the window is active,
    // QApplication::focusWidget() does not give the box's control.
    QVERIFY(QTest::qWaitForWindowActive(about_));
}

void tst_frm_about::windowProperties() {
    OpenBox();
    QCOMPARE(about_->windowTitle(), QStringLiteral("About Mirefield Software"));
    QCOMPARE(about_->parent(), nullptr);
    // To the window manager an ordinary window: a dialog without an owner
    // is kept above every window of the program.
    QCOMPARE(about_->windowType(), Qt::Window);
    // With this attribute a close leads to deletion, which the tests that wait for about_ to
    // become null rely on.
    QVERIFY(about_->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(!about_->isModal());

    const Qt::WindowFlags flags = about_->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));

    // The same size as minimum and maximum keeps the user from resizing the box.
    QCOMPARE(about_->size(), QSize(313, 260));
    QCOMPARE(about_->minimumSize(), QSize(313, 260));
    QCOMPARE(about_->maximumSize(), QSize(313, 260));

    const QRect screen = about_->screen()->availableGeometry();
    // The distance is the sideways and the up-and-down offset added together. QRect::center rounds
    // down to a whole pixel, so a window of even height cannot match exactly: a height of 260 from
    // 0 has its centre at 129. One pixel off both ways passes, two and one does not.
    const QPoint offset = about_->frameGeometry().center() - screen.center();
    QVERIFY2(offset.manhattanLength() <= 2, "the box is not centred on the screen");

    // "MS Sans Serif", by its look-alike.
    QCOMPARE(about_->font().family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(about_->font().pointSizeF(), 8.25);
}

void tst_frm_about::controlGeometry_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QRect>("pixels");

    // Twips divided by 15.
    const auto row = [](const char* name, const char* className, const char* caption,
                        const char* toolTip, QRect pixels) {
        QTest::newRow(name) << QString::fromUtf8(name) << QString::fromUtf8(className)
                            << QString::fromUtf8(caption) << QString::fromUtf8(toolTip) << pixels;
    };
    row("lblMain", "QLabel", "Larkspire Calculator", "", QRect(8, 16, 297, 33));
    row("lblNotes", "ui::ClickLabel", "Larkspire Calculator Version 1.6", "", QRect(8, 64, 297, 17));
    row("Text1", "ui::TextBox", "", "", QRect(8, 96, 297, 41));
    row("lblidSoftwareLink", "ui::ClickLabel", "Click here to launch browser to our web page!", "",
        QRect(40, 152, 235, 17));
    row("lblClock", "QLabel", "", "", QRect(9, 186, 297, 17));
    row("cmdMfdEmail", "QPushButton", "&E-Mail MFD", "Send E-Mail to MFD", QRect(8, 224, 81, 25));
    row("cmdMfdWeb", "QPushButton", "&MFD Web Page", "Go to MFD Homepage", QRect(112, 224, 89, 25));
    row("cmdExitAbout", "QPushButton", "E&xit", "Exit About Screen", QRect(224, 224, 81, 25));
}

// Takes the control as a plain QWidget, so that one test serves every class in the table, and then
// makes the further checks that suit a button or a label.
void tst_frm_about::controlGeometry() {
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, caption);
    QFETCH(QString, toolTip);
    QFETCH(QRect, pixels);
    OpenBox();
    // The byte array made by toUtf8 lives until the end of this statement, so the pointer into it
    // is good for the call but must not be kept.
    auto* widget = Control<QWidget>(name.toUtf8().constData());
    // metaObject gives the most derived class that has Q_OBJECT, with its namespace. A plain
    // QLabel in place of ui::LinkLabel would pass the cast below but fail here.
    QCOMPARE(QString::fromUtf8(widget->metaObject()->className()), className);
    QCOMPARE(widget->parentWidget(), about_.data());
    QCOMPARE(widget->geometry(), pixels);
    QCOMPARE(widget->toolTip(), toolTip);
    if (auto* button = qobject_cast<QPushButton*>(widget))
        QCOMPARE(button->text(), caption);
    // The cast also takes in the two clickable label classes. No label accepts the focus, so the
    // Tab key passes them all by.
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (!caption.isEmpty())
            QCOMPARE(label->text(), caption);
        QVERIFY(label->alignment().testFlag(Qt::AlignHCenter));
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    }
}

void tst_frm_about::separatorLines_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("y");
    QTest::newRow("Line1") << QStringLiteral("Line1") << 8;
    QTest::newRow("Line2") << QStringLiteral("Line2") << 56;
    QTest::newRow("Line3") << QStringLiteral("Line3") << 88;
    QTest::newRow("Line4") << QStringLiteral("Line4") << 144;
    QTest::newRow("Line5") << QStringLiteral("Line5") << 176;
    QTest::newRow("Line6") << QStringLiteral("Line6") << 208;
}

// In pixels, 120 / 15 is 8 and 4560 / 15 is 304, which gives the left edge 8 and the width 296
// shared by all six lines. The table varies the name and the height on the box.
void tst_frm_about::separatorLines() {
    QFETCH(QString, name);
    QFETCH(int, y);
    OpenBox();
    auto* line = Control<QFrame>(name.toUtf8().constData());
    // From x 120 to x 4560 twips, one pixel high.
    QCOMPARE(line->geometry(), QRect(8, y, 296, 1));
    QCOMPARE(line->frameShape(), QFrame::HLine);
    QCOMPARE(line->frameShadow(), QFrame::Plain);
    QCOMPARE(line->lineWidth(), 1);

    // Drawn: the line's one row is in the text colour along its whole length.
    const QImage image = line->grab().toImage();
    const QColor ink = line->palette().color(QPalette::WindowText);
    // Samples the left end, the middle and the right end. For an image 296 pixels wide these are
    // columns 0, 148 and 295.
    QCOMPARE(image.pixelColor(0, 0), ink);
    QCOMPARE(image.pixelColor(image.width() / 2, 0), ink);
    QCOMPARE(image.pixelColor(image.width() - 1, 0), ink);
}

void tst_frm_about::fontsAndColours() {
    OpenBox();
    auto* title = Control<QLabel>("lblMain");
    QCOMPARE(title->font().pointSizeF(), 20.25);
    // QFont::family gives the name asked for, while QFontInfo gives the font actually found.
    // Asking QFontInfo makes the test fail when the title font is not available and another is
    // drawn in its place.
    QCOMPARE(QFontInfo(title->font()).family(), QStringLiteral("Gamaliel"));

    auto* link = Control<QLabel>("lblidSoftwareLink");
    QCOMPARE(link->font().family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(link->font().pointSizeF(), 8.25);
    QVERIFY(link->font().underline());
    // The link must have the active highlight colour in both palette groups, so that it does not
    // change colour when another window becomes active.
    const QColor highlight = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
    QCOMPARE(link->palette().color(QPalette::Active, QPalette::WindowText), highlight);
    QCOMPARE(link->palette().color(QPalette::Inactive, QPalette::WindowText), highlight);

    for (const char* name :
         {"lblNotes", "lblClock", "Text1", "cmdMfdEmail", "cmdMfdWeb", "cmdExitAbout"}) {
        const QFont font = Control<QWidget>(name)->font();
        QCOMPARE(font.family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(font.pointSizeF(), 8.25);
        QVERIFY(!font.underline());
    }
    QCOMPARE(QFontInfo(Control<QWidget>("lblNotes")->font()).family(),
             QStringLiteral("Liberation Sans"));

    // The version line looks like plain text, not like the link.
    auto* notes = Control<QLabel>("lblNotes");
    QCOMPARE(notes->palette().color(QPalette::WindowText),
             about_->palette().color(QPalette::WindowText));
    QCOMPARE(notes->cursor().shape(), Qt::ArrowCursor);

    auto* text = Control<QPlainTextEdit>("Text1");
    const QColor scrollBar =
        QApplication::palette("QScrollBar").color(QPalette::Active, QPalette::Button);
    QCOMPARE(text->viewport()->palette().color(QPalette::Active, QPalette::Base), scrollBar);
    // Checks the colour as painted, besides the palette entry above. The pixel is taken one in
    // from the right and lower edges of the page.
    const QImage page = text->viewport()->grab().toImage();
    QCOMPARE(page.pixelColor(page.width() - 2, page.height() - 2), scrollBar);
}

// Opening the box again and again holds no more memory: what one box
// leaves behind for the next (the style's pictures of frames and scroll
// bars, kept by the palette they were drawn with) is shared by every box.
void tst_frm_about::reopeningHoldsNoMoreMemory() {
    // Deletes each box directly instead of closing it, so no deletion is left waiting in the event
    // loop when the memory is measured.
    const auto openAndClose = [this](int times) {
        for (int opening = 0; opening < times; ++opening) {
            OpenBox();
            about_->grab(); // painted, as a shown box is
            delete about_.data();
        }
    };
    // What the first boxes set up once (fonts, the style's first pictures).
    openAndClose(3);
    // Measured after three boxes, so what is set up once does not count as growth. The signed type
    // lets the difference go below zero when memory has been given back, which passes.
    const auto before = static_cast<qint64>(test_support::HeapInUse());
    openAndClose(100);
    const auto grown = static_cast<qint64>(test_support::HeapInUse()) - before;
    // The limit is 81920 bytes for 100 boxes, or about 819 bytes a box. It leaves room for small
    // changes in the heap that are not per-box pictures.
    QVERIFY2(grown < qint64{80} * 1024, // well below a set of pictures for each box
             qPrintable(QStringLiteral("100 more boxes left %1 bytes behind").arg(grown)));
}

void tst_frm_about::handCursor() {
    OpenBox();
    const QCursor cursor = Control<QLabel>("lblidSoftwareLink")->cursor();
    QCOMPARE(cursor.shape(), Qt::BitmapCursor);
    QCOMPARE(cursor.hotSpot(), QPoint(13, 9));
    // In the one-bit format pixelIndex gives 0 or 1. A cursor pixel takes both pictures to read:
    // ink and mask 1 is black, ink 0 with mask 1 is white, and both 0 is transparent. This is why
    // the checks below mostly ask about both.
    const QImage ink = cursor.bitmap().toImage().convertToFormat(QImage::Format_Mono);
    const QImage mask = cursor.mask().toImage().convertToFormat(QImage::Format_Mono);
    QCOMPARE(ink.size(), QSize(32, 32));
    QCOMPARE(mask.size(), QSize(32, 32));
    // Bit 1 is the ink colour of a bitmap (black); the mask's 1 is opaque.
    const auto black = [&](int x, int y) { return ink.pixelIndex(x, y) == 1; };
    const auto opaque = [&](int x, int y) { return mask.pixelIndex(x, y) == 1; };
    // The hot spot must lie on a drawn pixel, with nothing above it, so that a click lands where
    // the finger points.
    QVERIFY(black(13, 9) && opaque(13, 9));    // the finger tip
    QVERIFY(!opaque(13, 8));                   // nothing above it
    QVERIFY(!black(13, 12) && opaque(13, 12)); // the finger is white
    QVERIFY(black(11, 12) && black(15, 12));   // with its outline
    QVERIFY(!opaque(0, 0) && !opaque(31, 31)); // the rest is clear
    QVERIFY(!black(16, 24) && opaque(16, 24)); // a white palm
}

void tst_frm_about::disclaimerText() {
    QString shipped;
    for (const QString& line : DisclaimerLines)
        shipped += line + QStringLiteral("\r\n");
    // The shipped text is compared whole, each line ended by CR LF, the last one included. Passing
    // the size means that the text needs no NUL at its end.
    QCOMPARE(QString::fromUtf8(ui::Disclaimer.data(), static_cast<qsizetype>(ui::Disclaimer.size())),
             shipped);

    OpenBox();
    auto* text = Control<QPlainTextEdit>("Text1");
    // Each CR LF is one line end: eight lines and the empty line after the
    // last line end, with no stray carriage return shown.
    QCOMPARE(text->blockCount(), 9);
    for (int i = 0; i < DisclaimerLines.size(); ++i)
        QCOMPARE(text->document()->findBlockByNumber(i).text(), DisclaimerLines[i]);
    // An unknown block would give an empty text as well. The count of nine above is what proves
    // that this empty line exists.
    QCOMPARE(text->document()->findBlockByNumber(8).text(), QString());
    // Joining eight lines puts in seven line ends, and the eighth is added after the last line.
    QCOMPARE(text->toPlainText(), DisclaimerLines.join(u'\n') + u'\n');
    QVERIFY(!text->toPlainText().contains(u'\r'));

    QCOMPARE(text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(text->verticalScrollBar()->isVisible());
}

void tst_frm_about::disclaimerIsEditable() {
    OpenBox();
    auto* text = Control<QPlainTextEdit>("Text1");
    QVERIFY(!text->isReadOnly());
    text->setFocus();
    // The cursor goes to the start so that the typed word lands in front of the first line, where
    // startsWith can find it.
    text->moveCursor(QTextCursor::Start);
    QTest::keyClicks(text, QStringLiteral("Hello "));
    QVERIFY(text->toPlainText().startsWith(QStringLiteral("Hello This program")));

    // Typing changes only what this box shows: a new box shows the text again.
    delete about_.data();
    OpenBox();
    QVERIFY(Control<QPlainTextEdit>("Text1")->toPlainText().startsWith(QStringLiteral("This program")));
}

// The locales differ in the order of the date, in the 12-hour or 24-hour clock and in where the
// long time format puts the zone.
void tst_frm_about::clockAtLoad_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany);
    QTest::newRow("en_GB") << QLocale(QLocale::English, QLocale::UnitedKingdom);
    QTest::newRow("fr_FR") << QLocale(QLocale::French, QLocale::France);
    QTest::newRow("es_ES, zone in brackets") << QLocale(QLocale::Spanish, QLocale::Spain);
    QTest::newRow("zh_CN, zone first") << QLocale(QLocale::Chinese, QLocale::China);
}

void tst_frm_about::clockAtLoad() {
    QFETCH(QLocale, locale);
    QLocale::setDefault(locale);
    about_ = new frmAbout;
    about_->SetClock([this] { return now_; });
    const auto* clock = Control<QLabel>("lblClock");
    QCOMPARE(clock->text(), QStringLiteral("Clock"));
    about_->show();
    // Set by the load itself, before any tick of the timer.
    VerifyClockShows(clock->text(), now_, locale);
}

void tst_frm_about::clockFollowsTimer() {
    OpenBox();
    const auto* timer = Control<QTimer>("TimerClock");
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 100);
    auto* clock = Control<QLabel>("lblClock");
    const QLocale locale;
    VerifyClockShows(clock->text(), now_, locale);

    now_ = now_.addSecs(1);
    about_->TimerClock_Timer();
    VerifyClockShows(clock->text(), now_, locale);

    // And the running timer calls it: the next second appears on its own.
    const QString before = clock->text();
    now_ = now_.addSecs(1);
    QVERIFY(QTest::qWaitFor([&] { return clock->text() != before; }, 2000));
    VerifyClockShows(clock->text(), now_, locale);
}

// The clock shows the date as the locale writes it short, a blank, and the
// time of day as the locale writes it long, all of it but the time zone:
// take the shown time and the zone's name out of the locale's own long text
// of the same moment, and no letter or digit is left.
void tst_frm_about::VerifyClockShows(const QString& shown, const QDateTime& when,
                                     const QLocale& locale) {
    // The clock shows blanks for the narrow no-break spaces of Qt 6.8's data.
    const QString date = locale.toString(when.date(), QLocale::ShortFormat).replace(QChar(0x202F), u' ');
    QVERIFY2(shown.startsWith(date + u' '), qPrintable(shown));
    const QString time = shown.mid(date.size() + 1);
    QVERIFY2(!time.isEmpty() && time.front().isLetterOrNumber() && time.back().isLetterOrNumber(),
             qPrintable(shown));
    const QString longTime =
        locale.toString(when, locale.timeFormat(QLocale::LongFormat)).replace(QChar(0x202F), u' ');
    // The day period may differ in case only (Qt 6.8's own long time shows
    // it in the locale's case, the clock in upper case as Qt 6.4 does).
    QVERIFY2(longTime.contains(time, Qt::CaseInsensitive),
             qPrintable(shown + QStringLiteral(" / ") + longTime));
    QString rest = longTime;
    rest.remove(time, Qt::CaseInsensitive).remove(when.timeZoneAbbreviation());
    for (const auto name : {QTimeZone::LongName, QTimeZone::ShortName, QTimeZone::OffsetName})
        rest.remove(when.timeZone().displayName(when, name, locale));
    QVERIFY2(std::ranges::none_of(rest, [](QChar ch) { return ch.isLetterOrNumber(); }),
             qPrintable(shown + QStringLiteral(" / ") + longTime));
}

void tst_frm_about::clockRepaintsOnlyOnChange() {
    OpenBox();
    auto* clock = Control<QLabel>("lblClock");
    Control<QTimer>("TimerClock")->stop();

    class PaintCounter : public QObject {
    public:
        int paints = 0;
        bool eventFilter(QObject* /*watched*/, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                ++paints;
            return false;
        }
    } counter;
    QCoreApplication::processEvents();
    clock->installEventFilter(&counter);

    for (int tick = 0; tick < 5; ++tick) {
        about_->TimerClock_Timer();
        QCoreApplication::processEvents();
    }
    QCOMPARE(counter.paints, 0);

    now_ = now_.addSecs(1);
    about_->TimerClock_Timer();
    QVERIFY(QTest::qWaitFor([&] { return counter.paints > 0; }, 2000));
}

void tst_frm_about::thankYouEveryTime() {
    OpenBox();
    // Must exist before the click: the message box holds up the click until it is answered, so
    // nothing after the click could close it.
    MessageBoxAnswerer closer;
    auto* notes = Control<QLabel>("lblNotes");
    for (int click = 1; click <= 3; ++click) {
        QTest::mouseClick(notes, Qt::LeftButton);
        // Seen keeps the boxes of earlier clicks, so the count rises by one each time: a message
        // shown just once would fail at the second click.
        QCOMPARE(closer.Seen().size(), click);
        const SeenBox& box = closer.Seen().back();
        QCOMPARE(box.text, QStringLiteral("Thank you for downloading your program!"));
        QCOMPARE(box.title, QStringLiteral("Thanks..."));
        QCOMPARE(box.icon, QMessageBox::NoIcon);
        QCOMPARE(box.buttonCount, 1);
    }
    QVERIFY(about_ && about_->isVisible());
    QVERIFY(Calls().isEmpty());
}

void tst_frm_about::tabOrder() {
    OpenBox();
    const QStringList order = {QStringLiteral("cmdExitAbout"), QStringLiteral("cmdMfdWeb"),
                               QStringLiteral("cmdMfdEmail"), QStringLiteral("Text1")};
    const QString text = Control<QPlainTextEdit>("Text1")->toPlainText();
    // The Exit button has the focus as soon as the box opens, without any key.
    QCOMPARE(QApplication::focusWidget()->objectName(), order[0]);
    for (qsizetype step = 1; step <= order.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The remainder closes the ring: at step 4 the index is 4 % 4, so Tab goes from Text1 back
        // to cmdExitAbout.
        QCOMPARE(QApplication::focusWidget()->objectName(), order[step % order.size()]);
    }
    // Starts at Exit, where the loop above ended. The first step back must reach Text1, index 3,
    // and the last one Exit again.
    for (qsizetype step = order.size() - 1; step >= 0; --step) {
        // Qt reports Shift+Tab as the key Backtab with the Shift modifier, so this is what a real
        // keyboard sends.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), order[step]);
    }
    // Tab left the disclaimer each time without typing into it.
    QCOMPARE(Control<QPlainTextEdit>("Text1")->toPlainText(), text);
}

// The disclaimer is editable, yet both Enter keys must close the box from there as they do from
// Exit. On a link button, Enter follows that button's link.
void tst_frm_about::enterKey_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("startedTarget"); // empty: the box closes without a link
    QTest::newRow("Exit") << QStringLiteral("cmdExitAbout") << int(Qt::Key_Return) << QString();
    QTest::newRow("disclaimer") << QStringLiteral("Text1") << int(Qt::Key_Return) << QString();
    QTest::newRow("disclaimer, keypad") << QStringLiteral("Text1") << int(Qt::Key_Enter) << QString();
    QTest::newRow("web page") << QStringLiteral("cmdMfdWeb") << int(Qt::Key_Return)
                              << QStringLiteral(PUBLISHER_WEB_URL);
    QTest::newRow("mail") << QStringLiteral("cmdMfdEmail") << int(Qt::Key_Return)
                          << QStringLiteral(PUBLISHER_MAIL_URL);
}

void tst_frm_about::enterKey() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(QString, startedTarget);
    OpenBox();
    auto* text = Control<QPlainTextEdit>("Text1");
    QSignalSpy typed(text, &QPlainTextEdit::textChanged);
    QSignalSpy linked(about_.data(), &frmAbout::LinkFollowed);
    auto* target = Control<QWidget>(focus.toUtf8().constData());
    target->setFocus();
    QCOMPARE(QApplication::focusWidget(), target);

    QTest::keyClick(target, Qt::Key(key));
    QCOMPARE(typed.size(), 0);
    QVERIFY(QTest::qWaitFor([&] { return about_.isNull(); }, 2000));
    VerifyLaunches(linked, startedTarget);
}

void tst_frm_about::VerifyLaunches(const QSignalSpy& linked, const QString& startedTarget) const {
    if (startedTarget.isEmpty()) {
        QCOMPARE(linked.size(), 0);
        QVERIFY(Calls().isEmpty());
    } else {
        QCOMPARE(linked.size(), 1);
        QVERIFY(QTest::qWaitFor([&] { return Calls().size() == 1; }, 5000));
        QCOMPARE(Calls().front(), QStringList{startedTarget});
    }
}

void tst_frm_about::escapeDoesNothing_data() {
    QTest::addColumn<QString>("focus");
    QTest::newRow("cmdExitAbout") << QStringLiteral("cmdExitAbout");
    QTest::newRow("cmdMfdWeb") << QStringLiteral("cmdMfdWeb");
    QTest::newRow("cmdMfdEmail") << QStringLiteral("cmdMfdEmail");
    QTest::newRow("Text1") << QStringLiteral("Text1");
}

void tst_frm_about::escapeDoesNothing() {
    QFETCH(QString, focus);
    OpenBox();
    auto* target = Control<QWidget>(focus.toUtf8().constData());
    target->setFocus();
    const QString text = Control<QPlainTextEdit>("Text1")->toPlainText();
    QTest::keyClick(target, Qt::Key_Escape);
    QCoreApplication::processEvents();
    // A box that had closed would be deleted here, and the check of about_ below would find null.
    // Without this step a closed box could still be waiting for its deletion.
    test_support::DeleteClosedWindows();
    QVERIFY(about_);
    QVERIFY(about_->isVisible());
    QCOMPARE(QApplication::focusWidget(), target);
    QCOMPARE(Control<QPlainTextEdit>("Text1")->toPlainText(), text);
    QVERIFY(Calls().isEmpty());
}

void tst_frm_about::accessKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("startedTarget"); // empty: Exit
    // The letters come from the & marks in the captions: "E&xit" gives Alt+X, "&MFD Web Page"
    // Alt+M and "&E-Mail MFD" Alt+E.
    QTest::newRow("Alt+X") << int(Qt::Key_X) << QString();
    QTest::newRow("Alt+M") << int(Qt::Key_M) << QStringLiteral(PUBLISHER_WEB_URL);
    QTest::newRow("Alt+E") << int(Qt::Key_E) << QStringLiteral(PUBLISHER_MAIL_URL);
}

void tst_frm_about::accessKeys() {
    QFETCH(int, key);
    QFETCH(QString, startedTarget);
    OpenBox();
    QSignalSpy linked(about_.data(), &frmAbout::LinkFollowed);
    QTest::keyClick(about_.data(), Qt::Key(key), Qt::AltModifier);
    QVERIFY(QTest::qWaitFor([&] { return about_.isNull(); }, 2000));
    VerifyLaunches(linked, startedTarget);
}

void tst_frm_about::closeBoxCloses() {
    OpenBox();
    QSignalSpy linked(about_.data(), &frmAbout::LinkFollowed);
    QVERIFY(test_support::ClickCloseBox(*about_));
    QVERIFY(QTest::qWaitFor([&] { return about_.isNull(); }, 2000));
    QCOMPARE(linked.size(), 0);
    QVERIFY(Calls().isEmpty());
}

void tst_frm_about::linkStartsLauncher_data() { test_support::AddLinkRows(); }

void tst_frm_about::linkStartsLauncher() {
    QFETCH(QString, control);
    QFETCH(QString, target);
    OpenBox();
    QSignalSpy linked(about_.data(), &frmAbout::LinkFollowed);
    bool closedBeforeSignal = false;
    connect(about_.data(), &frmAbout::LinkFollowed, this,
            [&] { closedBeforeSignal = !about_.isNull() && !about_->isVisible(); });

    QTest::mouseClick(Control<QWidget>(control.toUtf8().constData()), Qt::LeftButton);
    QCOMPARE(linked.size(), 1);
    QVERIFY2(closedBeforeSignal, "the box must be closed before the main window is asked to");
    QVERIFY(QTest::qWaitFor([&] { return about_.isNull(); }, 2000));
    QVERIFY(QTest::qWaitFor([&] { return Calls().size() == 1; }, 5000));
    QCOMPARE(Calls().front(), QStringList{target});
}

// A screen reader presses the links and the version line through their
// Press action, with what a click does.
void tst_frm_about::screenReaderPress_data() {
    test_support::AddLinkRows();
    // An empty target marks the row that starts nothing and shows a message instead.
    QTest::newRow("lblNotes, the thank-you message") << QStringLiteral("lblNotes") << QString();
}

void tst_frm_about::screenReaderPress() {
    QFETCH(QString, control);
    QFETCH(QString, target);
    OpenBox();
    MessageBoxAnswerer closer;
    QSignalSpy linked(about_.data(), &frmAbout::LinkFollowed);
    QAccessibleInterface* pressed =
        QAccessible::queryAccessibleInterface(Control<QWidget>(control.toUtf8().constData()));
    QVERIFY(pressed != nullptr && pressed->actionInterface() != nullptr);
    const QString press = QAccessibleActionInterface::pressAction();
    QVERIFY(pressed->actionInterface()->actionNames().contains(press));
    pressed->actionInterface()->doAction(press);

    if (target.isEmpty()) {
        QVERIFY(QTest::qWaitFor([&] { return closer.Seen().size() == 1; }, 2000));
        QCOMPARE(closer.Seen().front().text, QStringLiteral("Thank you for downloading your program!"));
        QVERIFY(about_ && about_->isVisible());
        QCOMPARE(linked.size(), 0);
        QVERIFY(Calls().isEmpty());
    } else {
        QVERIFY(QTest::qWaitFor([&] { return about_.isNull(); }, 2000));
        QCOMPARE(linked.size(), 1);
        QVERIFY(QTest::qWaitFor([&] { return Calls().size() == 1; }, 5000));
        QCOMPARE(Calls().front(), QStringList{target});
        QVERIFY(closer.Seen().isEmpty());
        QTest::qWait(200); // and no second launcher after it
        QCOMPARE(Calls().size(), 1);
    }
}

// What a screen reader finds of each control: its role, the name it
// speaks, whether it takes the focus, and whether Press is its first action
// (the one a screen reader offers first). The web page link is a link that
// stays out of the focus order; the version line is text that answers a
// press; the six lines are separators, not frames.
void tst_frm_about::screenReaderRoles_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("focusable");
    QTest::addColumn<bool>("pressable");
    // The control's name serves as the row's name as well, so a failure says which control it was.
    const auto row = [](const char* control, QAccessible::Role role, const char* name, bool focusable,
                        bool pressable) {
        QTest::newRow(control) << QString::fromUtf8(control) << role << QString::fromUtf8(name)
                               << focusable << pressable;
    };
    for (const char* line : {"Line1", "Line2", "Line3", "Line4", "Line5", "Line6"})
        row(line, QAccessible::Separator, "", false, false);
    row("lblMain", QAccessible::StaticText, "Larkspire Calculator", false, false);
    row("lblNotes", QAccessible::StaticText, "Larkspire Calculator Version 1.6", false, true);
    row("lblidSoftwareLink", QAccessible::Link, "Click here to launch browser to our web page!", false,
        true);
    row("Text1", QAccessible::EditableText, "Disclaimer", true, false);
    row("cmdExitAbout", QAccessible::Button, "Exit", true, true);
}

void tst_frm_about::screenReaderRoles() {
    QFETCH(QString, control);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(bool, focusable);
    QFETCH(bool, pressable);
    OpenBox();
    QAccessibleInterface* seen =
        QAccessible::queryAccessibleInterface(Control<QWidget>(control.toUtf8().constData()));
    QVERIFY(seen != nullptr);
    QCOMPARE(seen->role(), role);
    QCOMPARE(seen->text(QAccessible::Name), name);
    QCOMPARE(seen->parent()->object(), about_.data());
    // The state is made of one-bit fields. The cast gives QCOMPARE two values of the same type,
    // bool.
    QCOMPARE(bool(seen->state().focusable), focusable);
    QAccessibleActionInterface* actions = seen->actionInterface();
    // A control without actions may give no action interface at all. That counts as an empty list,
    // so it is not pressable.
    const QStringList names = actions != nullptr ? actions->actionNames() : QStringList();
    // The test for an empty list must come first, because front needs at least one element.
    QCOMPARE(!names.isEmpty() && names.front() == QAccessibleActionInterface::pressAction(), pressable);
}

// Only the box's own lines are separators to screen readers: a plain frame
// drawn as a line anywhere else in the program (a library's) is published
// as Qt publishes it, also once a box has been opened.
void tst_frm_about::otherFramesKeepTheirRole() {
    OpenBox();
    QFrame other;
    other.setFrameShape(QFrame::HLine);
    QAccessibleInterface* seen = QAccessible::queryAccessibleInterface(&other);
    QVERIFY(seen != nullptr);
    QCOMPARE(seen->role(), QAccessible::Border);
}

// The whole way: the box starts the real start.exe, which hands the address
// to xdg-open (here the recording stand-in, first on PATH).
void tst_frm_about::linkThroughStartExe() {
    const QTemporaryDir openerDir;
    QVERIFY(QFile::link(QStringLiteral(RECORD_ARGS_PROGRAM),
                        QDir(openerDir.path()).filePath(QStringLiteral("xdg-open"))));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", openerDir.path().toLocal8Bit());
    const auto restorePath = qScopeGuard([&] { qputenv("PATH", path); });

    OpenBox();
    about_->SetLauncherPath(QStringLiteral(START_EXE));
    QSignalSpy linked(about_.data(), &frmAbout::LinkFollowed);
    QTest::mouseClick(Control<QWidget>("lblidSoftwareLink"), Qt::LeftButton);
    QCOMPARE(linked.size(), 1);
    QVERIFY(QTest::qWaitFor([&] { return Calls().size() == 1; }, 5000));
    QCOMPARE(Calls().front(), QStringList{QStringLiteral(PARTNER_WEB_URL)});
}

// Each launcher is made in a scratch folder in the build tree (the system's
// temporary folder is shared, and so never trusted).
void tst_frm_about::launcherNotStarted_data() {
    QTest::addColumn<QString>("content"); // empty: no file; else its program
    QTest::addColumn<int>("fileMode");
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<QString>("reason"); // what the box says of the launcher
    const QString script = QStringLiteral("#!/bin/sh\nexit 0\n");
    // The file mode is not used in this row, as there is no file to set it on.
    QTest::newRow("missing") << QString() << 0 << 0700 << "No such file or directory";
    // Mode 0600 lets the owner read and write but not execute, so the start itself fails, in a
    // folder that is otherwise accepted.
    QTest::newRow("not executable") << script << 0600 << 0700 << "could not be started";
    // The recording stand-in would run if the check let it through.
    const QString standIn = QStringLiteral(RECORD_ARGS_PROGRAM);
    QTest::newRow("in a folder others can write")
        << standIn << 0755 << 0777 << "can be changed by other users";
    // The leading 1 in 01777 is the sticky bit, as on /tmp. In a folder owned by an ordinary user
    // it does not lift the refusal that 0777 brings.
    QTest::newRow("in the user's own shared folder")
        << standIn << 0755 << 01777 << "can be changed by other users";
    // Here the folder, 0755, is writable by its owner alone. The refusal comes from the file,
    // whose 0775 has the group's write bit, 0020.
    QTest::newRow("writable by the group") << standIn << 0775 << 0755 << "can be changed by other users";
}

void tst_frm_about::launcherNotStarted() {
    QFETCH(QString, content);
    QFETCH(int, fileMode);
    QFETCH(int, folderMode);
    QFETCH(QString, reason);
    if ((folderMode & S_ISVTX) != 0 && getuid() == 0)
        QSKIP("a sticky folder of root's is a shared folder such as /tmp, where the launcher may run");
    const QTemporaryDir scratch(QStringLiteral(SCRATCH_PARENT "/launcher-XXXXXX"));
    QVERIFY(scratch.isValid());
    const QString folder = scratch.filePath(QStringLiteral("libexec"));
    QVERIFY(QDir().mkdir(folder));
    const QString path = folder + QStringLiteral("/start.exe");
    if (!content.isEmpty()) {
        QByteArray program = content.toUtf8();
        if (content == QStringLiteral(RECORD_ARGS_PROGRAM)) {
            QFile standIn(content);
            QVERIFY(standIn.open(QIODevice::ReadOnly));
            program = standIn.readAll();
        }
        QVERIFY(test_support::WriteFile(path, program, static_cast<mode_t>(fileMode)));
    }
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), static_cast<mode_t>(folderMode)), 0);
    OpenBox();
    about_->SetLauncherPath(path);
    QSignalSpy linked(about_.data(), &frmAbout::LinkFollowed);
    MessageBoxAnswerer closer;

    QTest::mouseClick(Control<QWidget>("cmdMfdWeb"), Qt::LeftButton);
    QCOMPARE(closer.Seen().size(), 1);
    const SeenBox& box = closer.Seen().front();
    QCOMPARE(box.icon, QMessageBox::Warning);
    QVERIFY2(box.text.contains(QStringLiteral(PUBLISHER_WEB_URL)), qPrintable(box.text));
    QVERIFY2(box.text.contains(reason), qPrintable(box.text));
    QCOMPARE(box.buttonCount, 1);

    test_support::DeleteClosedWindows();
    QVERIFY(about_ && about_->isVisible());
    QCOMPARE(linked.size(), 0);
    QVERIFY(Calls().isEmpty());
}

// Makes a main function with a QApplication, which widgets need. The moc file is included below
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(tst_frm_about)
#include "tst_frm_about.moc"
