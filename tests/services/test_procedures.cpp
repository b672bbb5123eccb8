/*
 * Exercises the small helpers SplitText, Delay and WheelScroll, and the clip player PlayClips with
 * its PlayEnabled flag and FfmpegClipBackend. Most PlayClips tests install a
 * ScopedRecordingBackend. Its lengths, missing and defaultLength fields decide what each open
 * reports, and its events, opened and closes fields record the calls made. MessageCatcher gathers
 * every message shown while it is in scope. PlayClips reads the global PlayEnabled, so each test
 * sets it before calling. The last test runs ffmpeg to make real files and checks the lengths the
 * real backend reports for them.
 */
#include "services/ffmpeg_clip_backend.h"
#include "services/procedures.h"
#include "support/test_support.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace zixue;
using namespace zixue::test;

class TestProcedures : public QObject
{
    Q_OBJECT
private slots:
    void splitText_data();
    void splitText();
    void playsListInOrderAndWaitsForEachClip();
    void flagDownPlaysNothing();
    void givesUpOnBadEntry_data();
    void givesUpOnBadEntry();
    void emptyListDoesNothing();
    void reentry_data();
    void reentry();
    void delayReturnsAfterOnePassForNonPositive_data();
    void delayReturnsAfterOnePassForNonPositive();
    void delayDispatchesEvents();
    void wheelScrollMovesFivePixels();
    void decodesRealClipsWithTheirLength_data();
    void decodesRealClipsWithTheirLength();
};

void TestProcedures::splitText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("pieces");
    QTest::newRow("two") << "a;b" << QStringList{"a", "b"};
    QTest::newRow("empty middle") << "a;;b" << QStringList{"a", "", "b"};
    QTest::newRow("leading") << ";a" << QStringList{"", "a"};
    // A trailing separator adds no empty piece, while leading and middle ones do.
    QTest::newRow("trailing dropped") << "a;" << QStringList{"a"};
    QTest::newRow("empty text") << "" << QStringList{};
    // A lone separator yields one empty piece, but empty text yields none.
    QTest::newRow("only separator") << ";" << QStringList{""};
    QTest::newRow("no separator") << "p0001" << QStringList{"p0001"};
}

void TestProcedures::splitText()
{
    QFETCH(QString, text);
    QFETCH(QStringList, pieces);
    // Prefilled so the check shows that SplitText replaces the list instead of appending to it.
    QStringList list{"stale"};
    SplitText(text, QLatin1Char(';'), list);
    QCOMPARE(list, pieces);
}

void TestProcedures::playsListInOrderAndWaitsForEachClip()
{
    ScopedRecordingBackend backend;
    MessageCatcher messages;
    // PlayClips waits out each clip's length, so 120 + 80 ms sets the lower bound of 200 checked
    // at 853.
    backend->lengths = {{"word/p0559", 120}, {"word/p1092", 80}};
    PlayEnabled = 1;
    QElapsedTimer timer;
    timer.start();
    PlayClips("p0559;p1092", kWordFolder);
    const qint64 elapsed = timer.elapsed();
    QCOMPARE(backend->events, (QStringList{"open:word/p0559", "play:word/p0559", "open:word/p1092", "play:word/p1092"}));
    QVERIFY2(elapsed >= 200 && elapsed < 600, qPrintable(QString::number(elapsed)));
    // An entry resolves to the folder under /sound/ plus the name and ".wma".
    QVERIFY(backend->opened.first().endsWith("/sound/word/p0559.wma"));
    QCOMPARE(backend->closes, 2); // each clip closes the one before; the last stays open
    QVERIFY(messages.messages.isEmpty());
    // A finished list leaves the flag raised.
    QCOMPARE(PlayEnabled, 1);
}

void TestProcedures::flagDownPlaysNothing()
{
    ScopedRecordingBackend backend;
    MessageCatcher messages;
    PlayEnabled = 0;
    QElapsedTimer timer;
    timer.start();
    PlayClips("p0001;p0002", kWordFolder);
    // With the flag down, PlayClips returns at once and touches neither the backend nor the
    // messages.
    QVERIFY(timer.elapsed() < 20);
    QVERIFY(backend->events.isEmpty());
    QVERIFY(messages.messages.isEmpty());
}

void TestProcedures::givesUpOnBadEntry_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("played");
    // Playing stops at the first bad entry, so p0003 never plays in either of the first two rows.
    QTest::newRow("missing second") << "p0001;nosuch;p0003" << QStringList{"play:word/p0001"};
    QTest::newRow("empty entry") << "p0001;;p0003" << QStringList{"play:word/p0001"};
    QTest::newRow("leading empty") << ";p0001" << QStringList{};
    // A name that climbs out of the folder is refused before anything plays.
    QTest::newRow("path outside the folder") << "../pinyin/a" << QStringList{};
}

void TestProcedures::givesUpOnBadEntry()
{
    QFETCH(QString, list);
    QFETCH(QStringList, played);
    ScopedRecordingBackend backend;
    MessageCatcher messages;
    backend->missing = {"word/nosuch"};
    // Every other clip opens with 5 ms length, which keeps the waits short.
    backend->defaultLength = 5;
    PlayEnabled = 1;
    PlayClips(list, kWordFolder);
    QCOMPARE(backend->events.filter("play:"), played);
    // One message per call, wherever in the list it stopped.
    QCOMPARE(messages.messages, QStringList{"Audio file is illegal!"});

    // A following good call plays normally.
    messages.messages.clear();
    backend->events.clear();
    PlayClips("p0002", kWordFolder);
    QCOMPARE(backend->events, (QStringList{"open:word/p0002", "play:word/p0002"}));
    QVERIFY(messages.messages.isEmpty());
}

void TestProcedures::emptyListDoesNothing()
{
    ScopedRecordingBackend backend;
    MessageCatcher messages;
    PlayEnabled = 1;
    PlayClips("", kWordFolder);
    QVERIFY(backend->events.isEmpty());
    QVERIFY(messages.messages.isEmpty());
}

void TestProcedures::reentry_data()
{
    QTest::addColumn<bool>("lessonCaller");
    QTest::addColumn<QStringList>("played");
    // A lesson-type caller lowers the flag: the interrupted list ends after the new item.
    QTest::newRow("lesson click") << true
                                  << QStringList{"play:dialogue/k001", "play:dialogue/w001"};
    // Any other caller leaves it raised: the interrupted list resumes with its second clip.
    QTest::newRow("other click") << false
                                 << QStringList{"play:dialogue/k001", "play:dialogue/w001", "play:dialogue/k002",
                                                "play:dialogue/k003"};
}

void TestProcedures::reentry()
{
    QFETCH(bool, lessonCaller);
    QFETCH(QStringList, played);
    ScopedRecordingBackend backend;
    // Each clip lasts 150 ms unless listed, and w001 lasts 40 ms.
    backend->defaultLength = 150;
    backend->lengths = {{"dialogue/w001", 40}};
    // Fires 30 ms into k001's wait, so the nested PlayClips runs from inside the outer call's
    // event processing.
    QTimer::singleShot(30, [&] {
        PlayEnabled = 1;
        PlayClips("w001", kDialogueFolder);
        if (lessonCaller)
            PlayEnabled = 0;
    });
    PlayEnabled = 1;
    QElapsedTimer timer;
    timer.start();
    PlayClips("k001;k002;k003", kDialogueFolder);
    // Mirrors a lesson caller, which lowers the flag after its own call as well.
    if (lessonCaller)
        PlayEnabled = 0;
    QCOMPARE(backend->events.filter("play:"), played);
    // The interrupted clip's wait still runs to its own deadline.
    QVERIFY(timer.elapsed() >= 150);
    // The new item cut the sounding clip off: it opened after a close.
    QVERIFY(backend->closes >= 2);
}

void TestProcedures::delayReturnsAfterOnePassForNonPositive_data()
{
    QTest::addColumn<int>("ms");
    QTest::newRow("zero") << 0;
    QTest::newRow("negative") << -5;
}

void TestProcedures::delayReturnsAfterOnePassForNonPositive()
{
    QFETCH(int, ms);
    bool dispatched = false;
    // A queued call that only runs if Delay processes pending events.
    QMetaObject::invokeMethod(this, [&] { dispatched = true; }, Qt::QueuedConnection);
    QElapsedTimer timer;
    timer.start();
    Delay(ms);
    // Zero and negative delays return within 20 ms but still dispatch what is queued once.
    QVERIFY(timer.elapsed() < 20);
    QVERIFY(dispatched);
}

void TestProcedures::delayDispatchesEvents()
{
    int fired = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, [&] { ++fired; });
    ticker.start(10);
    QElapsedTimer timer;
    timer.start();
    Delay(100);
    QVERIFY(timer.elapsed() >= 100);
    // A 10 ms timer firing at least five times in 100 ms shows that Delay processes events rather
    // than sleeping through them.
    QVERIFY2(fired >= 5, qPrintable(QString::number(fired)));
}

void TestProcedures::wheelScrollMovesFivePixels()
{
    QScrollArea box;
    auto* content = new QWidget;
    content->resize(100, 1000);
    box.setWidget(content);
    box.resize(120, 100);
    box.verticalScrollBar()->setValue(50);
    // A negative delta scrolls down 5 pixels: 50 becomes 55.
    WheelScroll(-120, &box);
    QCOMPARE(box.verticalScrollBar()->value(), 55);
    WheelScroll(120, &box);
    // A zero delta moves up like a positive one: 55 becomes 50, then 45.
    WheelScroll(0, &box);
    QCOMPARE(box.verticalScrollBar()->value(), 45);
    box.verticalScrollBar()->setValue(2);
    // Up 5 from 2 clamps at the scroll bar's minimum, 0.
    WheelScroll(120, &box);
    QCOMPARE(box.verticalScrollBar()->value(), 0);
}

void TestProcedures::decodesRealClipsWithTheirLength_data()
{
    QTest::addColumn<QString>("codec");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<double>("seconds");
    QTest::newRow("wma") << "wmav2" << "wma" << 1.5;
    QTest::newRow("ogg") << "libvorbis" << "ogg" << 0.7;
}

void TestProcedures::decodesRealClipsWithTheirLength()
{
    QFETCH(QString, codec);
    QFETCH(QString, suffix);
    QFETCH(double, seconds);
    QTemporaryDir dir;
    const QString file = dir.filePath("tone." + suffix);
    const int rc = QProcess::execute("ffmpeg", {"-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                                QString("sine=frequency=440:duration=%1").arg(seconds), "-ac", "1",
                                                "-c:a", codec, file});
    QCOMPARE(rc, 0);
    FfmpegClipBackend backend;
    const auto length = backend.open(file);
    QVERIFY(length.has_value());
    // The reported length must be within 2%: 1500 ± 30 ms for the WMA clip, 700 ± 14 ms for the
    // Ogg one.
    QVERIFY2(std::abs(*length - seconds * 1000) <= seconds * 1000 * 0.02, qPrintable(QString::number(*length)));
    backend.close();
    // An absent file and a file of plain text both open as an empty optional.
    QVERIFY(!backend.open(dir.filePath("absent.wma")).has_value());
    QFile junk(dir.filePath("junk.wma"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    junk.write("not audio at all");
    junk.close();
    QVERIFY(!backend.open(junk.fileName()).has_value());
}

QTEST_MAIN(TestProcedures)
#include "test_procedures.moc"
