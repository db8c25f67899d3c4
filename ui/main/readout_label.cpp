#include "ui/main/readout_label.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

namespace ui {

namespace {

// Room between the border and the text, in pixels.
constexpr int TextPadding = 2;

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
}

void ReadoutLabel::SetReadout(const QString& text) {
    if (text == this->text()) {
        return;
    }
    setText(text); // also tells screen readers that the readout changed
    UpdateToolTip();
}

QRect ReadoutLabel::TextArea() const {
    return contentsRect().adjusted(TextPadding, 0, -TextPadding, 0);
}

QString ReadoutLabel::ShownText() const {
    return fontMetrics().elidedText(text(), Qt::ElideLeft, TextArea().width());
}

bool ReadoutLabel::IsCut() const { return ShownText() != text(); }

void ReadoutLabel::UpdateToolTip() { setToolTip(IsCut() ? text() : QString()); }

void ReadoutLabel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    drawFrame(&painter);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(TextArea(), static_cast<int>(alignment()), ShownText());
}

void ReadoutLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        UpdateToolTip();
    }
}

void ReadoutLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    UpdateToolTip();
}

} // namespace ui
