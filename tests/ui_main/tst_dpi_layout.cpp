// Both windows on a desktop that asks for larger fonts: the layout follows
// the logical DPI the fonts are sized by, so every caption keeps the room
// it was designed with. Real windows, offscreen; the test's environment
// sets the screen's logical DPI (QT_FONT_DPI), and LAYOUT_DPI is the DPI
// the windows must be laid out at: the same with Qt's scaling off, 96 with
// it on (Qt then scales the pixels and the layout stays as designed).

#include "tests/support/main_window_design.h"
#include "tests/support/windows.h"
#include "ui/about/frm_about.h"
#include "ui/main/frm_main.h"
#include "ui/main/partner_host.h"
#include "ui/main/readout_label.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// The text a control shows on one line, and the room it has for it.
struct Caption {
    QString text;
    QRect room;
};

Caption ButtonCaption(const QPushButton& button) {
    // The style draws the caption inside the button's contents, within
    // the bevel and the default button's frame.
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    if (button.autoDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    if (button.isDefault())
        option.features |= QStyleOptionButton::DefaultButton;
    const QRect room = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    // The access key's "&" is not drawn (no caption has a literal "&").
    return {QString(button.text()).remove(QLatin1Char('&')), room};
}

Caption LabelCaption(const QLabel& label) {
    if (const auto* readout = qobject_cast<const ui::ReadoutLabel*>(&label))
        return {readout->text(), readout->TextArea()};
    QRect room = label.contentsRect();
    const int margin = label.margin();
    room.adjust(margin, margin, -margin, -margin);
    // A framed label indents its text by half an "x" unless told otherwise.
    int indent = label.indent();
    if (indent < 0 && label.frameWidth() > 0)
        indent = label.fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
    if (indent > 0)
        room.setWidth(room.width() - indent);
    return {label.text(), room};
}

int LayoutDpi() { return qEnvironmentVariableIntValue("LAYOUT_DPI"); }

} // namespace

class tst_dpi_layout : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void clientAreas_data();
    void clientAreas();
    void captionsFit_data();
    void captionsFit();
    void wholeTexts();
    void keypadGrid();

private:
    QWidget* Window(const QString& name) const;

    QPointer<frmMain> main_;
    QPointer<frmAbout> about_;
};

void tst_dpi_layout::initTestCase() {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY2(LayoutDpi() > 0, "LAYOUT_DPI gives the DPI the windows are laid out at");
    // The environment did what the test asks of it.
    QCOMPARE(QApplication::primaryScreen()->logicalDotsPerInchX(), qreal(LayoutDpi()));
    QCOMPARE(QApplication::primaryScreen()->logicalDotsPerInchY(), qreal(LayoutDpi()));

    main_ = new frmMain;
    main_->Form_Load();
    main_->show();
    about_ = new frmAbout;
    about_->SetClock([] { return QDateTime(QDate(2026, 12, 22), QTime(14, 5, 9)); });
    about_->show();
    QVERIFY(QTest::qWaitForWindowExposed(main_));
    QVERIFY(QTest::qWaitForWindowExposed(about_));
}

void tst_dpi_layout::cleanupTestCase() {
    delete main_.data();
    delete about_.data();
}

QWidget* tst_dpi_layout::Window(const QString& name) const {
    if (name == QLatin1String("frmMain"))
        return main_;
    return about_;
}

void tst_dpi_layout::clientAreas_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QSize>("designed"); // pixels at 96 DPI
    QTest::newRow("frmMain") << QStringLiteral("frmMain") << QSize(517, 215);
    QTest::newRow("frmAbout") << QStringLiteral("frmAbout") << QSize(313, 260);
}

void tst_dpi_layout::clientAreas() {
    QFETCH(QString, window);
    QFETCH(QSize, designed);
    const QWidget* shown = Window(window);
    const double scale = LayoutDpi() / 96.0;
    const QSize expected(qRound(designed.width() * scale), qRound(designed.height() * scale));
    QCOMPARE(shown->size(), expected);
}

// Every button and label of both windows, with the text it shows now: the
// readout "0.", the host name, the title, the link, the clock.
void tst_dpi_layout::captionsFit_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    for (const QString& window : {QStringLiteral("frmMain"), QStringLiteral("frmAbout")}) {
        const QWidget* shown = Window(window);
        QVERIFY(shown != nullptr);
        for (const QWidget* child : shown->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (qobject_cast<const QPushButton*>(child) || qobject_cast<const QLabel*>(child)) {
                const QString tag = window + QLatin1Char('/') + child->objectName();
                QTest::newRow(tag.toUtf8().constData()) << window << child->objectName();
            }
        }
    }
}

void tst_dpi_layout::captionsFit() {
    QFETCH(QString, window);
    QFETCH(QString, control);
    const auto* widget = test_support::Child<QWidget>(*Window(window), control);
    const auto* button = qobject_cast<const QPushButton*>(widget);
    const auto* label = qobject_cast<const QLabel*>(widget);
    QVERIFY(button != nullptr || label != nullptr);
    const Caption caption = button != nullptr ? ButtonCaption(*button) : LabelCaption(*label);
    QVERIFY(!caption.text.isEmpty());

    const QFontMetrics metrics = widget->fontMetrics();
    const int width = metrics.horizontalAdvance(caption.text);
    QVERIFY2(width <= caption.room.width(),
             qPrintable(QStringLiteral("\"%1\" is %2 pixels wide, its room %3")
                            .arg(caption.text)
                            .arg(width)
                            .arg(caption.room.width())));
    QVERIFY2(metrics.height() <= caption.room.height(),
             qPrintable(QStringLiteral("\"%1\" is %2 pixels high, its room %3")
                            .arg(caption.text)
                            .arg(metrics.height())
                            .arg(caption.room.height())));
}

// The texts that a window shortens when they do not fit are shown whole.
void tst_dpi_layout::wholeTexts() {
    const auto* host = test_support::Child<QLabel>(*main_, QStringLiteral("Label1"));
    QCOMPARE(host->text(), QString::fromUtf8(build::PartnerHostText));
    const auto* readout = test_support::Child<ui::ReadoutLabel>(*main_, QStringLiteral("Readout"));
    QCOMPARE(readout->ShownText(), QStringLiteral("0."));
    QVERIFY(!readout->IsCut());
}

// The keypad stays a grid: each edge of each key is the pixel nearest to
// its place in twips, so no key overlaps its neighbour, every key and gap is
// within a pixel of its size, and the readout ends where the keypad ends.
void tst_dpi_layout::keypadGrid() {
    // The keys of the design (tests/support/main_window_design.h), row by
    // row, left to right.
    std::vector<test_support::DesignedControl> keys;
    for (const test_support::DesignedControl& row : test_support::MainWindowDesign) {
        const auto isRow = [&row](test_support::Key key) {
            return test_support::ControlName(key) == row.name;
        };
        if (std::ranges::any_of(test_support::AllKeys, isRow))
            keys.push_back(row);
    }
    QCOMPARE(keys.size(), test_support::AllKeys.size());
    const int dpi = LayoutDpi();
    // Whether pixels lie within half a pixel (nearest) or less than a pixel
    // (between two edges) of twips: |pixels - twips * dpi / 1440| in 1440ths.
    const auto off = [dpi](int pixels, int twips) { return std::abs((pixels * 1440) - (twips * dpi)); };
    const auto nearest = [&](int pixels, int twips) { return off(pixels, twips) <= 720; };
    const auto within = [&](int pixels, int twips) { return off(pixels, twips) < 1440; };

    const QWidget* previous = nullptr;
    const test_support::DesignedControl* previousKey = nullptr;
    for (const test_support::DesignedControl& key : keys) {
        const auto* button = test_support::Child<QPushButton>(*main_, QLatin1String(key.name));
        const QRect place = button->geometry();
        const QByteArray where = QByteArray(key.name) + " at " + QByteArray::number(place.x()) + "," +
                                 QByteArray::number(place.y()) + " " +
                                 QByteArray::number(place.width()) + "x" +
                                 QByteArray::number(place.height());
        QVERIFY2(nearest(place.left(), key.left), where.constData());
        QVERIFY2(nearest(place.top(), key.top), where.constData());
        QVERIFY2(nearest(place.right() + 1, key.left + key.width), where.constData());
        QVERIFY2(nearest(place.bottom() + 1, key.top + key.height), where.constData());
        QVERIFY2(within(place.width(), key.width), where.constData());
        QVERIFY2(within(place.height(), key.height), where.constData());
        if (previousKey != nullptr && previousKey->top == key.top) {
            const int gap = place.left() - previous->geometry().right() - 1;
            QVERIFY2(gap > 0 && within(gap, key.left - previousKey->left - previousKey->width),
                     where.constData());
        }
        previous = button;
        previousKey = &key;
    }
    const auto* readout = test_support::Child<QWidget>(*main_, QStringLiteral("Readout"));
    const auto* cancelEntry = test_support::Child<QWidget>(*main_, QStringLiteral("CancelEntry"));
    QCOMPARE(readout->geometry().left(),
             test_support::Child<QWidget>(*main_, QStringLiteral("Number(7)"))->x());
    QCOMPARE(readout->geometry().right(), cancelEntry->geometry().right());
}

QTEST_MAIN(tst_dpi_layout)
#include "tst_dpi_layout.moc"
