// The pen button of the Chinese-English tab and its drawing pad, on a few characters' medians.
#include "dictionary/chinese_english_tab.h"
#include "drawing_test_support.h"
#include "handwriting/drawing_pad.h"
#include "services/message_box.h"
#include "shell/main_database.h"
#include "support/test_support.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace zixue;
using namespace zixue::handwriting;
using namespace zixue::test;

namespace {

// Rows for the fixture database. Each stroke median is a string of "x,y" points joined by ";" and
// numbered from 1 per character. 由, 甲 and 申 have medians but no zidian row, so they only compete
// with 中 and 口 in the candidate row. 申请 starts with 申, not 中, so the prefix lookup after picking 中
// must leave it out.
const QString kFixture = QStringLiteral(R"sql(
INSERT INTO zidian (id, words, pinyin, english, biaozhi) VALUES
  (1, '中', 'zhōng', 'middle; centre', 'Y'),
  (2, '中国', 'Zhōng guó', 'China', ''),
  (3, '口', 'kǒu', 'mouth', ''),
  (4, '申请', 'shēn qǐng', 'to apply', '');
INSERT INTO strokemedian (wordname, strokenumber, points) VALUES
  ('中', 1, '47,74;56,80;58,85;72,141'),
  ('中', 2, '64,75;69,78;115,71;176,63;181,64;190,74;179,107;171,111'),
  ('中', 3, '77,134;81,131;168,120;183,121;188,123'),
  ('中', 4, '110,19;116,20;125,29;123,60;122,222'),
  ('口', 1, '56,77;66,86;70,94;81,170;85,183'),
  ('口', 2, '74,81;81,85;119,80;162,71;171,72;176,74;185,83;185,85;169,148;161,153'),
  ('口', 3, '90,175;96,170;159,162;173,162;182,165'),
  ('由', 1, '43,94;52,101;57,110;62,137;66,185;71,204'),
  ('由', 2, '60,96;68,101;113,96;174,84;184,84;190,89;195,94;189,145;183,182;176,195;176,211'),
  ('由', 3, '84,143;95,145;137,136;157,136'),
  ('由', 4, '110,22;124,33;124,43;122,172;121,177;116,182'),
  ('由', 5, '77,196;81,193;136,185;156,183;167,185'),
  ('甲', 1, '49,42;59,49;63,56;73,110;80,131'),
  ('甲', 2, '65,43;73,47;137,36;167,33;177,33;187,36;193,45;188,63;180,96;172,118;173,127'),
  ('甲', 3, '93,81;106,82;143,74;156,75'),
  ('甲', 4, '84,127;87,123;144,115;156,115;159,118'),
  ('甲', 5, '111,46;123,54;119,229'),
  ('申', 1, '50,69;60,77;63,83;73,134;79,152'),
  ('申', 2, '66,73;72,75;160,60;170,60;179,63;186,71;175,122;169,140;170,149'),
  ('申', 3, '91,106;104,107;137,101;153,102'),
  ('申', 4, '83,148;87,144;141,137;154,136;160,135'),
  ('申', 5, '111,15;123,25;124,35;120,235');
)sql");

} // namespace

class TestDrawingPad : public QObject
{
    Q_OBJECT
private slots:
    // The steps run in order on one pad: open it, draw half of 中, finish it, undo and redraw, pick
    // 中 into the empty box, pick 口 with a No answer, then clear.
    void drawZhongAndPickIt()
    {
        FixtureDatabase fixture(kFixture);
        MainDatabase db(nullptr);
        ChineseEnglishTab tab(db, nullptr);
        tab.resize(748, 400);
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        auto* pen = tab.findChild<QToolButton*>(QStringLiteral("HandwritingButton"));
        QVERIFY(pen);
        QTest::mouseClick(pen, Qt::LeftButton);
        // Right after the click the pen is disabled while the characters load. QTRY_VERIFY polls
        // until the pad exists, and the pen is enabled again by then.
        QVERIFY(!pen->isEnabled()); // reading the characters on a worker thread
        QTRY_VERIFY(tab.drawingPad());
        QVERIFY(pen->isEnabled());
        DrawingPad* pad = tab.drawingPad();
        QVERIFY(pad && pad->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(pad));
        QVERIFY(pad->candidates().isEmpty());

        for (int i = 0; i < 2; ++i)
            drawStroke(pad->canvas(), kZhong[i]);
        // Each drawStroke is one press and release, so two calls give exactly two strokes.
        QCOMPARE(pad->canvas()->strokes().size(), 2);
        // Candidates already appear after two of the four strokes.
        QVERIFY(!pad->candidates().isEmpty()); // after every stroke
        saveShot(pad, "handwriting-half.png");
        for (int i = 2; i < 4; ++i)
            drawStroke(pad->canvas(), kZhong[i]);
        QCOMPARE(pad->candidates().first(), QStringLiteral("中"));
        saveShot(pad, "handwriting-finished.png");

        // Undo takes the last stroke back; drawing it again brings 中 back.
        QTest::mouseClick(pad->findChild<QPushButton*>(QStringLiteral("HandwritingUndo")), Qt::LeftButton);
        // Undo removes exactly one stroke, so four strokes become three.
        QCOMPARE(pad->canvas()->strokes().size(), 3);
        QVERIFY(!pad->candidates().isEmpty());
        // The candidates are worked out again from the three strokes left, so 中 is no longer
        // first.
        QVERIFY(pad->candidates().first() != QStringLiteral("中"));
        drawStroke(pad->canvas(), kZhong[3]);
        QCOMPARE(pad->candidates().first(), QStringLiteral("中"));

        // MessageCatcher collects the texts of message boxes shown while it is alive.
        MessageCatcher catcher;
        QTest::mouseClick(pad->candidateButton(0), Qt::LeftButton);
        auto* edit = tab.findChild<QLineEdit*>(QStringLiteral("TntEdit2"));
        QCOMPARE(edit->text(), QStringLiteral("中"));
        QVERIFY(catcher.messages.isEmpty()); // the box was empty: nothing to ask
        // Query 4's words column is exactly 中 then 中国. 口 and 申请 in the fixture are left out.
        QCOMPARE(db.query(4)->column(QStringLiteral("words")), (QStringList{"中", "中国"}));
        // Picking a candidate empties the canvas and the row.
        QVERIFY(pad->canvas()->strokes().isEmpty()); // ready for the next character
        QVERIFY(pad->candidates().isEmpty());

        // A second character: the grid's question, No appends.
        for (const auto& stroke : {kZhong[0], kZhong[1], kZhong[2]})
            drawStroke(pad->canvas(), stroke);
        // Three strokes of 中 put the three-stroke 口 in the row. indexOf gives -1 if 口 is missing,
        // and the next check catches that.
        const int kou = int(pad->candidates().indexOf(QStringLiteral("口")));
        QVERIFY(kou >= 0);
        // No to "clear it?" keeps 中 in the box and adds 口 after it.
        MessageBox::setNextAnswer(false);
        QTest::mouseClick(pad->candidateButton(kou), Qt::LeftButton);
        QCOMPARE(catcher.messages, QStringList{QStringLiteral("There are character in EditBox, Clear it or Not?")});
        QCOMPARE(edit->text(), QStringLiteral("中口"));

        // Clear empties the canvas and the row.
        drawStroke(pad->canvas(), kZhong[3]);
        // Clear is pressed with one stroke on the canvas, so there is something to empty.
        QTest::mouseClick(pad->findChild<QPushButton*>(QStringLiteral("HandwritingClear")), Qt::LeftButton);
        QVERIFY(pad->canvas()->strokes().isEmpty());
        QVERIFY(pad->candidates().isEmpty());
    }

    void noMediansNoPad()
    {
        FixtureDatabase fixture; // a database without stroke data
        MainDatabase db(nullptr);
        ChineseEnglishTab tab(db, nullptr);
        MessageCatcher catcher;
        tab.openDrawingPad();
        // The medians are read off the GUI thread, so the message comes later and QTRY waits for
        // it. No pad is made when there is no stroke data.
        QTRY_COMPARE(catcher.messages.size(), 1);
        QVERIFY(!tab.drawingPad());
    }
};

// QTEST_MAIN gives a full GUI application, which the widgets need.
QTEST_MAIN(TestDrawingPad)
#include "test_drawing_pad.moc"
