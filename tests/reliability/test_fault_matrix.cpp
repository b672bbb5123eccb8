// Files the program did not write, damaged in every way a learner's disk can damage them: each
// gets a message, the program goes on working, and nothing on disk changes.
#include "services/ffmpeg_clip_backend.h"
#include "services/procedures.h"
#include "shell/main_window.h"
#include "support/test_support.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <unistd.h>

using namespace zixue;
using namespace zixue::test;

namespace {

// Enough rows that the file has pages well past the first few.
QString manyRows()
{
    // Each of the 3000 rows carries its index i in all three columns, so no two rows are equal;
    // database() relies on the total exceeding 64 KiB once written.
    QString sql;
    for (int i = 0; i < 3000; ++i)
        sql += QStringLiteral("INSERT INTO flsentence VALUES ('句子%1', 'jù zi %1', 'sentence number %1');\n").arg(i);
    sql += QStringLiteral("INSERT INTO wordstrokename VALUES ('十', 'bc', 2);\n");
    return sql;
}

// An unopenable file reads as an empty array instead of failing, so treeDigest still completes
// over a file whose mode forbids reading.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Names, sizes, permissions and contents of everything under dir.
QByteArray treeDigest(const QString& dir)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QStringList entries;
    // Hidden and System include dotfiles and special entries, and Subdirectories recurses, so
    // nothing under dir escapes the digest.
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        entries.append(it.next());
    // QDirIterator gives no fixed order; sorting makes two digests of an unchanged tree equal.
    entries.sort();
    for (const QString& path : entries) {
        const QFileInfo info(path);
        hash.addData(path.toUtf8());
        // Size and permission bits go in even where the contents cannot be read, so a chmod or
        // truncation alone still changes the digest.
        hash.addData(QByteArray::number(info.size()) + QByteArray::number(int(info.permissions())));
        // Directories contribute only their path, size and permissions.
        if (info.isFile())
            hash.addData(readAll(path));
    }
    return hash.result();
}

template <typename T>
T* child(QWidget& w, const char* name)
{
    // The name is matched anywhere in the widget tree; on a miss qFatal aborts the whole run
    // rather than failing one row.
    T* c = w.findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

// The program goes on: every module opens and a sentence search runs and answers.
void useEveryModule(TMainApp& w)
{
    // Opens the five modules in order, then fills TntEdit3 and presses RzButton13.
    for (const char* button : {"RzButton1", "RzButton2", "RzButton3", "RzButton4", "RzButton5"})
        QTest::mouseClick(child<QPushButton>(w, button), Qt::LeftButton);
    auto* edit = child<QLineEdit>(w, "TntEdit3");
    edit->setText(QStringLiteral("sentence 12"));
    QTest::mouseClick(child<QPushButton>(w, "RzButton13"), Qt::LeftButton);
    // Runs queued work from the clicks before the caller destroys the window.
    QCoreApplication::processEvents();
}

QString makeClip(const QString& path, double seconds)
{
    QProcess ffmpeg;
    // A sine tone of the given length from ffmpeg's lavfi source, mono at 22050 Hz and encoded as
    // wmav2 at 32k; -y overwrites an existing path.
    ffmpeg.start(QStringLiteral("ffmpeg"), {"-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                            QStringLiteral("sine=frequency=440:duration=%1").arg(seconds), "-ar",
                                            "22050", "-ac", "1", "-c:a", "wmav2", "-b:a", "32k", path});
    // Returns ffmpeg's stderr on a 60 s timeout or a nonzero exit; callers treat an empty result
    // as success.
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
        return QString::fromUtf8(ffmpeg.readAllStandardError());
    return {};
}

} // namespace

// Each *_data slot supplies the rows that its partner slot fetches with QFETCH.
class TestFaultMatrix : public QObject
{
    Q_OBJECT
private slots:
    void database_data();
    void database();
    void clips_data();
    void clips();
    void noAudioDevice();
    void damagedHelpFile();
    void imageOnClipboard();
};

void TestFaultMatrix::database_data()
{
    QTest::addColumn<QString>("fault");
    for (const char* fault : {"directory", "unreadable", "truncated", "damaged pages"})
        QTest::newRow(fault) << QString::fromLatin1(fault);
}

void TestFaultMatrix::database()
{
    QFETCH(QString, fault);
    QByteArray good;
    {
        // Built in an inner scope so that only the bytes of a complete database outlive the
        // fixture.
        FixtureDatabase full(manyRows());
        good = readAll(full.path());
    }
    // With more than 64 KiB, halving the file or overwriting its middle third reaches pages well
    // past the first.
    QVERIFY(good.size() > 64 * 1024);
    std::unique_ptr<FixtureDatabase> fixture;
    if (fault == QLatin1String("directory")) {
        fixture = FixtureDatabase::withoutFile();
        // A directory named like the database holds one file, and the check at 130 confirms that
        // fixture->path() names this directory.
        QVERIFY(QDir(fixture->dir()).mkdir(QStringLiteral("hanziku.mdb")));
        QFile inside(fixture->path() + QStringLiteral("/keep"));
        QVERIFY(inside.open(QIODevice::WriteOnly));
        inside.write("x");
    } else if (fault == QLatin1String("unreadable")) {
        fixture = FixtureDatabase::withBytes(good);
        // Empty Permissions clears every mode bit on the file.
        QVERIFY(QFile::setPermissions(fixture->path(), QFileDevice::Permissions()));
    } else if (fault == QLatin1String("truncated")) {
        fixture = FixtureDatabase::withBytes(good.left(good.size() / 2));
    } else {
        // Pages in the middle overwritten, the header and the first pages intact.
        QByteArray damaged = good;
        // Overwrites the middle third with a pattern that depends on position; for 66000 bytes
        // that is bytes 22000 to 43999.
        for (qsizetype i = damaged.size() / 3; i < 2 * damaged.size() / 3; ++i)
            damaged[i] = char(0xA5 ^ (i * 31));
        fixture = FixtureDatabase::withBytes(damaged);
    }
    // Taken after the fault is set up and before the program runs, then compared again at 184.
    const QByteArray before = treeDigest(fixture->dir());
    // Root reads a file whatever its mode: the program runs as an ordinary user for this case
    // (the effective user only, given back below), with the folder open to others as a home is.
    const bool asNobody = fault == QLatin1String("unreadable") && geteuid() == 0;
    // If a failed check returns early while on is set, the destructor restores effective root;
    // qFatal stops the run if that fails, since every later row would run as the wrong user.
    struct OrdinaryUser {
        bool on = false;
        ~OrdinaryUser()
        {
            if (on && seteuid(0) != 0)
                qFatal("cannot become root again");
        }
    } user;
    if (asNobody) {
        // The folder becomes owner rwx plus others r-x, so the switched user can enter and list it
        // but not write there, and the file itself stays mode 0.
        QVERIFY(QFile::setPermissions(fixture->dir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                          QFileDevice::ReadOther | QFileDevice::ExeOther));
        // Only the effective uid changes; the real uid stays 0, which is what lets seteuid(0)
        // succeed at 171.
        QCOMPARE(seteuid(65534), 0);
        user.on = true;
    }
    MessageCatcher catcher;
    {
        // The window lives in its own scope so it is destroyed before the user is switched back
        // and before the tree is hashed again.
        TMainApp w;
        w.show();
        w.FormShow();
        useEveryModule(w);
        QVERIFY(w.isVisible());
    }
    if (asNobody) {
        // Root again before the digest, so treeDigest can read everything; clearing on keeps the
        // guard from switching a second time.
        QCOMPARE(seteuid(0), 0);
        user.on = false;
    }
    if (fault == QLatin1String("damaged pages")) {
        // The first pages may still answer; whatever fails says so.
        for (const QString& m : catcher.messages)
            QVERIFY2(m == QLatin1String("Open database error!") || m.contains(QLatin1String("malformed")), qPrintable(m));
        QVERIFY(!catcher.messages.isEmpty());
    } else {
        QVERIFY(!catcher.messages.isEmpty());
        // For the other faults only the first message is fixed; later ones are logged but not
        // checked.
        QCOMPARE(catcher.messages.first(), QStringLiteral("Open database error!"));
    }
    qInfo().noquote() << fault << "->" << catcher.messages.join(QStringLiteral(" | "));
    QCOMPARE(treeDigest(fixture->dir()), before);
    if (fault == QLatin1String("unreadable"))
        QFile::setPermissions(fixture->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void TestFaultMatrix::clips_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("plays"); // a clip that decodes in part plays that part
    // Of the five faults, only the half-length clip is expected to play.
    QTest::newRow("folder missing") << "folder missing" << false;
    QTest::newRow("clip is a directory") << "directory" << false;
    QTest::newRow("empty clip") << "empty" << false;
    QTest::newRow("truncated clip") << "truncated" << true;
    QTest::newRow("50 MB of random bytes") << "random" << false;
}

void TestFaultMatrix::clips()
{
    QFETCH(QString, fault);
    QFETCH(bool, plays);
    // PlayClips reads from a folder beside the executable: one of our own, removed afterwards.
    const QString relative = QStringLiteral("fault-clips-%1\\").arg(getpid());
    const QString folder = soundFolderPath(relative);
    // Clears anything left by an earlier run, so the "folder missing" row really starts without
    // it.
    QDir(folder).removeRecursively();
    const QString clip = folder + QStringLiteral("p0001.wma");
    if (fault != QLatin1String("folder missing"))
        QVERIFY(QDir().mkpath(folder));
    if (fault == QLatin1String("directory")) {
        // A directory is created at the clip's own name, p0001.wma.
        QVERIFY(QDir().mkpath(clip));
    } else if (fault == QLatin1String("empty")) {
        // Opened for writing and closed at the end of the scope, leaving a zero-byte clip.
        QFile f(clip);
        QVERIFY(f.open(QIODevice::WriteOnly));
    } else if (fault == QLatin1String("truncated")) {
        // whole.wma stays in the folder, so it is part of the digest and must also be left
        // untouched.
        const QString whole = folder + QStringLiteral("whole.wma");
        const QString error = makeClip(whole, 2.0);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QByteArray bytes = readAll(whole);
        QFile f(clip);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes.left(bytes.size() / 2));
    } else if (fault == QLatin1String("random")) {
        QByteArray bytes(50 * 1024 * 1024, Qt::Uninitialized);
        // The fixed seed 19 gives the same 50 MiB every run; fillRange writes size/4 = 13107200
        // words, the whole buffer.
        QRandomGenerator random(19);
        random.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
        QFile f(clip);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), bytes.size());
    }
    const QByteArray before = treeDigest(folder);

    // The real ffmpeg backend is installed only around the call and the previous one is restored
    // at 242, before any check can return early.
    auto previous = setClipBackend(std::make_unique<FfmpegClipBackend>());
    MessageCatcher catcher;
    QElapsedTimer timer;
    timer.start();
    PlayEnabled = 1;
    PlayClips(QStringLiteral("p0001"), relative);
    PlayEnabled = 0;
    const qint64 elapsed = timer.elapsed();
    setClipBackend(std::move(previous));

    qInfo().noquote() << fault << "->" << (catcher.messages.isEmpty() ? QStringLiteral("(plays)") : catcher.messages.join('|'))
                      << elapsed << "ms";
    // A clip that plays shows no message; every other fault shows exactly one, "Audio file is
    // illegal!".
    if (plays)
        QVERIFY2(catcher.messages.isEmpty(), qPrintable(catcher.messages.join('|')));
    else
        QCOMPARE(catcher.messages, QStringList{QStringLiteral("Audio file is illegal!")});
    QVERIFY2(elapsed < 10000, "a damaged clip is refused or played, never dwelt on");
    QCOMPARE(treeDigest(folder), before);
    if (fault == QLatin1String("folder missing"))
        QVERIFY(!QFileInfo::exists(folder)); // looking never creates it
    QDir(folder).removeRecursively();
}

void TestFaultMatrix::noAudioDevice()
{
    // main() points PulseAudio at nowhere before the application starts: no output device.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tone.wma"));
    const QString error = makeClip(path, 0.5);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    FfmpegClipBackend backend;
    // open returns the length in milliseconds, empty on failure; the 0.5 s tone must report within
    // 80 ms of 500, that is 421 to 579.
    const auto length = backend.open(path);
    QVERIFY(length);
    QVERIFY(qAbs(*length - 500) < 80);
    QElapsedTimer timer;
    timer.start();
    backend.play(); // timed silently
    // With no output device, play must return within a second rather than wait on one.
    QVERIFY(timer.elapsed() < 1000);
    backend.close();
}

void TestFaultMatrix::damagedHelpFile()
{
    auto fixture = FixtureDatabase::withoutFile();
    // 4096 bytes in all: the four letters "ITSF" followed by 4092 bytes of 0x7f.
    QByteArray bytes = "ITSF" + QByteArray(4092, '\x7f');
    QFile help(QDir(fixture->dir()).filePath(QStringLiteral("help.chm")));
    QVERIFY(help.open(QIODevice::WriteOnly));
    help.write(bytes);
    help.close();
    const QByteArray before = treeDigest(fixture->dir());
    MessageCatcher catcher;
    {
        TMainApp w;
        w.show();
        QTest::mouseClick(child<QPushButton>(w, "RzButton6"), Qt::LeftButton);
        // Pressing RzButton6 must give exactly one message with this prefix; the window then has
        // to keep working.
        QCOMPARE(catcher.messages.size(), 1);
        QVERIFY(catcher.messages.first().startsWith(QStringLiteral("The help file \"help.chm\" cannot be shown: ")));
        qInfo().noquote() << catcher.messages.first();
        useEveryModule(w);
    }
    QCOMPARE(treeDigest(fixture->dir()), before);
}

void TestFaultMatrix::imageOnClipboard()
{
    FixtureDatabase fixture(manyRows());
    const QByteArray before = treeDigest(fixture.dir());
    // The clipboard holds only a 64×64 red image and no text.
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::red);
    QApplication::clipboard()->setImage(image);
    MessageCatcher catcher;
    {
        TMainApp w;
        w.show();
        w.FormShow();
        for (const char* box : {"TntEdit1", "TntEdit2", "TntEdit3"}) {
            auto* edit = child<QLineEdit>(w, box);
            edit->setFocus();
            // Ctrl+V in each of the three edits must leave it empty and raise no message (checked
            // at 317).
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(edit->text(), QString()); // an image pastes nothing
        }
        useEveryModule(w);
    }
    QVERIFY2(catcher.messages.isEmpty(), qPrintable(catcher.messages.join('|')));
    QCOMPARE(treeDigest(fixture.dir()), before);
}

int main(int argc, char** argv)
{
    // Set before QApplication exists, so every audio setup in the run sees a socket path that does
    // not exist.
    qputenv("PULSE_SERVER", "unix:/nonexistent/pulse");
    QApplication app(argc, argv);
    TestFaultMatrix test;
    // qExec runs the slots in their declared order, each data-driven slot once per row.
    return QTest::qExec(&test, argc, argv);
}

#include "test_fault_matrix.moc"
