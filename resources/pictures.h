#pragma once

// Reads the program's embedded pictures.

#include <QImage>
#include <QString>
#include <QSysInfo>

namespace resources {

// Reads a picture of a format Qt reads itself (XPM, XBM, PNG, PPM), named by its
// file suffix. The image format plugins are not consulted: asking them
// whether they read a format means loading every one of them (and the
// libraries they need), which costs a program start more than the reading.
// Returns a null image when the picture cannot be read.
QImage ReadPicture(const QString& path);

// The embedded pixel map at path: a PAM ("P7") whose tuples are the 32-bit
// pixels of a QImage::Format_RGB32 image in this machine's byte order
// (TUPLTYPE QIMAGE_RGB32_LE or QIMAGE_RGB32_BE), as tools/draw_logo
// writes it. That is the pixel format of the windows themselves, so the
// picture is painted with a plain copy, with no conversion and no copy of
// it in another format. Stored uncompressed, the image is the resource's
// own pixels, used in place; a compressed one is unpacked into an image of
// its own. Qt's image readers are not used: their plugins' descriptions
// would be read at every start.
// Returns a null image when the resource is missing or not such a map.
QImage ReadPixelMap(const QString& path);

// The tuple type of such a map drawn on this machine, which is the one this
// machine can use in place.
inline constexpr const char* PixelMapTupleType =
    QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "QIMAGE_RGB32_LE" : "QIMAGE_RGB32_BE";

} // namespace resources
