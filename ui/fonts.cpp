#include "ui/fonts.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace ui {

void InstallFontSubstitutions() {
    const QString sans = QStringLiteral("Liberation Sans");
    QFont::insertSubstitutions(QStringLiteral("Arial"), {sans});
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), {sans});
    QFont::insertSubstitutions(QStringLiteral("System"), {sans});
    QFont::insertSubstitutions(QStringLiteral("Old English Text MT"), {QStringLiteral("Gamaliel")});
}

} // namespace ui
