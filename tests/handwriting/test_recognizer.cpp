// The recogniser on a few hand-made characters (250 x 250, y down).
#include "handwriting/recognizer.h"

#include <QtTest>

using namespace zixue::handwriting;

namespace {

// Strokes on the 250 x 250 canvas, with y pointing down. kTopRight is a single stroke that turns a
// corner, like the second stroke of 口.
const Polyline kTop{{40, 60}, {210, 60}};
const Polyline kMiddle{{40, 125}, {210, 125}};
const Polyline kBottom{{20, 200}, {230, 200}};
const Polyline kDown{{125, 20}, {125, 230}};
const Polyline kLeftSide{{60, 50}, {60, 200}};
const Polyline kTopRight{{60, 50}, {190, 50}, {190, 200}};

// The drawing moved, shrunk and squashed the way a learner's drawing is.
QList<Polyline> drawn(QList<Polyline> strokes, double sx = 0.4, double sy = 0.5, QPointF shift = {300, 10})
{
    // Each point is scaled and then shifted. For example, kMiddle's (40,125) becomes (40·0.4+300,
    // 125·0.5+10) = (316, 72.5). A match must survive the move, the shrink and the change of
    // aspect.
    for (Polyline& s : strokes)
        for (QPointF& p : s)
            p = QPointF(p.x() * sx, p.y() * sy) + shift;
    return strokes;
}

Recognizer sample()
{
    // The third argument breaks ties: equalLikenessGoesToTheMoreCommon shows the lower value
    // winning.
    Recognizer r;
    r.addCharacter(QStringLiteral("一"), {kMiddle}, 0);
    r.addCharacter(QStringLiteral("二"), {kTop, kBottom}, 1);
    r.addCharacter(QStringLiteral("三"), {kTop, kMiddle, kBottom}, 2);
    r.addCharacter(QStringLiteral("十"), {kMiddle, kDown}, 3);
    r.addCharacter(QStringLiteral("干"), {kTop, kMiddle, kDown}, 4);
    r.addCharacter(QStringLiteral("口"), {kLeftSide, kTopRight, {{60, 200}, {190, 200}}}, 5);
    return r;
}

} // namespace

class TestRecognizer : public QObject
{
    Q_OBJECT
private slots:
    void findsTheDrawnCharacter_data()
    {
        QTest::addColumn<QList<Polyline>>("strokes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one line, anywhere") << drawn({kMiddle}) << QStringLiteral("一");
        QTest::newRow("cross") << drawn({kMiddle, kDown}) << QStringLiteral("十");
        // The rows check that stroke order, two strokes drawn as one, one stroke split in two, and
        // a missing stroke still find the right character.
        QTest::newRow("cross, strokes swapped") << drawn({kDown, kMiddle}) << QStringLiteral("十");
        QTest::newRow("three lines") << drawn({kTop, kMiddle, kBottom}) << QStringLiteral("三");
        QTest::newRow("three, two swapped") << drawn({kTop, kBottom, kMiddle}) << QStringLiteral("三");
        QTest::newRow("box, two strokes joined")
            << drawn({{{60, 200}, {60, 50}, {190, 50}, {190, 200}}, {{60, 200}, {190, 200}}}) << QStringLiteral("口");
        QTest::newRow("box, one stroke split")
            << drawn({kLeftSide, {{60, 50}, {190, 50}}, {{190, 50}, {190, 200}}, {{60, 200}, {190, 200}}})
            << QStringLiteral("口");
        // kTop with kDown matches 干 (top, middle, down) ahead of 十 (middle, down).
        QTest::newRow("a stroke too few") << drawn({kTop, kDown}) << QStringLiteral("干");
    }

    void findsTheDrawnCharacter()
    {
        QFETCH(QList<Polyline>, strokes);
        QFETCH(QString, expected);
        const QList<Candidate> found = sample().recognize(strokes);
        QVERIFY(!found.isEmpty());
        QCOMPARE(found.first().character, expected);
        // Candidates are sorted by distance, with 0.01 of slack for rounding.
        for (qsizetype i = 1; i < found.size(); ++i)
            QVERIFY(found[i - 1].distance <= found[i].distance + 0.01);
    }

    void equalLikenessGoesToTheMoreCommon()
    {
        Recognizer r;
        r.addCharacter(QStringLiteral("士"), {kTop, kDown, kBottom}, 900);
        r.addCharacter(QStringLiteral("土"), {kTop, kDown, kBottom}, 40);
        const QList<Candidate> found = r.recognize(drawn({kTop, kDown, kBottom}));
        // Identical strokes give equal distances, so 土 (40) comes before 士 (900).
        QCOMPARE(found.size(), 2);
        QCOMPARE(found[0].character, QStringLiteral("土"));
    }

    void candidatesHaveAboutTheDrawnStrokeCount()
    {
        const QList<Candidate> found = sample().recognize(drawn({kMiddle}), 10);
        QStringList names;
        for (const Candidate& c : found)
            names.append(c.character);
        // One drawn stroke brings back the one- and two-stroke characters only, even with room for
        // 10.
        QCOMPARE(names.size(), 3); // 一 and the two-stroke 二 and 十 only
        QVERIFY(!names.contains(QStringLiteral("三")));
    }

    void nothingDrawnFindsNothing()
    {
        const Recognizer r = sample();
        QVERIFY(r.recognize({}).isEmpty());
        // An empty drawing, a single empty stroke, and a recogniser with no characters all give
        // nothing.
        QVERIFY(r.recognize({Polyline{}}).isEmpty());
        QVERIFY(Recognizer().recognize(drawn({kMiddle})).isEmpty());
        // A dot, and a drawing of more strokes than any character: no crash.
        QVERIFY(!r.recognize({Polyline{{5, 5}}}).isEmpty());
        QList<Polyline> many(60, kMiddle);
        QVERIFY(r.recognize(many).isEmpty());
    }
};

// No widgets are used, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(TestRecognizer)
#include "test_recognizer.moc"
