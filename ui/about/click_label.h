#pragma once

// A label that reports a click: the left button pressed and released over
// it, as a button would, with the press reported as it comes. Screen
// readers can click it too: it offers them the Press action.

#include <QLabel>

namespace ui {

class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(const QString& text, QWidget* parent = nullptr);

signals:
    void pressed();
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};

} // namespace ui
