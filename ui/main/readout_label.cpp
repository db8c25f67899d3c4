#include "ui/main/readout_label.h"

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

class ReadoutAccessible : public QAccessibleWidget {
public:
    explicit ReadoutAccessible(ReadoutLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        const auto* label = static_cast<const ReadoutLabel*>(widget());
        if (t == QAccessible::Value) {
            return label->text();
        }
        if (t == QAccessible::Name && label->accessibleName().isEmpty()) {
            return label->text();
        }
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* ReadoutFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(ReadoutLabel::staticMetaObject.className())) {
        if (auto* label = qobject_cast<ReadoutLabel*>(object)) {
            return new ReadoutAccessible(label);
        }
    }
    return nullptr;
}

} // namespace

void InstallReadoutAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(&ReadoutFactory);
        return true;
    }();
    static_cast<void>(installed);
}

ReadoutLabel::ReadoutLabel(QWidget* parent) : QLabel(parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setWordWrap(false);
    // The readout is never markup: without this, every new text would be
    // scanned for it from its start.
    setTextFormat(Qt::PlainText);
}

void ReadoutLabel::SetReadout(const QString& text) {
    if (text == this->text()) {
        return;
    }
    setText(text); // also tells screen readers that the readout changed
    UpdateShownText();
}

QRect ReadoutLabel::TextArea() const {
    return contentsRect().adjusted(TextPadding, 0, -TextPadding, 0);
}

QString ReadoutLabel::ShownText() const { return shown_; }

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
