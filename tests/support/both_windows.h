#pragma once

// The fixture of the tests of both windows together (the tests built with
// LINKS, which name the recording stand-in RECORD_ARGS_PROGRAM): before
// each test a fresh calculator window, shown and active, whose About boxes
// hand their links to the stand-in, recording into a fresh folder; after
// it, every window closed and deleted. A test class derives from it and
// calls OpenWindows from its init and CloseWindows from its cleanup.

#include "tests/support/windows.h"
#include "ui/about/frm_about.h"
#include "ui/main/frm_main.h"

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTest>

#include <memory>

namespace test_support {

class BothWindowsTest : public QObject {
protected:
    void OpenWindows() {
        launches_ = std::make_unique<RecordedLaunches>();
        QVERIFY(launches_->IsValid());
        main_ = OpenCalculator();
        QVERIFY(main_);
    }

    void CloseWindows() {
        CloseEveryWindow();
        QVERIFY(main_.isNull());
    }

    // Clicks About and returns the box it opened, with the recording
    // stand-in as its launcher.
    frmAbout* ClickAbout() const {
        return test_support::ClickAbout(*main_, QStringLiteral(RECORD_ARGS_PROGRAM));
    }

    QString Readout() const { return Child<QLabel>(*main_, QStringLiteral("Readout"))->text(); }

    QPointer<frmMain> main_;
    std::unique_ptr<RecordedLaunches> launches_;
};

} // namespace test_support
