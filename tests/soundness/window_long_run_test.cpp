// A long run through the real calculator window: twenty thousand random
// keys clicked on its buttons, with a fixed start of the random keys, every warning box
// answered. A second engine, fed the same keys, checks every invariant
// after every key; the window must show its readout text and raise its
// warnings, close every box it opens, and keep answering events.

#include "tests/soundness/invariants.h"
#include "ui/main/frmMain.h"
#include "ui/main/readout_label.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using soundness::Key;

// The objectName of the button for a key.
QString ButtonName(Key key) {
    const auto index = static_cast<int>(key);
    if (index <= static_cast<int>(Key::Digit9)) {
        return QStringLiteral("Number(%1)").arg(index);
    }
    switch (key) {
    case Key::Decimal: return QStringLiteral("Decimal");
    case Key::Divide: return QStringLiteral("Operator(0)");
    case Key::Add: return QStringLiteral("Operator(1)");
    case Key::Multiply: return QStringLiteral("Operator(2)");
    case Key::Subtract: return QStringLiteral("Operator(3)");
    case Key::Equals: return QStringLiteral("Operator(4)");
    case Key::Percent: return QStringLiteral("Percent");
    case Key::Cancel: return QStringLiteral("Cancel");
    case Key::CancelEntry: return QStringLiteral("CancelEntry");
    default: return {};
    }
}

// Answers the warning box a click opens. Armed before every click: its
// zero timer fires inside the box's own event loop when a box is open, and
// otherwise right after the click, which shows that the window's event
// loop still runs.
class BoxAnswerer : public QObject {
public:
    void Arm() {
        fired_ = false;
        QTimer::singleShot(0, this, [this] { Answer(); });
    }
    bool Fired() const { return fired_; }
    // The warnings answered since the last call.
    std::vector<soundness::Warning> TakeAnswered() { return std::exchange(answered_, {}); }
    // What was wrong with a box, if anything.
    const QString& Fault() const { return fault_; }

private:
    void Answer() {
        fired_ = true;
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr) {
            return;
        }
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box == nullptr) {
            fault_ = QStringLiteral("a modal window that is no message box opened: ") +
                     modal->metaObject()->className();
            modal->close();
            return;
        }
        answered_.push_back({box->text().toStdString(), box->windowTitle().toStdString()});
        if (box->icon() != QMessageBox::Warning) {
            fault_ = QStringLiteral("the box \"%1\" has no warning icon").arg(box->text());
        }
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        if (ok == nullptr || box->buttons().size() != 1) {
            fault_ = QStringLiteral("the box \"%1\" has not a single OK button").arg(box->text());
            box->done(QMessageBox::Ok);
            return;
        }
        QTest::mouseClick(ok, Qt::LeftButton);
    }

    bool fired_ = false;
    std::vector<soundness::Warning> answered_;
    QString fault_;
};

// The last keys of a run, for messages.
std::string LastKeys(const std::vector<Key>& keys) {
    constexpr std::size_t Shown = 40;
    const std::size_t from = keys.size() > Shown ? keys.size() - Shown : 0;
    std::string text = soundness::KeysText(std::vector<Key>(keys.begin() + static_cast<std::ptrdiff_t>(from), keys.end()));
    return from > 0 ? "... " + text : text;
}

// The offscreen platform says for every box it shows that it cannot pass
// size hints on; thousands of boxes would bury any real message.
QtMessageHandler previousHandler = nullptr;
void DropSizeHintNotices(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.contains(QLatin1String("does not support propagateSizeHints"))) {
        return;
    }
    previousHandler(type, context, text);
}

} // namespace

class WindowLongRun : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        previousHandler = qInstallMessageHandler(DropSizeHintNotices);
    }
    void cleanupTestCase() { qInstallMessageHandler(previousHandler); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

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

        auto* readout = window->findChild<QLabel*>(QStringLiteral("Readout"));
        QVERIFY(readout != nullptr);
        std::vector<QPushButton*> buttons;
        for (const Key key : soundness::AllKeys) {
            auto* button = window->findChild<QPushButton*>(ButtonName(key));
            QVERIFY2(button != nullptr, qPrintable(ButtonName(key)));
            buttons.push_back(button);
        }

        soundness::CheckedCalculator shadow(separator);
        BoxAnswerer answerer;
        int boxes = 0;
        std::mt19937 random(randomStart);
        for (int click = 0; click < clicks; ++click) {
            const Key key = soundness::AllKeys[random() % soundness::AllKeys.size()];
            if (const auto fault = shadow.Press(key)) {
                QFAIL(fault->c_str());
            }
            const auto where = [&] {
                return "random start " + std::to_string(randomStart) + ", click " + std::to_string(click + 1) +
                       ", separator " + soundness::SeparatorName(separator) + ", keys " +
                       LastKeys(shadow.Keys()) + ": ";
            };

            answerer.Arm();
            QTest::mouseClick(buttons[static_cast<std::size_t>(key)], Qt::LeftButton);
            QCoreApplication::processEvents();

            QVERIFY2(answerer.Fired(), (where() + "the window stopped answering events").c_str());
            QVERIFY2(answerer.Fault().isEmpty(), (where() + answerer.Fault().toStdString()).c_str());
            QVERIFY2(QApplication::activeModalWidget() == nullptr,
                     (where() + "a box is still open").c_str());
            QVERIFY2(window && window->isVisible(), (where() + "the window is gone").c_str());

            const std::vector<soundness::Warning> shown = answerer.TakeAnswered();
            const std::vector<soundness::Warning>& raised = shadow.LastWarnings();
            boxes += static_cast<int>(shown.size());
            QVERIFY2(shown.size() == raised.size(),
                     (where() + std::to_string(shown.size()) + " boxes shown, " +
                      std::to_string(raised.size()) + " warnings raised by the engine").c_str());
            for (std::size_t i = 0; i < shown.size(); ++i) {
                QVERIFY2(shown[i].text == raised[i].text && shown[i].title == raised[i].title,
                         (where() + "the box \"" + shown[i].text + "\" / \"" + shown[i].title +
                          "\" for the warning \"" + raised[i].text + "\" / \"" + raised[i].title +
                          "\"").c_str());
            }

            const QString expected = QString::fromStdString(shadow.Engine().State().Readout);
            QVERIFY2(readout->text() == expected,
                     (where() + "the readout shows \"" + readout->text().toStdString() +
                      "\" instead of \"" + expected.toStdString() + "\"").c_str());
            // A readout too long for the label is cut; its tooltip then
            // carries the whole text, or the start and end of a long one.
            const qsizetype end = ui::ReadoutLabel::ToolTipEnd;
            const QString tip = readout->toolTip();
            const bool tipRight =
                tip.isEmpty() ||
                (expected.size() <= ui::ReadoutLabel::ToolTipWhole
                     ? tip == expected
                     : tip == expected.left(end) + QChar(0x2026) + expected.right(end));
            QVERIFY2(tipRight,
                     (where() + "the readout's tooltip is \"" + readout->toolTip().toStdString() +
                      "\"").c_str());
        }

        // The random start must take the run through the warning boxes too.
        QVERIFY2(boxes > 0, "no warning box was opened in the whole run");
        window->close();
        QTRY_VERIFY(window.isNull());
    }
};

QTEST_MAIN(WindowLongRun)
#include "window_long_run_test.moc"
