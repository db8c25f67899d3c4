#pragma once

// The windows were designed with font families of another desktop:
// "System", "MS Sans Serif" and "Arial", drawn here with Liberation Sans,
// and "Old English Text MT", drawn with Gamaliel: free look-alikes that the
// program's packages bring. A window asks for the look-alike by its own
// name. Asking for the designed family would draw the same pixels, but Qt
// would first look for the missing family and work out fallbacks for it,
// at every start.

#include <QFont>
#include <QString>
#include <QStringView>

namespace ui {

// The family that draws a designed family; any other family as it is.
QString LookAlikeFamily(QStringView designed);

// A font of the designed family (by its look-alike), in points.
QFont DesignedFont(QStringView family, double points, bool bold = false);

} // namespace ui
