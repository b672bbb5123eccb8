// Full-data checks of the reference content: against the pinned stroke outlines and stroke types,
// and the shapes of table wordbp made from it.
#include "hanziku-build/shapes.h"
#include "strokes/stroke_record.h"
#include "support/test_support.h"

#include <QPolygon>
#include <QTest>

using namespace zixue;
using namespace zixue::hanziku;

// Shares one loaded copy of the reference data across its tests: initTestCase fills the three
// members once, and each test reads them or works on its own copy of m_content.
class TestReferenceData final : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void contentMatchesTheStrokeData();
    void checkCatchesDataFaults_data();
    void checkCatchesDataFaults();
    void shapesFillTheGridCentred();

private:
    // Pristine content as loaded; checkCatchesDataFaults edits a copy so one data row's change
    // never reaches the next row or test.
    reference::Content m_content;
    // A folder path handed to the shape functions, not outline data itself.
    QString m_outlines;
    QJsonObject m_orders;
};

void TestReferenceData::initTestCase()
{
    const QString root = test::sourceDir();
    QString error;
    // On failure load gives an empty result and fills error, which QVERIFY2 prints before the
    // whole test case stops.
    auto content = reference::load(root + QStringLiteral("/content/reference"), &error);
    QVERIFY2(content, qPrintable(error));
    m_content = *content;
    m_outlines = root + QStringLiteral("/data/node_modules/hanzi-writer-data");
    // An empty object means the orders could not be read; error then says why.
    m_orders = readCncharOrders(root + QStringLiteral("/data/node_modules/cnchar-order/cnchar.order.min.js"), &error);
    QVERIFY2(!m_orders.isEmpty(), qPrintable(error));
    // Confirms the outline folder is readable, and pins 刮 at 8 strokes, which the "beyond the
    // stroke count" and "one stroke short" rows rely on.
    QVERIFY(outlineStrokeCount(m_outlines, QStringLiteral("刮")) == 8);
}

void TestReferenceData::contentMatchesTheStrokeData()
{
    ShapeReport report;
    // Fills report with any problems and with counts of rows, forms, examples and matches, all
    // checked below.
    checkContentAgainstData(m_content, m_outlines, m_orders, report);
    qInfo("%s", qPrintable(report.text()));
    QVERIFY2(report.problems.isEmpty(), qPrintable(report.problems.join(QLatin1Char('\n'))));
    // Pinned counts of the current content: adding or removing a row or example changes them.
    QCOMPARE(report.figures.componentRows, 169);
    QCOMPARE(report.figures.formItems, 239);
    QCOMPARE(report.figures.examples, 256);
    // Each of the 256 examples either matches its component type or is one of the 2 noted as
    // differing.
    QCOMPARE(report.componentTypesMatch + report.componentTypesNoted, 256);
    QCOMPARE(report.componentTypesNoted, 2);
    QCOMPARE(report.strokeTypesMatch, report.figures.strokeExamples);
}

// Each row names a component or stroke row, an example word in it, a replacement highlight
// (bracketed stroke numbers for component rows, a plain number for stroke rows) and text the
// single expected problem must contain.
void TestReferenceData::checkCatchesDataFaults_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("highlight");
    QTest::addColumn<QString>("problem");
    // [7][9] on 刮, which has 8 strokes, names a stroke that does not exist.
    QTest::newRow("beyond the stroke count") << "立刀旁" << "刮" << "[7][9]" << "刮 has no stroke 9";
    QTest::newRow("other strokes") << "止字旁" << "正" << "[1][2][3][4]" << "are not those of any form";
    QTest::newRow("one stroke short") << "立刀旁" << "刮" << "[8]" << "are not those of any form";
    QTest::newRow("noted but matching") << "夕字旁" << "然" << "[1][2][3]" << "noted as differing but matches";
    QTest::newRow("stroke row, wrong position") << "横" << "十" << "1" << "stroke 2 of 十 is not a 横";
}

void TestReferenceData::checkCatchesDataFaults()
{
    QFETCH(QString, row);
    QFETCH(QString, word);
    QFETCH(QString, highlight);
    // Copy per data row, so m_content stays unchanged.
    reference::Content content = m_content;
    bool changed = false;
    // Both kinds of rows are searched by name; the data table does not say which kind it means.
    for (reference::ComponentRow& r : content.components)
        for (reference::ComponentExample& e : r.examples)
            if (r.name == row && e.word == word) {
                e.highlight = highlight;
                changed = true;
            }
    for (reference::StrokeRow& r : content.strokes)
        for (reference::StrokeExample& e : r.examples)
            if (r.name == row && e.word == word) {
                // Stroke rows take the highlight as a number; "1" gives 1, and bracketed text
                // would give 0.
                e.position = highlight.toInt();
                changed = true;
            }
    // Fails when row or word matches no example, so a mistyped data row cannot pass unnoticed.
    QVERIFY(changed);
    ShapeReport report;
    checkContentAgainstData(content, m_outlines, m_orders, report);
    QFETCH(QString, problem);
    QVERIFY2(report.problems.join(QLatin1Char('\n')).contains(problem), qPrintable(report.problems.join(QLatin1Char('\n'))));
    // Exactly one problem: the single edit must not set off other complaints.
    QCOMPARE(report.problems.size(), 1);
}

void TestReferenceData::shapesFillTheGridCentred()
{
    ShapeReport report;
    // Each row is a wordbp row: [0] shape key, [1] stroke number, [2] stroke record text.
    const QList<QVariantList> rows = buildShapeRows(m_content, m_outlines, report);
    QVERIFY2(report.problems.isEmpty(), qPrintable(report.problems.join(QLatin1Char('\n'))));
    qInfo("wordbp rows: %lld", qlonglong(rows.size()));

    QHash<QString, QRect> bounds;
    QHash<QString, QList<int>> numbers;
    for (const QVariantList& row : rows) {
        const QString key = row[0].toString();
        const auto record = parseStrokeRecord(row[2].toString());
        QVERIFY2(record && record->outline.size() >= 3 && !record->sweeps.isEmpty(), qPrintable(key));
        // A missing key gives a null QRect, and uniting with a null rect yields the other, so the
        // first stroke starts the box.
        bounds[key] = bounds.value(key).united(QPolygon(record->outline).boundingRect());
        numbers[key].append(row[1].toInt());
    }
    QCOMPARE(bounds.size(), m_content.shapes.size());
    int filling = 0;
    for (const reference::ShapeSource& shape : m_content.shapes) {
        QList<int> expected;
        // Stroke numbers must run 1..n in order, e.g. a 3-stroke shape gives {1, 2, 3}.
        for (int i = 1; i <= shape.strokes.size(); ++i)
            expected << i;
        QCOMPARE(numbers.value(shape.key), expected);
        const QRect b = bounds.value(shape.key);
        // Centred, inside the margin (a pixel of rounding either way).
        QVERIFY2(std::abs(b.center().x() - 125) <= 2 && std::abs(b.center().y() - 125) <= 2, qPrintable(shape.key));
        QVERIFY2(b.left() >= kShapeMargin - 1 && b.right() <= 250 - kShapeMargin && b.top() >= kShapeMargin - 1 &&
                     b.bottom() <= 250 - kShapeMargin,
                 qPrintable(shape.key));
        // Filling the room on its longer side, unless it is a small stroke held at the largest enlargement.
        if (std::max(b.width(), b.height()) >= 250 - 2 * kShapeMargin - 3)
            ++filling;
        else
            QVERIFY2(std::max(b.width(), b.height()) < 250 - 2 * kShapeMargin, qPrintable(shape.key));
    }
    qInfo("shapes filling the room: %d of %lld", filling, qlonglong(m_content.shapes.size()));
    // Integer division: with 100 shapes, more than 90 must fill the room.
    QVERIFY(filling > m_content.shapes.size() * 9 / 10);
}

QTEST_GUILESS_MAIN(TestReferenceData)
#include "test_reference_data.moc"
