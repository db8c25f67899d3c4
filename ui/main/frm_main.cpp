#include "ui/main/frm_main.h"

#include "engine/key_tables.h"
#include "ui/about/frm_about.h"
#include "ui/accessible_factory.h"
#include "ui/form.h"
#include "ui/icon.h"
#include "ui/main/partner_host.h"
#include "ui/main/picture_box.h"
#include "ui/main/readout_label.h"
#include "ui/twips.h"
#include "ui/window_states.h"

#include <QAccessibleWidget>
#include <QAction>
#include <QButtonGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <string>

namespace {

using ui::Control;
using ui::FontSpec;
using ui::Role;
using ui::ToQString;

// Screen readers take the calculator window for an application window
// (AT-SPI's frame; a plain top-level widget is a filler), in which they find
// its status bar, the readout.
class WindowAccessible : public QAccessibleWidget {
public:
    explicit WindowAccessible(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}
};

// The window as designed: caption and client area in twips.
constexpr std::string_view Caption = "Quenmoor Calculator";
constexpr int ClientWidth = 7755;
constexpr int ClientHeight = 3225;

// Every control without a font of its own shows the window's font.
constexpr FontSpec FormFont{"System", 9.75, true, false};
constexpr FontSpec ReadoutFont{"MS Sans Serif", 12.0, true, false};
constexpr FontSpec HostFont{"Arial", 8.25, false, false};

// How the window draws each kind of control.

// The readout: a white label with a sunken border, its text right-aligned.
QWidget* MakeReadout(const Control& control, QWidget& window) {
    auto* readout = new ui::ReadoutLabel(&window);
    readout->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    readout->setLineWidth(1);
    QPalette colours = readout->palette();
    colours.setColor(QPalette::Window, Qt::white);
    colours.setColor(QPalette::WindowText, Qt::black);
    readout->setPalette(colours);
    readout->setAutoFillBackground(true);
    readout->SetReadout(ToQString(control.caption));
    return readout;
}

// The partner logo.
QWidget* MakePicture(const Control& /*control*/, QWidget& window) { return new ui::PictureBox(&window); }

// A plain label, its text centred on one line.
QWidget* MakeLabel(const Control& control, QWidget& window) {
    auto* label = new QLabel(ToQString(control.caption), &window);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(false);
    return label;
}

namespace Kind {
constexpr ui::MakeWidget Button = &ui::MakeButton;
constexpr ui::MakeWidget Readout = &MakeReadout;
constexpr ui::MakeWidget Picture = &MakePicture;
constexpr ui::MakeWidget Label = &MakeLabel;
} // namespace Kind

// Exit is the default button and the cancel button: Enter presses it
// wherever no button has the focus, and Escape everywhere (keyPressEvent).
// clang-format off
constexpr std::array Controls{
    Control{"Readout",     -1, Kind::Readout, "0.", "Display",      120,  105, 3000,  375, -1, &ReadoutFont, Role::None},
    Control{"Number",       7, Kind::Button,  "7",  "Seven",        120,  600,  480,  480,  7, nullptr, Role::None},
    Control{"Number",       8, Kind::Button,  "8",  "Eight",        720,  600,  480,  480,  8, nullptr, Role::None},
    Control{"Number",       9, Kind::Button,  "9",  "Nine",        1320,  600,  480,  480,  9, nullptr, Role::None},
    Control{"Cancel",      -1, Kind::Button,  "C",  "Clear",       2040,  600,  480,  480, 10, nullptr, Role::None},
    Control{"CancelEntry", -1, Kind::Button,  "CE", "Clear entry", 2640,  600,  480,  480, 11, nullptr, Role::None},
    Control{"Number",       4, Kind::Button,  "4",  "Four",         120, 1200,  480,  480,  4, nullptr, Role::None},
    Control{"Number",       5, Kind::Button,  "5",  "Five",         720, 1200,  480,  480,  5, nullptr, Role::None},
    Control{"Number",       6, Kind::Button,  "6",  "Six",         1320, 1200,  480,  480,  6, nullptr, Role::None},
    Control{"Operator",     1, Kind::Button,  "+",  "Add",         2040, 1200,  480,  480, 12, nullptr, Role::None},
    Control{"Operator",     3, Kind::Button,  "-",  "Subtract",    2640, 1200,  480,  480, 13, nullptr, Role::None},
    Control{"Number",       1, Kind::Button,  "1",  "One",          120, 1800,  480,  480,  1, nullptr, Role::None},
    Control{"Number",       2, Kind::Button,  "2",  "Two",          720, 1800,  480,  480,  2, nullptr, Role::None},
    Control{"Number",       3, Kind::Button,  "3",  "Three",       1320, 1800,  480,  480,  3, nullptr, Role::None},
    Control{"Operator",     2, Kind::Button,  "X",  "Multiply",    2040, 1800,  480,  480, 14, nullptr, Role::None},
    Control{"Operator",     0, Kind::Button,  "/",  "Divide",      2640, 1800,  480,  480, 15, nullptr, Role::None},
    Control{"Number",       0, Kind::Button,  "0",  "Zero",         120, 2400, 1080,  480,  0, nullptr, Role::None},
    Control{"Decimal",     -1, Kind::Button,  ".",  "Decimal point", 1320, 2400, 480, 480, 18, nullptr, Role::None},
    Control{"Operator",     4, Kind::Button,  "=",  "Equals",      2040, 2400,  480,  480, 16, nullptr, Role::None},
    Control{"Percent",     -1, Kind::Button,  "%",  "Percent",     2640, 2400,  480,  480, 17, nullptr, Role::None},
    Control{"Picture1",    -1, Kind::Picture, "",   "Partner logo", 3240, 120, 4455, 2535, 21, nullptr, Role::None},
    Control{"cmdAbout",    -1, Kind::Button,  "&About", "About",   5160, 2760, 1095,  375, 19, nullptr, Role::None},
    Control{"cmdExit",     -1, Kind::Button,  "E&xit",  "Exit",    6480, 2760, 1095,  375, 20, nullptr, Role::DefaultAndCancel},
    Control{"Label1",      -1, Kind::Label,   build::PartnerHostText, "", 3315, 2820, 1575, 255, -1, &HostFont, Role::None},
};
// clang-format on

// The engine reads the key captions from its own tables: the keys must
// show exactly those captions.
constexpr bool CaptionsMatchEngine() {
    return std::ranges::all_of(Controls, [](const Control& control) {
        const auto index = static_cast<std::size_t>(control.index);
        if (control.name == "Number") {
            return control.caption == engine::NumberCaptions.at(index);
        }
        if (control.name == "Operator") {
            return control.caption == engine::OperatorCaptions.at(index);
        }
        return true;
    });
}
static_assert(CaptionsMatchEngine(), "a key caption differs from the engine's key tables");

std::string UserDecimalSeparator() { return QLocale().decimalPoint().toStdString(); }

} // namespace

frmMain::frmMain()
    : calculator_(UserDecimalSeparator(),
                  [this](std::string_view text, std::string_view title) { ShowWarning(text, title); }) {
    ui::InstallAccessible<frmMain, WindowAccessible>();
    setAttribute(Qt::WA_DeleteOnClose);
    // Laid out as designed on every desktop: the controls have fixed places
    // and English captions, and a right-to-left desktop mirrors neither.
    setLayoutDirection(Qt::LeftToRight);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(ToQString(Caption));
    setWindowIcon(ui::CalculatorIcon());
    setFixedSize(ui::Twips::Of(*this).Size(ClientWidth, ClientHeight));
    ui::KeepDesignedSize(this);
    setFont(ui::MakeFont(FormFont));

    BuildControls();

    // Every control reaches its handler through the gate: one handler at a
    // time, nothing while a box is open, nothing once the window is closed.
    for (QAbstractButton* button : Number->buttons()) {
        gate_.Connect(button, [this, Index = Number->id(button)] { Number_Click(Index); });
    }
    for (QAbstractButton* button : Operator->buttons()) {
        gate_.Connect(button, [this, Index = Operator->id(button)] { Operator_Click(Index); });
    }
    gate_.Connect(Decimal, [this] { Decimal_Click(); });
    gate_.Connect(Percent, [this] { Percent_Click(); });
    gate_.Connect(Cancel, [this] { Cancel_Click(); });
    gate_.Connect(CancelEntry, [this] { CancelEntry_Click(); });
    gate_.Connect(cmdAbout, [this] { cmdAbout_Click(); });
    gate_.Connect(cmdExit, [this] { cmdExit_Click(); });

    auto* copy = new QAction(QStringLiteral("&Copy"), Readout);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WindowShortcut);
    connect(copy, &QAction::triggered, this, [this] { gate_.Run([this] { CopyReadout(); }); });
    Readout->addAction(copy);
    Readout->setContextMenuPolicy(Qt::ActionsContextMenu);
}

frmMain::~frmMain() = default;

void frmMain::BuildControls() {
    Number = new QButtonGroup(this);
    Number->setObjectName(QStringLiteral("Number"));
    Operator = new QButtonGroup(this);
    Operator->setObjectName(QStringLiteral("Operator"));

    const ui::Built built = ui::BuildControls(*this, Controls);
    for (std::size_t row = 0; row < Controls.size(); ++row) {
        const Control& control = Controls[row];
        if (control.name == "Number") {
            Number->addButton(built.At<QPushButton>(row), control.index);
        } else if (control.name == "Operator") {
            Operator->addButton(built.At<QPushButton>(row), control.index);
        }
    }
    const auto button = [&built](std::size_t row) { return built.At<QPushButton>(row); };
    Readout = built.At<ui::ReadoutLabel>(ui::Row(Controls, "Readout"));
    Decimal = button(ui::Row(Controls, "Decimal"));
    Percent = button(ui::Row(Controls, "Percent"));
    Cancel = button(ui::Row(Controls, "Cancel"));
    CancelEntry = button(ui::Row(Controls, "CancelEntry"));
    cmdAbout = button(ui::Row(Controls, "cmdAbout"));
    cmdExit = button(ui::Row(Controls, "cmdExit"));
    Picture1 = built.At<ui::PictureBox>(ui::Row(Controls, "Picture1"));
    Label1 = built.At<QLabel>(ui::Row(Controls, "Label1"));

    // A host name longer than the label would lose both ends; show its start
    // and an ellipsis instead, with the whole name in the tooltip and for
    // screen readers.
    const QString host = Label1->text();
    const QString shown = Label1->fontMetrics().elidedText(host, Qt::ElideRight, Label1->width());
    if (shown != host) {
        Label1->setText(shown);
        Label1->setToolTip(host);
        Label1->setAccessibleName(host);
    }
}

void frmMain::showEvent(QShowEvent* event) {
    if (!placed_) {
        placed_ = true;
        ui::CentreOnScreen(*this);
    }
    QWidget::showEvent(event);
}

void frmMain::closeEvent(QCloseEvent* event) {
    gate_.Close(event, [this](QCloseEvent* close) { QWidget::closeEvent(close); });
}

void frmMain::keyPressEvent(QKeyEvent* event) {
    // Keys reach the window when the focused control leaves them: Enter
    // everywhere but on a button (a focused button presses itself), Escape
    // everywhere. Exit is both the default and the cancel button.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        cmdExit->animateClick();
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void frmMain::Form_Load() {
    calculator_.Form_Load();
    ShowReadout();
}

void frmMain::Number_Click(int Index) {
    calculator_.Number_Click(Index);
    ShowReadout();
}

void frmMain::Operator_Click(int Index) {
    calculator_.Operator_Click(Index);
    ShowReadout();
}

void frmMain::Decimal_Click() {
    calculator_.Decimal_Click();
    ShowReadout();
}

void frmMain::Percent_Click() {
    calculator_.Percent_Click();
    ShowReadout();
}

void frmMain::Cancel_Click() {
    calculator_.Cancel_Click();
    ShowReadout();
}

void frmMain::CancelEntry_Click() {
    calculator_.CancelEntry_Click();
    ShowReadout();
}

// Shows the About box beside this window, without an owner. While it is
// loaded a second click only brings it back and forward, minimised or not;
// a box that was closed but is not yet deleted is unloaded, and a fresh one
// is loaded.
void frmMain::cmdAbout_Click() {
    if (about_ && about_->isVisible()) {
        ui::BringBack(about_);
        return;
    }
    about_ = new frmAbout;
    // A followed link ends the program: the box has closed, this window too.
    connect(about_, &frmAbout::LinkFollowed, this, &frmMain::close);
    about_->show();
    // A window manager may leave a new window of a program that has the
    // focus without it; the box opens active, as a dialog does.
    about_->activateWindow();
}

void frmMain::cmdExit_Click() {
    close();
    if (about_)
        about_->close();
}

void frmMain::ShowReadout() { Readout->SetReadout(QString::fromStdString(calculator_.State().Readout)); }

void frmMain::ShowWarning(std::string_view text, std::string_view title) {
    QMessageBox box(QMessageBox::Warning, ToQString(title), ToQString(text), QMessageBox::Ok, this);
    // Screen readers name the box by its message: a braille display shows
    // the name of the box (and not its text) when the box opens.
    box.setAccessibleName(ToQString(text));
    // Blocks the About box as well as this window until it is closed.
    box.setWindowModality(Qt::ApplicationModal);
    ui::InputGate::Exec(box);
}

void frmMain::CopyReadout() {
    QString text = Readout->text();
    const QString separator = QString::fromStdString(calculator_.Text().DecimalSeparator());
    if (text.endsWith(separator)) {
        text.chop(separator.size());
    }
    QGuiApplication::clipboard()->setText(text);
}
