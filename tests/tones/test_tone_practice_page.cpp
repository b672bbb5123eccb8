// The tone practice page: the model contour, the learner's attempt and calibration fed as its audio
// input would feed them, the page without a microphone, and the ways in from the Alphabet module.
#include "pinyin/syllable_page.h"
#include "shell/main_window.h"
#include "shell/page_host.h"
#include "support/test_support.h"
#include "tone_test_support.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTreeWidget>

using namespace zixue;
using namespace zixue::test;
using namespace zixue::tones;
using namespace zixue::tones::test;

namespace {

// Reads the text of the page's label with the given object name.
QString text(QWidget& page, const char* name) { return page.findChild<QLabel*>(QString::fromLatin1(name))->text(); }

} // namespace

class TestTonePracticePage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void modelContourDrawn();
    void attemptsTold_data();
    void attemptsTold();
    void calibration();
    void silenceIsNoTone();
    void withoutMicrophone();
    void treeNodeAndSyllableMenu();
};

// Before any test runs, model clips are resolved to the male speaker's recordings, so the page has
// something to draw.
void TestTonePracticePage::initTestCase() { useRecordingsAsModel(); }

void TestTonePracticePage::modelContourDrawn()
{
    TonePracticePage page;
    // p0024 is bā.
    QVERIFY(page.setSyllable(QStringLiteral("p0024"))); // bā
    QCOMPARE(text(page, "syllableLabel"), QStringLiteral("b\u0101"));
    QVERIFY(text(page, "modelLabel").startsWith(QStringLiteral("first tone")));
    const std::vector<double>& levels = page.contourView()->modelLevels();
    QVERIFY(levels.size() > 10);
    // The model range is learnt from the model recordings, so it counts as calibrated.
    QVERIFY(page.modelRange().calibrated());
    // Switching to bù must redraw the model, and the new levels must fall by more than 0.3 from
    // start to end.
    QVERIFY(page.setSyllable(pinyin::SyllableInventory::instance().find(QStringLiteral("bu"), 4)->clip));
    const std::vector<double>& falling = page.contourView()->modelLevels();
    QVERIFY(falling.front() - falling.back() > 0.3);
    // An unknown clip is refused.
    QVERIFY(!page.setSyllable(QStringLiteral("p9999")));
}

void TestTonePracticePage::attemptsTold_data()
{
    QTest::addColumn<QString>("clip");
    QTest::addColumn<QString>("toneless");
    QTest::addColumn<int>("tone");
    QTest::addColumn<QString>("heard");
    QTest::addColumn<QString>("hint");
    // The female speaker says bà into a page that expects bà (p0022), so the hint praises.
    QTest::newRow("right") << "p0022" << "ba" << 4 << "fourth tone" << "Well done";
    // The same bà said to a page expecting bā (p0024) is still heard as a fourth tone. The hint
    // asks for a steady pitch.
    QTest::newRow("wrong") << "p0024" << "ba" << 4 << "fourth tone" << "steady";
}

void TestTonePracticePage::attemptsTold()
{
    QFETCH(QString, clip);
    QFETCH(QString, toneless);
    QFETCH(int, tone);
    QFETCH(QString, heard);
    QFETCH(QString, hint);
    TonePracticePage page;
    page.setSyllable(clip);
    QSignalSpy shown(&page, &TonePracticePage::resultShown);
    say(page, femaleSamples(toneless, tone));
    // say feeds quiet afterwards until the page stops on its own, so the page must no longer be
    // recording.
    QVERIFY(!page.recording());
    // One attempt must give exactly one resultShown.
    QCOMPARE(shown.count(), 1);
    QCOMPARE(page.lastResult().tone, tone);
    QVERIFY2(text(page, "heardLabel").contains(heard), qPrintable(text(page, "heardLabel")));
    QVERIFY2(text(page, "hintLabel").contains(hint), qPrintable(text(page, "hintLabel")));
    QVERIFY(page.contourView()->learnerLevels().size() > 10);
}

void TestTonePracticePage::calibration()
{
    TonePracticePage page;
    // Calibration prompts for mā first and then takes one syllable per tone, in the order 1 to 4.
    page.startCalibration();
    QVERIFY(page.calibrating());
    QVERIFY(text(page, "heardLabel").contains(QStringLiteral("m\u0101")));
    for (int tone = 1; tone <= 4; ++tone)
        say(page, femaleSamples(QStringLiteral("ma"), tone));
    // After the fourth syllable the page leaves calibration by itself.
    QVERIFY(!page.calibrating());
    QVERIFY(page.learnerRange().calibrated());
    // Her voice: about 180 to 400 Hz.
    QVERIFY2(hzOf(page.learnerRange().low()) > 150 && hzOf(page.learnerRange().high()) < 480,
             qPrintable(text(page, "heardLabel")));
    page.setSyllable(QStringLiteral("p0370")); // mǎ
    say(page, femaleSamples(QStringLiteral("ma"), 3));
    QCOMPARE(page.lastResult().tone, 3);
    // Once the learner's range is learnt, the hint no longer asks the learner to set it.
    QVERIFY(!text(page, "hintLabel").contains(QStringLiteral("Set my range")));
}

void TestTonePracticePage::silenceIsNoTone()
{
    TonePracticePage page;
    page.startRecordingWithoutDevice();
    // Each piece is 0.1 s of zeros. Forty of them allow 4 s, enough to reach the page's longest
    // recording.
    const std::vector<float> quiet(PitchTracker::kSampleRate / 10, 0.0f);
    for (int i = 0; i < 40 && page.recording(); ++i)
        page.feedSamples(quiet.data(), quiet.size());
    // The loop ends when the page stops, not after the 40 pieces.
    QVERIFY(!page.recording()); // stopped at the longest recording
    QCOMPARE(page.lastResult().tone, -1);
    QVERIFY(text(page, "hintLabel").contains(QStringLiteral("louder")));
}

void TestTonePracticePage::withoutMicrophone()
{
    // No sound server is reachable (see main): no input device.
    TonePracticePage page;
    page.show();
    // The message about the missing microphone is checked only after the window has been shown.
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QVERIFY(text(page, "messageLabel").contains(QStringLiteral("No microphone")));
    // Neither the record button nor the Space key may start recording when no input device exists.
    page.findChild<QPushButton*>(QStringLiteral("recordButton"))->click();
    QVERIFY(!page.recording());
    QVERIFY(text(page, "messageLabel").contains(QStringLiteral("No microphone")));
    QTest::keyClick(&page, Qt::Key_Space);
    QVERIFY(!page.recording());
    // The rest of the page still works.
    QVERIFY(page.setSyllable(QStringLiteral("p0021")));
    QVERIFY(text(page, "modelLabel").startsWith(QStringLiteral("second tone")));
    // Installed after the page exists. The play button's open is still recorded, so the page uses
    // whichever back end is current when it plays.
    ScopedRecordingBackend backend;
    page.findChild<QPushButton*>(QStringLiteral("playButton"))->click();
    QCOMPARE(backend->opened.size(), 1);
    // The model clip is played from its .wma file.
    QVERIFY(backend->opened.first().endsWith(QStringLiteral("p0021.wma")));
}

void TestTonePracticePage::treeNodeAndSyllableMenu()
{
    // The working directory has no hanziku.mdb. MessageCatcher keeps any message box from blocking
    // the test.
    auto db = FixtureDatabase::withoutFile();
    MessageCatcher messages;
    TMainApp app;
    app.alphabetPages().createHidden(QStringLiteral("TntFormwpin"));
    app.show();
    QVERIFY(QTest::qWaitForWindowExposed(&app));
    auto* tree = app.findChild<QTreeWidget*>(QStringLiteral("TntTreeView2"));
    QTreeWidgetItem* last = tree->topLevelItem(tree->topLevelItemCount() - 1);
    // Tone practice is the last top-level node of the tree.
    QCOMPARE(last->text(0), QStringLiteral("Tone practice"));
    // Selecting B must show the B syllable page.
    tree->setCurrentItem(tree->findItems(QStringLiteral("B"), Qt::MatchExactly).first());
    auto* b = qobject_cast<pinyin::SyllablePage*>(app.alphabetPages().page(QStringLiteral("TntFormwb")));
    QVERIFY(b && b->isVisible());

    // Right-click on bà, then the menu's tone practice item.
    QWidget* label = nullptr;
    for (auto* l : b->findChildren<QLabel*>())
        if (l->text() == QStringLiteral("b\u00E0"))
            label = l;
    QVERIFY(label);
    // Places the cursor over bà and asks for the context menu at that point in scrollBox
    // coordinates, so the menu is built for the syllable under the cursor.
    QCursor::setPos(label->mapToGlobal(label->rect().center()));
    emit b->scrollBox()->customContextMenuRequested(b->scrollBox()->mapFromGlobal(QCursor::pos()));
    QAction* item = b->popupMenu()->findChild<QAction*>(QStringLiteral("tonePracticeItem"));
    // An action added to a menu need not be the menu's child, so its actions are searched by
    // object name too.
    if (!item)
        for (QAction* a : b->popupMenu()->actions())
            if (a->objectName() == QLatin1String("tonePracticeItem"))
                item = a;
    QVERIFY(item);
    QCOMPARE(item->text(), QStringLiteral("Tone practice: b\u00E0"));
    // The popup is hidden before the action is triggered, so the test never waits on a visible
    // menu.
    b->popupMenu()->hide();
    item->trigger();
    auto* page = qobject_cast<TonePracticePage*>(app.alphabetPages().page(QStringLiteral("TntFormTones")));
    QVERIFY(page && page->isVisible());
    // p0022 is the clip of bà.
    QCOMPARE(page->syllableClip(), QStringLiteral("p0022"));
    // The tree's current node moves to Tone practice.
    QCOMPARE(tree->currentItem(), last);
    // The spelling item is still the first and still works.
    QCOMPARE(b->popupMenu()->actions().first()->text(), QStringLiteral("PoP"));
}

// The environment is set here, before the QApplication exists, which QTEST_MAIN would not allow.
int main(int argc, char** argv)
{
    // No sound server: the page must manage without a microphone.
    qputenv("PULSE_SERVER", "unix:/nonexistent/zixue-no-sound");
    // The offscreen platform lets windows be shown and exposed without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestTonePracticePage test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_tone_practice_page.moc"
