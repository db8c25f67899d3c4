// start.exe, the document launcher: what it hands to xdg-open, how it finds
// xdg-open, what it refuses, and what it reports when xdg-open fails. xdg-open
// is replaced by a stand-in that notes its working folder and records its
// arguments. start.exe runs with Qt's offscreen platform, so its message
// boxes are not shown; the same text goes to standard error, which is read
// here (failure_box_test.sh shows the box on a real display). With PATH
// empty or unset, the real xdg-open runs, and hands the address to a
// recording BROWSER.

#include "launcher/addresses.h"
#include "tests/support/files.h"
#include "tests/support/recorded_calls.h"

#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class tst_launcher : public QObject {
    Q_OBJECT

private slots:
    void init();
    void handsAddressToOpener_data();
    void handsAddressToOpener();
    void refuses_data();
    void refuses();
    void findsOpenerInFullFoldersOnly_data();
    void findsOpenerInFullFoldersOnly();
    void tellsWhyOpenerWasNotFound_data();
    void tellsWhyOpenerWasNotFound();
    void opensWithEmptyOrUnsetPath_data();
    void opensWithEmptyOrUnsetPath();
    void reportsFailure_data();
    void reportsFailure();

private:
    struct Result {
        int exitCode = -1;
        QByteArray errorOutput;
    };
    // Runs start.exe with these arguments (bytes, passed on unchanged) and
    // PATH (none: unset), from the working folder that holds the planted
    // openers, in this environment.
    Result Run(const QByteArrayList& arguments, const std::optional<QString>& path,
               QProcessEnvironment environment = QProcessEnvironment::systemEnvironment());
    // Writes an executable shell script.
    static void WriteScript(const QString& file, const QByteArray& body);
    QString OpenerDir() const { return openerDir_->path(); }
    bool PlantedRan() const { return QFile::exists(recordDir_->filePath(QStringLiteral("planted"))); }

    std::unique_ptr<QTemporaryDir> openerDir_;
    std::unique_ptr<QTemporaryDir> recordDir_;
    std::unique_ptr<QTemporaryDir> workDir_;
};

void tst_launcher::WriteScript(const QString& file, const QByteArray& body) {
    QVERIFY(test_support::WriteFile(file, "#!/bin/sh\n" + body + "\n", 0700));
}

// The stand-in xdg-open in a folder of its own; an xdg-open planted in the
// working folder and in its relative folder bin/, which must never run.
void tst_launcher::init() {
    openerDir_ = std::make_unique<QTemporaryDir>();
    recordDir_ = std::make_unique<QTemporaryDir>();
    workDir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(openerDir_->isValid() && recordDir_->isValid() && workDir_->isValid());
    WriteScript(openerDir_->filePath(QStringLiteral("xdg-open")),
                "pwd > \"$RECORD_ARGS_DIR/cwd\"\nexec '" RECORD_ARGS_PROGRAM "' \"$@\"");
    const QByteArray planted = ": > \"$RECORD_ARGS_DIR/planted\"";
    WriteScript(workDir_->filePath(QStringLiteral("xdg-open")), planted);
    QVERIFY(QDir(workDir_->path()).mkdir(QStringLiteral("bin")));
    WriteScript(workDir_->filePath(QStringLiteral("bin/xdg-open")), planted);
}

tst_launcher::Result tst_launcher::Run(const QByteArrayList& arguments,
                                       const std::optional<QString>& path,
                                       QProcessEnvironment environment) {
    // QProcess takes text arguments; bytes that are not UTF-8 reach
    // start.exe through the shell's printf, written as octal escapes.
    QStringList shellArguments{
        QStringLiteral("-c"),
        QStringLiteral("program=$1; shift; for a do v=$(printf '%bx' \"$a\"); "
                       "set -- \"$@\" \"${v%x}\"; shift; done; exec \"$program\" \"$@\""),
        QStringLiteral("sh"), QStringLiteral(START_EXE)};
    for (const QByteArray& argument : arguments) {
        QString escaped;
        for (const char ch : argument)
            escaped += QStringLiteral("\\0%1").arg(static_cast<unsigned char>(ch), 3, 8, QChar(u'0'));
        shellArguments << escaped;
    }
    QProcess process;
    if (path) {
        environment.insert(QStringLiteral("PATH"), *path);
    } else {
        environment.remove(QStringLiteral("PATH"));
    }
    environment.insert(QStringLiteral("RECORD_ARGS_DIR"), recordDir_->path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workDir_->path());
    process.start(QStringLiteral("/bin/sh"), shellArguments);
    Result result;
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.errorOutput = process.readAllStandardError();
    return result;
}

void tst_launcher::handsAddressToOpener_data() {
    QTest::addColumn<QByteArray>("address");
    // The About box's addresses, as this build was configured with them.
    for (const std::string_view address : launcher::Addresses) {
        QTest::newRow(std::string(address).c_str())
            << QByteArray(address.data(), static_cast<qsizetype>(address.size()));
    }
}

// The address reaches xdg-open unchanged, as its one argument, and xdg-open
// runs in "/", not in start.exe's working folder.
void tst_launcher::handsAddressToOpener() {
    QFETCH(QByteArray, address);
    const Result result = Run({address}, OpenerDir());
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.errorOutput, QByteArray());
    const QList<QStringList> calls = test_support::RecordedCalls(recordDir_->path());
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.front(), QStringList{QString::fromLatin1(address)});
    QFile cwd(recordDir_->filePath(QStringLiteral("cwd")));
    QVERIFY(cwd.open(QIODevice::ReadOnly));
    QCOMPARE(cwd.readAll(), QByteArray("/\n"));
}

void tst_launcher::refuses_data() {
    QTest::addColumn<QByteArrayList>("arguments");
    QTest::addColumn<QByteArray>("shown"); // how the message shows the address
    const auto one = [](const char* name, const QByteArray& address, const QByteArray& shown) {
        QTest::newRow(name) << QByteArrayList{address} << shown;
    };
    QTest::newRow("no argument") << QByteArrayList{} << QByteArray("exactly one address");
    QTest::newRow("two arguments") << QByteArrayList{"http://a.example/", "http://b.example/"}
                                   << QByteArray("exactly one address");
    // Addresses of a good form that are not the About box's own.
    one("another web page", "http://quenmoor.example:8080/x", "\"http://quenmoor.example:8080/x\"");
    one("the publisher's page in capitals", "HTTP://WWW.MIREFIELD.EXAMPLE/",
        "\"HTTP://WWW.MIREFIELD.EXAMPLE/\"");
    one("the publisher's page and more", "http://www.mirefield.example/x",
        "\"http://www.mirefield.example/x\"");
    one("the publisher's page cut short", "http://www.mirefield.example",
        "\"http://www.mirefield.example\"");
    one("another mail address", "mailto:a@mirefield.example,b@quenmoor.example?subject=Hi%20there",
        "\"mailto:a@mirefield.example,b@quenmoor.example?subject=Hi%20there\"");
    one("shell characters", "http://x.example/$(touch%20x);`id`|'\"&>y",
        R"("http://x.example/$(touch%20x);`id`|'\"&>y")");
    one("help option", "--help", "\"--help\"");
    one("file path", "/etc/passwd", "\"/etc/passwd\"");
    one("file address", "file:///etc/passwd", "\"file:///etc/passwd\"");
    one("other scheme", "ftp://files.example/", "\"ftp://files.example/\"");
    one("script address", "javascript:alert(1)", "\"javascript:alert(1)\"");
    one("scheme inside", "xhttp://a.example/", "\"xhttp://a.example/\"");
    one("empty", "", "\"\"");
    one("scheme without slashes", "http:www.example", "\"http:www.example\"");
    one("scheme alone", "https://", "\"https://\"");
    one("empty host before a path", "http:///etc/passwd", "\"http:///etc/passwd\"");
    one("user but no host", "https://guest@/", "\"https://guest@/\"");
    one("port but no host", "http://:80/", "\"http://:80/\"");
    one("port that is not a number", "http://a.example:8o/", "\"http://a.example:8o/\"");
    one("IPv6 host not closed", "http://[::1/", "\"http://[::1/\"");
    one("mail without address", "mailto:", "\"mailto:\"");
    one("mail with only a subject", "mailto:?subject=x", "\"mailto:?subject=x\"");
    one("mail without local part", "mailto:@mirefield.example", "\"mailto:@mirefield.example\"");
    one("mail without domain", "mailto:mfd@", "\"mailto:mfd@\"");
    one("mail with an empty second recipient", "mailto:mfd@mirefield.example,",
        "\"mailto:mfd@mirefield.example,\"");
    one("blank", "http://a.example/ --version", "\"http://a.example/ --version\"");
    one("line break", "http://a.example/\n--version", R"("http://a.example/\x0A--version")");
    one("tab", "http://a.example/\tx", R"("http://a.example/\x09x")");
    one("escape sequence", "http://a.example/\x1b[2J", R"("http://a.example/\x1B[2J")");
    one("delete character", "http://a.example/\x7f", R"("http://a.example/\x7F")");
    one("no-break space", "http://a.example/\xc2\xa0x", R"("http://a.example/\xC2\xA0x")");
    one("C1 control byte", "http://a.example/\x85", R"("http://a.example/\x85")");
    one("C1 control in UTF-8", "http://a.example/\xc2\x9b", R"("http://a.example/\xC2\x9B")");
    one("bytes that are not UTF-8", "http://a.example/\xff\xfe", R"("http://a.example/\xFF\xFE")");
    one("non-ASCII host", "http://b\xc3\xa4r.example/", R"("http://b\xC3\xA4r.example/")");
    one("backslash and quote shown escaped", R"(http://a.example/\" x)", R"("http://a.example/\\\" x")");
}

// Nothing is started, and the message names the address in printable ASCII
// alone: no byte of it reaches the terminal raw.
void tst_launcher::refuses() {
    QFETCH(QByteArrayList, arguments);
    QFETCH(QByteArray, shown);
    const Result result = Run(arguments, OpenerDir());
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.errorOutput.startsWith("start.exe: "), result.errorOutput.constData());
    QVERIFY2(result.errorOutput.contains(shown), result.errorOutput.constData());
    QVERIFY(result.errorOutput.endsWith('\n'));
    const QByteArray text = result.errorOutput.chopped(1);
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        QVERIFY2(byte >= 0x20 && byte < 0x7f, result.errorOutput.toHex(' ').constData());
    }
    QCOMPARE(test_support::RecordedCalls(recordDir_->path()).size(), 0);
}

void tst_launcher::findsOpenerInFullFoldersOnly_data() {
    QTest::addColumn<QString>("path"); // %1: the stand-in's folder
    QTest::addColumn<bool>("found");
    QTest::newRow("empty entry first") << QStringLiteral(":%1") << true;
    QTest::newRow("empty entry last") << QStringLiteral("/nonexistent:") << false;
    QTest::newRow("working folder first") << QStringLiteral(".:%1") << true;
    QTest::newRow("relative folder first") << QStringLiteral("bin:%1") << true;
    QTest::newRow("missing folder first") << QStringLiteral("/nonexistent:%1") << true;
    QTest::newRow("folder with a trailing slash") << QStringLiteral("%1/") << true;
    QTest::newRow("only relative entries") << QStringLiteral("::.:bin:./bin") << false;
}

// Empty and relative entries of PATH, which mean the working folder or a
// folder in it, are passed over; the planted openers there never run.
void tst_launcher::findsOpenerInFullFoldersOnly() {
    QFETCH(QString, path);
    QFETCH(bool, found);
    const Result result =
        Run({"http://www.mirefield.example/"}, QString(path).replace(QStringLiteral("%1"), OpenerDir()));
    QVERIFY2(!PlantedRan(), "an xdg-open from the working folder ran");
    const QList<QStringList> calls = test_support::RecordedCalls(recordDir_->path());
    if (found) {
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(calls.size(), 1);
    } else {
        QCOMPARE(result.exitCode, 127);
        QCOMPARE(calls.size(), 0);
        QVERIFY2(result.errorOutput.contains("The desktop's opener, xdg-open, was not "),
                 result.errorOutput.constData());
    }
}

void tst_launcher::tellsWhyOpenerWasNotFound_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("why"); // the line's end, after the address
    const QByteArray package = " It comes with the package xdg-utils.";
    QTest::newRow("absolute folders")
        << QStringLiteral("/nonexistent:/nonexistent/bin")
        << "was not found in the folders of PATH (\"/nonexistent:/nonexistent/bin\")." + package;
    QTest::newRow("an empty entry among them")
        << QStringLiteral("/nonexistent:")
        << "was not found in the folders of PATH (\"/nonexistent:\"), of which only the absolute "
           "ones are searched." +
               package;
    QTest::newRow("working folder alone")
        << QStringLiteral(".")
        << QByteArray("was not looked for: PATH (\".\") names no absolute folder, and only "
                      "absolute folders are searched.");
    QTest::newRow("relative entries alone")
        << QStringLiteral("::.:bin:./bin")
        << QByteArray("was not looked for: PATH (\"::.:bin:./bin\") names no absolute folder, "
                      "and only absolute folders are searched.");
    QTest::newRow("folder ending in a full stop")
        << QStringLiteral("/nonexistent/.")
        << "was not found in the folders of PATH (\"/nonexistent/.\")." + package;
    QTest::newRow("quote and line break in a folder")
        << QStringLiteral("/non\"existent\n")
        << R"(was not found in the folders of PATH ("/non\"existent\x0A").)" + package;
}

// The reason reads as one sentence whatever PATH holds: PATH is shown in
// quotes, escaped, and says which of its entries were searched.
void tst_launcher::tellsWhyOpenerWasNotFound() {
    QFETCH(QString, path);
    QFETCH(QByteArray, why);
    const Result result = Run({"http://www.mirefield.example/"}, path);
    QCOMPARE(result.exitCode, 127);
    QCOMPARE(result.errorOutput,
             "start.exe: The address \"http://www.mirefield.example/\" could not be opened. "
             "The desktop's opener, xdg-open, " +
                 why + "\n");
}

void tst_launcher::opensWithEmptyOrUnsetPath_data() {
    QTest::addColumn<std::optional<QString>>("path");
    QTest::newRow("empty") << std::optional<QString>(QString());
    QTest::newRow("unset") << std::optional<QString>();
}

// With PATH empty or unset, start.exe finds the system's xdg-open in the
// system folders, and hands those folders to it as its PATH: xdg-open, a
// shell script, finds the tools it runs, and hands the address to the
// browser named in BROWSER, which records it and the PATH it was given.
// No display: xdg-open goes straight to BROWSER.
void tst_launcher::opensWithEmptyOrUnsetPath() {
    QFETCH(std::optional<QString>, path);
    const QString systemFolders = QStringLiteral("/usr/local/bin:/usr/bin:/bin");
    bool installed = false;
    for (const QString& folder : systemFolders.split(u':'))
        installed = installed || QFile::exists(folder + QStringLiteral("/xdg-open"));
    QVERIFY2(installed, "xdg-open (the package xdg-utils) is needed here");
    const QString browser = OpenerDir() + QStringLiteral("/browser");
    WriteScript(browser, "/usr/bin/printenv PATH > \"$RECORD_ARGS_DIR/path\"\n"
                         "exec '" RECORD_ARGS_PROGRAM "' \"$@\"");

    const QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
    QProcessEnvironment environment;
    for (const QString& name : system.keys()) {
        if (name.endsWith(QStringLiteral("SAN_OPTIONS")))
            environment.insert(name, system.value(name));
    }
    environment.insert(QStringLiteral("BROWSER"), browser);
    environment.insert(QStringLiteral("HOME"), workDir_->path());
    const QByteArray address = "http://www.mirefield.example/";
    const Result result = Run({address}, path, environment);
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(test_support::RecordedCalls(recordDir_->path()),
             QList<QStringList>{QStringList{QString::fromLatin1(address)}});
    QFile seen(recordDir_->filePath(QStringLiteral("path")));
    QVERIFY(seen.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(seen.readAll()), systemFolders + u'\n');
}

void tst_launcher::reportsFailure_data() {
    QTest::addColumn<QByteArray>("opener"); // the stand-in's script; empty: none
    QTest::addColumn<bool>("executable");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("says");
    QTest::newRow("no xdg-open") << QByteArray() << true << 127
                                 << QByteArray("xdg-open, was not found in the folders of PATH");
    QTest::newRow("xdg-open that may not be run")
        << QByteArray("exit 0") << false << 127
        << QByteArray("xdg-open, was not found in the folders of PATH");
    QTest::newRow("xdg-open that cannot start")
        << QByteArray("#!/nonexistent/interpreter") << true << 127
        << QByteArray("could not be started: No such file or directory");
    QTest::newRow("program for the address failed")
        << QByteArray("exit 4") << true << 4
        << QByteArray("the program chosen for the address failed to open it (exit status 4)");
    // Status 2 is also what xdg-open's shell ends with when it cannot fork.
    QTest::newRow("address not found, or xdg-open failed")
        << QByteArray("exit 2") << true << 2
        << QByteArray("reported that the address was not found, or that it failed itself, for instance "
                      "because it could not start a program (exit status 2).");
    QTest::newRow("tool missing") << QByteArray("exit 3") << true << 3
                                  << QByteArray("a program it needs was not found (exit status 3)");
    QTest::newRow("other status") << QByteArray("exit 9") << true << 9
                                  << QByteArray("reported that it failed (exit status 9)");
    QTest::newRow("stopped by a signal")
        << QByteArray("kill -TERM $$") << true << 143 << QByteArray("was stopped by signal 15");
}

// start.exe waits for xdg-open and tells which address was not opened, and
// why.
void tst_launcher::reportsFailure() {
    QFETCH(QByteArray, opener);
    QFETCH(bool, executable);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, says);
    const QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath(QStringLiteral("xdg-open"));
    if (!opener.isEmpty()) {
        const QByteArray script =
            opener.startsWith("#!") ? opener + "\n" : "#!/bin/sh\n" + opener + "\n";
        QVERIFY(test_support::WriteFile(file, script, executable ? 0500 : 0400));
    }
    const Result result = Run({"http://www.mirefield.example/"}, folder.path());
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY2(result.errorOutput.startsWith(
                 "start.exe: The address \"http://www.mirefield.example/\" could not be opened."),
             result.errorOutput.constData());
    QVERIFY2(result.errorOutput.contains(says), result.errorOutput.constData());
}

QTEST_GUILESS_MAIN(tst_launcher)
#include "tst_launcher.moc"
