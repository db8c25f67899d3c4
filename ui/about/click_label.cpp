#include "ui/about/click_label.h"

#include "ui/accessible_factory.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

namespace ui {

namespace {

// A click label as screen readers see it: in its role, named by its text,
// with the Press action. The press is a left
// click in the label's middle, given once the screen reader's request has
// been answered: a click may open a modal message box, which must not hold
// up the request's reply.
class ClickLabelAccessible : public QAccessibleWidget {
public:
    explicit ClickLabelAccessible(ClickLabel* label)
        : QAccessibleWidget(label, label->AccessibleRole()) {}

    QString text(QAccessible::Text t) const override {
        const auto* label = static_cast<const QLabel*>(widget());
        if (t == QAccessible::Name && label->accessibleName().isEmpty())
            return label->text();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override {
        return QStringList(pressAction()) + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& actionName) override {
        if (actionName != pressAction()) {
            QAccessibleWidget::doAction(actionName);
            return;
        }
        QTimer::singleShot(0, widget(), [label = QPointer<QWidget>(widget())] {
            if (!label || !label->isEnabled())
                return;
            const QPointF middle = QRectF(label->rect()).center();
            const QPointF global = label->mapToGlobal(middle);
            QMouseEvent press(QEvent::MouseButtonPress, middle, global, Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(label, &press);
            if (!label)
                return;
            QMouseEvent release(QEvent::MouseButtonRelease, middle, global, Qt::LeftButton, Qt::NoButton,
                                Qt::NoModifier);
            QCoreApplication::sendEvent(label, &release);
        });
    }
};

} // namespace

ClickLabel::ClickLabel(const QString& text, QAccessible::Role role, QWidget* parent)
    : QLabel(text, parent), role_(role) {
    InstallAccessible<ClickLabel, ClickLabelAccessible>();
}

void ClickLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressed_ = true;
        event->accept();
        emit pressed();
        return;
    }
    QLabel::mousePressEvent(event);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && pressed_) {
        pressed_ = false;
        event->accept();
        if (rect().contains(event->position().toPoint()))
            emit clicked();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

} // namespace ui
