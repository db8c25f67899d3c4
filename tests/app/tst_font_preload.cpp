// The font configuration read on a thread at start-up: the start-up tokens
// of the desktop keep their values, the thread is waited for however the
// program ends, the thread loads Xlib's locale tables only where Qt will
// connect through Xlib, and the application finds its fonts in the
// configuration the thread read.
//
// main() starts the way the calculator does: the thread before the
// application, waited for once the application exists.

#include "app/font_preload.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QTest>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h> // environ

namespace {

const char* const StartupId = "DESKTOP_STARTUP_ID";
const char* const ActivationToken = "XDG_ACTIVATION_TOKEN";

// The names of the environment's variables, in their order.
std::vector<std::string> EnvironmentNames() {
    std::vector<std::string> names;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const char* equals = std::strchr(*entry, '=');
        names.emplace_back(*entry, equals == nullptr ? std::strlen(*entry)
                                                     : static_cast<std::size_t>(equals - *entry));
    }
    return names;
}

// Sets or removes a variable: a null value removes it.
void SetVariable(const char* name, const char* value) {
    if (value == nullptr) {
        ::unsetenv(name);
    } else {
        ::setenv(name, value, 1);
    }
}

} // namespace

class TestFontPreload : public QObject {
    Q_OBJECT

private slots:
    void startupTokensKeepTheirValuesAndGoLast_data();
    void startupTokensKeepTheirValuesAndGoLast();
    void isWaitedForWhenNotFinishedAndWhenFinishedTwice();
    void connectsThroughXlibFollowsThePlatformAndTheDisplays_data();
    void connectsThroughXlibFollowsThePlatformAndTheDisplays();
    void theApplicationFindsTheDesignedFaces();
};

void TestFontPreload::startupTokensKeepTheirValuesAndGoLast_data() {
    QTest::addColumn<QByteArray>("startupId");
    QTest::addColumn<QByteArray>("activationToken");
    // An empty value stands for a variable that is not set.
    QTest::newRow("start-up notification id") << QByteArray("calc-launch_TIME123") << QByteArray();
    QTest::newRow("activation token") << QByteArray() << QByteArray("token with = and spaces");
    QTest::newRow("both") << QByteArray("id-1") << QByteArray("token-2");
    QTest::newRow("neither") << QByteArray() << QByteArray();
}

void TestFontPreload::startupTokensKeepTheirValuesAndGoLast() {
    QFETCH(QByteArray, startupId);
    QFETCH(QByteArray, activationToken);
    SetVariable(StartupId, startupId.isEmpty() ? nullptr : startupId.constData());
    SetVariable(ActivationToken, activationToken.isEmpty() ? nullptr : activationToken.constData());
    // A variable set after the tokens, so that they are not last already.
    ::setenv("FONT_PRELOAD_TEST_AFTER", "1", 1);
    const std::size_t count = EnvironmentNames().size();

    {
        app::FontPreload fonts;
        fonts.Finish();
    }

    QCOMPARE(EnvironmentNames().size(), count);
    std::vector<std::string> expectedLast;
    for (const auto& [name, value] : {std::pair{StartupId, startupId}, std::pair{ActivationToken, activationToken}}) {
        const char* now = std::getenv(name);
        if (value.isEmpty()) {
            QVERIFY2(now == nullptr, name);
        } else {
            QVERIFY2(now != nullptr, name);
            QCOMPARE(QByteArray(now), value);
            expectedLast.emplace_back(name);
        }
    }
    const std::vector<std::string> names = EnvironmentNames();
    const std::vector<std::string> last(names.end() - static_cast<std::ptrdiff_t>(expectedLast.size()), names.end());
    QCOMPARE(last, expectedLast);
    ::unsetenv(StartupId);
    ::unsetenv(ActivationToken);
    ::unsetenv("FONT_PRELOAD_TEST_AFTER");
}

void TestFontPreload::isWaitedForWhenNotFinishedAndWhenFinishedTwice() {
    // As in a program that ends before its application is made: the
    // destructor waits for the thread (a thread still running when its
    // object goes would end the program). Finish a second time and the
    // destructor after it find nothing to wait for.
    { const app::FontPreload unused; }
    app::FontPreload fonts;
    fonts.Finish();
    fonts.Finish();
    QVERIFY(QFontDatabase::hasFamily(QStringLiteral("Liberation Sans")));
}

void TestFontPreload::connectsThroughXlibFollowsThePlatformAndTheDisplays_data() {
    // A null value stands for a variable that is not set, "" for one set
    // to nothing.
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("waylandDisplay");
    QTest::addColumn<bool>("expected");
    const QByteArray unset = QByteArray();
    QTest::newRow("X display only") << unset << QByteArray(":0") << unset << true;
    QTest::newRow("X and Wayland displays") << unset << QByteArray(":0") << QByteArray("wayland-0") << false;
    QTest::newRow("Wayland display only") << unset << unset << QByteArray("wayland-0") << false;
    QTest::newRow("Wayland display set to nothing") << unset << QByteArray(":0") << QByteArray("") << true;
    QTest::newRow("no display") << unset << unset << unset << false;
    QTest::newRow("platform set to nothing") << QByteArray("") << QByteArray(":0") << unset << true;
    QTest::newRow("platform xcb, no display yet") << QByteArray("xcb") << unset << unset << true;
    QTest::newRow("platform xcb beside Wayland") << QByteArray("xcb") << QByteArray(":0") << QByteArray("wayland-0")
                                                 << true;
    QTest::newRow("platform xcb with options") << QByteArray("xcb:nograb") << unset << unset << true;
    QTest::newRow("xcb first of a list") << QByteArray("xcb;wayland") << unset << unset << true;
    QTest::newRow("wayland first of a list") << QByteArray("wayland;xcb") << QByteArray(":0") << unset << false;
    QTest::newRow("platform wayland") << QByteArray("wayland") << QByteArray(":0") << unset << false;
    QTest::newRow("platform offscreen") << QByteArray("offscreen") << QByteArray(":0") << unset << false;
    QTest::newRow("a name that only starts with xcb") << QByteArray("xcbx") << QByteArray(":0") << unset << false;
}

void TestFontPreload::connectsThroughXlibFollowsThePlatformAndTheDisplays() {
    QFETCH(QByteArray, platform);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, waylandDisplay);
    QFETCH(bool, expected);
    const auto value = [](const QByteArray& text) { return text.isNull() ? nullptr : text.constData(); };
    QCOMPARE(app::ConnectsThroughXlib(value(platform), value(display), value(waylandDisplay)), expected);
}

void TestFontPreload::theApplicationFindsTheDesignedFaces() {
    // The faces the windows are drawn in, found through the configuration
    // the thread read before the first text was measured.
    const QStringList families = QFontDatabase::families();
    QVERIFY(families.contains(QStringLiteral("Liberation Sans")));
    QFont bold(QStringLiteral("Liberation Sans"));
    bold.setPointSizeF(12.0);
    bold.setBold(true);
    const QFontInfo info(bold);
    QCOMPARE(info.family(), QStringLiteral("Liberation Sans"));
    QVERIFY(info.bold());
}

int main(int argc, char** argv) {
    app::FontPreload fonts;
    QGuiApplication application(argc, argv);
    fonts.Finish();
    TestFontPreload test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_font_preload.moc"
