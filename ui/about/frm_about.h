#pragma once

// frmAbout, the About box: product and publisher, the disclaimer, a clock
// refreshed ten times a second, a thank-you message on the version line,
// and three links that hand their address to the document launcher and
// then close the program.
//
// The box has no owner: the main window stays usable beside it, and
// closing the main window leaves it running. To the window manager it is
// an ordinary top-level window, not a dialog, so it stacks like any other:
// a dialog without an owner is kept above every window of the program. It
// deletes itself when it is closed, so every opening loads it afresh.

#include "ui/input_gate.h"

#include <QDateTime>
#include <QDialog>
#include <QLocale>
#include <QString>

#include <functional>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace ui {
class ClickLabel;
} // namespace ui

class frmAbout : public QDialog {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    frmAbout();

    // The launcher the links start; the build's launcher unless replaced.
    void SetLauncherPath(const QString& path) { launcherPath_ = path; }
    // Where the clock reads the time; the system clock unless replaced.
    void SetClock(Clock clock) { clock_ = std::move(clock); }

    // Event procedures of the box.
    void Form_Load();
    void TimerClock_Timer();
    void lblNotes_Click();
    void cmdExitAbout_Click();
    void cmdMfdWeb_Click();
    void cmdMfdEmail_Click();
    void lblidSoftwareLink_Click();

signals:
    // A link was handed to the launcher and the box closed; the main window
    // closes on it, so the program ends.
    void LinkFollowed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void ApplySystemColours();
    void ShowClock();
    void OpenLink(const QString& target);

    QLabel* lblMain = nullptr;
    ui::ClickLabel* lblNotes = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    ui::ClickLabel* lblidSoftwareLink = nullptr;
    QLabel* lblClock = nullptr;
    QPushButton* cmdMfdEmail = nullptr;
    QPushButton* cmdMfdWeb = nullptr;
    QPushButton* cmdExitAbout = nullptr;
    QTimer* TimerClock = nullptr;

    // Every control reaches its handler through here (ui/input_gate.h).
    ui::InputGate gate_;

    QString launcherPath_;
    Clock clock_;
    QLocale clockLocale_;
    QString clockFormat_;
    bool loaded_ = false;
};
