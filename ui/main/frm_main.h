#pragma once

// frmMain: the calculator window and the program's start-up window. It lays
// out the readout and the keypad, owns the one engine::Calculator, forwards
// every key to the engine operation of the same name and shows the engine's
// readout text. It also carries the partner logo and host name, the About
// button and the Exit button (the window's default and cancel button).

#include "engine/calculator.h"
#include "ui/input_gate.h"

#include <QPointer>
#include <QWidget>

#include <string_view>

class QButtonGroup;
class frmAbout;
class QLabel;
class QPushButton;

namespace ui {
class PictureBox;
class ReadoutLabel;
} // namespace ui

class frmMain : public QWidget {
    Q_OBJECT

public:
    // Builds the window as designed, the readout showing "0."; Form_Load
    // then resets the calculation. The window deletes itself when closed.
    frmMain();
    ~frmMain() override;

    // Runs when the window is loaded: the engine's reset.
    void Form_Load();

    // The key handlers, one per control (arrays pass the element's Index).
    void Number_Click(int Index);
    void Operator_Click(int Index);
    void Decimal_Click();
    void Percent_Click();
    void Cancel_Click();
    void CancelEntry_Click();
    void cmdAbout_Click();
    void cmdExit_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void ShowReadout();
    void ShowWarning(std::string_view text, std::string_view title);
    // Puts the readout on the clipboard, without a trailing separator.
    void CopyReadout();

    // Every control reaches its handler through here (ui/input_gate.h).
    ui::InputGate gate_;
    engine::Calculator calculator_;

    ui::ReadoutLabel* Readout = nullptr;
    QButtonGroup* Number = nullptr;
    QButtonGroup* Operator = nullptr;
    QPushButton* Decimal = nullptr;
    QPushButton* Percent = nullptr;
    QPushButton* Cancel = nullptr;
    QPushButton* CancelEntry = nullptr;
    QPushButton* cmdAbout = nullptr;
    QPushButton* cmdExit = nullptr;
    ui::PictureBox* Picture1 = nullptr;
    QLabel* Label1 = nullptr;

    // The About box while it is loaded; it deletes itself when unloaded.
    QPointer<frmAbout> about_;

    bool placed_ = false;
};
