#include "ui/about/clock_text.h"

#include <QRegularExpression>

namespace ui {

namespace {

// The locale's long time format fit for the clock. One pattern finds, left
// to right, a quoted text (kept as it is, so that no letter inside it is
// taken for a field), the time-zone field with the blanks, commas and
// brackets that set it apart ("HH:mm:ss t", "h:mm:ss AP, t", "H:mm:ss
// (tttt)", "t HH:mm:ss"), which becomes one blank, and the day period.
// The day period is shown in upper case whatever the format says: Qt 6.4's
// formats say "AP" (upper case), Qt 6.8's "Ap" (the locale's own case), and
// Qt 6.4's "B" (a day period such as "evening", which QLocale cannot show)
// is shown as the locale's AM/PM text.
QString ClockTimeFormat(const QString& format) {
    static const QRegularExpression field(
        QStringLiteral("'(?:[^']|'')*'"
                       "|[\\s,;\\x{3001}\\x{FF0C}(\\[\\x{FF08}\\x{FF3B}]*t+"
                       "[\\s,;\\x{3001}\\x{FF0C})\\]\\x{FF09}\\x{FF3D}]*"
                       "|(?:[aA][pP]?|B)"));
    QString out;
    qsizetype done = 0;
    for (auto it = field.globalMatch(format); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out += QStringView(format).mid(done, match.capturedStart() - done);
        const QStringView found = match.capturedView();
        if (found.startsWith(u'\'')) {
            out += found;
        } else if (found.contains(u't')) {
            out += u' ';
        } else {
            out += QStringLiteral("AP");
        }
        done = match.capturedEnd();
    }
    out += QStringView(format).mid(done);
    return out.trimmed();
}

} // namespace

QString ClockFormat(const QLocale& locale) {
    QString format = locale.dateFormat(QLocale::ShortFormat) + u' ' +
                     ClockTimeFormat(locale.timeFormat(QLocale::LongFormat));
    // Qt 6.8's locale data puts a narrow no-break space where Qt 6.4's has
    // a blank (before AM/PM, in "22.12.26 г."); the clock shows a blank, as
    // on Qt 6.4 (the box's font has no narrow one of its own).
    return format.replace(QChar(0x202F), u' ');
}

QString ClockText(const QDateTime& when, const QLocale& locale) {
    return locale.toString(when, ClockFormat(locale));
}

} // namespace ui
