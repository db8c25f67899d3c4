#pragma once

// The About box's three links as rows of a Qt Test table: the control and
// the address it hands to the launcher. The test target defines the
// addresses of the build (PUBLISHER_WEB_URL, PUBLISHER_MAIL_URL,
// PARTNER_WEB_URL).

#include <QString>
#include <QTest>

namespace test_support {

inline void AddLinkRows() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("target");
    QTest::newRow("cmdMfdWeb") << QStringLiteral("cmdMfdWeb") << QStringLiteral(PUBLISHER_WEB_URL);
    QTest::newRow("cmdMfdEmail") << QStringLiteral("cmdMfdEmail") << QStringLiteral(PUBLISHER_MAIL_URL);
    QTest::newRow("lblidSoftwareLink")
        << QStringLiteral("lblidSoftwareLink") << QStringLiteral(PARTNER_WEB_URL);
}

} // namespace test_support
