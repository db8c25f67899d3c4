#include "ui/about/text_box.h"

#include "ui/accessible_factory.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <utility>

namespace ui {

namespace {

// The box's text to screen readers: its Text interface, and its editable
// text unless the box is read-only.
class TextBoxAccessible : public QAccessibleWidget,
                          public QAccessibleTextInterface,
                          public QAccessibleEditableTextInterface {
public:
    explicit TextBoxAccessible(TextBox* box) : QAccessibleWidget(box, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        if (type == QAccessible::EditableTextInterface) {
            return static_cast<QAccessibleEditableTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Value ? Box()->toPlainText() : QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.selectableText = true;
        state.multiLine = true;
        state.readOnly = Box()->isReadOnly();
        state.editable = !Box()->isReadOnly();
        return state;
    }

    // The text, its selection and the caret.
    int characterCount() const override { return Box()->document()->characterCount() - 1; }
    QString text(int startOffset, int endOffset) const override {
        QTextCursor cursor = CursorAt(startOffset);
        cursor.setPosition(Clamped(endOffset < 0 ? characterCount() : endOffset),
                           QTextCursor::KeepAnchor);
        return cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    }
    int selectionCount() const override { return Box()->textCursor().hasSelection() ? 1 : 0; }
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        const QTextCursor cursor = Box()->textCursor();
        const bool any = selectionIndex == 0 && cursor.hasSelection();
        *startOffset = any ? cursor.selectionStart() : 0;
        *endOffset = any ? cursor.selectionEnd() : 0;
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex == 0) {
            QTextCursor cursor = CursorAt(startOffset);
            cursor.setPosition(Clamped(endOffset), QTextCursor::KeepAnchor);
            Box()->setTextCursor(cursor);
        }
    }
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0) {
            QTextCursor cursor = Box()->textCursor();
            cursor.clearSelection();
            Box()->setTextCursor(cursor);
        }
    }
    int cursorPosition() const override { return Box()->textCursor().position(); }
    void setCursorPosition(int position) override { Box()->setTextCursor(CursorAt(position)); }

    // Lines are the lines the box shows. Qt's bridge gives a range's place
    // together with that of the character at its end, the first of the next
    // line: a line closed by a blank or a line end is given without it, so
    // that its place is its own, and the blank, where a screen reader asks
    // for the line after the one it has read, gives the next line.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                         int* endOffset) const override {
        if (type != QAccessible::LineBoundary) {
            return QAccessibleTextInterface::textAtOffset(Clamped(offset), type, startOffset, endOffset);
        }
        std::tie(*startOffset, *endOffset) = ReportedLineAt(offset);
        return text(*startOffset, *endOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                             int* endOffset) const override {
        if (type != QAccessible::LineBoundary) {
            return QAccessibleTextInterface::textBeforeOffset(Clamped(offset), type, startOffset,
                                                              endOffset);
        }
        const int start = LineAt(offset).first;
        if (start == 0) {
            *startOffset = *endOffset = 0;
            return {};
        }
        return textAtOffset(LineAt(start - 1).first, type, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset,
                            int* endOffset) const override {
        if (type != QAccessible::LineBoundary) {
            return QAccessibleTextInterface::textAfterOffset(Clamped(offset), type, startOffset,
                                                             endOffset);
        }
        const int next = LineAt(offset).second;
        if (next >= characterCount()) {
            *startOffset = *endOffset = characterCount();
            return {};
        }
        return textAtOffset(next, type, startOffset, endOffset);
    }

    // Where a character is shown, in screen coordinates: the box places the
    // caret before it on the line that shows it. A line scrolled out of the
    // box's view is shown nowhere: its place would be on the controls above
    // or below the box, where a screen reader's review (which clips to the
    // window, not to the box) would read it among them. It is given a place
    // beyond the window's edge instead, the lines keeping their order.
    QRect characterRect(int offset) const override {
        if (offset < 0 || offset >= characterCount()) {
            return {};
        }
        const QRect caret = Box()->cursorRect(CursorAt(offset));
        const int width = QFontMetrics(Box()->font()).horizontalAdvance(text(offset, offset + 1));
        const QWidget* view = Box()->viewport();
        QRect shown(view->mapToGlobal(QPoint(caret.left(), caret.top())), QSize(width, caret.height()));
        const QRect inView(view->mapToGlobal(QPoint(0, 0)), view->size());
        const QRect window(Box()->window()->mapToGlobal(QPoint(0, 0)), Box()->window()->size());
        if (shown.bottom() < inView.top()) {
            shown.translate(0, window.top() - inView.top() - 1);
        } else if (shown.top() > inView.bottom()) {
            shown.translate(0, window.bottom() - inView.bottom() + 1);
        }
        return shown;
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint local = Box()->viewport()->mapFromGlobal(point);
        return Box()->viewport()->rect().contains(local) ? Box()->cursorForPosition(local).position()
                                                         : -1;
    }
    void scrollToSubstring(int startIndex, int /*endIndex*/) override {
        Box()->setTextCursor(CursorAt(startIndex));
        Box()->ensureCursorVisible();
    }
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = Clamped(offset);
        return {};
    }

    // Editing, as typing would, unless the box is read-only.
    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, {}); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        if (Box()->isReadOnly()) {
            return;
        }
        QTextCursor cursor = CursorAt(startOffset);
        cursor.setPosition(Clamped(endOffset), QTextCursor::KeepAnchor);
        cursor.insertText(text);
    }

private:
    // The line as given to screen readers: without the blank or line end
    // that closes it; at that blank, the next line.
    std::pair<int, int> ReportedLineAt(int offset) const {
        const auto [start, next] = LineAt(offset);
        if (next - 1 <= start || !text(next - 1, next).front().isSpace()) {
            return {start, next};
        }
        if (Clamped(offset) == next - 1 && next < characterCount()) {
            return ReportedLineAt(next);
        }
        return {start, next - 1};
    }
    TextBox* Box() const { return static_cast<TextBox*>(widget()); }
    int Clamped(int offset) const { return std::clamp(offset, 0, characterCount()); }
    QTextCursor CursorAt(int offset) const {
        QTextCursor cursor(Box()->document());
        cursor.setPosition(Clamped(offset));
        return cursor;
    }
    // The shown line that holds offset: where it starts and where the next
    // one starts (or the text ends).
    std::pair<int, int> LineAt(int offset) const {
        const int at = Clamped(offset);
        const QTextBlock block = Box()->document()->findBlock(at);
        const QTextLine line = block.layout()->lineForTextPosition(at - block.position());
        if (!line.isValid()) {
            return {block.position(), std::min(block.position() + block.length(), characterCount())};
        }
        const int start = block.position() + line.textStart();
        const bool last = line.lineNumber() == block.layout()->lineCount() - 1;
        const int end = last ? block.position() + block.length() : start + line.textLength();
        return {start, std::min(end, characterCount())};
    }
};

} // namespace

TextBox::TextBox(const QString& text, QWidget* parent) : QPlainTextEdit(text, parent) {
    InstallAccessible<TextBox, TextBoxAccessible>();
}

} // namespace ui
