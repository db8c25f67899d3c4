#pragma once

// A label that reports a click: the left button pressed and released over
// it, as a button would, with the press reported as it comes. Screen
// readers can click it too: it offers them the Press action.
//
// A LinkLabel is a click label that leads somewhere: screen readers see it
// as a link, and its Press action follows the link as a click does.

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

class LinkLabel : public ClickLabel {
    Q_OBJECT
public:
    explicit LinkLabel(const QString& text, QWidget* parent = nullptr);
};

} // namespace ui
