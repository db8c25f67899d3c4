#pragma once

// A label that reports a click: the left button pressed and released over
// it, as a button would, with the press reported as it comes. Screen
// readers see it in the role it is given (a label, or a link for one that
// leads somewhere) and can click it too: it offers them the Press action.

#include <QAccessible>
#include <QLabel>

namespace ui {

class ClickLabel : public QLabel {
    Q_OBJECT
public:
    ClickLabel(const QString& text, QAccessible::Role role, QWidget* parent = nullptr);

    // What screen readers see it as.
    QAccessible::Role AccessibleRole() const { return role_; }

signals:
    void pressed();
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QAccessible::Role role_;
    bool pressed_ = false;
};

} // namespace ui
