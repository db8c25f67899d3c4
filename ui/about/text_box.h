#pragma once

// A text box: a plain text editor whose text screen readers read line by
// line where each line is shown.
//
// Qt's own accessible text of a QPlainTextEdit (Qt 6.4 and 6.8) places each
// character by the layout of its paragraph alone: QPlainTextEdit lays its
// paragraphs out each at the top, and places them only when it paints, so
// the first line of every paragraph is reported at the box's first line.
// Orca's flat review, which sorts the words into lines by their place,
// then reads the disclaimer out of order. Offsets past the end reach
// QTextCursor unchecked ("QTextCursor::setPosition: Position '404' out of
// range"). This box's accessible text is the same text, each character where
// the box shows it (a line out of view beyond the window's edge) and every
// offset kept inside the text.

#include <QPlainTextEdit>
#include <QString>

namespace ui {

class TextBox : public QPlainTextEdit {
    Q_OBJECT

public:
    TextBox(const QString& text, QWidget* parent);
};

} // namespace ui
