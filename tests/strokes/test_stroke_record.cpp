/*
 * Tests parseStrokeRecord and formatStrokeRecord. Text is split at "}": the first piece is the
 * outline, ";"-separated "x,y" points, the second holds ";"-separated sweeps of five items, the
 * last a direction kept as text. A refused text yields an empty optional and fills the error
 * string; odd but readable texts are kept, with extra items and later pieces not read. The round
 * trip checks that formatting a parsed record reads back to the same outline and sweeps.
 */
#include "strokes/stroke_record.h"

#include <QTest>

using namespace zixue;

class TestStrokeRecord : public QObject
{
    Q_OBJECT
private slots:
    void parsesWellFormed();
    void refusesMalformed_data();
    void refusesMalformed();
    void keepsOddButReadableRecords_data();
    void keepsOddButReadableRecords();
    void formatRoundTrips();
};

void TestStrokeRecord::parsesWellFormed()
{
    const auto record = parseStrokeRecord("100,40;140,40;140,60;100,60}100,40,140,60,1;0,-3,249,7,3");
    QVERIFY(record);
    QCOMPARE(record->outline, (QList<QPoint>{{100, 40}, {140, 40}, {140, 60}, {100, 60}}));
    // The direction stays a string, so "1" and " 1" differ.
    QCOMPARE(record->sweeps, (QList<Sweep>{{100, 40, 140, 60, "1"}, {0, -3, 249, 7, "3"}}));
    // Two "}"-separated pieces give two passes.
    QCOMPARE(record->passes, 2);
}

void TestStrokeRecord::refusesMalformed_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("no sweep part") << "100,40;140,40;140,60";
    QTest::newRow("no sweep part, trailing brace") << "100,40;140,40}";
    QTest::newRow("only a brace") << "}";
    QTest::newRow("x not integer") << "1a0,40;140,40}100,40,140,60,1";
    QTest::newRow("y is a fraction") << "100,40.5;140,40}100,40,140,60,1";
    QTest::newRow("point with one item") << "100;140,40}100,40,140,60,1";
    QTest::newRow("empty point") << "100,40;;140,40}100,40,140,60,1";
    QTest::newRow("sweep with four items") << "100,40;140,40}100,40,140,60";
    QTest::newRow("sweep coordinate not integer") << "100,40}100,x,140,60,1";
    QTest::newRow("empty sweep") << "100,40}100,40,140,60,1;;1,1,2,2,1";
    // A coordinate too large for int is refused rather than wrapped.
    QTest::newRow("overflow") << "99999999999,40}100,40,140,60,1";
}

void TestStrokeRecord::refusesMalformed()
{
    QFETCH(QString, text);
    QString error;
    QVERIFY(!parseStrokeRecord(text, &error));
    // Each refusal must come with a message.
    QVERIFY(!error.isEmpty());
}

void TestStrokeRecord::keepsOddButReadableRecords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("sweeps");
    QTest::addColumn<int>("passes");
    QTest::newRow("empty text") << "" << 0 << 0 << 0;
    QTest::newRow("empty sweep part") << "1,2}}" << 1 << 0 << 2;
    // A third piece is not read as sweeps, yet it raises passes to 3.
    QTest::newRow("three pieces") << "1,2;3,4}1,2,3,4,1}junk" << 2 << 1 << 3;
    // A third item on a point and a sixth on a sweep are dropped silently.
    QTest::newRow("extra items ignored") << "1,2,9;3,4}1,2,3,4,1,7" << 2 << 1 << 2;
    // The direction " 1" is kept as text; the painter paints nothing for it.
    QTest::newRow("unknown direction kept") << "1,2}1,2,3,4, 1" << 1 << 1 << 2;
}

void TestStrokeRecord::keepsOddButReadableRecords()
{
    QFETCH(QString, text);
    QFETCH(int, points);
    QFETCH(int, sweeps);
    QFETCH(int, passes);
    const auto record = parseStrokeRecord(text);
    QVERIFY(record);
    QCOMPARE(record->outline.size(), points);
    QCOMPARE(record->sweeps.size(), sweeps);
    QCOMPARE(record->passes, passes);
}

void TestStrokeRecord::formatRoundTrips()
{
    StrokeRecord record;
    record.outline = {{10, 20}, {30, 40}, {-1, 250}};
    record.sweeps = {{10, 20, 30, 40, "2"}, {0, 0, 5, 5, "4"}};
    const QString text = formatStrokeRecord(record);
    // Points join with ";" inside the outline and sweep items with ",".
    QCOMPARE(text, QString("10,20;30,40;-1,250}10,20,30,40,2;0,0,5,5,4"));
    QCOMPARE(parseStrokeRecord(text), std::optional<StrokeRecord>(record));

    // Found by the fuzz target: a record without sweeps (the empty text's, or an outline alone)
    // used to be written as "...}", which reads back as a record with no sweep part; a sweep with
    // an empty direction as "x1,y1,x2,y2,", which reads back as a sweep of four items.
    for (const char* input : {"", "}}", "1,2;3,4}}", "1,2}1,2,3,4,,;5,6,7,8,,9",
                              "100,40;144,40;249,2140,60;101,0}101,40,60,0,40104,,60,1"}) {
        // Every fuzz input must parse, and its formatted text must parse again to the same outline
        // and sweeps; passes are not compared.
        const auto parsed = parseStrokeRecord(QString::fromLatin1(input));
        QVERIFY2(parsed, input);
        const auto again = parseStrokeRecord(formatStrokeRecord(*parsed));
        QVERIFY2(again, input);
        QCOMPARE(again->outline, parsed->outline);
        QCOMPARE(again->sweeps, parsed->sweeps);
    }
}

QTEST_GUILESS_MAIN(TestStrokeRecord)
#include "test_stroke_record.moc"
