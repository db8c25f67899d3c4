/*
 * Decodes a picture file by suffix alone.
 */
#include "resources/pictures.h"

#include <QFileInfo>
#include <QImageReader>

namespace resources {

QImage ReadPicture(const QString& path) {
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    // Left on, detection could fall back to probing the content.
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace resources
