#pragma once

// Writes content to a new file at path and gives it mode: the programs and
// scripts the tests start, or that must not start. False when the file
// could not be written or given its mode.

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>

#include <sys/stat.h>

namespace test_support {

inline bool WriteFile(const QString& path, const QByteArray& content, mode_t mode) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return false;
    file.close();
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

} // namespace test_support
