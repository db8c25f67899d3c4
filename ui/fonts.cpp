/*
 * Looks a designed family up in a small fixed table and builds fonts from the family found there.
 */
#include "ui/fonts.h"

#include <array>
#include <utility>

namespace ui {

QString LookAlikeFamily(QStringView designed) {
    static constexpr std::array<std::pair<QStringView, QStringView>, 4> LookAlikes{{
        {u"System", u"Liberation Sans"},
        {u"MS Sans Serif", u"Liberation Sans"},
        {u"Arial", u"Liberation Sans"},
        {u"Old English Text MT", u"Gamaliel"},
    }};
    // The whole name has to match, in upper or lower case: "arial" gives Liberation Sans, "Arial
    // Black" comes back unchanged.
    for (const auto& [family, lookAlike] : LookAlikes) {
        if (designed.compare(family, Qt::CaseInsensitive) == 0) {
            return lookAlike.toString();
        }
    }
    return designed.toString();
}

QFont DesignedFont(QStringView family, double points, bool bold) {
    QFont font(LookAlikeFamily(family));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace ui
