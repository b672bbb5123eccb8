// The stroke matcher and a practice run, on hand-made medians.
#include "practice/practice_session.h"
#include "practice/stroke_matcher.h"
#include "practice/stroke_trials.h"

#include <QtTest>

using namespace zixue::practice;

namespace {

Polyline line(std::initializer_list<QPointF> points)
{
    return Polyline(points);
}

// Three horizontal strokes 40 px apart, as in 三, and a vertical one through them.
const QList<Polyline> kBars{line({{40, 60}, {210, 60}}), line({{40, 100}, {210, 100}}),
                            line({{40, 140}, {210, 140}}), line({{125, 40}, {125, 200}})};

Polyline shifted(const Polyline& l, QPointF by)
{
    Polyline out;
    for (const QPointF& p : l)
        out.append(p + by);
    return out;
}

} // namespace

class TestStrokeMatcher : public QObject
{
    Q_OBJECT
private slots:
    void resampleSpacesPointsEvenly()
    {
        const Polyline corner = line({{0, 0}, {100, 0}, {100, 100}});
        // The corner path is 200 long, so five even points fall every 50 along it, one of them
        // exactly on the corner.
        const Polyline r = resample(corner, 5);
        QCOMPARE(r.size(), 5);
        const QList<QPointF> expected{{0, 0}, {50, 0}, {100, 0}, {100, 50}, {100, 100}};
        for (int i = 0; i < 5; ++i)
            QVERIFY2(QLineF(r[i], expected[i]).length() < 1e-9, qPrintable(QString::number(i)));
        // A click without movement: the point repeated.
        QCOMPARE(resample(line({{7, 8}, {7, 8}}), 3), line({{7, 8}, {7, 8}, {7, 8}}));
    }

    void frechet_data()
    {
        QTest::addColumn<Polyline>("a");
        QTest::addColumn<Polyline>("b");
        QTest::addColumn<double>("distance");
        QTest::newRow("same") << line({{0, 0}, {10, 0}}) << line({{0, 0}, {10, 0}}) << 0.0;
        QTest::newRow("parallel") << line({{0, 0}, {10, 0}}) << line({{0, 3}, {10, 3}}) << 3.0;
        // The same path walked the other way: the ends must be coupled across the whole length.
        QTest::newRow("reversed") << line({{0, 0}, {10, 0}}) << line({{10, 0}, {0, 0}}) << 10.0;
        // a's middle point (5,0) has to be paired with (0,1) or (10,1), each hypot(5,1) ≈ 5.10
        // away.
        QTest::newRow("unequal counts") << line({{0, 0}, {5, 0}, {10, 0}}) << line({{0, 1}, {10, 1}}) << std::hypot(5.0, 1.0);
    }
    void frechet()
    {
        QFETCH(Polyline, a);
        QFETCH(Polyline, b);
        QFETCH(double, distance);
        // QCOMPARE on doubles compares fuzzily, so the hypot value need not be bit-exact.
        QCOMPARE(discreteFrechet(a, b), distance);
    }

    void parseMedianRefusesBadText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("points"); // -1: refused
        // A point is 'x,y' and points are separated by ';'. Each point needs exactly two numeric
        // items; empty text and nan are refused.
        QTest::newRow("two points") << "10,20;30,40" << 2;
        QTest::newRow("one item") << "10;30,40" << -1;
        QTest::newRow("three items") << "10,20,5" << -1;
        QTest::newRow("letters") << "a,b" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("not a number") << "nan,3" << -1;
    }
    void parseMedianRefusesBadText()
    {
        QFETCH(QString, text);
        QFETCH(int, points);
        const auto m = parseMedian(text);
        QCOMPARE(m ? int(m->size()) : -1, points);
    }

    void judgeStroke_data()
    {
        QTest::addColumn<int>("expected");
        QTest::addColumn<Polyline>("drawn");
        QTest::addColumn<bool>("matched");
        QTest::addColumn<QString>("explanation"); // a part of it
        // A wavy line near bar 0, a few pixels off it and short of each end.
        const Polyline wobbly = line({{44, 63}, {90, 57}, {150, 62}, {205, 58}});
        QTest::newRow("honest attempt") << 0 << wobbly << true << "matched";
        QTest::newRow("shifted a little") << 0 << shifted(kBars[0], {8, 9}) << true << "matched";
        QTest::newRow("reversed") << 0 << Polyline(wobbly.rbegin(), wobbly.rend()) << false << "wrong direction";
        // Only half the length: the start fits but the end is far off, which the explanation
        // names.
        QTest::newRow("half drawn") << 0 << line({{40, 60}, {110, 60}}) << false << "ends";
        QTest::newRow("a dot") << 0 << line({{40, 60}, {41, 60}}) << false << "too short";
        // Stroke numbers in the explanation count from 1, while expected is a zero-based index.
        QTest::newRow("later stroke") << 0 << kBars[2] << false << "stroke order: that is stroke 3";
        QTest::newRow("earlier stroke") << 2 << kBars[0] << false << "that is stroke 1, already written";
        // Between two strokes but much nearer the next one: it is that one.
        QTest::newRow("closer to the next") << 0 << shifted(kBars[0], {0, 28}) << false << "stroke order: that is stroke 2";
        QTest::newRow("vertical for horizontal") << 0 << kBars[3] << false << "shape or place differs";
        // Index 9 is past the four medians, so no stroke can be expected there.
        QTest::newRow("no such stroke") << 9 << wobbly << false << "no such stroke";
    }
    void judgeStroke()
    {
        QFETCH(int, expected);
        QFETCH(Polyline, drawn);
        QFETCH(bool, matched);
        QFETCH(QString, explanation);
        const StrokeVerdict v = zixue::practice::judgeStroke(kBars, expected, drawn);
        QCOMPARE(v.matched, matched);
        QVERIFY2(v.explanation().contains(explanation), qPrintable(v.explanation()));
    }

    void sessionCountsMistakesAndHints()
    {
        // Only the three horizontal bars, so the vertical kBars[3] is wrong for every stroke.
        PracticeSession s(kBars.mid(0, 3));
        QCOMPARE(s.strokeCount(), 3);
        QVERIFY(s.submit(kBars[0]).verdict.matched);
        // Three misses on stroke 2: the third brings the hint, and each is a mistake.
        for (int miss = 1; miss <= 3; ++miss) {
            const auto out = s.submit(kBars[3]);
            QVERIFY(!out.verdict.matched);
            // The hint comes only on the third miss of the same stroke, and every miss counts as a
            // mistake.
            QCOMPARE(out.hint, miss == 3);
        }
        QCOMPARE(s.missesOnStroke(), 3);
        QVERIFY(s.submit(kBars[1]).verdict.matched);
        // A match resets the miss count for the next stroke.
        QCOMPARE(s.missesOnStroke(), 0);
        const auto last = s.submit(kBars[2]);
        QVERIFY(last.finished);
        QVERIFY(s.finished());
        QCOMPARE(s.resultText(), QStringLiteral("3 strokes, 3 mistakes"));
        // Submissions after the end report finished and change no count.
        QVERIFY(s.submit(kBars[2]).finished); // nothing changes after the end
        QCOMPARE(s.mistakes(), 3);
        // resultLine writes the singular for a count of 1.
        QCOMPARE(resultLine(1, 1), QStringLiteral("1 stroke, 1 mistake"));
        QCOMPARE(resultLine(10, 0), QStringLiteral("10 strokes, 0 mistakes"));
    }

    void distortedStrokesStayHonest()
    {
        // The trials' made-up attempts are mild: every one stays near its median.
        StrokeDistorter distorter(1);
        for (int i = 0; i < 200; ++i) {
            const Polyline d = distorter.distort(kBars[i % 4]);
            QVERIFY(d.size() >= 6);
            // Both lines are resampled to 33 points before comparing, so the distorted point count
            // does not sway the distance.
            QVERIFY(discreteFrechet(resample(d, 33), resample(kBars[i % 4], 33)) < 25);
        }
    }
};

QTEST_GUILESS_MAIN(TestStrokeMatcher)
#include "test_stroke_matcher.moc"
