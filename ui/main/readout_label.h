#pragma once

// The calculator's readout: a one-line label showing the engine's readout
// text right-aligned. Entries have no length limit, so a text wider than the
// label is cut on the left, where an ellipsis shows the cut, and the digits
// being typed at the right end stay in view; the tooltip then carries the
// whole text. The label never asks for more room than it was given.

#include <QLabel>
#include <QRect>
#include <QString>

namespace ui {

class ReadoutLabel : public QLabel {
    Q_OBJECT

public:
    explicit ReadoutLabel(QWidget* parent = nullptr);

    // Shows text (the whole readout; text() returns it unchanged).
    void SetReadout(const QString& text);
    // What the label paints: the text, or its right end after an ellipsis.
    QString ShownText() const;
    bool IsCut() const;
    // Where the text is painted, inside the border.
    QRect TextArea() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateToolTip();
};

// Lets screen readers know the readout by its name, its description and its
// text, and hear each new readout.
void InstallReadoutAccessibility();

} // namespace ui
