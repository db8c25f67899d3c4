#include "ui/icon.h"

#include <QImage>
#include <QPixmap>

namespace ui {

namespace {

// The icon as drawn by tools/draw_icon.py: XPM is C source, read by
// QImage itself, without Qt's image readers and their plugins.
#include "resources/calculator.xpm"

} // namespace

QIcon CalculatorIcon() {
    const QPixmap picture = QPixmap::fromImage(QImage(calculator_xpm));
    QIcon icon;
    icon.addPixmap(picture);
    // A pixel-doubled copy keeps it crisp on a screen of twice the density.
    icon.addPixmap(picture.scaled(picture.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    return icon;
}

} // namespace ui
