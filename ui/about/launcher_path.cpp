#include "ui/about/launcher_path.h"

#include "ui/about/link_settings.h"

#include <QByteArrayList>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace ui {

namespace {

// Symbolic links followed on the way to the launcher before giving up, as
// the kernel's own limit for a path.
constexpr int MaxLinks = 40;

QString Shown(const QByteArray& path) { return QFile::decodeName(path.isEmpty() ? "/" : path); }

// Whether the folder is a shared one such as /tmp: root's, with the sticky
// bit. Others can add names to it, but none can remove or rename a name
// that belongs to someone else, so what the user keeps there stays the
// user's; the next name on the way is checked as usual.
bool SharedStickyFolder(const struct stat& info) {
    return S_ISDIR(info.st_mode) && info.st_uid == 0 && (info.st_mode & S_ISVTX) != 0;
}

// Empty when the file or folder belongs to root or to the user and no one
// else can write it (or it is a shared sticky folder); otherwise why not.
QString Untrusted(const QByteArray& path, const struct stat& info) {
    if (info.st_uid != 0 && info.st_uid != getuid()) {
        return QStringLiteral("%1 belongs to another user (user id %2)")
            .arg(Shown(path))
            .arg(info.st_uid);
    }
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0 && !SharedStickyFolder(info))
        return QStringLiteral("%1 can be changed by other users").arg(Shown(path));
    return {};
}

// Puts the names of a path in front of the names still to be followed.
void PushNames(const QByteArray& path, QByteArrayList& names) {
    QByteArrayList front = path.split('/');
    front.removeAll(QByteArray());
    names = front + names;
}

} // namespace

QString ResolveLauncherPath(const QString& configured, const QString& programDir,
                            const QString& buildLauncherDir, const QString& installedDir) {
    const QDir dir(programDir);
    if (!configured.isEmpty())
        return QDir::cleanPath(dir.absoluteFilePath(configured));

    const QString launcherName = QStringLiteral("start.exe");
    const QString program = QFileInfo(programDir).canonicalFilePath();
    if (!program.isEmpty() && program == QFileInfo(buildLauncherDir).canonicalFilePath())
        return QDir::cleanPath(QDir(buildLauncherDir).absoluteFilePath(launcherName));
    return QDir::cleanPath(dir.absoluteFilePath(installedDir + u'/' + launcherName));
}

QString LauncherPath() {
    return ResolveLauncherPath(
        QString::fromUtf8(links::LauncherSetting), QCoreApplication::applicationDirPath(),
        QString::fromUtf8(links::BuildLauncherDir), QString::fromUtf8(links::InstalledLauncherDir));
}

// The path is followed one name at a time, the way the kernel does when it
// starts the launcher: each folder is checked before anything in it is
// looked at, and a symbolic link is replaced by what it points to (from "/"
// when that is a full path), so the folders it leads through are checked
// too. The links themselves cannot be changed without writing the checked
// folder that holds them.
QString LauncherDistrust(const QString& path) {
    if (!QDir::isAbsolutePath(path))
        return QStringLiteral("%1 is not a full path").arg(path);
    QByteArrayList names;
    PushNames(QFile::encodeName(path), names);

    QByteArray resolved; // empty: "/"
    struct stat info = {};
    if (lstat("/", &info) != 0)
        return QStringLiteral("/ cannot be read: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    if (QString why = Untrusted(resolved, info); !why.isEmpty())
        return why;
    int links = 0;
    while (!names.isEmpty()) {
        const QByteArray name = names.takeFirst();
        if (name == ".")
            continue;
        if (name == "..") {
            // Back to a folder that was already checked.
            resolved.truncate(qMax(resolved.lastIndexOf('/'), 0));
            continue;
        }
        const QByteArray next = resolved + '/' + name;
        if (lstat(next.constData(), &info) != 0) {
            return QStringLiteral("%1: %2").arg(Shown(next),
                                                QString::fromLocal8Bit(std::strerror(errno)));
        }
        if (S_ISLNK(info.st_mode)) {
            if (++links > MaxLinks)
                return QStringLiteral("%1 leads through too many symbolic links").arg(path);
            std::error_code error;
            const std::string pointsTo = std::filesystem::read_symlink(next.toStdString(), error);
            if (error || pointsTo.empty())
                return QStringLiteral("the symbolic link %1 cannot be read").arg(Shown(next));
            if (pointsTo.front() == '/')
                resolved.clear();
            PushNames(QByteArray::fromStdString(pointsTo), names);
            continue;
        }
        if (QString why = Untrusted(next, info); !why.isEmpty())
            return why;
        if (names.isEmpty() ? !S_ISREG(info.st_mode) : !S_ISDIR(info.st_mode)) {
            return QString::fromLatin1(names.isEmpty() ? "%1 is not a file" : "%1 is not a folder")
                .arg(Shown(next));
        }
        resolved = next;
    }
    if (resolved.isEmpty())
        return QStringLiteral("%1 is not a file").arg(path);
    return {};
}

} // namespace ui
