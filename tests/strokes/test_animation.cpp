/*
 * Tests the stroke animations AnimateWord, AnimateWordSet and AnimateShape against a fixture
 * database of horizontal bars, one per stroke, so each stroke's final colour can be read straight
 * off the picture. A Pauses object hooks every animation pause, counting them and letting a test
 * start a second animation inside the first. Further cases cover a character with no entry, a
 * missing database and a malformed record, and check how each leaves the DrawEnabled flag.
 */
#include "database/connection.h"
#include "database/query.h"
#include "services/procedures.h"
#include "strokes/animation.h"
#include "strokes/painter.h"
#include "strokes/picture.h"
#include "support/test_support.h"

#include <QLabel>
#include <QTest>
#include <QTimer>

using namespace zixue;
using namespace zixue::test;

namespace {

// Horizontal bars, one per stroke, at rows 20 + 40 * i (10 rows high).
QString bar(int i)
{
    // For i = 1 the outline spans x 30..220 and rows 60..69, with the same box repeated after the
    // "}".
    return QStringLiteral("30,%1;220,%1;220,%2;30,%2}30,%1,220,%2,1").arg(20 + 40 * i).arg(29 + 40 * i);
}
QString bars(const QString& table, const QString& key, int count)
{
    // One INSERT per stroke, with stroke numbers starting at 1.
    QString sql;
    for (int i = 0; i < count; ++i)
        sql +=
            QStringLiteral("INSERT INTO %1 VALUES('%2',%3,'%4');\n").arg(table, key).arg(i + 1).arg(bar(i));
    return sql;
}

// Colour of stroke i's bar (its middle), or -2 when the bar is only partly painted.
int barColour(const Picture& picture, int i)
{
    // Takes the colour at the bar's top-left. It then samples the bottom row (y + 9) at x = 30,
    // 49, …, 220, which is 11 points. Any mismatch means the bar is not painted in one colour.
    const int y = 20 + 40 * i;
    const int c = picture.pixel(30, y);
    for (int x = 30; x <= 220; x += 19)
        if (picture.pixel(x, y + 9) != c)
            return -2;
    return c;
}

// 五 has five bars, 二 two, and the shape "b" two. Stroke 2 of 坏 has only two points and four items
// after "}", and the malformed-record test expects it to be rejected.
const QString kFixture = bars("wordstroke", "五", 5) + bars("wordstroke", "二", 2) + bars("wordbp", "b", 2) +
                         "INSERT INTO wordstroke VALUES('坏',1,'" + bar(0) +
                         "');\n"
                         "INSERT INTO wordstroke VALUES('坏',2,'30,60;220,60}30,60,220,70');\n"
                         "INSERT INTO wordstroke VALUES('坏',3,'" +
                         bar(2) + "');\n";

struct Pauses
{
    // Installs a hook that counts each pause and passes the running count to f. A later Pauses
    // replaces the hook, and the destructor clears it.
    Pauses(std::function<void(int)> f = {})
    {
        setPauseHook([this, f](int) {
            ++count;
            if (f)
                f(count);
        });
    }
    ~Pauses() { setPauseHook({}); }
    int count = 0;
};

} // namespace

class TestAnimation : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void highlights_data();
    void highlights();
    void missingEntryLeavesACleanGrid();
    void missingDatabaseShowsItsMessageAndKeepsThePicture_data();
    void missingDatabaseShowsItsMessageAndKeepsThePicture();
    void newerAnimationWinsAndOlderDoesNotResume();
    void olderPictureKeepsItsStrokes();
    void malformedRecordEndsWithOneErrorBox();
};

void TestAnimation::init()
{
    // Runs before every test. The malformed-record case leaves DrawEnabled set, and without this a
    // later test would start with it set.
    DrawEnabled = false;
}

void TestAnimation::highlights_data()
{
    QTest::addColumn<QString>("driver");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QList<int>>("colours");
    // The word rows take a 0-based stroke index: "2" colours the third bar. The set rows take
    // 1-based bracketed numbers: "[4][5]" colours bars 4 and 5, "[7]" past the end is ignored, and
    // "[11]" must not match "[1]".
    const int k = int(clBlack), b = int(clBlue);
    QTest::newRow("word index 2") << "word"
                                  << "五"
                                  << "2" << QList<int>{k, k, b, k, k};
    QTest::newRow("word index beyond") << "word"
                                       << "五"
                                       << "5" << QList<int>{k, k, k, k, k};
    QTest::newRow("set [4][5]") << "set"
                                << "五"
                                << "[4][5]" << QList<int>{k, k, k, b, b};
    QTest::newRow("set [1][7]") << "set"
                                << "五"
                                << "[1][7]" << QList<int>{b, k, k, k, k};
    QTest::newRow("set [11] is not [1]") << "set"
                                         << "五"
                                         << "[11]" << QList<int>{k, k, k, k, k};
    QTest::newRow("set empty") << "set"
                               << "五"
                               << "" << QList<int>{k, k, k, k, k};
    QTest::newRow("shape") << "shape"
                           << "b"
                           << "" << QList<int>{b, b};
}

void TestAnimation::highlights()
{
    QFETCH(QString, driver);
    QFETCH(QString, key);
    QFETCH(QString, argument);
    QFETCH(QList<int>, colours);
    FixtureDatabase fixture(kFixture);
    Connection connection("main");
    Query query(connection, "ADOQuery1", nullptr);
    MessageCatcher messages;
    Picture target("TntImage5"), mask("TntImage6");
    QLabel label(key);
    Pauses pauses([](int count) {
        // DrawEnabled must stay set at every pause. Since QVERIFY returns only from the lambda, a
        // failure is recorded without stopping the animation.
        QVERIFY(DrawEnabled);
        Q_UNUSED(count);
    });
    if (driver == "word")
        AnimateWord(&query, &label, target, mask, argument.toInt());
    else if (driver == "set")
        AnimateWordSet(&query, &label, target, mask, argument);
    else
        AnimateShape(&query, key, target, mask);
    for (int i = 0; i < colours.size(); ++i)
        QCOMPARE(barColour(target, i), colours[i]);
    // (125, 125) lies between bar 2 (rows 100..109) and bar 3 (rows 140..149), so only the red
    // grid shows there.
    QCOMPARE(target.pixel(125, 125), int(clRed)); // on its grid
    QVERIFY(!DrawEnabled);
    QVERIFY(pauses.count > 0);
    QVERIFY(messages.messages.isEmpty());
}

void TestAnimation::missingEntryLeavesACleanGrid()
{
    FixtureDatabase fixture(kFixture);
    Connection connection("main");
    Query query(connection, "ADOQuery1", nullptr);
    MessageCatcher messages;
    Picture target("t"), mask("m"), grid("g");
    target.image().fill(Qt::green);
    DrawGrid(grid, clRed);
    QLabel label("口");
    AnimateWord(&query, &label, target, mask, 0);
    // The green fill is wiped. The target ends up exactly like a fresh red grid, with no message.
    QCOMPARE(target.image(), grid.image());
    QVERIFY(messages.messages.isEmpty());
    QVERIFY(!DrawEnabled);
}

void TestAnimation::missingDatabaseShowsItsMessageAndKeepsThePicture_data()
{
    QTest::addColumn<bool>("shape");
    QTest::addColumn<QString>("message");
    QTest::newRow("character") << false << "Open database error!";
    QTest::newRow("shape") << true << "Open word database error!";
}

void TestAnimation::missingDatabaseShowsItsMessageAndKeepsThePicture()
{
    QFETCH(bool, shape);
    QFETCH(QString, message);
    auto fixture = FixtureDatabase::withoutFile();
    Connection connection("main");
    Query query(connection, "ADOQuery1", nullptr);
    MessageCatcher messages;
    Picture target("t"), mask("m");
    target.image().fill(Qt::green);
    const QImage before = target.image();
    QLabel label("五");
    // Set beforehand so the test can show that a failed open leaves the flag untouched.
    DrawEnabled = true; // left as it was
    if (shape)
        AnimateShape(&query, "b", target, mask);
    else
        AnimateWordSet(&query, &label, target, mask, "[1]");
    QCOMPARE(messages.messages, QStringList{message});
    QCOMPARE(target.image(), before);
    QVERIFY(DrawEnabled);
}

void TestAnimation::newerAnimationWinsAndOlderDoesNotResume()
{
    FixtureDatabase fixture(kFixture);
    Connection connection("main");
    Query query(connection, "ADOQuery1", nullptr);
    MessageCatcher messages;
    Picture target("t"), mask("m");
    QLabel five("五"), two("二");
    bool started = false;
    int pausesAfterSecond = -1;
    // A click on the second character arrives during the first's third pause.
    Pauses pauses([&](int count) {
        // The nested call happens only once, at the third pause. pausesAfterSecond stays -1 during
        // that call, so only pauses made after it returns are counted.
        if (count == 3 && !started) {
            started = true;
            AnimateWord(&query, &two, target, mask, 1);
            pausesAfterSecond = 0;
        } else if (pausesAfterSecond >= 0) {
            ++pausesAfterSecond;
        }
    });
    AnimateWord(&query, &five, target, mask, 0);
    QVERIFY(started);
    // Second complete on a fresh grid: its two bars, nothing of the first beyond them.
    QCOMPARE(barColour(target, 0), int(clBlack));
    QCOMPARE(barColour(target, 1), int(clBlue));
    for (int i = 2; i < 5; ++i)
        QCOMPARE(target.pixel(101, 20 + 40 * i + 5), int(clWhite));
    // The first run returned at its next test: no pause after the second finished.
    QCOMPARE(pausesAfterSecond, 0);
    QVERIFY(!DrawEnabled);
    QVERIFY(messages.messages.isEmpty());
}

void TestAnimation::olderPictureKeepsItsStrokes()
{
    FixtureDatabase fixture(kFixture);
    Connection connection("main");
    Query query(connection, "ADOQuery1", nullptr);
    Picture first("t1"), firstMask("m1"), second("t2"), secondMask("m2");
    QLabel five("五"), two("二");
    bool started = false;
    // Bar 0 takes 63 pauses per pass (x 30..220, step 3) and is painted twice: interrupt bar 1.
    Pauses pauses([&](int count) {
        // The 138th pause falls after bar 0's two passes, partway through bar 1.
        if (count == 2 * 64 + 10 && !started) {
            started = true;
            AnimateWord(&query, &two, second, secondMask, 0);
        }
    });
    AnimateWord(&query, &five, first, firstMask, 0);
    QCOMPARE(barColour(first, 0), int(clBlue));
    // The first picture keeps its blue bar 0 and a partly painted bar 1. The second animation runs
    // to completion on its own picture.
    QCOMPARE(barColour(first, 1), -2); // stopped part-way
    QCOMPARE(first.pixel(101, 105), int(clWhite));
    QCOMPARE(barColour(second, 0), int(clBlue));
    QCOMPARE(barColour(second, 1), int(clBlack));
}

void TestAnimation::malformedRecordEndsWithOneErrorBox()
{
    FixtureDatabase fixture(kFixture);
    Connection connection("main");
    Query query(connection, "ADOQuery1", nullptr);
    MessageCatcher messages;
    Picture target("t"), mask("m");
    QLabel label("坏");
    Pauses pauses;
    // Index 5 is beyond 坏's three strokes, so every bar should end black. Painting stops at the
    // malformed second stroke.
    AnimateWord(&query, &label, target, mask, 5);
    QCOMPARE(messages.messages.size(), 1);
    QVERIFY(messages.messages[0].contains("fewer than five items"));
    QCOMPARE(barColour(target, 0), int(clBlack));
    QCOMPARE(target.pixel(101, 105), int(clWhite)); // the stroke after it is not painted
    QVERIFY(DrawEnabled);                           // left set until the next animation ends
    QLabel good("二");
    AnimateWord(&query, &good, target, mask, 0);
    // A complete animation clears the flag that the malformed one left set.
    QVERIFY(!DrawEnabled);
}

QTEST_MAIN(TestAnimation)
#include "test_animation.moc"
