#include "ui/icon.h"

#include <QImage>
#include <QPixmap>
#include <QtCore/qapplicationstatic.h>

namespace ui {

namespace {

// The icon as drawn by tools/draw_icon.py: XPM is C source, read by
// QImage itself, without Qt's image readers and their plugins.
#include "resources/calculator.xpm"

QIcon MakeCalculatorIcon() {
    const QPixmap picture = QPixmap::fromImage(QImage(calculator_xpm));
    QIcon icon;
    icon.addPixmap(picture);
    // A pixel-doubled copy keeps it crisp on a screen of twice the density.
    icon.addPixmap(picture.scaled(picture.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    return icon;
}

} // namespace

// Made once for the application and shared by every window: the window
// system's copies of an icon's pictures (the window icon data and Qt's
// pixmap cache) are kept by picture, so a fresh icon for each window
// would leave a new set of them behind with every About box.
Q_APPLICATION_STATIC(const QIcon, calculatorIcon, MakeCalculatorIcon())

QIcon CalculatorIcon() { return *calculatorIcon; }

} // namespace ui
