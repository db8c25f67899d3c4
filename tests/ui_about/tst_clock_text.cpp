// The About box's clock text in every locale Qt knows: the locale's date
// and time of day with seconds, and nothing of the time zone the clock
// leaves out, not even the brackets or the comma that set it apart.

#include "ui/about/clock_text.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTest>
#include <QTimeZone>

namespace {

// 22 December 2026, 20:43:57, in a zone that any zone field would show.
QDateTime When() { return {QDate(2026, 12, 22), QTime(20, 43, 57), QTimeZone((5 * 3600) + 1800)}; }

// The letters QLocale turns into parts of a date or a time; any other letter
// outside quotes in a format would be shown as it is.
bool IsFormatLetter(QChar ch) { return QStringView(u"dMyhHmszaApP").contains(ch); }

// The letters of a format outside its quoted text.
QString UnquotedLetters(const QString& format) {
    QString letters;
    bool quoted = false;
    for (const QChar ch : format) {
        if (ch == u'\'') {
            quoted = !quoted;
        } else if (!quoted && ch.isLetter() && ch.unicode() < 128) {
            letters += ch;
        }
    }
    return letters;
}

} // namespace

class tst_clock_text : public QObject {
    Q_OBJECT

private slots:
    void examples_data();
    void examples();
    void everyLocale_data();
    void everyLocale();
};

void tst_clock_text::examples_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("shown");
    QTest::newRow("zone last") << "en_US"
                               << "12/22/26 8:43:57 PM";
    QTest::newRow("zone first") << "zh_CN"
                                << "2026/12/22 20:43:57";
    QTest::newRow("zone in round brackets") << "es_ES"
                                            << "22/12/26 20:43:57";
    QTest::newRow("zone in square brackets, day period") << "zh_TW"
                                                         << "2026/12/22 下午8:43:57";
    QTest::newRow("zone after a comma") << "be_BY"
                                        << "22.12.26 20:43:57";
    QTest::newRow("zone after AM/PM and a comma") << "sq_AL"
                                                  << "22.12.26 8:43:57 E PASDITES";
    QTest::newRow("quoted words") << "fr_CA"
                                  << "2026-12-22 20 h 43 min 57 s";
    QTest::newRow("quoted abbreviation with its dot") << "bg_BG"
                                                      << "22.12.26 г. 20:43:57 ч.";
    QTest::newRow("words between the fields") << "ko_KR"
                                              << "26. 12. 22. 오후 8시 43분 57초";
}

void tst_clock_text::examples() {
    QFETCH(QString, locale);
    QFETCH(QString, shown);
    QCOMPARE(ui::ClockText(When(), QLocale(locale)), shown);
}

void tst_clock_text::everyLocale_data() {
    QTest::addColumn<QLocale>("locale");
    const QList<QLocale> locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    QVERIFY(locales.size() > 100);
    for (const QLocale& locale : locales) {
        const QString row = locale.name() + u' ' + QLocale::scriptToString(locale.script());
        QTest::newRow(qPrintable(row)) << locale;
    }
}

void tst_clock_text::everyLocale() {
    QFETCH(QLocale, locale);
    const QDateTime when = When();
    const QString text = ui::ClockText(when, locale);
    const QString format = ui::ClockFormat(locale);

    // The date as the locale writes it, a blank, then the time of day (the
    // clock shows blanks for the narrow no-break spaces of Qt 6.8's data).
    const QString date = locale.toString(when.date(), QLocale::ShortFormat).replace(QChar(0x202F), u' ');
    QVERIFY2(text.startsWith(date + u' '), qPrintable(text));
    const QString time = text.mid(date.size() + 1);

    // Minutes and seconds in the locale's digits; the hour on the 24-hour
    // clock, or on the 12-hour clock with the locale's text for the evening.
    QVERIFY2(time.contains(locale.toString(57)), qPrintable(text));
    QVERIFY2(time.contains(locale.toString(43)), qPrintable(text));
    QVERIFY2(time.contains(locale.toString(20)) || (time.contains(locale.toString(8)) &&
                                                    time.contains(locale.pmText(), Qt::CaseInsensitive)),
             qPrintable(text));

    // No time zone, by none of its names, and nothing left of it.
    QVERIFY2(!text.contains(QStringLiteral("UTC")) && !text.contains(QStringLiteral("GMT")),
             qPrintable(text));
    for (const auto name : {QTimeZone::LongName, QTimeZone::ShortName, QTimeZone::OffsetName}) {
        const QString zone = when.timeZone().displayName(when, name, locale);
        QVERIFY2(zone.isEmpty() || !text.contains(zone),
                 qPrintable(text + QStringLiteral(" has ") + zone));
    }
    static const QRegularExpression emptyBrackets(
        QStringLiteral("[(\\[\\x{FF08}\\x{FF3B}]\\s*[)\\]\\x{FF09}\\x{FF3D}]"));
    QVERIFY2(!text.contains(emptyBrackets), qPrintable(text));
    QCOMPARE(text.count(u'('), text.count(u')'));
    QCOMPARE(text.count(u'['), text.count(u']'));
    static const QRegularExpression danglingEnd(QStringLiteral("[\\s,;:/\\-(\\[\\x{3001}\\x{FF0C}]$"));
    QVERIFY2(!text.contains(danglingEnd), qPrintable(text));
    static const QRegularExpression looseSeparators(
        QStringLiteral("\\s\\s|\\s[,;\\x{3001}\\x{FF0C}]|[,;]\\s*[,;]"));
    QVERIFY2(!text.contains(looseSeparators), qPrintable(text));

    // Every letter of the format is a field QLocale shows, and none is a zone.
    for (const QChar letter : UnquotedLetters(format)) {
        QVERIFY2(IsFormatLetter(letter), qPrintable(format));
    }
}

QTEST_GUILESS_MAIN(tst_clock_text)
#include "tst_clock_text.moc"
