#pragma once

// Reads the program's embedded pictures.

#include <QImage>
#include <QString>

namespace resources {

// Reads a picture of a format Qt reads itself (XPM, XBM, PNG, PPM), named by its
// file suffix. No image format plugin is loaded (Qt reads only their
// descriptions, to see that none of them takes the suffix): asking them
// whether they read a picture means loading every one of them (and the
// libraries they need), which costs a program start more than the reading.
// Returns a null image when the picture cannot be read.
QImage ReadPicture(const QString& path);

} // namespace resources
