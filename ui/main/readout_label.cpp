#include "ui/main/readout_label.h"

#include "ui/accessible_factory.h"
#include "ui/main/readout_announcement.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace ui {

namespace {

// Room between the border and the text, in pixels.
constexpr int TextPadding = 2;

// The last count characters of text, not splitting a character made of two
// UTF-16 units.
QString Tail(const QString& text, qsizetype count) {
    qsizetype start = text.size() - count;
    if (start <= 0) {
        return text;
    }
    if (text.at(start).isLowSurrogate()) {
        --start;
    }
    return text.mid(start);
}

// A right end of text that is wider than room whenever the whole text is, so
// that eliding it on the left gives what eliding the whole text gives: the
// ellipsis and the longest right end that fits. Only this end is laid out,
// so the cost follows the width of the label, not the length of the text.
QString VisibleTail(const QString& text, const QFontMetrics& metrics, int room) {
    // Every character is at least one pixel wide in practice; start from the
    // number of average characters that fill the room and double until the
    // end taken is wider than the room.
    qsizetype count = std::max<qsizetype>(room / std::max(metrics.averageCharWidth(), 1), 1) + 2;
    while (count < text.size()) {
        QString tail = Tail(text, count);
        if (metrics.horizontalAdvance(tail) > room) {
            return tail;
        }
        count *= 2;
    }
    return text;
}

// The tooltip of a cut readout: the whole text while it is short enough to
// read, otherwise its start and its end, so that the size of the tooltip
// does not follow the length of the entry.
QString ToolTipText(const QString& text) {
    if (text.size() <= ReadoutLabel::ToolTipWhole) {
        return text;
    }
    qsizetype headEnd = ReadoutLabel::ToolTipEnd;
    if (text.at(headEnd).isLowSurrogate()) {
        ++headEnd;
    }
    return text.left(headEnd) + QChar(0x2026) + Tail(text, ReadoutLabel::ToolTipEnd);
}

// What screen readers learn of the readout: the window's status bar, which
// screen readers present on demand (Orca+KP_Enter twice, or Where Am I in
// review), named with the readout itself so that they say the number as it
// is shown; a description of what it shows; and its text through the Text
// interface (on the Linux bridge the Value of a label is never published).
// It cannot be edited or selected and has no caret.
class ReadoutAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ReadoutAccessible(ReadoutLabel* label)
        : QAccessibleWidget(label, QAccessible::StatusBar),
          announcement_(RegisterReadoutAnnouncement(label)) {}
    ~ReadoutAccessible() override {
        if (announcement_ != 0) {
            QAccessible::deleteAccessibleInterface(announcement_);
        }
    }
    ReadoutAccessible(const ReadoutAccessible&) = delete;
    ReadoutAccessible& operator=(const ReadoutAccessible&) = delete;
    ReadoutAccessible(ReadoutAccessible&&) = delete;
    ReadoutAccessible& operator=(ReadoutAccessible&&) = delete;

    // The announcement's notification, where it has one, is its one child.
    int childCount() const override { return announcement_ != 0 ? 1 : 0; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 && announcement_ != 0 ? QAccessible::accessibleInterface(announcement_)
                                                : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && child == this->child(0) ? 0 : -1;
    }
    // The announcement is never showing: at every point of the readout is
    // the readout itself.
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Value:
        case QAccessible::Name:
            return Readout();
        // The control's spoken name ("Display") says what the readout is.
        case QAccessible::Description:
            return Label()->accessibleDescription().isEmpty() ? Label()->accessibleName()
                                                              : Label()->accessibleDescription();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        return state;
    }

    // The text interface, over the whole readout text.
    void selection(int /*selectionIndex*/, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int /*startOffset*/, int /*endOffset*/) override {}
    void removeSelection(int /*selectionIndex*/) override {}
    void setSelection(int /*selectionIndex*/, int /*startOffset*/, int /*endOffset*/) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int /*position*/) override {}
    QString text(int startOffset, int endOffset) const override {
        const QString readout = Readout();
        const qsizetype start = std::clamp<qsizetype>(startOffset, 0, readout.size());
        const qsizetype end =
            endOffset < 0 ? readout.size() : std::clamp<qsizetype>(endOffset, start, readout.size());
        return readout.mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(Readout().size()); }

    // Where a character of the readout is painted, in screen coordinates;
    // an empty rectangle for the characters the ellipsis hides.
    QRect characterRect(int offset) const override {
        const QString readout = Readout();
        if (offset < 0 || offset >= readout.size()) {
            return {};
        }
        const QString shown = Label()->ShownText();
        const qsizetype hidden = readout.size() - RightEnd(readout, shown).size();
        if (offset < hidden) {
            return {};
        }
        const QFontMetrics metrics = Label()->fontMetrics();
        const QRect area = Label()->TextArea();
        // The text is right-aligned: a character ends where the text after it begins.
        const int right = area.right() + 1 - metrics.horizontalAdvance(readout.mid(offset + 1));
        const int width = metrics.horizontalAdvance(readout.at(offset));
        const int top = area.top() + ((area.height() - metrics.height()) / 2);
        const QRect local(right - width, top, width, metrics.height());
        return {Label()->mapToGlobal(local.topLeft()), local.size()};
    }
    int offsetAtPoint(const QPoint& point) const override {
        // Only the characters after the ellipsis are on screen.
        const QString readout = Readout();
        const auto shownFrom =
            static_cast<int>(readout.size() - RightEnd(readout, Label()->ShownText()).size());
        for (int offset = shownFrom; offset < characterCount(); ++offset) {
            if (characterRect(offset).contains(point)) {
                return offset;
            }
        }
        return -1;
    }
    void scrollToSubstring(int /*startIndex*/, int /*endIndex*/) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = offset;
        *endOffset = offset;
        return {};
    }

private:
    QAccessible::Id announcement_;

    const ReadoutLabel* Label() const { return static_cast<const ReadoutLabel*>(widget()); }
    QString Readout() const { return Label()->text(); }
    // The part of the readout the label shows after its ellipsis (all of it
    // when it is not cut).
    static QString RightEnd(const QString& readout, const QString& shown) {
        if (shown == readout) {
            return readout;
        }
        qsizetype kept = 0;
        while (kept < shown.size() && kept < readout.size() &&
               shown.at(shown.size() - 1 - kept) == readout.at(readout.size() - 1 - kept)) {
            ++kept;
        }
        return readout.right(kept);
    }
};

// Tells screen readers that the readout went from previous to the label's
// text: the Linux bridge sends object:text-changed (the old text deleted, the
// new one inserted) and the new name.
void SendChange(ReadoutLabel* label, const QString& previous) {
    QAccessibleTextUpdateEvent text(label, 0, previous, label->text());
    QAccessible::updateAccessibility(&text);
    QAccessibleEvent name(label, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&name);
}

} // namespace

ReadoutLabel::ReadoutLabel(QWidget* parent) : QLabel(parent) {
    InstallAccessible<ReadoutLabel, ReadoutAccessible>();
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setWordWrap(false);
    // The readout is never markup: without this, every new text would be
    // scanned for it from its start.
    setTextFormat(Qt::PlainText);
}

void ReadoutLabel::SetReadout(const QString& text) {
    const QString previous = this->text();
    if (text != previous) {
        setText(text);
        UpdateShownText();
    }
    if (!QAccessible::isActive()) {
        return;
    }
    if (text != previous) {
        SendChange(this, previous);
    }
    // Every readout a key leaves is spoken, a repeated one too ("7 + 7":
    // the second 7 is heard), once the readout is on screen.
    if (isVisible()) {
        AnnounceReadout(this);
    }
}

QRect ReadoutLabel::TextArea() const { return contentsRect().adjusted(TextPadding, 0, -TextPadding, 0); }

const QString& ReadoutLabel::ShownText() const { return shown_; }

bool ReadoutLabel::IsCut() const { return cut_; }

void ReadoutLabel::UpdateShownText() {
    const QString& whole = text();
    const QFontMetrics metrics = fontMetrics();
    const int room = std::max(TextArea().width(), 0);
    shown_ = metrics.elidedText(VisibleTail(whole, metrics, room), Qt::ElideLeft, room);
    cut_ = shown_ != whole;
    setToolTip(cut_ ? ToolTipText(whole) : QString());
}

void ReadoutLabel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    // A number reads left to right at the right end in every language; a
    // painter would follow a right-to-left desktop ("5.-" at the left).
    painter.setLayoutDirection(Qt::LeftToRight);
    drawFrame(&painter);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(TextArea(), static_cast<int>(alignment()), shown_);
}

void ReadoutLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        UpdateShownText();
    }
}

void ReadoutLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    UpdateShownText();
}

} // namespace ui
