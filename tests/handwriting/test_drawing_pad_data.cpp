// The drawing pad on the full database: 中 drawn with the mouse comes first among every character,
// and choosing it lists its entries.
#include "dictionary/chinese_english_tab.h"
#include "drawing_test_support.h"
#include "handwriting/drawing_pad.h"
#include "shell/main_database.h"
#include "shell/widgets.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace zixue;
using namespace zixue::handwriting;
using namespace zixue::test;

class TestDrawingPadData : public QObject
{
    Q_OBJECT
private slots:
    // This needs the built data: ZIXUE_APP_DIR must name a folder holding hanziku.mdb. The working
    // directory is set to that folder before MainDatabase is made.
    void zhongAmongAllCharacters()
    {
        const QString app = qEnvironmentVariable("ZIXUE_APP_DIR");
        QVERIFY2(QFile::exists(app + QStringLiteral("/hanziku.mdb")), "build the data first: scripts/build");
        QVERIFY(QDir::setCurrent(app));
        MainDatabase db(nullptr);
        ChineseEnglishTab tab(db, nullptr);
        tab.resize(748, 400);
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        QTest::mouseClick(tab.findChild<QToolButton*>(QStringLiteral("HandwritingButton")), Qt::LeftButton);
        // Loading every character's medians can take longer than QTRY's default wait, so this
        // waits up to 30 s.
        QTRY_VERIFY_WITH_TIMEOUT(tab.drawingPad(), 30000);
        DrawingPad* pad = tab.drawingPad();
        QVERIFY(pad);
        QVERIFY(QTest::qWaitForWindowExposed(pad));
        saveShot(&tab, "handwriting-tab.png");
        for (int i = 0; i < 2; ++i)
            drawStroke(pad->canvas(), kZhong[i]);
        // With the full data, two strokes already fill the row to kCandidates.
        QCOMPARE(pad->candidates().size(), DrawingPad::kCandidates);
        saveShot(pad, "handwriting-half-full-data.png");
        for (int i = 2; i < 4; ++i)
            drawStroke(pad->canvas(), kZhong[i]);
        // Prints the final row, so a failure shows what came first instead of 中.
        qInfo().noquote() << "candidates:" << pad->candidates().join(QLatin1Char(' '));
        QCOMPARE(pad->candidates().first(), QStringLiteral("中"));
        saveShot(pad, "handwriting-finished-full-data.png");

        QTest::mouseClick(pad->candidateButton(0), Qt::LeftButton);
        QCOMPARE(tab.findChild<QLineEdit*>(QStringLiteral("TntEdit2"))->text(), QStringLiteral("中"));
        // Every entry must start with 中, with 中 itself first. More than 20 entries shows the
        // lookup returns the prefix matches, not just the one character.
        const QStringList words = db.query(4)->column(QStringLiteral("words"));
        QVERIFY(words.size() > 20);
        QCOMPARE(words.first(), QStringLiteral("中"));
        for (const QString& w : words)
            QVERIFY2(w.startsWith(QStringLiteral("中")), qPrintable(w));
        saveShot(&tab, "handwriting-tab-after.png");
    }
};

QTEST_MAIN(TestDrawingPadData)
#include "test_drawing_pad_data.moc"
