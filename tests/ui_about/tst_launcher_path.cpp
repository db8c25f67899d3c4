// Which document launcher the calculator runs, and whether it may run it:
// ui::ResolveLauncherPath on a scratch build tree and install tree, laid
// out alike, and ui::LauncherDistrust on a scratch tree of files and
// folders with the owners and modes another local user could leave.

#include "tests/support/files.h"
#include "ui/about/launcher_path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A user id that is neither root nor the user running the test.
constexpr uid_t OtherUser = 4242;

} // namespace

class tst_launcher_path : public QObject {
    Q_OBJECT

private slots:
    void resolve_data();
    void resolve();
    void distrust_data();
    void distrust();
    void distrustNeedsFullPath();
    void distrustInSharedStickyFolder();
};

void tst_launcher_path::resolve_data() {
    QTest::addColumn<QString>("launcher");
    QTest::addColumn<QString>("programDir"); // under the scratch root
    QTest::addColumn<QString>("expected");   // under the scratch root
    // The build tree and an install tree are laid out alike: the program in
    // bin/, start.exe in libexec/calc/, which the program finds from its
    // own folder; a link on the way is replaced by what it leads to.
    const QString own = QStringLiteral("../libexec/calc/start.exe");
    QTest::newRow("build tree") << own << "build/bin"
                                << "build/libexec/calc/start.exe";
    QTest::newRow("install tree") << own << "usr/bin"
                                  << "usr/libexec/calc/start.exe";
    QTest::newRow("through a link to the install tree's libexec") << own << "linked/bin"
                                                                  << "usr/libexec/calc/start.exe";
    QTest::newRow("not there: the path as it is") << own << "copy"
                                                  << "libexec/calc/start.exe";
    QTest::newRow("setting, relative to the program")
        << QStringLiteral("../lib/other/launch") << "usr/bin"
        << "usr/lib/other/launch";
}

void tst_launcher_path::resolve() {
    QFETCH(QString, launcher);
    QFETCH(QString, programDir);
    QFETCH(QString, expected);
    const QTemporaryDir root;
    const QDir rootDir(QFileInfo(root.path()).canonicalFilePath());
    for (const char* folder : {"build/bin", "build/libexec/calc", "usr/bin", "usr/libexec/calc",
                               "usr/lib/other", "linked/bin", "copy"})
        QVERIFY(rootDir.mkpath(QString::fromUtf8(folder)));
    for (const char* file : {"build/libexec/calc/start.exe", "usr/libexec/calc/start.exe",
                             "usr/lib/other/launch", "copy/start.exe"}) {
        QFile touch(rootDir.filePath(QString::fromUtf8(file)));
        QVERIFY(touch.open(QIODevice::WriteOnly));
    }
    QVERIFY(QFile::link(rootDir.filePath(QStringLiteral("usr/libexec")),
                        rootDir.filePath(QStringLiteral("linked/libexec"))));
    QCOMPARE(ui::ResolveLauncherPath(launcher, rootDir.filePath(programDir)),
             rootDir.filePath(expected));
    // An absolute setting is used as it is.
    QCOMPARE(ui::ResolveLauncherPath(QStringLiteral("/opt/launch/start"), rootDir.filePath(programDir)),
             QStringLiteral("/opt/launch/start"));
}

void tst_launcher_path::distrust_data() {
    QTest::addColumn<QString>("path");   // under the scratch root
    QTest::addColumn<QString>("reason"); // empty: may run; else what the reason names
    QTest::addColumn<bool>("needsOtherOwner");
    QTest::newRow("own launcher in own folders") << "safe/start.exe" << QString() << false;
    QTest::newRow("back from an own folder") << "safe/../safe/start.exe" << QString() << false;
    // The path checked is the path run: a symbolic link on it could be made
    // to lead elsewhere between the check and the start.
    QTest::newRow("link to it from an own folder") << "safe/link"
                                                   << "safe/link is a symbolic link" << false;
    QTest::newRow("link to a folder on the way") << "safe/through/start.exe"
                                                 << "safe/through is a symbolic link" << false;
    QTest::newRow("launcher others can write")
        << "safe/world.exe"
        << "safe/world.exe can be changed by other users" << false;
    QTest::newRow("launcher the group can write")
        << "safe/group.exe"
        << "safe/group.exe can be changed by other users" << false;
    QTest::newRow("folder others can write") << "open/start.exe"
                                             << "open can be changed by other users" << false;
    // A folder others can write, with the sticky bit, passes only when it is
    // root's, as /tmp is: so for a test run by root it passes.
    QTest::newRow("shared folder with the sticky bit")
        << "sticky/start.exe"
        << (getuid() == 0 ? QString() : QStringLiteral("sticky can be changed by other users")) << false;
    QTest::newRow("a folder others can write, left again")
        << "open/../safe/start.exe"
        << "open can be changed by other users" << false;
    QTest::newRow("a file on the way") << "safe/start.exe/x"
                                       << "safe/start.exe is not a folder" << false;
    QTest::newRow("missing") << "safe/none.exe"
                             << "safe/none.exe: No such file" << false;
    QTest::newRow("a folder, not a file") << "safe"
                                          << "safe is not a file" << false;
    QTest::newRow("another user's launcher") << "safe/theirs.exe"
                                             << "safe/theirs.exe belongs to another user" << true;
    QTest::newRow("another user's folder") << "theirs/start.exe"
                                           << "theirs belongs to another user" << true;
}

// The scratch tree: safe/ (0755) with start.exe (0755) and two links (to
// start.exe and to safe/ itself), open/
// (0777), sticky/ (01777), theirs/ (another user's, 0755). The scratch root
// is made in the build tree, whose folders belong to the user running the
// test; the system's temporary folder is shared and so never trusted.
void tst_launcher_path::distrust() {
    QFETCH(QString, path);
    QFETCH(QString, reason);
    QFETCH(bool, needsOtherOwner);
    const QTemporaryDir root(QStringLiteral(SCRATCH_PARENT "/launcher-trust-XXXXXX"));
    QVERIFY(root.isValid());
    const QDir dir(root.path());
    QVERIFY2(ui::LauncherDistrust(root.path() + u'/').contains(QStringLiteral("is not a file")),
             "the build tree must belong to the user and be writable by no one else");
    const auto file = [&](const QString& name, mode_t mode) {
        QVERIFY(test_support::WriteFile(dir.filePath(name), "#!/bin/sh\nexit 0\n", mode));
    };
    const auto folder = [&](const QString& name, mode_t mode) {
        QVERIFY(dir.mkdir(name));
        QCOMPARE(::chmod(QFile::encodeName(dir.filePath(name)).constData(), mode), 0);
    };
    const auto link = [&](const QString& name, const QString& target) {
        QVERIFY(QFile::link(target, dir.filePath(name)));
    };
    folder(QStringLiteral("safe"), 0755);
    folder(QStringLiteral("open"), 0777);
    folder(QStringLiteral("sticky"), 01777);
    folder(QStringLiteral("theirs"), 0755);
    file(QStringLiteral("safe/start.exe"), 0755);
    file(QStringLiteral("safe/world.exe"), 0757);
    file(QStringLiteral("safe/group.exe"), 0775);
    file(QStringLiteral("safe/theirs.exe"), 0755);
    file(QStringLiteral("open/start.exe"), 0755);
    file(QStringLiteral("sticky/start.exe"), 0755);
    file(QStringLiteral("theirs/start.exe"), 0755);
    link(QStringLiteral("safe/link"), QStringLiteral("start.exe"));
    link(QStringLiteral("safe/through"), dir.filePath(QStringLiteral("safe")));
    if (needsOtherOwner) {
        for (const char* name : {"safe/theirs.exe", "theirs"}) {
            if (::lchown(QFile::encodeName(dir.filePath(QString::fromUtf8(name))).constData(), OtherUser,
                         static_cast<gid_t>(-1)) != 0)
                QSKIP("giving a file to another user needs root");
        }
    }

    const QString why = ui::LauncherDistrust(dir.filePath(path));
    if (reason.isEmpty()) {
        QVERIFY2(why.isEmpty(), qPrintable(why));
    } else {
        QVERIFY2(why.contains(root.path() + u'/' + reason), qPrintable(why));
    }
}

void tst_launcher_path::distrustNeedsFullPath() {
    QCOMPARE(ui::LauncherDistrust(QStringLiteral("app/start.exe")),
             QStringLiteral("app/start.exe is not a full path"));
}

// A tree the user made in root's shared sticky folder (the system's
// temporary folder, as a build tree cloned there): the sticky bit keeps
// other users from replacing what the user keeps there, so the launcher may
// run; a folder in it that others can write still fails, and so does one
// that belongs to another user.
void tst_launcher_path::distrustInSharedStickyFolder() {
    struct stat shared = {};
    const QByteArray temp = QFile::encodeName(QDir::tempPath());
    if (::stat(temp.constData(), &shared) != 0 || shared.st_uid != 0 ||
        (shared.st_mode & S_ISVTX) == 0 || (shared.st_mode & S_IWOTH) == 0)
        QSKIP("the temporary folder is not root's shared sticky folder");
    const QTemporaryDir mine; // in the temporary folder, mode 0700
    QVERIFY(mine.isValid());
    const QDir dir(mine.path());
    QVERIFY(dir.mkdir(QStringLiteral("open")));
    QCOMPARE(::chmod(QFile::encodeName(dir.filePath(QStringLiteral("open"))).constData(), 0777), 0);
    for (const char* name : {"start.exe", "open/start.exe"})
        QVERIFY(test_support::WriteFile(dir.filePath(QString::fromUtf8(name)), {}, 0755));
    const QString mineWhy = ui::LauncherDistrust(dir.filePath(QStringLiteral("start.exe")));
    QVERIFY2(mineWhy.isEmpty(), qPrintable(mineWhy));
    QVERIFY(ui::LauncherDistrust(dir.filePath(QStringLiteral("open/start.exe")))
                .contains(dir.filePath(QStringLiteral("open")) +
                          QStringLiteral(" can be changed by other users")));

    if (::lchown(QFile::encodeName(mine.path()).constData(), OtherUser, static_cast<gid_t>(-1)) != 0)
        QSKIP("giving a folder to another user needs root");
    QVERIFY(ui::LauncherDistrust(dir.filePath(QStringLiteral("start.exe")))
                .contains(mine.path() + QStringLiteral(" belongs to another user")));
    // Back to the user, so that the scratch tree can be removed.
    QCOMPARE(::lchown(QFile::encodeName(mine.path()).constData(), getuid(), static_cast<gid_t>(-1)), 0);
}

QTEST_GUILESS_MAIN(tst_launcher_path)
#include "tst_launcher_path.moc"
