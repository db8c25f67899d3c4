#include "ui/icon.h"

#include "resources/pictures.h"
#include "resources/resource_paths.h"

#include <QPixmap>
#include <QString>

namespace ui {

QIcon CalculatorIcon() {
    const QPixmap picture =
        QPixmap::fromImage(resources::ReadPicture(QString::fromLatin1(resources::CalculatorIcon)));
    QIcon icon;
    icon.addPixmap(picture);
    // A pixel-doubled copy keeps it crisp on a screen of twice the density.
    icon.addPixmap(picture.scaled(picture.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    return icon;
}

} // namespace ui
