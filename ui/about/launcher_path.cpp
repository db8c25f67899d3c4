#include "ui/about/launcher_path.h"

#include "ui/about/link_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ui {

QString ResolveLauncherPath(const QString& configured, const QString& programDir,
                            const QString& installedDir) {
    const QDir dir(programDir);
    if (!configured.isEmpty())
        return QDir::cleanPath(dir.absoluteFilePath(configured));

    const QString launcherName = QStringLiteral("start.exe");
    const QString installed =
        QDir::cleanPath(dir.absoluteFilePath(installedDir + u'/' + launcherName));
    if (QFileInfo(installed).isFile())
        return installed;
    const QString beside = QDir::cleanPath(dir.absoluteFilePath(launcherName));
    if (QFileInfo(beside).isFile())
        return beside;
    return installed;
}

QString LauncherPath() {
    return ResolveLauncherPath(QString::fromUtf8(links::LauncherSetting),
                               QCoreApplication::applicationDirPath(),
                               QString::fromUtf8(links::InstalledLauncherDir));
}

} // namespace ui
