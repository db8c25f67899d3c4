#include "ui/about/launcher_path.h"

#include "ui/about/link_settings.h"

#include <QByteArrayList>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace ui {

namespace {

QString Shown(const QByteArray& path) { return QFile::decodeName(path.isEmpty() ? "/" : path); }

// Whether the folder is a shared one such as /tmp: root's, with the sticky
// bit. Others can add names to it, but none can remove or rename a name
// that belongs to someone else, so what the user keeps there stays the
// user's; the next name on the way is checked as usual.
bool SharedStickyFolder(const struct stat& info) {
    return S_ISDIR(info.st_mode) && info.st_uid == 0 && (info.st_mode & S_ISVTX) != 0;
}

// Empty when the file or folder may be on the way; otherwise why not.
QString Untrusted(const QByteArray& path, const struct stat& info) {
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("%1 is a symbolic link").arg(Shown(path));
    if (info.st_uid != 0 && info.st_uid != getuid()) {
        return QStringLiteral("%1 belongs to another user (user id %2)")
            .arg(Shown(path))
            .arg(info.st_uid);
    }
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0 && !SharedStickyFolder(info))
        return QStringLiteral("%1 can be changed by other users").arg(Shown(path));
    return {};
}

} // namespace

QString ResolveLauncherPath(const QString& launcher, const QString& programDir) {
    const QString path = QDir::cleanPath(QDir(programDir).absoluteFilePath(launcher));
    const QString real = QFileInfo(path).canonicalFilePath();
    return real.isEmpty() ? path : real;
}

QString LauncherPath() {
    return ResolveLauncherPath(QString::fromUtf8(links::Launcher),
                               QCoreApplication::applicationDirPath());
}

// Each name is checked with lstat, from "/" on, before anything in it is
// looked at; as none may be a symbolic link, the path the kernel follows
// when it starts the launcher is the one checked, and ".." after a checked
// folder is that folder's parent.
QString LauncherDistrust(const QString& path) {
    if (!QDir::isAbsolutePath(path))
        return QStringLiteral("%1 is not a full path").arg(path);
    QByteArrayList names = QFile::encodeName(path).split('/');
    names.removeAll(QByteArray());
    names.removeAll(QByteArrayLiteral("."));

    QByteArray checked; // empty: "/"
    struct stat info = {};
    if (lstat("/", &info) != 0)
        return QStringLiteral("/ cannot be read: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    if (QString why = Untrusted(checked, info); !why.isEmpty())
        return why;
    for (qsizetype at = 0; at < names.size(); ++at) {
        if (names[at] == "..") {
            checked.truncate(qMax(checked.lastIndexOf('/'), 0));
            continue;
        }
        const QByteArray next = checked + '/' + names[at];
        if (lstat(next.constData(), &info) != 0) {
            return QStringLiteral("%1: %2").arg(Shown(next),
                                                QString::fromLocal8Bit(std::strerror(errno)));
        }
        if (QString why = Untrusted(next, info); !why.isEmpty())
            return why;
        const bool last = at + 1 == names.size();
        if (last ? !S_ISREG(info.st_mode) : !S_ISDIR(info.st_mode)) {
            return QString::fromLatin1(last ? "%1 is not a file" : "%1 is not a folder")
                .arg(Shown(next));
        }
        checked = next;
    }
    if (!S_ISREG(info.st_mode))
        return QStringLiteral("%1 is not a file").arg(path);
    return {};
}

} // namespace ui
