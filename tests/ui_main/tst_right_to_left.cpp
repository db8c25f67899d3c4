// Both windows on a right-to-left desktop (QGuiApplication's layout
// direction, as -reverse sets it): they look exactly as they do left to
// right, and the readout reads left to right at the right end ("-5.", never
// "5.-"). Real windows, offscreen, driven by real clicks.

#include "tests/support/windows.h"
#include "ui/about/frm_about.h"
#include "ui/main/frm_main.h"
#include "ui/main/readout_label.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

// The controls' names and places, for the message when an image differs.
QString Places(const QWidget* window) {
    QStringList places;
    for (const QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect r = child->geometry();
        places << QStringLiteral("%1 %2,%3").arg(child->objectName()).arg(r.x()).arg(r.y());
    }
    return places.join(QStringLiteral("; "));
}

struct Shot {
    QImage image;
    QString places;
    QString readout;
};

} // namespace

class tst_right_to_left : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void calculatorWindow_data();
    void calculatorWindow();
    void aboutBox();

private:
    static Shot Calculator(Qt::LayoutDirection direction, const QStringList& keys);
    static Shot About(Qt::LayoutDirection direction);
};

void tst_right_to_left::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void tst_right_to_left::cleanup() { QGuiApplication::setLayoutDirection(Qt::LeftToRight); }

// The calculator window after the keys (control names), as the user sees it.
Shot tst_right_to_left::Calculator(Qt::LayoutDirection direction, const QStringList& keys) {
    QGuiApplication::setLayoutDirection(direction);
    QPointer<frmMain> window = new frmMain;
    window->Form_Load();
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        return {};
    for (const QString& key : keys)
        QTest::mouseClick(test_support::Child<QPushButton>(*window, key), Qt::LeftButton);
    // The focus stays where the window put it, so both images show it alike.
    Shot shot{window->grab().toImage(), Places(window),
              test_support::Child<ui::ReadoutLabel>(*window, QStringLiteral("Readout"))->ShownText()};
    delete window.data();
    return shot;
}

Shot tst_right_to_left::About(Qt::LayoutDirection direction) {
    QGuiApplication::setLayoutDirection(direction);
    QPointer<frmAbout> box = new frmAbout;
    box->SetClock([] { return QDateTime(QDate(2026, 12, 22), QTime(14, 5, 9)); });
    box->show();
    if (!QTest::qWaitForWindowExposed(box))
        return {};
    Shot shot{box->grab().toImage(), Places(box),
              test_support::Child<QLabel>(*box, QStringLiteral("lblClock"))->text()};
    delete box.data();
    return shot;
}

void tst_right_to_left::calculatorWindow_data() {
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("readout"); // what the readout shows, or its right end
    QTest::newRow("start") << QStringList{} << "0.";
    QTest::newRow("negative entry") << QStringList{"Number(2)", "Operator(3)", "Operator(3)",
                                                   "Number(5)"}
                                    << "-5.";
    QTest::newRow("negative result")
        << QStringList{"Number(2)", "Operator(3)", "Number(7)", "Operator(4)"} << "-5";
    QTest::newRow("decimals") << QStringList{"Number(1)", "Decimal", "Number(5)"} << "1.5";
    // Cut on the left, behind an ellipsis.
    QStringList manyDigits(30, QStringLiteral("Number(9)"));
    manyDigits << QStringLiteral("Number(1)");
    QTest::newRow("too long for the readout") << manyDigits << QStringLiteral("99991.");
}

void tst_right_to_left::calculatorWindow() {
    QFETCH(QStringList, keys);
    QFETCH(QString, readout);
    const Shot leftToRight = Calculator(Qt::LeftToRight, keys);
    const Shot rightToLeft = Calculator(Qt::RightToLeft, keys);
    QVERIFY(!leftToRight.image.isNull() && !rightToLeft.image.isNull());
    QVERIFY2(leftToRight.readout.endsWith(readout), qPrintable(leftToRight.readout));
    QCOMPARE(rightToLeft.readout, leftToRight.readout);
    QCOMPARE(rightToLeft.places, leftToRight.places);
    QVERIFY2(rightToLeft.image == leftToRight.image, "the window looks different right to left");
}

void tst_right_to_left::aboutBox() {
    const Shot leftToRight = About(Qt::LeftToRight);
    const Shot rightToLeft = About(Qt::RightToLeft);
    QVERIFY(!leftToRight.image.isNull() && !rightToLeft.image.isNull());
    QCOMPARE(rightToLeft.readout, leftToRight.readout);
    QCOMPARE(rightToLeft.places, leftToRight.places);
    QVERIFY2(rightToLeft.image == leftToRight.image, "the About box looks different right to left");
}

QTEST_MAIN(tst_right_to_left)
#include "tst_right_to_left.moc"
