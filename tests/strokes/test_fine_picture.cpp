// Pictures on a screen at device pixel ratio 2: the fine raster against the 250 x 250 raster (what
// ratio 1 shows, pixel for pixel as before) scaled up.
#include "strokes/painter.h"
#include "strokes/picture.h"

#include <QApplication>
#include <QTest>

using namespace zixue;

namespace {

// A slanted quadrilateral and a triangle: edges at several angles, uncovered left to right and
// bottom to top.
const QString kSlanted = QStringLiteral("60,40;200,90;190,120;50,70}50,40,200,120,1");
const QString kTriangle = QStringLiteral("120,140;230,230;40,220}40,140,230,230,3");

struct Pauses
{
    explicit Pauses(std::function<void(int count)> onPause = {})
    {
        setPauseHook([this, onPause](int) {
            ++count;
            if (onPause)
                onPause(count);
        });
    }
    ~Pauses() { setPauseHook({}); }
    int count = 0;
};

// How far a fine pixel is from white, 0 (white) to 255 (full colour).
int ink(QRgb c)
{
    return 255 - std::min({qRed(c), qGreen(c), qBlue(c)});
}

// Mean ink of the fine pixels of one cell.
int cellInk(const Picture& picture, int x, int y)
{
    const QImage& fine = picture.fine();
    int sum = 0, n = 0;
    for (int fy = picture.fineEdge(y); fy < picture.fineEdge(y + 1); ++fy)
        for (int fx = picture.fineEdge(x); fx < picture.fineEdge(x + 1); ++fx, ++n)
            sum += ink(fine.pixel(fx, fy));
    return n ? sum / n : 0;
}

bool inked(const Picture& picture, int x, int y)
{
    return ink(toQRgb(TColor(picture.pixel(x, y)))) > 127;
}

// A cell whose 3 x 3 neighbourhood on the plain raster is all inked or all blank.
bool inside(const Picture& picture, int x, int y)
{
    const bool centre = inked(picture, x, y);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (picture.pixel(x + dx, y + dy) != Picture::kInvalidColour && inked(picture, x + dx, y + dy) != centre)
                return false;
    return true;
}

struct Comparison
{
    int differing = 0;      // cells whose fine ink disagrees with the plain pixel
    int differingInside = 0; // of those, cells away from any edge
    int inked = 0;          // inked cells of the plain raster
};

Comparison compare(const Picture& picture)
{
    Comparison c;
    for (int y = 0; y < Picture::kSize; ++y)
        for (int x = 0; x < Picture::kSize; ++x) {
            const bool plain = inked(picture, x, y);
            c.inked += plain;
            if ((cellInk(picture, x, y) > 127) != plain) {
                ++c.differing;
                c.differingInside += inside(picture, x, y);
            }
        }
    return c;
}

} // namespace

class TestFinePicture : public QObject
{
    Q_OBJECT
private slots:
    void init() { DrawEnabled = true; }
    void gridIsSharpAndShownAtFullResolution();
    void strokesMatchThePlainRasterWithSmoothEdges();
    void stoppedMidStrokeShowsTheSameUncoveredPart_data();
    void stoppedMidStrokeShowsTheSameUncoveredPart();
    void wholeCharacterFillMatchesToo();
};

void TestFinePicture::gridIsSharpAndShownAtFullResolution()
{
    Picture picture(QStringLiteral("TntImage1"));
    QCOMPARE(picture.devicePixelRatioF(), 2.0);
    DrawGrid(picture, clRed);
    QVERIFY(picture.hasFine());
    QCOMPARE(picture.fine().size(), QSize(500, 500));

    const QImage& fine = picture.fine();
    const QRgb red = qRgb(255, 0, 0);
    // Centre cross: the cell row 125 is exactly device rows 250 and 251, pure red, with white on
    // either side away from the diagonals; the same for the column.
    for (int x : {30, 100, 160, 220}) {
        QCOMPARE(fine.pixel(2 * x, 250), red);
        QCOMPARE(fine.pixel(2 * x, 251), red);
        QCOMPARE(fine.pixel(2 * x, 249), qRgb(255, 255, 255));
        QCOMPARE(fine.pixel(2 * x, 252), qRgb(255, 255, 255));
        QCOMPARE(fine.pixel(250, 2 * x), red);
        QCOMPARE(fine.pixel(251, 2 * x + 1), red);
    }
    // Frame: two device pixels of black on every side.
    for (auto [x, y] : {std::pair{0, 300}, std::pair{1, 300}, std::pair{499, 7}, std::pair{300, 498}})
        QCOMPARE(fine.pixel(x, y), qRgb(0, 0, 0));
    // Diagonals: dash-dot runs where the plain raster has them, antialiased.
    QVERIFY(cellInk(picture, 4, 4) > 60);   // first dash
    QCOMPARE(cellInk(picture, 12, 12), 0);  // first gap
    QVERIFY(cellInk(picture, 16, 16) > 60); // dot
    QCOMPARE(compare(picture).differingInside, 0);

    // The widget shows the fine raster, not the plain one blown up.
    QImage shown = picture.grab().toImage().convertToFormat(QImage::Format_RGB32);
    shown.setDevicePixelRatio(1);
    QCOMPARE(shown.size(), QSize(500, 500));
    QCOMPARE(shown, picture.fine());
}

void TestFinePicture::strokesMatchThePlainRasterWithSmoothEdges()
{
    Picture picture(QStringLiteral("TntImage1"));
    Picture mask(QStringLiteral("TntImage2"));
    QVERIFY(!mask.hasFine()); // a mask is never shown: it gets no grid, so no fine raster
    DrawGrid(picture, clRed);
    Pauses pauses;
    QCOMPARE(PaintStroke(picture, mask, kSlanted, 3, clBlack), PaintStatus::Complete);
    QCOMPARE(PaintStroke(picture, mask, kTriangle, 3, clBlue), PaintStatus::Complete);

    // Same shape: the cells the two rasters disagree on all lie on an edge, and are few.
    const Comparison c = compare(picture);
    QCOMPARE(c.differingInside, 0);
    QVERIFY2(c.differing * 20 < c.inked, qPrintable(QStringLiteral("%1 of %2").arg(c.differing).arg(c.inked)));

    // Smooth edges: along the slanted edges device pixels take values between the stroke and the
    // ground, where the plain raster only has the two.
    int between = 0;
    const QImage& fine = picture.fine();
    for (int fy = 2 * 41; fy < 2 * 119; ++fy)
        for (int fx = 2 * 51; fx < 2 * 199; ++fx)
            if (const int k = ink(fine.pixel(fx, fy)); k > 40 && k < 215 && qRed(fine.pixel(fx, fy)) == qGreen(fine.pixel(fx, fy)))
                ++between;
    QVERIFY2(between > 200, qPrintable(QString::number(between)));
    // Interior solid in the stroke colour; blue for the second stroke.
    QCOMPARE(fine.pixel(2 * 120, 2 * 72), qRgb(0, 0, 0));
    QCOMPARE(fine.pixel(2 * 120, 2 * 200), qRgb(0, 0, 255));
}

void TestFinePicture::stoppedMidStrokeShowsTheSameUncoveredPart_data()
{
    QTest::addColumn<int>("stopAt");
    QTest::newRow("first pause") << 1;
    QTest::newRow("a third of the way") << 17;
    QTest::newRow("last column") << 50;
}

void TestFinePicture::stoppedMidStrokeShowsTheSameUncoveredPart()
{
    QFETCH(int, stopAt);
    Picture mask(QStringLiteral("TntImage2"));
    Picture gridOnly(QStringLiteral("grid"));
    DrawGrid(gridOnly, clRed);
    Picture full(QStringLiteral("full"));
    DrawGrid(full, clRed);
    {
        Pauses pauses;
        QCOMPARE(PaintStroke(full, mask, kSlanted, 3, clBlack), PaintStatus::Complete);
    }

    Picture picture(QStringLiteral("TntImage1"));
    DrawGrid(picture, clRed);
    Pauses pauses([stopAt](int count) {
        if (count == stopAt)
            DrawEnabled = false;
    });
    QCOMPARE(PaintStroke(picture, mask, kSlanted, 3, clBlack), PaintStatus::Stopped);
    QCOMPARE(pauses.count, stopAt);
    QCOMPARE(compare(picture).differingInside, 0);

    // Columns 50 to 200 are uncovered left to right, pausing on every third: the stop falls before
    // column 48 + 3 * stopAt. The fine raster is the finished stroke left of it and the bare grid
    // from it on, like the plain one.
    const int stop = 48 + 3 * stopAt;
    QCOMPARE(picture.image().copy(0, 0, stop, 250), full.image().copy(0, 0, stop, 250));
    QCOMPARE(picture.image().copy(stop, 0, 250 - stop, 250), gridOnly.image().copy(stop, 0, 250 - stop, 250));
    QCOMPARE(picture.fine().copy(0, 0, 2 * stop, 500), full.fine().copy(0, 0, 2 * stop, 500));
    QCOMPARE(picture.fine().copy(2 * stop, 0, 500 - 2 * stop, 500),
             gridOnly.fine().copy(2 * stop, 0, 500 - 2 * stop, 500));
}

void TestFinePicture::wholeCharacterFillMatchesToo()
{
    Picture picture(QStringLiteral("TntImage1"));
    DrawGrid(picture, clRed);
    QCOMPARE(FillStrokeOutline(picture, kSlanted, clBlack), PaintStatus::Complete);
    QCOMPARE(FillStrokeOutline(picture, kTriangle, clBlack), PaintStatus::Complete);
    const Comparison c = compare(picture);
    QCOMPARE(c.differingInside, 0);
    QVERIFY(c.differing * 20 < c.inked);
    // Filled once per stroke, whatever the number of "}" pieces: antialiased edges as after
    // painting the same stroke, not darker.
    Picture filled(QStringLiteral("filled"));
    DrawGrid(filled, clRed);
    FillStrokeOutline(filled, kSlanted, clBlack); // two pieces: drawn twice on the plain raster
    Picture painted(QStringLiteral("painted"));
    Picture mask(QStringLiteral("TntImage2"));
    DrawGrid(painted, clRed);
    Pauses pauses;
    PaintStroke(painted, mask, kSlanted, 3, clBlack);
    QCOMPARE(filled.fine(), painted.fine());
}

int main(int argc, char** argv)
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestFinePicture test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_fine_picture.moc"
