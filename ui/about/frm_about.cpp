#include "ui/about/frm_about.h"

#include "resources/pictures.h"

#include "ui/about/click_label.h"
#include "ui/about/clock_text.h"
#include "ui/about/disclaimer.h"
#include "ui/about/launcher_path.h"
#include "ui/about/link_settings.h"
#include "ui/about/text_box.h"
#include "ui/accessible_factory.h"
#include "ui/form.h"
#include "ui/icon.h"
#include "ui/twips.h"
#include "ui/window_states.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QBitmap>
#include <QCloseEvent>
#include <QCursor>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPalette>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QtCore/qapplicationstatic.h>

#include <array>

namespace {

using ui::Control;
using ui::FontSpec;
using ui::Role;
using ui::ToQString;

constexpr FontSpec DialogFont{"MS Sans Serif", 8.25, false, false};
constexpr FontSpec TitleFont{"Old English Text MT", 20.25, false, false};
constexpr FontSpec LinkFont{"MS Sans Serif", 8.25, false, true};

// How the box draws each kind of control.

// A separator line of the box: one pixel wide at the top of its place.
// A class of its own, so that screen readers see the box's lines (and no
// other frame of the program's libraries) as separators, not as frames.
class Line : public QFrame {
    Q_OBJECT
public:
    explicit Line(QWidget* parent);
};

class LineAccessible : public QAccessibleWidget {
public:
    explicit LineAccessible(Line* line) : QAccessibleWidget(line, QAccessible::Separator) {}
};

Line::Line(QWidget* parent) : QFrame(parent) {
    ui::InstallAccessible<Line, LineAccessible>();
    setFrameShape(QFrame::HLine);
    setFrameShadow(QFrame::Plain);
    setLineWidth(1);
}

QWidget* MakeLine(const Control& /*control*/, QWidget& window) { return new Line(&window); }

// A label, its text centred at the top of its place and wrapped.
QWidget* Centred(QLabel* label) {
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

QWidget* MakeLabel(const Control& control, QWidget& window) {
    return Centred(new QLabel(ToQString(control.caption), &window));
}

// A label of that kind that reports a click, seen by screen readers in the
// role given.
template <QAccessible::Role Role> QWidget* MakeClickLabel(const Control& control, QWidget& window) {
    return Centred(new ui::ClickLabel(ToQString(control.caption), Role, &window));
}

QWidget* MakeTextBox(const Control& control, QWidget& window) {
    return new ui::TextBox(ToQString(control.caption), &window);
}

namespace Kind {
constexpr ui::MakeWidget Line = &MakeLine;
constexpr ui::MakeWidget Label = &MakeLabel;
constexpr ui::MakeWidget ClickLabel = &MakeClickLabel<QAccessible::StaticText>;
// A click label that is a link to screen readers.
constexpr ui::MakeWidget LinkLabel = &MakeClickLabel<QAccessible::Link>;
constexpr ui::MakeWidget TextBox = &MakeTextBox;
constexpr ui::MakeWidget Button = &ui::MakeButton;
} // namespace Kind

// Every control of the box, from top to bottom. The separator lines run
// from x 120 to x 4560 and are 15 twips high (one pixel at 96 DPI). The
// text box is named "Disclaimer" for screen readers; its text is the
// disclaimer itself. Exit is the default button; the box has no cancel
// button.
// clang-format off
constexpr std::array Controls{
    Control{"Line1",             -1, Kind::Line,       "",                                              "",            120,  120, 4440,  15, -1, nullptr,    Role::None},
    Control{"lblMain",           -1, Kind::Label,      "Larkspire Calculator",                          "",            120,  240, 4455, 495, -1, &TitleFont, Role::None},
    Control{"Line2",             -1, Kind::Line,       "",                                              "",            120,  840, 4440,  15, -1, nullptr,    Role::None},
    Control{"lblNotes",          -1, Kind::ClickLabel, "Larkspire Calculator Version 1.6",              "",            120,  960, 4455, 255, -1, nullptr,    Role::None},
    Control{"Line3",             -1, Kind::Line,       "",                                              "",            120, 1320, 4440,  15, -1, nullptr,    Role::None},
    Control{"Text1",             -1, Kind::TextBox,    "",                                              "Disclaimer",  120, 1440, 4455, 615,  3, nullptr,    Role::None},
    Control{"Line4",             -1, Kind::Line,       "",                                              "",            120, 2160, 4440,  15, -1, nullptr,    Role::None},
    Control{"lblidSoftwareLink", -1, Kind::LinkLabel,  "Click here to launch browser to our web page!", "",            600, 2280, 3525, 255, -1, &LinkFont,  Role::None},
    Control{"Line5",             -1, Kind::Line,       "",                                              "",            120, 2640, 4440,  15, -1, nullptr,    Role::None},
    Control{"lblClock",          -1, Kind::Label,      "Clock",                                         "",            135, 2790, 4455, 255, -1, nullptr,    Role::None},
    Control{"Line6",             -1, Kind::Line,       "",                                              "",            120, 3120, 4440,  15, -1, nullptr,    Role::None},
    Control{"cmdMfdEmail",       -1, Kind::Button,     "&E-Mail MFD",                                   "",            120, 3360, 1215, 375,  2, nullptr,    Role::None,    "Send E-Mail to MFD"},
    Control{"cmdMfdWeb",         -1, Kind::Button,     "&MFD Web Page",                                 "",           1680, 3360, 1335, 375,  1, nullptr,    Role::None,    "Go to MFD Homepage"},
    Control{"cmdExitAbout",      -1, Kind::Button,     "E&xit",                                         "",           3360, 3360, 1215, 375,  0, nullptr,    Role::Default, "Exit About Screen"},
};
// clang-format on

constexpr int ClientWidthTwips = 4695;
constexpr int ClientHeightTwips = 3900;
constexpr int ClockIntervalMs = 100;
// The finger tip of the hand cursor.
constexpr int HandHotX = 13;
constexpr int HandHotY = 9;

QCursor MakeHandCursor() {
    const auto bitmap = [](const QString& path) {
        return QBitmap::fromImage(resources::ReadPicture(path));
    };
    const QBitmap hand = bitmap(QStringLiteral(":/resources/hand_cursor.xbm"));
    const QBitmap mask = bitmap(QStringLiteral(":/resources/hand_cursor_mask.xbm"));
    return {hand, mask, HandHotX, HandHotY};
}

} // namespace

// The hand cursor is made once for the application and shared by every
// About box: the window system keeps its cursors by picture, so a fresh one
// for each box would leave a new cursor behind with every opening.
Q_APPLICATION_STATIC(const QCursor, handCursor, MakeHandCursor())

frmAbout::frmAbout()
    : QDialog(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      launcherPath_(ui::LauncherPath()),
      // A lambda, not &QDateTime::currentDateTime: Qt 6.8 overloads that
      // function (with a time zone), and an overload set makes no Clock.
      clock_([] { return QDateTime::currentDateTime(); }) {
    setObjectName(QStringLiteral("frmAbout"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Laid out as designed on every desktop, right-to-left ones too: fixed
    // places and English texts (the disclaimer's scroll bar stays right).
    setLayoutDirection(Qt::LeftToRight);
    setWindowTitle(QStringLiteral("About Mirefield Software"));
    setWindowIcon(ui::CalculatorIcon());
    setFont(ui::MakeFont(DialogFont));
    setFixedSize(ui::Twips::Of(*this).Size(ClientWidthTwips, ClientHeightTwips));
    ui::KeepDesignedSize(this);
    setSizeGripEnabled(false);

    BuildControls();
    ApplySystemColours();

    TimerClock = new QTimer(this);
    TimerClock->setObjectName(QStringLiteral("TimerClock"));
    TimerClock->setInterval(ClockIntervalMs);
    connect(TimerClock, &QTimer::timeout, this, &frmAbout::TimerClock_Timer);

    // Every control reaches its handler through the gate, shared with the
    // calculator window: one handler at a time, nothing while a box is open,
    // nothing once the box is closed (a followed link takes no second click).
    const auto label = [this](ui::ClickLabel* control, void (frmAbout::*handler)()) {
        gate_.Connect(control, &ui::ClickLabel::pressed, &ui::ClickLabel::clicked,
                      [this, handler] { (this->*handler)(); });
    };
    label(lblNotes, &frmAbout::lblNotes_Click);
    label(lblidSoftwareLink, &frmAbout::lblidSoftwareLink_Click);
    gate_.Connect(cmdExitAbout, [this] { cmdExitAbout_Click(); });
    gate_.Connect(cmdMfdWeb, [this] { cmdMfdWeb_Click(); });
    gate_.Connect(cmdMfdEmail, [this] { cmdMfdEmail_Click(); });
}

void frmAbout::BuildControls() {
    const ui::Built built = ui::BuildControls(*this, Controls);
    lblMain = built.At<QLabel>(ui::Row(Controls, "lblMain"));
    lblNotes = built.At<ui::ClickLabel>(ui::Row(Controls, "lblNotes"));
    Text1 = built.At<QPlainTextEdit>(ui::Row(Controls, "Text1"));
    lblidSoftwareLink = built.At<ui::ClickLabel>(ui::Row(Controls, "lblidSoftwareLink"));
    lblClock = built.At<QLabel>(ui::Row(Controls, "lblClock"));
    cmdMfdEmail = built.At<QPushButton>(ui::Row(Controls, "cmdMfdEmail"));
    cmdMfdWeb = built.At<QPushButton>(ui::Row(Controls, "cmdMfdWeb"));
    cmdExitAbout = built.At<QPushButton>(ui::Row(Controls, "cmdExitAbout"));

    lblidSoftwareLink->setCursor(*handCursor);

    // Qt keeps each CR LF line end as one paragraph break.
    Text1->setPlainText(
        QString::fromUtf8(ui::Disclaimer.data(), static_cast<qsizetype>(ui::Disclaimer.size())));
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Text1->setTabChangesFocus(true);
    Text1->installEventFilter(this);
}

// The disclaimer stands on the scroll-bar colour of the system, the link
// in its highlight colour. The colour is given to the disclaimer's page
// only: its frame and scroll bars keep the palette every window has. The
// style keeps its pictures of frames and scroll bars by palette, so a
// palette of the box's own there would add a set of pictures with every
// opening of the box.
void frmAbout::ApplySystemColours() {
    const QPalette scrollBar = QApplication::palette("QScrollBar");
    QPalette text = Text1->viewport()->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        text.setBrush(group, QPalette::Base, scrollBar.brush(group, QPalette::Button));
    Text1->viewport()->setPalette(text);

    QPalette link = lblidSoftwareLink->palette();
    const QBrush highlight = link.brush(QPalette::Active, QPalette::Highlight);
    link.setBrush(QPalette::Active, QPalette::WindowText, highlight);
    link.setBrush(QPalette::Inactive, QPalette::WindowText, highlight);
    lblidSoftwareLink->setPalette(link);
}

void frmAbout::closeEvent(QCloseEvent* event) {
    gate_.Close(event, [this](QCloseEvent* close) { QDialog::closeEvent(close); });
}

void frmAbout::showEvent(QShowEvent* event) {
    if (!loaded_) {
        loaded_ = true;
        ui::CentreOnScreen(*this);
        ui::KeepOutOfTaskbar(this);
        Form_Load();
    }
    QDialog::showEvent(event);
}

void frmAbout::keyPressEvent(QKeyEvent* event) {
    // Escape does nothing here: the box has no cancel button, so the key
    // that would reject a dialog is taken before QDialog sees it.
    if (event->matches(QKeySequence::Cancel) || event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Enter in the disclaimer presses the default button instead of starting a
// new line.
bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            cmdExitAbout->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmAbout::Form_Load() {
    // The locale's clock format is worked out once, not on every tick.
    clockLocale_ = QLocale();
    clockFormat_ = ui::ClockFormat(clockLocale_);
    ShowClock();
    TimerClock->start();
}

void frmAbout::TimerClock_Timer() { ShowClock(); }

// The label is only given a new text when the shown text changes, so it is
// repainted once a second, not ten times.
void frmAbout::ShowClock() {
    const QString text = clockLocale_.toString(clock_(), clockFormat_);
    if (lblClock->text() != text)
        lblClock->setText(text);
}

void frmAbout::lblNotes_Click() {
    QMessageBox thanks(QMessageBox::NoIcon, QStringLiteral("Thanks..."),
                       QStringLiteral("Thank you for downloading your program!"), QMessageBox::Ok, this);
    ui::InputGate::Exec(thanks);
}

void frmAbout::cmdExitAbout_Click() { close(); }

void frmAbout::cmdMfdWeb_Click() { OpenLink(QString::fromUtf8(ui::links::PublisherWebUrl)); }

void frmAbout::cmdMfdEmail_Click() { OpenLink(QString::fromUtf8(ui::links::PublisherMailUrl)); }

void frmAbout::lblidSoftwareLink_Click() { OpenLink(QString::fromUtf8(ui::links::PartnerWebUrl)); }

// Hands the target to the document launcher as its one argument (no shell
// in between), without waiting for it, then closes the box and asks the
// main window to close. The launcher is run only when no other user can
// have put it there or changed it (ui::LauncherDistrust). When it is not
// run or cannot be started, the user is told which address could not be
// opened and why, and both windows stay as they are.
void frmAbout::OpenLink(const QString& target) {
    QProcess launcher;
    // A full path, so no search of PATH can pick another program.
    launcher.setProgram(QFileInfo(launcherPath_).absoluteFilePath());
    launcher.setArguments({target});
    launcher.setStandardInputFile(QProcess::nullDevice());
    const QString distrust = ui::LauncherDistrust(launcher.program());
    if (!distrust.isEmpty() || !launcher.startDetached()) {
        const QString why = distrust.isEmpty() ? QStringLiteral("could not be started.")
                                               : QStringLiteral("was not started: %1.").arg(distrust);
        QMessageBox failed(QMessageBox::Warning, QStringLiteral("Link not opened"),
                           QStringLiteral("The address %1 could not be opened.\n\n"
                                          "The document launcher %2 %3")
                               .arg(target, launcher.program(), why),
                           QMessageBox::Ok, this);
        ui::InputGate::Exec(failed);
        return;
    }
    close();
    emit LinkFollowed();
}

#include "frm_about.moc"
