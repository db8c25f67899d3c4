#include "ui/about/clock_text.h"

namespace ui {

namespace {

// Removes the time-zone field ("t", "tt", ...) from a QLocale time format,
// together with the blanks that separated it from the rest and the
// brackets some locales put around it. Quoted text
// ('...', with '' for a quote) is kept as it is.
QString WithoutTimeZone(const QString& format) {
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar ch = format.at(i);
        if (ch == u'\'') {
            quoted = !quoted;
            out += ch;
        } else if (!quoted && ch == u't') {
            while (i + 1 < format.size() && format.at(i + 1) == u't')
                ++i;
            // A zone in brackets, "(t)", goes with its brackets.
            if (out.endsWith(u'(') && i + 1 < format.size() && format.at(i + 1) == u')') {
                out.chop(1);
                ++i;
            }
            while (!out.isEmpty() && out.back().isSpace())
                out.chop(1);
            while (i + 1 < format.size() && format.at(i + 1).isSpace() && out.isEmpty())
                ++i;
        } else {
            out += ch;
        }
    }
    return out.trimmed();
}

} // namespace

QString ClockFormat(const QLocale& locale) {
    return locale.dateFormat(QLocale::ShortFormat) + u' '
        + WithoutTimeZone(locale.timeFormat(QLocale::LongFormat));
}

QString ClockText(const QDateTime& when, const QLocale& locale) {
    return locale.toString(when, ClockFormat(locale));
}

} // namespace ui
