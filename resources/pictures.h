#pragma once

// Reads the program's embedded pictures.

#include <QImage>
#include <QString>

namespace resources {

// Reads a picture of a format Qt reads itself (XPM, XBM, PNG, PPM), named by its
// file suffix. The image format plugins are not consulted: asking them
// whether they read a format means loading every one of them (and the
// libraries they need), which costs a program start more than the reading.
// Returns a null image when the picture cannot be read.
QImage ReadPicture(const QString& path);

// The embedded binary pixel map (PPM, "P6", 8 bits a channel) at path,
// stored uncompressed: the image is the resource's own pixels, read in
// place without a copy and without Qt's image readers, whose plugins'
// descriptions would otherwise be read at every start. Another picture,
// or a compressed one, is read by ReadPicture.
QImage ReadPixelMap(const QString& path);

} // namespace resources
