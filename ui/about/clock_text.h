#pragma once

// The text of the About box's clock: the date and the time of day with
// seconds, both in the user's locale, without a time zone.

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace ui {

// The locale's short date, a blank, and its long time of day (the long form
// is the one that carries the seconds) with the time zone taken out, and
// with it the blanks, commas and brackets that set the zone apart.
QString ClockFormat(const QLocale& locale);

QString ClockText(const QDateTime& when, const QLocale& locale);

} // namespace ui
