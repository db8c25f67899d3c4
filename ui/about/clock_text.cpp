#include "ui/about/clock_text.h"

#include <QList>

#include <algorithm>

namespace ui {

namespace {

// One piece of a QLocale date or time format: a field ("HH", "ss", "t"),
// a quoted text ('...', with '' for a quote) or one other character.
struct Piece {
    enum class Kind { Field, Quoted, Other } kind;
    QString text;
};

QList<Piece> Pieces(const QString& format) {
    QList<Piece> pieces;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar ch = format.at(i);
        qsizetype end = i + 1;
        Piece::Kind kind = Piece::Kind::Other;
        if (ch == u'\'') {
            kind = Piece::Kind::Quoted;
            while (end < format.size()) {
                if (format.at(end) == u'\'') {
                    if (end + 1 < format.size() && format.at(end + 1) == u'\'') {
                        end += 2;
                        continue;
                    }
                    ++end;
                    break;
                }
                ++end;
            }
        } else if ((ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z')) {
            kind = Piece::Kind::Field;
            while (end < format.size() && format.at(end) == ch)
                ++end;
        }
        pieces.append({kind, format.mid(i, end - i)});
        i = end;
    }
    return pieces;
}

bool IsOther(const Piece& piece, QStringView set) {
    return piece.kind == Piece::Kind::Other &&
           (piece.text.front().isSpace() || set.contains(piece.text.front()));
}

// What joins a removed field to the field before it ("HH:mm:ss, t",
// "h:mm:ss [t]") and to the one after it ("t HH:mm:ss", "(t)").
constexpr QStringView JoinBefore = u",;\x3001\xFF0C([\xFF08\xFF3B";
constexpr QStringView JoinAfter = u",;\x3001\xFF0C)]\xFF09\xFF3D";

// The locale's long time format fit for the clock: its time-zone field goes,
// with the blanks, commas and brackets that joined it to the rest (quoted
// text stays), and the day period "B", which QLocale cannot show, becomes
// the locale's AM/PM text.
QString ClockTimeFormat(const QString& format) {
    QList<Piece> kept;
    const QList<Piece> pieces = Pieces(format);
    const bool hasAmPm = std::any_of(pieces.begin(), pieces.end(), [](const Piece& piece) {
        return piece.kind == Piece::Kind::Field &&
               (piece.text.front() == u'a' || piece.text.front() == u'A');
    });
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const Piece& piece = pieces.at(i);
        const bool field = piece.kind == Piece::Kind::Field;
        if (field && piece.text.front() == u'B') {
            if (!hasAmPm)
                kept.append({Piece::Kind::Field, QStringLiteral("AP")});
        } else if (field && piece.text.front() == u't') {
            bool joined = false;
            while (!kept.isEmpty() && IsOther(kept.back(), JoinBefore)) {
                kept.removeLast();
                joined = true;
            }
            while (i + 1 < pieces.size() && IsOther(pieces.at(i + 1), JoinAfter)) {
                ++i;
                joined = true;
            }
            // A zone between two fields: they keep a blank between them.
            if (joined && !kept.isEmpty() && i + 1 < pieces.size())
                kept.append({Piece::Kind::Other, QStringLiteral(" ")});
        } else {
            kept.append(piece);
        }
    }
    QString out;
    for (const Piece& piece : kept)
        out += piece.text;
    return out.trimmed();
}

} // namespace

QString ClockFormat(const QLocale& locale) {
    return locale.dateFormat(QLocale::ShortFormat) + u' ' +
           ClockTimeFormat(locale.timeFormat(QLocale::LongFormat));
}

QString ClockText(const QDateTime& when, const QLocale& locale) {
    return locale.toString(when, ClockFormat(locale));
}

} // namespace ui
