#include "ui/about/launcher_path.h"

#include "ui/about/link_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>
#include <cerrno>
#include <cstring>
#include <deque>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace ui {

namespace {

// Symbolic links followed on the way to the launcher before giving up, as
// the kernel's own limit for a path.
constexpr int MaxLinks = 40;

QString Shown(const std::string& path) {
    return QFile::decodeName(path.empty() ? QByteArray("/") : QByteArray::fromStdString(path));
}

// Whether the folder is a shared one such as /tmp: root's, with the sticky
// bit. Others can add names to it, but none can remove or rename a name
// that belongs to someone else, so what the user keeps there stays the
// user's; the next name on the way is checked as usual.
bool SharedStickyFolder(const struct stat& info) {
    return S_ISDIR(info.st_mode) && info.st_uid == 0 && (info.st_mode & S_ISVTX) != 0;
}

// Empty when the file or folder belongs to root or to the user and no one
// else can write it (or it is a shared sticky folder); otherwise why not.
QString Untrusted(const std::string& path, const struct stat& info) {
    if (info.st_uid != 0 && info.st_uid != getuid()) {
        return QStringLiteral("%1 belongs to another user (user id %2)")
            .arg(Shown(path))
            .arg(info.st_uid);
    }
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0 && !SharedStickyFolder(info))
        return QStringLiteral("%1 can be changed by other users").arg(Shown(path));
    return {};
}

// Splits a path into its names, in order.
void PushNames(const std::string& path, std::deque<std::string>& names) {
    std::deque<std::string> front;
    std::size_t start = 0;
    while (start <= path.size()) {
        const auto slash = path.find('/', start);
        const auto end = slash == std::string::npos ? path.size() : slash;
        if (end > start)
            front.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    names.insert(names.begin(), front.begin(), front.end());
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
    std::deque<std::string> names;
    PushNames(QFile::encodeName(path).toStdString(), names);

    std::string resolved; // empty: "/"
    struct stat info {};
    if (lstat("/", &info) != 0)
        return QStringLiteral("/ cannot be read: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    if (QString why = Untrusted(resolved, info); !why.isEmpty())
        return why;
    int links = 0;
    while (!names.empty()) {
        const std::string name = names.front();
        names.pop_front();
        if (name == ".")
            continue;
        if (name == "..") {
            // Back to a folder that was already checked.
            resolved.erase(resolved.rfind('/') == std::string::npos ? 0 : resolved.rfind('/'));
            continue;
        }
        std::string next = resolved;
        next += '/';
        next += name;
        if (lstat(next.c_str(), &info) != 0) {
            return QStringLiteral("%1: %2").arg(Shown(next),
                                                QString::fromLocal8Bit(std::strerror(errno)));
        }
        if (S_ISLNK(info.st_mode)) {
            if (++links > MaxLinks)
                return QStringLiteral("%1 leads through too many symbolic links").arg(path);
            std::array<char, 4096> target{};
            const ssize_t length = readlink(next.c_str(), target.data(), target.size());
            if (length <= 0 || static_cast<std::size_t>(length) >= target.size())
                return QStringLiteral("the symbolic link %1 cannot be read").arg(Shown(next));
            const std::string pointsTo(target.data(), static_cast<std::size_t>(length));
            if (pointsTo.front() == '/')
                resolved.clear();
            PushNames(pointsTo, names);
            continue;
        }
        if (QString why = Untrusted(next, info); !why.isEmpty())
            return why;
        if (names.empty() ? !S_ISREG(info.st_mode) : !S_ISDIR(info.st_mode)) {
            return names.empty() ? QStringLiteral("%1 is not a file").arg(Shown(next))
                                 : QStringLiteral("%1 is not a folder").arg(Shown(next));
        }
        resolved = next;
    }
    if (resolved.empty())
        return QStringLiteral("%1 is not a file").arg(path);
    return {};
}

} // namespace ui
