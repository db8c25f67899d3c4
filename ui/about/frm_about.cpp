#include "ui/about/frm_about.h"

#include "resources/pictures.h"

#include "ui/about/click_label.h"
#include "ui/about/clock_text.h"
#include "ui/about/disclaimer.h"
#include "ui/about/launcher_path.h"
#include "ui/about/link_settings.h"
#include "ui/fonts.h"
#include "ui/icon.h"
#include "ui/twips.h"
#include "ui/window_states.h"

#include <QApplication>
#include <QBitmap>
#include <QCloseEvent>
#include <QCursor>
#include <QFileInfo>
#include <QFont>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPalette>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QtCore/qapplicationstatic.h>

#ifdef CALCULATOR_HAVE_XCB
#include <QGuiApplication>
#include <xcb/xcb.h>
#endif

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

enum class Kind { Label, ClickLabel, TextBox, Button, Line };

struct Control {
    Kind kind;
    const char* name;
    const char* caption;
    const char* toolTip;
    int left, top, width, height; // twips from the top-left of the client area
};

// Every control of the box, from top to bottom. The separator lines run
// from x 120 to x 4560 and are 15 twips high (one pixel at 96 DPI); each
// draws a line one pixel wide at the top of its place.
constexpr auto Controls = std::to_array<Control>({
    {Kind::Line, "Line1", "", "", 120, 120, 4440, 15},
    {Kind::Label, "lblMain", "Larkspire Calculator", "", 120, 240, 4455, 495},
    {Kind::Line, "Line2", "", "", 120, 840, 4440, 15},
    {Kind::ClickLabel, "lblNotes", "Larkspire Calculator Version 1.6", "", 120, 960, 4455, 255},
    {Kind::Line, "Line3", "", "", 120, 1320, 4440, 15},
    {Kind::TextBox, "Text1", "", "", 120, 1440, 4455, 615},
    {Kind::Line, "Line4", "", "", 120, 2160, 4440, 15},
    {Kind::ClickLabel, "lblidSoftwareLink", "Click here to launch browser to our web page!", "",
     600, 2280, 3525, 255},
    {Kind::Line, "Line5", "", "", 120, 2640, 4440, 15},
    {Kind::Label, "lblClock", "Clock", "", 135, 2790, 4455, 255},
    {Kind::Line, "Line6", "", "", 120, 3120, 4440, 15},
    {Kind::Button, "cmdMfdEmail", "&E-Mail MFD", "Send E-Mail to MFD", 120, 3360, 1215, 375},
    {Kind::Button, "cmdMfdWeb", "&MFD Web Page", "Go to MFD Homepage", 1680, 3360, 1335, 375},
    {Kind::Button, "cmdExitAbout", "E&xit", "Exit About Screen", 3360, 3360, 1215, 375},
});

constexpr int ClientWidthTwips = 4695;
constexpr int ClientHeightTwips = 3900;
constexpr int ClockIntervalMs = 100;
// The finger tip of the hand cursor.
constexpr int HandHotX = 13;
constexpr int HandHotY = 9;

QFont DialogFont() { return ui::DesignedFont(u"MS Sans Serif", 8.25); }

QWidget* MakeControl(const Control& control, QWidget* parent) {
    const ui::Twips twips = ui::Twips::Of(*parent);
    const QString caption = QString::fromUtf8(control.caption);
    QWidget* widget = nullptr;
    switch (control.kind) {
    case Kind::Label:
    case Kind::ClickLabel: {
        auto* label = control.kind == Kind::Label ? new QLabel(caption, parent)
                                                  : new ui::ClickLabel(caption, parent);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setWordWrap(true);
        widget = label;
        break;
    }
    case Kind::TextBox:
        widget = new QPlainTextEdit(caption, parent);
        break;
    case Kind::Button:
        widget = new QPushButton(caption, parent);
        break;
    case Kind::Line: {
        auto* line = new QFrame(parent);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Plain);
        line->setLineWidth(1);
        widget = line;
        break;
    }
    }
    widget->setObjectName(QString::fromUtf8(control.name));
    widget->setToolTip(QString::fromUtf8(control.toolTip));
    widget->setGeometry(twips.Rect(control.left, control.top, control.width, control.height));
    return widget;
}

template <typename Widget>
Widget* Child(const QWidget* parent, const char* name) {
    auto* widget = parent->findChild<Widget*>(QString::fromUtf8(name), Qt::FindDirectChildrenOnly);
    if (!widget)
        qFatal("frmAbout: the control table has no %s", name);
    return widget;
}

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
    : QDialog(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      launcherPath_(ui::LauncherPath()),
      clock_(&QDateTime::currentDateTime) {
    setObjectName(QStringLiteral("frmAbout"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Laid out as designed on every desktop, right-to-left ones too: fixed
    // places and English texts (the disclaimer's scroll bar stays right).
    setLayoutDirection(Qt::LeftToRight);
    setWindowTitle(QStringLiteral("About Mirefield Software"));
    setWindowIcon(ui::CalculatorIcon());
    setFont(DialogFont());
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
    for (const Control& control : Controls)
        MakeControl(control, this);

    lblMain = Child<QLabel>(this, "lblMain");
    lblNotes = Child<ui::ClickLabel>(this, "lblNotes");
    Text1 = Child<QPlainTextEdit>(this, "Text1");
    lblidSoftwareLink = Child<ui::ClickLabel>(this, "lblidSoftwareLink");
    lblClock = Child<QLabel>(this, "lblClock");
    cmdMfdEmail = Child<QPushButton>(this, "cmdMfdEmail");
    cmdMfdWeb = Child<QPushButton>(this, "cmdMfdWeb");
    cmdExitAbout = Child<QPushButton>(this, "cmdExitAbout");

    lblMain->setFont(ui::DesignedFont(u"Old English Text MT", 20.25));

    QFont linkFont = DialogFont();
    linkFont.setUnderline(true);
    lblidSoftwareLink->setFont(linkFont);
    lblidSoftwareLink->setCursor(*handCursor);

    // Qt keeps each CR LF line end as one paragraph break.
    Text1->setPlainText(QString::fromUtf8(ui::Disclaimer.data(),
                                          static_cast<qsizetype>(ui::Disclaimer.size())));
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Text1->setTabChangesFocus(true);
    // Screen readers name the text box; its text is the disclaimer itself.
    Text1->setAccessibleName(QStringLiteral("Disclaimer"));
    Text1->installEventFilter(this);

    cmdExitAbout->setDefault(true);
    setTabOrder(cmdExitAbout, cmdMfdWeb);
    setTabOrder(cmdMfdWeb, cmdMfdEmail);
    setTabOrder(cmdMfdEmail, Text1);
    setTabOrder(Text1, cmdExitAbout);
    cmdExitAbout->setFocus();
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
        CentreOnScreen();
        KeepOutOfTaskbar();
        Form_Load();
    }
    QDialog::showEvent(event);
}

void frmAbout::CentreOnScreen() {
    const QScreen* where = screen();
    if (!where)
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(where->availableGeometry().center());
    move(frame.topLeft());
}

// The box is not shown in the taskbar. On X11 this is the window state
// _NET_WM_STATE_SKIP_TASKBAR, set before the window is mapped; Qt merges
// the window states it sets itself with the ones already there.
void frmAbout::KeepOutOfTaskbar() {
#ifdef CALCULATOR_HAVE_XCB
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const auto intern = [connection](const char* name) -> xcb_atom_t {
        const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(
            connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    };
    const xcb_atom_t state = intern("_NET_WM_STATE");
    const xcb_atom_t skipTaskbar = intern("_NET_WM_STATE_SKIP_TASKBAR");
    if (state == XCB_ATOM_NONE || skipTaskbar == XCB_ATOM_NONE)
        return;
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, static_cast<xcb_window_t>(winId()),
                        state, XCB_ATOM_ATOM, 32, 1, &skipTaskbar);
    xcb_flush(connection);
#endif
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
                       QStringLiteral("Thank you for downloading your program!"), QMessageBox::Ok,
                       this);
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
        const QString why = distrust.isEmpty()
                                ? QStringLiteral("could not be started.")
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
