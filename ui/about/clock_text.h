#pragma once

// The text of the About box's clock: the date and the time of day with
// seconds, both in the user's locale, without a time zone.

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace ui {

// The locale's short date, a blank, and its long time of day (the long form
// is the one that carries the seconds) with the time zone taken out, and
// with it the blanks, commas and brackets that set the zone apart; the day
// period in upper case. Qt 6.4 and Qt 6.8 give the same text for the same
// locale data.
QString ClockFormat(const QLocale& locale);

QString ClockText(const QDateTime& when, const QLocale& locale);

} // namespace ui
