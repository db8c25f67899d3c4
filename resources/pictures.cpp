#include "resources/pictures.h"

#include <QFileInfo>
#include <QImageReader>
#include <QResource>

#include <cctype>
#include <optional>

namespace resources {

QImage ReadPicture(const QString& path) {
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

namespace {

// Reads the next number of a PPM header from at, after white space and
// comments (a "#" to the end of the line).
std::optional<int> HeaderNumber(const uchar*& at, const uchar* end) {
    while (at < end && (std::isspace(*at) != 0 || *at == '#')) {
        if (*at == '#') {
            while (at < end && *at != '\n') {
                ++at;
            }
        } else {
            ++at;
        }
    }
    int value = 0;
    const uchar* const start = at;
    while (at < end && std::isdigit(*at) != 0 && at - start < 6) {
        value = value * 10 + (*at - '0');
        ++at;
    }
    if (at == start) {
        return std::nullopt;
    }
    return value;
}

} // namespace

QImage ReadPixelMap(const QString& path) {
    const QResource resource(path);
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression ||
        resource.data() == nullptr) {
        return ReadPicture(path);
    }
    const uchar* at = resource.data();
    const uchar* const end = at + resource.size();
    if (end - at < 2 || at[0] != 'P' || at[1] != '6') {
        return ReadPicture(path);
    }
    at += 2;
    const std::optional<int> width = HeaderNumber(at, end);
    const std::optional<int> height = HeaderNumber(at, end);
    const std::optional<int> maximum = HeaderNumber(at, end);
    // One white space character ends the header; the pixels follow, three
    // bytes each, row by row.
    if (!width || !height || maximum != 255 || at == end || std::isspace(*at) == 0) {
        return ReadPicture(path);
    }
    ++at;
    const qsizetype bytesPerLine = qsizetype{*width} * 3;
    if (*width == 0 || *height == 0 || end - at < bytesPerLine * *height) {
        return ReadPicture(path);
    }
    return {at, *width, *height, bytesPerLine, QImage::Format_RGB888};
}

} // namespace resources
