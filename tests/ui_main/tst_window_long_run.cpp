// Long runs through the real windows.
//
// Beside the window runs a reference: an engine of the window's own class,
// given directly the keys that must reach the window's engine, which checks
// the invariants of tests/soundness after every key. The window's readout
// must equal the reference's, and its boxes the reference's warnings. That
// checks what the window adds to the engine (each key passed on once, to
// the right operation, nothing passed on behind a box or after the program
// ended, every readout shown, every warning shown as a box), not the
// engine's arithmetic, which the engine tests check against written-out
// readouts.
//
// The first clicks twenty thousand random keys on the calculator's buttons,
// with a fixed start of the random keys, every warning box answered; the
// window must also close every box it opens.
//
// The second drives both windows as a hostile user would: random clicks,
// keys (Tab, Shift+Tab, Space, Enter, Escape and the access keys of both
// windows), the About box opened and closed, links followed with a recording
// launcher, several inputs sent with no wait between them, and more inputs
// fired at both windows while a message box is open, some of them after the
// delayed click of an animated press has landed behind the box. When the
// program ends (Exit, a link) a fresh one starts and the run goes on. After
// every step nothing has crashed, the readout equals the reference's (given
// only the keys that may act), and every box is one the product shows for
// what was sent.

#include "tests/soundness/invariants.h"
#include "tests/support/keys.h"
#include "tests/support/message_boxes.h"
#include "tests/support/warnings.h"
#include "tests/support/windows.h"
#include "ui/about/frm_about.h"
#include "ui/main/frm_main.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using test_support::Key;
using test_support::MessageBoxAnswerer;
using test_support::SeenBox;

// The last keys of a run, for messages.
std::string LastKeys(const std::vector<Key>& keys) {
    constexpr std::size_t Shown = 40;
    const std::size_t from = keys.size() > Shown ? keys.size() - Shown : 0;
    std::string text = test_support::KeysText(
        std::vector<Key>(keys.begin() + static_cast<std::ptrdiff_t>(from), keys.end()));
    return from > 0 ? "... " + text : text;
}

// The offscreen platform says for every box it shows that it cannot pass
// size hints on; thousands of boxes would bury any real message.
QtMessageHandler previousHandler = nullptr;
void DropSizeHintNotices(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.contains(QLatin1String("does not support propagateSizeHints")) ||
        text.contains(QLatin1String("does not support raise()"))) {
        return;
    }
    previousHandler(type, context, text);
}

// A message box as a run saw it, or as it expects it.
struct Box {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool operator==(const Box&) const = default;
};

QString Describe(const std::vector<Box>& boxes) {
    QStringList parts;
    for (const Box& box : boxes) {
        parts << QStringLiteral("\"%1\" / \"%2\"%3")
                     .arg(box.title, box.text,
                          box.icon == QMessageBox::Warning ? QStringLiteral(" (warning)") : QString());
    }
    return parts.isEmpty() ? QStringLiteral("none") : parts.join(QStringLiteral(", "));
}

std::vector<Box> Boxes(const QList<SeenBox>& seen) {
    std::vector<Box> boxes;
    for (const SeenBox& box : seen)
        boxes.push_back({box.title, box.text, box.icon});
    return boxes;
}

Box WarningBox(const test_support::Warning& warning) {
    return {QString::fromStdString(warning.title), QString::fromStdString(warning.text),
            QMessageBox::Warning};
}

const Box ThanksBox{QStringLiteral("Thanks..."),
                    QStringLiteral("Thank you for downloading your program!"), QMessageBox::NoIcon};

// What was wrong with the boxes an answerer saw and the windows it closed,
// beyond what they showed; empty when nothing was.
QString BoxFault(const MessageBoxAnswerer& answerer, const QList<SeenBox>& seen) {
    if (!answerer.OtherModalWindows().isEmpty()) {
        return QStringLiteral("a modal window that is no message box opened: ") +
               answerer.OtherModalWindows().join(QStringLiteral(", "));
    }
    if (answerer.DeletedWhileOpen() > 0)
        return QStringLiteral("a box was deleted while it was open");
    for (const SeenBox& box : seen) {
        if (box.buttonCount != 1 || !box.okPresent)
            return QStringLiteral("the box \"%1\" has not a single OK button").arg(box.text);
    }
    return {};
}

// ---- The run through both windows.

// A key with its modifiers and a weight: how often the run sends it.
struct KeyInput {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* name;
    int weight;
};

// Exit and the links end the program; they come seldom enough that a
// calculation gets going between two starts.
constexpr std::array MainKeys{
    KeyInput{Qt::Key_Tab, Qt::NoModifier, "Tab", 20},
    KeyInput{Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab", 20},
    KeyInput{Qt::Key_Space, Qt::NoModifier, "Space", 30},
    KeyInput{Qt::Key_Return, Qt::NoModifier, "Enter", 30},
    KeyInput{Qt::Key_Escape, Qt::NoModifier, "Escape", 1},
    KeyInput{Qt::Key_A, Qt::AltModifier, "Alt+A", 6},
    KeyInput{Qt::Key_X, Qt::AltModifier, "Alt+X", 1},
};
constexpr std::array AboutKeys{
    KeyInput{Qt::Key_Tab, Qt::NoModifier, "Tab", 30},
    KeyInput{Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab", 20},
    KeyInput{Qt::Key_Space, Qt::NoModifier, "Space", 20},
    KeyInput{Qt::Key_Return, Qt::NoModifier, "Enter", 8},
    KeyInput{Qt::Key_Escape, Qt::NoModifier, "Escape", 20},
    KeyInput{Qt::Key_E, Qt::AltModifier, "Alt+E", 1},
    KeyInput{Qt::Key_M, Qt::AltModifier, "Alt+M", 1},
    KeyInput{Qt::Key_X, Qt::AltModifier, "Alt+X", 6},
};

// Counts the presses and clicks of the buttons whose press may be animated
// (Exit, About and the About box's buttons): a press not yet followed by
// its click is a delayed click still to come.
class Animations {
public:
    void Watch(QAbstractButton* button) {
        auto counts = std::make_shared<std::pair<int, int>>(0, 0);
        QObject::connect(button, &QAbstractButton::pressed, button, [counts] { ++counts->first; });
        QObject::connect(button, &QAbstractButton::clicked, button, [counts] { ++counts->second; });
        watched_.emplace_back(button, counts);
    }
    bool Pending() const {
        return std::ranges::any_of(watched_, [](const auto& watched) {
            return !watched.first.isNull() && watched.second->first > watched.second->second;
        });
    }
    void ForgetDeleted() {
        std::erase_if(watched_, [](const auto& watched) { return watched.first.isNull(); });
    }

private:
    std::vector<std::pair<QPointer<QAbstractButton>, std::shared_ptr<std::pair<int, int>>>> watched_;
};

// Both windows driven at random, program after program.
class TwoWindowRun : public QObject {
public:
    TwoWindowRun(std::string separator, std::uint32_t randomStart, QString launcher)
        : separator_(std::move(separator)), randomStart_(randomStart), random_(randomStart),
          launcher_(std::move(launcher)) {
        qApp->installEventFilter(this);
    }
    ~TwoWindowRun() override { qApp->removeEventFilter(this); }
    TwoWindowRun(const TwoWindowRun&) = delete;
    TwoWindowRun& operator=(const TwoWindowRun&) = delete;

    // Runs the steps; returns the first fault, or an empty text.
    QString Run(int steps) {
        StartProgram();
        for (step_ = 1; step_ <= steps && fault_.isEmpty(); ++step_) {
            Step();
            // A long run by hand says how far it got.
            if (step_ % 50000 == 0)
                qInfo("%d steps clean, %d programs", step_, programs);
        }
        test_support::CloseEveryWindow();
        return fault_;
    }

    int programs = 0;       // programs started
    int keysActed = 0;      // keys that reached the engine
    int boxes = 0;          // message boxes answered
    int thanks = 0;         // of them, thank-you boxes
    int refused = 0;        // inputs fired at the windows while a box was open
    int racedBehindBox = 0; // delayed clicks let land while a box was open
    int links = 0;          // links followed

private:
    static bool Live(const QWidget* window) { return window != nullptr && window->isVisible(); }

    std::uint32_t Below(std::uint32_t n) { return static_cast<std::uint32_t>(random_() % n); }
    template <std::size_t N> const KeyInput& PickKey(const std::array<KeyInput, N>& keys) {
        int total = 0;
        for (const KeyInput& key : keys)
            total += key.weight;
        int pick = static_cast<int>(Below(static_cast<std::uint32_t>(total)));
        for (const KeyInput& key : keys) {
            if (pick < key.weight)
                return key;
            pick -= key.weight;
        }
        return keys.front();
    }

    void Fault(const QString& what) {
        if (!fault_.isEmpty())
            return;
        QStringList last = log_;
        fault_ = QStringLiteral(
                     "random start %1, separator %2, step %3, program %4, keys %5, last inputs [%6]: %7")
                     .arg(randomStart_)
                     .arg(QString::fromStdString(test_support::SeparatorName(separator_)))
                     .arg(step_)
                     .arg(programs)
                     .arg(QString::fromStdString(LastKeys(shadow_.Keys())),
                          last.join(QStringLiteral("; ")), what);
    }
    void Log(const QString& input) {
        log_ << input;
        if (log_.size() > 30)
            log_.removeFirst();
    }

    // A fresh program: the calculator window loaded and shown, a fresh
    // reference beside it.
    void StartProgram() {
        ++programs;
        main_ = test_support::OpenCalculator();
        if (main_ == nullptr) {
            Fault(QStringLiteral("the calculator window did not become active"));
            return;
        }
        shadow_ = soundness::CheckedCalculator(separator_);
        keyOf_.clear();
        for (const Key key : test_support::AllKeys) {
            keyOf_[test_support::KeyButton(main_, key)] = key;
        }
        readout_ = test_support::Child<QLabel>(*main_, "Readout");
        animations_.ForgetDeleted();
        animations_.Watch(test_support::Child<QPushButton>(*main_, "cmdExit"));
        animations_.Watch(test_support::Child<QPushButton>(*main_, "cmdAbout"));
        linksThisProgram_ = 0;
        Log(QStringLiteral("-- start"));
    }

    // Every About box the program opens gets the recording launcher as it
    // is shown, before any input can reach it.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<frmAbout*>(watched); box != nullptr && box != about_) {
                if (Live(about_))
                    Fault(QStringLiteral("a second About box opened"));
                about_ = box;
                box->SetLauncherPath(launcher_);
                connect(box, &frmAbout::LinkFollowed, this, [this] {
                    ++links;
                    ++linksThisProgram_;
                });
                for (const char* name : {"cmdExitAbout", "cmdMfdWeb", "cmdMfdEmail"})
                    animations_.Watch(test_support::Child<QPushButton>(*box, name));
            }
        }
        return QObject::eventFilter(watched, event);
    }

    // While a message box is open, before the answerer presses its OK:
    // fires a few inputs at both windows (each must be refused; a box one
    // opens anyway is answered too, and noted), and sometimes lets a delayed
    // click land first.
    void WhileBoxOpen() {
        const auto boxOpen = [] { return QApplication::activeModalWidget() != nullptr; };
        for (std::uint32_t hostile = Below(4); hostile > 0 && boxOpen(); --hostile)
            FireBehindBox();
        if (boxOpen() && Below(2) == 0 && animations_.Pending() &&
            QTest::qWaitFor([this] { return !animations_.Pending(); }, 500)) {
            ++racedBehindBox;
        }
    }

    // One input while a box is open, as events queued before it, the delayed
    // click of an animated press or an accessibility press would come.
    void FireBehindBox() {
        ++refused;
        const std::uint32_t what = Below(5);
        if (what < 2 && main_) {
            auto* key = test_support::KeyButton(
                main_,
                test_support::AllKeys[Below(static_cast<std::uint32_t>(test_support::AllKeys.size()))]);
            Log(QStringLiteral("behind box: click %1").arg(key->text()));
            QTest::mouseClick(key, Qt::LeftButton);
        } else if (what == 2 && main_) {
            const KeyInput& key = PickKey(MainKeys);
            if (key.key == Qt::Key_Tab || key.key == Qt::Key_Backtab)
                return;
            Log(QStringLiteral("behind box: main %1").arg(QLatin1String(key.name)));
            SendKey(main_, key);
        } else if (what == 3 && about_) {
            static constexpr std::array Controls{"lblNotes", "lblidSoftwareLink", "cmdMfdWeb",
                                                 "cmdMfdEmail", "cmdExitAbout"};
            const char* name = Controls[Below(Controls.size())];
            Log(QStringLiteral("behind box: click %1").arg(QLatin1String(name)));
            QTest::mouseClick(test_support::Child<QWidget>(*about_, name), Qt::LeftButton);
        } else if (what == 4 && about_) {
            const KeyInput& key = PickKey(AboutKeys);
            if (key.key == Qt::Key_Tab || key.key == Qt::Key_Backtab)
                return;
            Log(QStringLiteral("behind box: About %1").arg(QLatin1String(key.name)));
            SendKey(about_, key);
        }
    }

    // A key to the window's focused control, or to the window itself; never
    // into the disclaimer text, which is no control with a handler.
    static QWidget* KeyTarget(QWidget* window) {
        QWidget* target = window->focusWidget();
        if (target == nullptr || qobject_cast<QAbstractButton*>(target) == nullptr)
            return window;
        return target;
    }
    static void SendKey(QWidget* window, const KeyInput& key) {
        QTest::keyClick(KeyTarget(window), key.key, key.modifiers);
    }

    // The key reaches the engine: the reference takes it too, and the
    // warnings it raises are boxes the window must show.
    void Acts(Key key) {
        ++keysActed;
        if (const auto fault = shadow_.Press(key))
            Fault(QString::fromStdString(*fault));
        for (const test_support::Warning& warning : shadow_.LastWarnings())
            expected_.push_back(WarningBox(warning));
    }

    // One input with no box open.
    void SendOne() {
        const bool mainLive = Live(main_);
        const bool aboutLive = Live(about_);
        // Inputs of the About box only while one is loaded.
        const std::uint32_t what = about_ ? Below(100) : Below(82);
        if (what < 45) {
            // One key in four from "/", "0" and "=", for the warnings.
            static constexpr std::array Warners{Key::Divide, Key::Digit0, Key::Equals};
            const Key key = Below(4) == 0 ? Warners[Below(Warners.size())]
                                          : test_support::AllKeys[Below(static_cast<std::uint32_t>(
                                                test_support::AllKeys.size()))];
            Log(QStringLiteral("click %1")
                    .arg(QString::fromStdString(std::string(test_support::Caption(key)))));
            if (mainLive)
                Acts(key);
            QTest::mouseClick(test_support::KeyButton(main_, key), Qt::LeftButton);
        } else if (what < 70) {
            const KeyInput& key = PickKey(MainKeys);
            QWidget* target = KeyTarget(main_);
            Log(QStringLiteral("main %1 on %2").arg(QLatin1String(key.name), target->objectName()));
            const bool presses = key.key == Qt::Key_Space || key.key == Qt::Key_Return;
            if (const auto found = keyOf_.find(target); presses && mainLive && found != keyOf_.end())
                Acts(found->second);
            QTest::keyClick(target, key.key, key.modifiers);
        } else if (what < 76) {
            Log(QStringLiteral("click About"));
            QTest::mouseClick(test_support::Child<QPushButton>(*main_, "cmdAbout"), Qt::LeftButton);
        } else if (what < 77 && Below(2) == 0) {
            Log(QStringLiteral("click Exit"));
            QTest::mouseClick(test_support::Child<QPushButton>(*main_, "cmdExit"), Qt::LeftButton);
        } else if (what < 82) {
            QWidget* window = Below(2) == 0 || !about_ ? static_cast<QWidget*>(main_) : about_.data();
            Log(QStringLiteral("activate %1").arg(window->objectName()));
            window->activateWindow();
        } else if (what < 92) {
            const KeyInput& key = PickKey(AboutKeys);
            Log(QStringLiteral("About %1 on %2")
                    .arg(QLatin1String(key.name), KeyTarget(about_)->objectName()));
            SendKey(about_, key);
        } else if (what < 98) {
            // Of 40 clicks, 30 on the notes, 7 on Exit and one on each link.
            static constexpr std::array<std::pair<std::uint32_t, const char*>, 5> Targets{{
                {30, "lblNotes"},
                {37, "cmdExitAbout"},
                {38, "lblidSoftwareLink"},
                {39, "cmdMfdWeb"},
                {40, "cmdMfdEmail"},
            }};
            const std::uint32_t which = Below(40);
            const char* name = std::ranges::find_if(Targets, [which](const auto& target) {
                                   return which < target.first;
                               })->second;
            Log(QStringLiteral("click %1").arg(QLatin1String(name)));
            if (aboutLive && which < 30) {
                ++thanks;
                expected_.push_back(ThanksBox);
            }
            QTest::mouseClick(test_support::Child<QWidget>(*about_, name), Qt::LeftButton);
        } else {
            Log(QStringLiteral("About close box"));
            test_support::ClickCloseBox(*about_);
        }
    }

    // A few inputs with no wait between them, then the events they left.
    void Step() {
        expected_.clear();
        for (std::uint32_t inputs = 1 + Below(4); inputs > 0 && main_; --inputs)
            SendOne();
        QCoreApplication::processEvents();
        test_support::DeleteClosedWindows();
        Check();
    }

    void Check() {
        const QList<SeenBox> seen = answerer_.TakeSeen();
        boxes += static_cast<int>(seen.size());
        const std::vector<Box> answered = Boxes(seen);
        if (const QString fault = BoxFault(answerer_, seen); !fault.isEmpty())
            Fault(fault);
        if (answered != expected_) {
            Fault(QStringLiteral("boxes shown: %1; boxes the inputs call for: %2")
                      .arg(Describe(answered), Describe(expected_)));
        }
        if (QApplication::activeModalWidget() != nullptr)
            Fault(QStringLiteral("a box is still open"));
        if (about_ && !about_->isVisible())
            Fault(QStringLiteral("a closed About box was not deleted"));
        if (!Live(main_)) {
            // The program ended: by Exit, which closes both windows, or by a
            // link, which does too, after one launch.
            if (main_)
                Fault(QStringLiteral("a closed calculator window was not deleted"));
            if (Live(about_))
                Fault(QStringLiteral("the About box outlived the calculator window"));
            if (linksThisProgram_ > 1)
                Fault(QStringLiteral("one program followed %1 links").arg(linksThisProgram_));
            if (fault_.isEmpty())
                StartProgram();
            return;
        }
        if (linksThisProgram_ > 0)
            Fault(QStringLiteral("a link was followed and the program goes on"));
        const QString expected = QString::fromStdString(shadow_.Engine().State().Readout);
        if (readout_->text() != expected) {
            Fault(QStringLiteral("the readout shows \"%1\" instead of \"%2\"")
                      .arg(readout_->text(), expected));
        }
    }

    const std::string separator_;
    const std::uint32_t randomStart_;
    std::mt19937 random_;
    const QString launcher_;

    QPointer<frmMain> main_;
    QPointer<frmAbout> about_;
    QLabel* readout_ = nullptr;
    soundness::CheckedCalculator shadow_{separator_};
    std::map<QWidget*, Key> keyOf_;
    Animations animations_;
    int linksThisProgram_ = 0;

    MessageBoxAnswerer answerer_{[this] { WhileBoxOpen(); }};
    std::vector<Box> expected_;
    QStringList log_;
    int step_ = 0;
    QString fault_;
};

} // namespace

class WindowLongRun : public QObject {
    Q_OBJECT

    // Steps of the run through both windows; WINDOW_RUN_STEPS makes it
    // longer (or shorter) by hand (with QTEST_FUNCTION_TIMEOUT, in
    // milliseconds, above Qt Test's five minutes for one row).
    static int RunSteps() {
        bool ok = false;
        const int steps = qEnvironmentVariableIntValue("WINDOW_RUN_STEPS", &ok);
        return ok && steps > 0 ? steps : 3000;
    }

private slots:
    void initTestCase() { previousHandler = qInstallMessageHandler(DropSizeHintNotices); }
    void cleanupTestCase() { qInstallMessageHandler(previousHandler); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void RandomInputsThroughBothWindows_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<std::uint32_t>("randomStart");
        QTest::addColumn<int>("steps");
        QTest::newRow("point") << QStringLiteral("en_US") << std::uint32_t{9} << RunSteps();
        QTest::newRow("comma") << QStringLiteral("de_DE") << std::uint32_t{1187} << RunSteps();
        QTest::newRow("arabic") << QStringLiteral("ar_EG") << std::uint32_t{31337} << RunSteps();
    }

    void RandomInputsThroughBothWindows() {
        QFETCH(QString, locale);
        QFETCH(std::uint32_t, randomStart);
        QFETCH(int, steps);
        QLocale::setDefault(QLocale(locale));
        const test_support::RecordedLaunches launches;
        QVERIFY(launches.IsValid());

        TwoWindowRun run(QLocale().decimalPoint().toStdString(), randomStart,
                         QStringLiteral(RECORD_ARGS_PROGRAM));
        const QString fault = run.Run(steps);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        qInfo("%d steps: %d programs, %d keys on the engine, %d boxes (%d thank-you), %d inputs "
              "behind a box, %d delayed clicks let land behind one, %d links",
              steps, run.programs, run.keysActed, run.boxes, run.thanks, run.refused, run.racedBehindBox,
              run.links);

        // The run must reach every path it is there for.
        QVERIFY(run.programs > 2);
        QVERIFY(run.boxes > run.thanks && run.thanks > 0);
        QVERIFY(run.refused > 0 && run.racedBehindBox > 0);
        QVERIFY(run.links > 0);

        // One launch for every link followed, each with one of the three
        // addresses.
        QVERIFY(QTest::qWaitFor([&] { return launches.Calls().size() == qsizetype{run.links}; }, 10000));
        const QStringList targets{QStringLiteral(PUBLISHER_WEB_URL), QStringLiteral(PUBLISHER_MAIL_URL),
                                  QStringLiteral(PARTNER_WEB_URL)};
        for (const QStringList& call : launches.Calls()) {
            QVERIFY2(call.size() == 1 && targets.contains(call.front()), qPrintable(call.join(u' ')));
        }
    }

    void RandomKeysThroughTheButtons_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<std::uint32_t>("randomStart");
        QTest::addColumn<int>("clicks");
        QTest::newRow("point") << QStringLiteral("en_US") << std::uint32_t{20261222} << 20000;
        QTest::newRow("comma") << QStringLiteral("de_DE") << std::uint32_t{1729} << 20000;
        QTest::newRow("arabic") << QStringLiteral("ar_EG") << std::uint32_t{66} << 20000;
    }

    void RandomKeysThroughTheButtons() {
        QFETCH(QString, locale);
        QFETCH(std::uint32_t, randomStart);
        QFETCH(int, clicks);

        // The window takes its separator from the default locale.
        QLocale::setDefault(QLocale(locale));
        const std::string separator = QLocale().decimalPoint().toStdString();
        QPointer<frmMain> window = new frmMain;
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));

        auto* readout = test_support::Child<QLabel>(*window, QStringLiteral("Readout"));
        std::vector<QPushButton*> buttons;
        buttons.reserve(test_support::AllKeys.size());
        for (const Key key : test_support::AllKeys) {
            buttons.push_back(test_support::KeyButton(window, key));
        }

        soundness::CheckedCalculator shadow(separator);
        MessageBoxAnswerer answerer;
        int boxes = 0;
        std::mt19937 random(randomStart);
        for (int click = 0; click < clicks; ++click) {
            const Key key = test_support::AllKeys[random() % test_support::AllKeys.size()];
            if (const auto fault = shadow.Press(key)) {
                QFAIL(fault->c_str());
            }
            const auto where = [&] {
                return "random start " + std::to_string(randomStart) + ", click " +
                       std::to_string(click + 1) + ", separator " +
                       test_support::SeparatorName(separator) + ", keys " + LastKeys(shadow.Keys()) +
                       ": ";
            };

            QTest::mouseClick(buttons[static_cast<std::size_t>(key)], Qt::LeftButton);
            QCoreApplication::processEvents();

            const QList<SeenBox> seen = answerer.TakeSeen();
            const QString boxFault = BoxFault(answerer, seen);
            QVERIFY2(boxFault.isEmpty(), (where() + boxFault.toStdString()).c_str());
            QVERIFY2(QApplication::activeModalWidget() == nullptr,
                     (where() + "a box is still open").c_str());
            QVERIFY2(window && window->isVisible(), (where() + "the window is gone").c_str());

            const std::vector<Box> shown = Boxes(seen);
            std::vector<Box> raised;
            for (const test_support::Warning& warning : shadow.LastWarnings())
                raised.push_back(WarningBox(warning));
            boxes += static_cast<int>(shown.size());
            QVERIFY2(shown == raised,
                     (where() + "boxes shown: " + Describe(shown).toStdString() +
                      "; warnings raised by the engine: " + Describe(raised).toStdString())
                         .c_str());

            const QString expected = QString::fromStdString(shadow.Engine().State().Readout);
            QVERIFY2(readout->text() == expected,
                     (where() + "the readout shows \"" + readout->text().toStdString() +
                      "\" instead of \"" + expected.toStdString() + "\"")
                         .c_str());
            // A readout too long for the label is cut; its tooltip then
            // carries the whole text up to 80 characters, and of a longer
            // one its first 32 characters and its last 32.
            const QString tip = readout->toolTip();
            const bool tipRight =
                tip.isEmpty() ||
                (expected.size() <= 80 ? tip == expected
                                       : tip == expected.left(32) + QChar(0x2026) + expected.right(32));
            QVERIFY2(tipRight,
                     (where() + "the readout's tooltip is \"" + readout->toolTip().toStdString() + "\"")
                         .c_str());
        }

        // The random start must take the run through the warning boxes too.
        QVERIFY2(boxes > 0, "no warning box was opened in the whole run");
        window->close();
        QVERIFY(QTest::qWaitFor([&] { return window.isNull(); }));
    }
};

QTEST_MAIN(WindowLongRun)
#include "tst_window_long_run.moc"
