#pragma once

// The calculator's readout: a one-line label showing the engine's readout
// text right-aligned. Entries have no length limit, so a text wider than the
// label is cut on the left, where an ellipsis shows the cut, and the digits
// being typed at the right end stay in view; the tooltip then carries the
// whole text, or for a text too long to read there its start and its end.
// The label never asks for more room than it was given.
//
// A key costs the same at any length of the entry: painting and the tooltip
// lay out only a bounded part of the text (the right end that can be seen,
// the tooltip's start and end), never the whole of it.
//
// To screen readers the readout is the window's status bar, named with the
// readout, described by the control's spoken name ("Display"), its text the
// readout; each readout a key leaves is announced (readout_announcement.h),
// spoken and brailled while the focus stays on the key.

#include <QLabel>
#include <QRect>
#include <QString>

namespace ui {

class ReadoutLabel : public QLabel {
    Q_OBJECT

public:
    explicit ReadoutLabel(QWidget* parent = nullptr);

    // Shows text (the whole readout; text() returns it unchanged), and has
    // screen readers speak it, even when it is the readout already shown.
    void SetReadout(const QString& text);
    // What the label paints: the text, or its right end after an ellipsis.
    const QString& ShownText() const;
    bool IsCut() const;
    // Where the text is painted, inside the border.
    QRect TextArea() const;

    // A cut text of at most this many characters is the tooltip as it is;
    // a longer one is shown there by its first and last ToolTipEnd
    // characters with an ellipsis between them.
    static constexpr qsizetype ToolTipWhole = 80;
    static constexpr qsizetype ToolTipEnd = 32;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Works out the shown text and the tooltip again, after a change of
    // the text, the font or the size.
    void UpdateShownText();

    QString shown_;
    bool cut_ = false;
};

} // namespace ui
