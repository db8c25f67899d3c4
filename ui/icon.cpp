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
    for (const int factor : {2, 4}) {
        icon.addPixmap(picture.scaled(picture.size() * factor, Qt::IgnoreAspectRatio,
                                      Qt::FastTransformation));
    }
    return icon;
}

} // namespace ui
