/*
 * Tests DrawGrid, PaintStroke and FillStrokeOutline on 250 x 250 pictures. Each test paints into
 * m_target through m_mask and compares the set of pixels of one colour with rectangles built by
 * rect(). A record is text in "}"-separated pieces: an outline of "x,y" points, then sweeps
 * "x1,y1,x2,y2,direction". PauseCounter replaces the painter's pause with a hook that only records
 * the coordinate, so the tests check pacing through that list and never wait. init restores a
 * white target and a set DrawEnabled before each test function.
 */
#include "services/procedures.h"
#include "strokes/painter.h"
#include "strokes/picture.h"

#include <QApplication>
#include <QSet>
#include <QTest>
#include <QTimer>

using namespace zixue;

namespace {

using PixelSet = QSet<std::pair<int, int>>;

// Matches by the integer colour value: a pixel counts only if picture.pixel equals int(colour)
// exactly.
PixelSet pixelsOf(const Picture& picture, TColor colour)
{
    PixelSet set;
    for (int y = 0; y < Picture::kSize; ++y)
        for (int x = 0; x < Picture::kSize; ++x)
            if (picture.pixel(x, y) == int(colour))
                set.insert({x, y});
    return set;
}

// Bounds are inclusive, so rect(100, 40, 140, 60) holds 41 * 21 = 861 pixels; x2 < x1 or y2 < y1
// gives an empty set.
PixelSet rect(int x1, int y1, int x2, int y2)
{
    PixelSet set;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            set.insert({x, y});
    return set;
}

// Counts the painter's pauses (and where they fall) instead of waiting.
struct PauseCounter
{
    // The hook appends before calling onPause, so onPause sees 1 at the first pause, 2 at the
    // second, and so on.
    PauseCounter()
    {
        setPauseHook([this](int coordinate) {
            at.append(coordinate);
            if (onPause)
                onPause(int(at.size()));
        });
    }
    // Clears the hook so that no later paint calls into a destroyed counter.
    ~PauseCounter() { setPauseHook({}); }
    QList<int> at;
    std::function<void(int count)> onPause;
};

// A 151 x 151 square outline: every sweep inside it uncovers its whole rectangle.
const QString kSquare = QStringLiteral("50,50;200,50;200,200;50,200}");

} // namespace

class TestPainter : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void gridHasFrameDiagonalsAndCross();
    void emptyRecordDoesNothing();
    void wellFormedRecordPaintsExactlyTheOutlineTwice();
    void evenOddLeavesTheStarCentre();
    void sweepBounds_data();
    void sweepBounds();
    void pauses_data();
    void pauses();
    void sweepAtTheEdgePaintsTheMaskFrame();
    void clearingTheFlagInsideAPauseStopsAtTheNextPixel();
    void ownFlagIsIndependentOfTheMainOne();
    void malformedRecordPaintsNothing();
    void outOfRangeCoordinatesAreHarmless();
    void staticFillCoversTheOutline();

private:
    // init refills only the target; the mask keeps whatever the last PaintStroke left in it, so
    // tests read it only after their own paint.
    Picture m_target{"target"};
    Picture m_mask{"mask"};
};

// QtTest calls this before every test function; several tests clear DrawEnabled, and a cleared
// flag would stop the next test's paint.
void TestPainter::init()
{
    m_target.image().fill(Qt::white);
    DrawEnabled = true;
}

void TestPainter::gridHasFrameDiagonalsAndCross()
{
    Picture picture("grid");
    // Green is used by nothing DrawGrid draws, so any pixel the grid leaves untouched fails the
    // ground check below.
    picture.image().fill(Qt::green);
    DrawGrid(picture, clRed);
    const int last = Picture::kSize - 1;
    int redOnDiagonal = 0;
    int redOnAntiDiagonal = 0;
    for (int y = 0; y <= last; ++y) {
        for (int x = 0; x <= last; ++x) {
            const int c = picture.pixel(x, y);
            const bool cross = x == 125 || y == 125;
            const bool frame = x == 0 || y == 0 || x == last || y == last;
            // With kSize 250 the anti-diagonal runs from (1,249) to (249,1); the corner (249,0)
            // sums to 249 and stays off it.
            const bool diagonal = x == y || x + y == Picture::kSize;
            // The order matters: the cross is checked first, so it wins where it meets a diagonal;
            // red diagonal pixels are only counted; other diagonal pixels then fall to the frame
            // or ground checks.
            if (cross) {
                QVERIFY2(c == int(clRed), qPrintable(QString("cross %1,%2").arg(x).arg(y)));
            } else if (diagonal && c == int(clRed)) {
                ++(x == y ? redOnDiagonal : redOnAntiDiagonal);
            } else if (frame) {
                QVERIFY2(c == int(clBlack), qPrintable(QString("frame %1,%2").arg(x).arg(y)));
            } else {
                QVERIFY2(c == int(clWhite), qPrintable(QString("ground %1,%2").arg(x).arg(y)));
            }
        }
    }
    // Dash-dot: about half of each diagonal is drawn, starting with a dash at (0,0).
    QCOMPARE(picture.pixel(0, 0), int(clRed));
    // Each diagonal has 250 pixels, so between 100 and 150 red means roughly half, as a dash-dot
    // pattern gives.
    QVERIFY2(redOnDiagonal > 100 && redOnDiagonal < 150, qPrintable(QString::number(redOnDiagonal)));
    QVERIFY2(redOnAntiDiagonal > 100 && redOnAntiDiagonal < 150,
             qPrintable(QString::number(redOnAntiDiagonal)));
    // Nothing beyond the raster edge is drawn (end points excluded): the frame corner stays black.
    QCOMPARE(picture.pixel(last, 0), int(clBlack));
}

void TestPainter::emptyRecordDoesNothing()
{
    PauseCounter pauses;
    const QImage before = m_target.image();
    QCOMPARE(PaintStroke(m_target, m_mask, "", 3, clBlue), PaintStatus::Complete);
    QCOMPARE(m_target.image(), before);
    QVERIFY(pauses.at.isEmpty());
}

void TestPainter::wellFormedRecordPaintsExactlyTheOutlineTwice()
{
    PauseCounter pauses;
    QCOMPARE(PaintStroke(m_target, m_mask, "100,40;140,40;140,60;100,60}100,40,140,60,1", 3, clBlue),
             PaintStatus::Complete);
    // The sweep covers exactly the outline's rectangle, so only those 861 pixels turn blue and the
    // rest stay white.
    QCOMPARE(pixelsOf(m_target, clBlue), rect(100, 40, 140, 60));
    QCOMPARE(pixelsOf(m_target, clWhite).size(), 250 * 250 - 41 * 21);
    // Pauses on the columns that are multiples of 3, once per pass.
    QList<int> once;
    // At step 3 the pauses fall on the multiples of 3 within columns 100 to 140: 102, 105, up to
    // 138.
    for (int x = 102; x <= 138; x += 3)
        once.append(x);
    // The record has two pieces and the expected list is one pass's pauses repeated.
    QCOMPARE(pauses.at, once + once);
}

void TestPainter::evenOddLeavesTheStarCentre()
{
    PauseCounter pauses;
    const QString star = "125,10;190,220;20,85;230,85;60,220}0,0,249,249,2";
    QCOMPARE(PaintStroke(m_target, m_mask, star, 6, clBlack), PaintStatus::Complete);
    // Even-odd fill: the pentagon in the middle of the star lies inside two crossings, so the mask
    // leaves it white.
    QCOMPARE(m_mask.pixel(125, 130), int(clWhite)); // centre pentagon: crossed twice
    QCOMPARE(m_target.pixel(125, 130), int(clWhite));
    QCOMPARE(m_target.pixel(125, 40), int(clBlack)); // a tip
    QCOMPARE(m_target.pixel(125, 10), int(clBlack)); // the outline's vertex itself
    // The sweep covered the whole picture: target is now the mask.
    QCOMPARE(m_target.image(), m_mask.image());
}

void TestPainter::sweepBounds_data()
{
    QTest::addColumn<QString>("sweep");
    QTest::addColumn<PixelSet>("painted");
    // Direction 1 paints columns x1 to x2 inclusive; direction 4 never paints column x1, so a
    // one-column sweep paints nothing.
    QTest::newRow("1: one column") << "100,60,100,150,1" << rect(100, 60, 100, 150);
    QTest::newRow("4: same rectangle, nothing") << "100,60,100,150,4" << PixelSet{};
    QTest::newRow("4: column x1 never") << "100,60,110,150,4" << rect(101, 60, 110, 150);
    // Direction 2 paints rows y1 to y2 inclusive; direction 3 skips row y1, so a single-row sweep
    // paints nothing.
    QTest::newRow("2: rows y1..y2") << "60,100,150,120,2" << rect(60, 100, 150, 120);
    QTest::newRow("3: never row y1") << "60,100,150,120,3" << rect(60, 101, 150, 120);
    QTest::newRow("3: one row, nothing") << "60,100,150,100,3" << PixelSet{};
    QTest::newRow("1: x2 < x1, nothing") << "120,60,100,150,1" << PixelSet{};
    // A sweep paints only where the mask is black: the square's part of the band plus the mask
    // frame on row 0 and columns 0 and 249 down to row 70.
    QTest::newRow("clipped to the outline, frame inside")
        << "0,0,249,70,2"
        << (rect(50, 50, 200, 70) + rect(0, 0, 249, 0) + rect(0, 0, 0, 70) + rect(249, 0, 249, 70));
    // Any direction other than the exact texts "1" to "4", even with a space, paints nothing.
    QTest::newRow("direction 5") << "60,100,150,120,5" << PixelSet{};
    QTest::newRow("direction ' 1'") << "60,100,150,120, 1" << PixelSet{};
    QTest::newRow("direction '1 '") << "60,100,150,120,1 " << PixelSet{};
}

void TestPainter::sweepBounds()
{
    QFETCH(QString, sweep);
    QFETCH(PixelSet, painted);
    PauseCounter pauses;
    QCOMPARE(PaintStroke(m_target, m_mask, kSquare + sweep, 1, clBlue), PaintStatus::Complete);
    QCOMPARE(pixelsOf(m_target, clBlue), painted);
    // An empty result must also make no pause.
    if (painted.isEmpty())
        QVERIFY(pauses.at.isEmpty());
}

void TestPainter::pauses_data()
{
    QTest::addColumn<QString>("sweep");
    QTest::addColumn<int>("step");
    QTest::addColumn<QList<int>>("at"); // one pass
    QList<int> every;
    for (int x = 100; x <= 140; ++x)
        every.append(x);
    // For direction 1 the pauses fall on columns that are multiples of the step.
    QTest::newRow("1, step 1: every column") << "100,60,140,150,1" << 1 << every;
    QTest::newRow("1, step 6: multiples of 6")
        << "100,60,140,150,1" << 6 << QList<int>{102, 108, 114, 120, 126, 132, 138};
    // Direction 2 pauses on multiples of the step among the rows: 102, 105 and 108 within 100 to
    // 110.
    QTest::newRow("2, step 3: on the coordinate") << "60,100,150,110,2" << 3 << QList<int>{102, 105, 108};
    // Direction 4 runs right to left, so the same multiples of 3 come in falling order.
    QTest::newRow("4, step 3: right to left") << "100,60,110,150,4" << 3 << QList<int>{108, 105, 102};
    // Direction 3 ignores the step and pauses on rows that are multiples of 5, from y2 down; row
    // 100 is y1, which is never painted, so it gives no pause.
    QTest::newRow("3, step 1: every fifth row") << "60,100,150,120,3" << 1 << QList<int>{120, 115, 110, 105};
    QTest::newRow("3, step 6: every fifth row") << "60,100,150,120,3" << 6 << QList<int>{120, 115, 110, 105};
    // Between 95 and 99 the only multiple of 5 is 95, which is y1, so this sweep pauses nowhere.
    QTest::newRow("3: row y1 makes no pause") << "60,95,150,99,3" << 1 << QList<int>{};
}

void TestPainter::pauses()
{
    QFETCH(QString, sweep);
    QFETCH(int, step);
    QFETCH(QList<int>, at);
    PauseCounter pauses;
    PaintStroke(m_target, m_mask, kSquare + sweep, step, clBlue);
    // Expected lists are for one pass; the record has two pieces, so the list appears twice.
    QCOMPARE(pauses.at, at + at);
}

void TestPainter::sweepAtTheEdgePaintsTheMaskFrame()
{
    PauseCounter pauses;
    // No outline at all: only the mask's frame is black.
    QCOMPARE(PaintStroke(m_target, m_mask, "}0,0,249,249,1", 3, clBlue), PaintStatus::Complete);
    PixelSet frame;
    for (int i = 0; i < 250; ++i)
        frame += PixelSet{{i, 0}, {i, 249}, {0, i}, {249, i}};
    QCOMPARE(pixelsOf(m_target, clBlue), frame);
}

void TestPainter::clearingTheFlagInsideAPauseStopsAtTheNextPixel()
{
    PauseCounter pauses;
    // The second pause really waits; a handler run inside it clears the flag.
    pauses.onPause = [](int count) {
        if (count == 2)
            QTimer::singleShot(0, [] { DrawEnabled = false; });
        Delay(1);
    };
    QCOMPARE(PaintStroke(m_target, m_mask, kSquare + "100,60,140,150,1", 3, clBlue), PaintStatus::Stopped);
    QCOMPARE(pauses.at, (QList<int>{102, 105}));
    QCOMPARE(pixelsOf(m_target, clBlue), rect(100, 60, 104, 150)); // column 105 not begun
    QVERIFY(!DrawEnabled);
}

void TestPainter::ownFlagIsIndependentOfTheMainOne()
{
    PauseCounter pauses;
    bool own = true;
    DrawEnabled = false;
    // With own given, DrawEnabled is ignored: painting completes although the main flag is false.
    QCOMPARE(PaintStroke(m_target, m_mask, kSquare + "100,60,140,150,1", 3, clBlue, own),
             PaintStatus::Complete);
    QCOMPARE(pixelsOf(m_target, clBlue), rect(100, 60, 140, 150));

    own = false;
    DrawEnabled = true;
    m_target.image().fill(Qt::white);
    QCOMPARE(PaintStroke(m_target, m_mask, kSquare + "100,60,140,150,1", 3, clBlue, own),
             PaintStatus::Stopped);
    QVERIFY(pixelsOf(m_target, clBlue).isEmpty());
    // With own false nothing turns blue, yet both passes still record their 13 pauses, 102 to 138,
    // giving 26.
    QVERIFY(pauses.at.size() == 13 * 2);
}

void TestPainter::malformedRecordPaintsNothing()
{
    PauseCounter pauses;
    const QImage before = m_target.image();
    // A point with one item, a sweep without a direction and a non-integer coordinate: each is
    // refused before anything is painted or paused.
    for (const char* bad : {"100,40;140", "100,40;140,40}100,40,140,60", "100,40;1x,40}100,40,140,60,1"}) {
        QCOMPARE(PaintStroke(m_target, m_mask, bad, 3, clBlue), PaintStatus::Malformed);
        QCOMPARE(m_target.image(), before);
    }
    QVERIFY(pauses.at.isEmpty());
}

void TestPainter::outOfRangeCoordinatesAreHarmless()
{
    PauseCounter pauses;
    QCOMPARE(PaintStroke(m_target, m_mask, "-50,-50;300,-50;300,300;-50,300}-10,-10,260,260,2", 6, clBlue),
             PaintStatus::Complete);
    // Coordinates beyond the raster are clipped: the outline and sweep both exceed all four edges,
    // so all 62500 pixels turn blue.
    QCOMPARE(pixelsOf(m_target, clBlue).size(), 250 * 250);
    // At step 6 rows -10 to 260 hold the multiples -6, 0, up to 258, that is 264 / 6 + 1 = 45 per
    // pass.
    QCOMPARE(pauses.at.first(), -6); // the pause rule holds outside the raster too
    QCOMPARE(pauses.at.size(), 2 * 45);
    m_target.image().fill(Qt::white);
    // Coordinates near the int limits, including y2 = -2147483647, must still complete.
    QCOMPARE(PaintStroke(m_target, m_mask, "0,0;2000000000,0;0,2000000000}0,0,10,-2147483647,4", 1, clBlue),
             PaintStatus::Complete);
    QCOMPARE(m_mask.pixel(10, 10), 0);
}

void TestPainter::staticFillCoversTheOutline()
{
    QCOMPARE(FillStrokeOutline(m_target, "100,40;140,40;140,60;100,60}100,40,140,60,1", clBlack),
             PaintStatus::Complete);
    QCOMPARE(pixelsOf(m_target, clBlack), rect(100, 40, 140, 60));
    // No sweep part needed; an unreadable outline is refused.
    QCOMPARE(FillStrokeOutline(m_target, "10,10;20,10;20,20", clBlack), PaintStatus::Complete);
    QCOMPARE(m_target.pixel(15, 15), int(clBlack));
    QCOMPARE(FillStrokeOutline(m_target, "10,10;20}", clBlack), PaintStatus::Malformed);
}

QTEST_MAIN(TestPainter)
#include "test_painter.moc"
