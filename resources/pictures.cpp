#include "resources/pictures.h"

#include <QByteArray>
#include <QFileInfo>
#include <QImageReader>
#include <QResource>

namespace resources {

QImage ReadPicture(const QString& path) {
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

namespace {

// The pixel map in bytes: an image over its pixels, which stay the caller's
// (a null image when bytes hold no such map). The header is lines of a name
// and a value, up to ENDHDR; lines starting with "#" are comments.
QImage PixelsOf(const char* bytes, qsizetype size) {
    const QByteArray data = QByteArray::fromRawData(bytes, size);
    if (!data.startsWith("P7\n")) {
        return {};
    }
    qsizetype at = 3;
    int width = 0;
    int height = 0;
    bool depth = false;
    bool maximum = false;
    bool tuples = false;
    for (;;) {
        const qsizetype end = data.indexOf('\n', at);
        if (end < 0) {
            return {};
        }
        const QByteArray line = data.mid(at, end - at);
        at = end + 1;
        if (line == "ENDHDR") {
            break;
        }
        if (line.startsWith('#')) {
            continue;
        }
        const qsizetype space = line.indexOf(' ');
        const QByteArray name = line.left(space);
        const QByteArray value = space < 0 ? QByteArray() : line.mid(space + 1);
        if (name == "WIDTH") {
            width = value.toInt();
        } else if (name == "HEIGHT") {
            height = value.toInt();
        } else if (name == "DEPTH") {
            depth = value == "4";
        } else if (name == "MAXVAL") {
            maximum = value == "255";
        } else if (name == "TUPLTYPE") {
            tuples = value == PixelMapTupleType;
        } else {
            return {};
        }
    }
    const qsizetype bytesPerLine = qsizetype{width} * 4;
    if (!depth || !maximum || !tuples || width <= 0 || height <= 0 || width > 65536 || height > 65536 ||
        size - at < bytesPerLine * height) {
        return {};
    }
    const auto* pixels = reinterpret_cast<const uchar*>(bytes + at);
    QImage image(pixels, width, height, bytesPerLine, QImage::Format_RGB32);
    // A 32-bit image needs its pixels on a 4-byte boundary; should the
    // resource not put them there, the image gets pixels of its own.
    if (reinterpret_cast<quintptr>(pixels) % alignof(quint32) != 0) {
        return image.copy();
    }
    return image;
}

} // namespace

QImage ReadPixelMap(const QString& path) {
    const QResource resource(path);
    if (!resource.isValid()) {
        return {};
    }
    if (resource.compressionAlgorithm() == QResource::NoCompression && resource.data() != nullptr) {
        return PixelsOf(reinterpret_cast<const char*>(resource.data()), resource.size());
    }
    const QByteArray unpacked = resource.uncompressedData();
    // copy(): the image outlives the unpacked bytes.
    return PixelsOf(unpacked.constData(), unpacked.size()).copy();
}

} // namespace resources
