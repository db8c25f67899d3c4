// start.exe, the document launcher: what it hands to xdg-open and what it
// refuses. xdg-open is replaced by a stand-in that records its arguments.

#include "tests/support/recorded_calls.h"

#include <QFile>
#include <memory>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class tst_launcher : public QObject {
    Q_OBJECT

private slots:
    void init();
    void handsAddressToOpener_data();
    void handsAddressToOpener();
    void refuses_data();
    void refuses();
    void reportsMissingOpener();

private:
    struct Result {
        int exitCode = -1;
        QString errorOutput;
    };
    Result Run(const QStringList& arguments, const QString& path);

    std::unique_ptr<QTemporaryDir> openerDir_;
    std::unique_ptr<QTemporaryDir> recordDir_;
};

void tst_launcher::init() {
    openerDir_ = std::make_unique<QTemporaryDir>();
    recordDir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(openerDir_->isValid() && recordDir_->isValid());
    QVERIFY(QFile::link(QStringLiteral(RECORD_ARGS_PROGRAM),
                        openerDir_->filePath(QStringLiteral("xdg-open"))));
}

tst_launcher::Result tst_launcher::Run(const QStringList& arguments, const QString& path) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), path);
    environment.insert(QStringLiteral("RECORD_ARGS_DIR"), recordDir_->path());
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(START_EXE), arguments);
    Result result;
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.errorOutput = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

void tst_launcher::handsAddressToOpener_data() {
    QTest::addColumn<QString>("address");
    QTest::newRow("publisher page") << QStringLiteral("http://www.mirefield.example/");
    QTest::newRow("secure page") << QStringLiteral("https://www.quenmoor.example/path?q=1&r=2");
    QTest::newRow("mail") << QStringLiteral("mailto:mfd@mirefield.example");
    QTest::newRow("scheme in capitals") << QStringLiteral("HTTP://WWW.MIREFIELD.EXAMPLE/");
    QTest::newRow("mixed-case mail") << QStringLiteral("MailTo:mfd@mirefield.example");
    QTest::newRow("shell characters stay text")
        << QStringLiteral("http://x.example/$(touch%20x);`id`|'\"&>y");
}

void tst_launcher::handsAddressToOpener() {
    QFETCH(QString, address);
    const Result result = Run({address}, openerDir_->path());
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.errorOutput, QString());
    const QList<QStringList> calls = test_support::RecordedCalls(recordDir_->path());
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls.front(), QStringList{address});
}

void tst_launcher::refuses_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no argument") << QStringList{};
    QTest::newRow("two arguments")
        << QStringList{QStringLiteral("http://a.example/"), QStringLiteral("http://b.example/")};
    QTest::newRow("help option") << QStringList{QStringLiteral("--help")};
    QTest::newRow("file path") << QStringList{QStringLiteral("/etc/passwd")};
    QTest::newRow("file address") << QStringList{QStringLiteral("file:///etc/passwd")};
    QTest::newRow("other scheme") << QStringList{QStringLiteral("ftp://files.example/")};
    QTest::newRow("script address") << QStringList{QStringLiteral("javascript:alert(1)")};
    QTest::newRow("scheme without slashes") << QStringList{QStringLiteral("http:www.example")};
    QTest::newRow("scheme alone") << QStringList{QStringLiteral("https://")};
    QTest::newRow("mail without address") << QStringList{QStringLiteral("mailto:")};
    QTest::newRow("scheme inside") << QStringList{QStringLiteral("xhttp://a.example/")};
    QTest::newRow("empty") << QStringList{QString()};
    QTest::newRow("line break")
        << QStringList{QStringLiteral("http://a.example/\n--version")};
    QTest::newRow("tab") << QStringList{QStringLiteral("http://a.example/\tx")};
    QTest::newRow("blank") << QStringList{QStringLiteral("http://a.example/ --version")};
    QTest::newRow("delete character") << QStringList{QStringLiteral("http://a.example/\x7f")};
}

void tst_launcher::refuses() {
    QFETCH(QStringList, arguments);
    const Result result = Run(arguments, openerDir_->path());
    QCOMPARE(result.exitCode, 2);
    QVERIFY2(result.errorOutput.startsWith(QStringLiteral("start.exe: ")),
             qPrintable(result.errorOutput));
    QCOMPARE(test_support::RecordedCalls(recordDir_->path()).size(), 0);
}

void tst_launcher::reportsMissingOpener() {
    const QTemporaryDir emptyDir;
    const Result result = Run({QStringLiteral("http://www.mirefield.example/")}, emptyDir.path());
    QCOMPARE(result.exitCode, 127);
    QVERIFY2(result.errorOutput.contains(QStringLiteral("cannot run xdg-open")),
             qPrintable(result.errorOutput));
}

QTEST_GUILESS_MAIN(tst_launcher)
#include "tst_launcher.moc"
