// The text box's accessible text, as a screen reader's review reads it: each
// shown line at its own height, top to bottom, the lines in the order of the
// text, and no offset past the end reaching the text cursor.

#include "ui/about/text_box.h"

#include <QAccessible>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

namespace {

// Three paragraphs, the second wrapped over several lines in a narrow box.
const QString Text = QStringLiteral("First paragraph.\n"
                                    "The second paragraph runs over a few lines of the box.\n"
                                    "Third.\n");

QAccessibleTextInterface* TextOf(QWidget* box) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
    return accessible != nullptr ? accessible->textInterface() : nullptr;
}

// Where each paragraph starts in Text.
QList<int> ParagraphStarts() {
    QList<int> starts{0};
    for (qsizetype at = Text.indexOf(u'\n'); at >= 0 && at + 1 < Text.size();
         at = Text.indexOf(u'\n', at + 1)) {
        starts.append(static_cast<int>(at + 1));
    }
    return starts;
}

} // namespace

class TextBoxTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void linesInOrderAtTheirHeight();
    void charactersWhereShown();
    void offsetsPastTheEnd_data();
    void offsetsPastTheEnd();
    void editsAsTyped();
    void qtPlacesParagraphsAtTheTop();

private:
    ui::TextBox* box_ = nullptr;
    QAccessibleTextInterface* text_ = nullptr;
};

void TextBoxTest::init() {
    box_ = new ui::TextBox(Text, nullptr);
    box_->resize(160, 200);
    box_->show();
    QVERIFY(QTest::qWaitForWindowExposed(box_));
    text_ = TextOf(box_);
    QVERIFY(text_ != nullptr);
    QVERIFY(box_->document()->findBlockByNumber(1).layout()->lineCount() > 1);
}

void TextBoxTest::cleanup() {
    delete box_;
    box_ = nullptr;
}

// The lines, read one after the other from the start as a screen reader's
// review reads them, are the text in order, each a shown line of the box,
// lower than the one before. The place of a line, as Qt's bridge takes it
// (the characters from its start to its end, the end included), is on that
// line alone.
void TextBoxTest::linesInOrderAtTheirHeight() {
    QCOMPARE(text_->characterCount(), Text.size());
    QCOMPARE(text_->text(0, -1), Text);
    QStringList lines;
    int previousTop = -1;
    int offset = 0;
    while (offset < text_->characterCount()) {
        int start = -1;
        int end = -1;
        // From the end of the line read, the next line: from its start, or
        // from the blank or line end left out before it.
        const QString line = text_->textAtOffset(offset, QAccessible::LineBoundary, &start, &end);
        if (start < offset) {
            // The line end that closes the text is in its last line.
            QCOMPARE(offset, text_->characterCount() - 1);
            QCOMPARE(line, lines.last());
            break;
        }
        QVERIFY2((start == offset || (start == offset + 1 && Text.at(offset).isSpace())) && end > start,
                 qPrintable(line));
        QCOMPARE(line, Text.mid(start, end - start));
        const int top = text_->characterRect(start).top();
        QVERIFY2(top > previousTop, qPrintable(line));
        for (int at = start; at <= end && at < text_->characterCount(); ++at) {
            QVERIFY2(text_->characterRect(at).top() == top, qPrintable(line));
        }
        lines.append(line);
        previousTop = top;
        offset = end;
    }
    QCOMPARE(lines.join(QString()).remove(u' '), QString(Text).remove(u' ').remove(u'\n'));
    QCOMPARE(lines.size(), box_->document()->firstBlock().layout()->lineCount() +
                               box_->document()->findBlockByNumber(1).layout()->lineCount() + 1);
    int before = -1;
    int beforeEnd = -1;
    QCOMPARE(text_->textBeforeOffset(static_cast<int>(Text.indexOf(u"Third")), QAccessible::LineBoundary,
                                     &before, &beforeEnd),
             lines.at(lines.size() - 2));
    QCOMPARE(text_->textAfterOffset(0, QAccessible::LineBoundary, &before, &beforeEnd), lines.at(1));
}

// Each character lies inside the box where the box draws its caret before
// it, and the point in its middle is its offset.
void TextBoxTest::charactersWhereShown() {
    const QRect viewport(box_->viewport()->mapToGlobal(QPoint(0, 0)), box_->viewport()->size());
    for (const int start : ParagraphStarts()) {
        QTextCursor cursor(box_->document());
        cursor.setPosition(start);
        const QRect rect = text_->characterRect(start);
        QVERIFY2(viewport.contains(rect), qPrintable(QString::number(start)));
        QCOMPARE(rect.top(), box_->viewport()->mapToGlobal(box_->cursorRect(cursor).topLeft()).y());
        QCOMPARE(text_->offsetAtPoint(rect.center()), start);
    }
    QCOMPARE(text_->offsetAtPoint(viewport.bottomRight() + QPoint(5, 5)), -1);

    // In a box of two lines, a line out of view has its place beyond the
    // window's edge, below the window before the box is scrolled, above it
    // once it is scrolled to its end; the lines keep their order.
    box_->resize(box_->width(),
                 box_->height() - box_->viewport()->height() + (2 * box_->fontMetrics().height()));
    QVERIFY(QTest::qWaitFor([this] { return box_->verticalScrollBar()->maximum() > 0; }));
    const QRect window(box_->mapToGlobal(QPoint(0, 0)), box_->size());
    const int last = ParagraphStarts().constLast();
    QVERIFY(window.contains(text_->characterRect(0)));
    QVERIFY(text_->characterRect(last).top() > window.bottom());
    QVERIFY(text_->characterRect(last).top() > text_->characterRect(last - 2).top());
    box_->verticalScrollBar()->setValue(box_->verticalScrollBar()->maximum());
    QVERIFY(text_->characterRect(0).bottom() < window.top());
    QVERIFY(text_->characterRect(0).top() < text_->characterRect(ParagraphStarts().at(1)).top());
    // Scrolled so that the last paragraph is the first line in view, it is
    // where the box shows it.
    box_->verticalScrollBar()->setValue(box_->verticalScrollBar()->maximum() - 1);
    QTextCursor cursor(box_->document());
    cursor.setPosition(last);
    QCOMPARE(text_->characterRect(last).top(),
             box_->viewport()->mapToGlobal(box_->cursorRect(cursor).topLeft()).y());
    QVERIFY(text_->characterRect(last - 2).bottom() < window.top());
}

// Offsets at and past the end are kept inside the text: nothing reaches the
// text cursor out of range.
void TextBoxTest::offsetsPastTheEnd_data() {
    QTest::addColumn<int>("offset");
    QTest::newRow("the end") << static_cast<int>(Text.size());
    QTest::newRow("one past") << static_cast<int>(Text.size() + 1);
    QTest::newRow("far past") << 404;
    QTest::newRow("before the start") << -3;
}

void TextBoxTest::offsetsPastTheEnd() {
    QFETCH(int, offset);
    QTest::failOnWarning(QRegularExpression(QStringLiteral("QTextCursor")));
    int start = -1;
    int end = -1;
    for (const auto boundary :
         {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::LineBoundary}) {
        text_->textAtOffset(offset, boundary, &start, &end);
        QVERIFY(start <= end && end <= text_->characterCount());
        text_->textBeforeOffset(offset, boundary, &start, &end);
        text_->textAfterOffset(offset, boundary, &start, &end);
    }
    QVERIFY(text_->characterRect(offset).isEmpty());
    QCOMPARE(text_->text(offset, offset + 10), offset < 0 ? Text.left(offset + 10) : QString());
    text_->attributes(offset, &start, &end);
    QVERIFY(start >= 0 && start <= text_->characterCount());
}

// The box can be typed in, and so edited through its accessible text; a
// read-only box cannot.
void TextBoxTest::editsAsTyped() {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box_);
    QAccessibleEditableTextInterface* editable = accessible->editableTextInterface();
    QVERIFY(editable != nullptr);
    QVERIFY(accessible->state().editable);
    editable->replaceText(0, 5, QStringLiteral("Last"));
    QVERIFY(box_->toPlainText().startsWith(QStringLiteral("Last paragraph.")));
    box_->setReadOnly(true);
    QVERIFY(accessible->state().readOnly);
    editable->insertText(0, QStringLiteral("x"));
    QVERIFY(box_->toPlainText().startsWith(QStringLiteral("Last paragraph.")));
}

// The fault the box works around: Qt's accessible text of a plain text
// editor reports the first line of every paragraph at one height. When a
// Qt release places them apart, the box can be a QPlainTextEdit again.
void TextBoxTest::qtPlacesParagraphsAtTheTop() {
    QPlainTextEdit plain(Text);
    plain.resize(box_->size());
    plain.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plain));
    QAccessibleTextInterface* qt = TextOf(&plain);
    QVERIFY(qt != nullptr);
    const QList<int> starts = ParagraphStarts();
    QCOMPARE(qt->characterRect(starts.at(1)).top(), qt->characterRect(starts.at(0)).top());
    QVERIFY(text_->characterRect(starts.at(1)).top() > text_->characterRect(starts.at(0)).top());
}

QTEST_MAIN(TextBoxTest)

#include "tst_text_box.moc"
