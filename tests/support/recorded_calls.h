#pragma once

// Reads what the record_args stand-in wrote: one list of arguments per call.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

namespace test_support {

inline QList<QStringList> RecordedCalls(const QString& dir) {
    QList<QStringList> calls;
    const QStringList files =
        QDir(dir).entryList({QStringLiteral("call-*.args")}, QDir::Files, QDir::Name);
    for (const QString& name : files) {
        QFile file(QDir(dir).filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QStringList arguments;
        const QList<QByteArray> parts = file.readAll().split('\0');
        // Every argument ends with a NUL, so the last part is always empty.
        for (qsizetype i = 0; i + 1 < parts.size(); ++i)
            arguments << QString::fromUtf8(parts[i]);
        calls << arguments;
    }
    return calls;
}

} // namespace test_support
