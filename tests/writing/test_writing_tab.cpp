/*
 * Tests the WritingTab. Each test builds a host widget holding a MainDatabase and the tab over a
 * fixture database, clears the picture to a red grid and resets the stroke lookup. Typing into
 * TntEdit1 either loads the character's count, readings and words, or refuses the input with a
 * message. The tests then press the step button RzButton9 or Write RzButton8 and inspect the
 * picture through paintedBars and barColour. PauseProbe callbacks act at chosen pause counts to
 * change the speed, text or selection mid-animation, or to start a second Write nested in the
 * first. Other tests drive the stroke-letter buttons that filter the lookup grid, and the reading
 * labels that play clips through a recording backend.
 */
#include "services/colours.h"
#include "shell/main_database.h"
#include "shell/widgets.h"
#include "support/test_support.h"
#include "writing/writing_demo.h"
#include "writing/writing_tab.h"
#include "writing_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTest>

using namespace zixue;
using namespace zixue::test;

namespace {
// Sends a synthetic mouse move at (5, 5) straight to the widget with no button held, so hover
// handling runs without moving the real cursor.
void hover(QWidget* w)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}
} // namespace

class TestWritingTab : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void loadShowsCountReadingsAndWords();
    void loadChecks_data();
    void loadChecks();
    void lettersAndDigitsAreNotTyped();
    void stepButtonWalksTheStrokes();
    void writePaintsAllStrokesAtTheChosenSpeed_data();
    void writePaintsAllStrokesAtTheChosenSpeed();
    void writeLocksTheStepButtonAndHover();
    void speedChangeTakesEffectFromTheNextStroke();
    void writeAndStepRefuse_data();
    void writeAndStepRefuse();
    void readingPlaysItsClips();
    void strokeLookup();
    void doubleClickStopsPaintingAndLoads();
    void secondWriteDuringAnAnimationWins();
    void changingTheCharacterDuringAStepDoesNotAdvance();

private:
    // Aborts the run with qFatal naming the child rather than returning null, so a misnamed widget
    // stops the test at once.
    template <typename T> T* get(const char* name)
    {
        T* w = m_tab->findChild<T*>(QString::fromLatin1(name));
        if (!w)
            qFatal("no %s", name);
        return w;
    }
    // The stroke lookup results are the wordname column of query 2.
    QStringList lookupList() const { return m_db->query(2)->column("wordname"); }
    QStringList visibleReadings()
    {
        QStringList captions;
        for (int i = 1; i <= 5; ++i) {
            auto* label = get<QLabel>(qPrintable(QString("TntLabel_p%1").arg(i, 2, 10, QChar('0'))));
            if (label->isVisibleTo(m_tab))
                captions.append(label->text());
        }
        return captions;
    }
    void press(const char* name) { QTest::mouseClick(get<QPushButton>(name), Qt::LeftButton); }
    // Sets the text directly rather than sending key presses; the load follows from the text
    // change.
    void type(const QString& text) { get<QLineEdit>("TntEdit1")->setText(text); }
    QString stepCaption() { return get<QPushButton>("RzButton9")->text(); }

    std::unique_ptr<FixtureDatabase> m_fixture;
    std::unique_ptr<MessageCatcher> m_messages;
    MainDatabase* m_db = nullptr;
    WritingTab* m_tab = nullptr;
    QWidget* m_host = nullptr;
};

void TestWritingTab::init()
{
    m_fixture = std::make_unique<FixtureDatabase>(kWritingFixture);
    m_messages = std::make_unique<MessageCatcher>();
    m_host = new QWidget;
    m_db = new MainDatabase(m_host);
    m_tab = new WritingTab(*m_db, m_host);
    m_host->resize(749, 400);
    m_host->show();
    // The red grid the tests compare against, for example pixel (125, 125) staying clRed.
    DrawGrid(*m_tab->picture(), clRed);
    m_tab->resetStrokeLookup();
    DrawEnabled = false;
}

void TestWritingTab::cleanup()
{
    delete m_host;
    m_messages.reset();
    m_fixture.reset();
}

void TestWritingTab::loadShowsCountReadingsAndWords()
{
    QVERIFY(visibleReadings().isEmpty()); // hidden at start
    QCOMPARE(get<QRadioButton>("RzRadioButton2")->isChecked(), true);
    QCOMPARE(m_tab->demo().DemoSpeed, 3);
    type("和");
    // TntLabel5 shows the stroke count, 4 for 和.
    QCOMPARE(get<QLabel>("TntLabel5")->text(), QString("4"));
    QCOMPARE(visibleReadings(), (QStringList{"hé", "hè", "huó", "huò", "hú"}));
    // Query 10 holds the words containing the loaded character.
    QCOMPARE(m_db->query(10)->column("words"), QStringList{"和平"});
    QCOMPARE(stepCaption(), QString("Fist Stroke"));
    // Loading puts the step back at the first of the four strokes.
    QCOMPARE(m_tab->demo().StrokeStep, 1);
    QCOMPARE(m_tab->demo().StrokeTotal, 4);

    type("大");
    QCOMPARE(visibleReadings(), (QStringList{"dà", "dài"}));
    QCOMPARE(m_db->query(10)->column("words"), (QStringList{"大", "大人"})); // marked only, by id
    auto* grid = get<DataGrid>("TntDBGrid5");
    // The words grid shows the same two rows as query 10.
    QCOMPARE(grid->model()->rowCount(), 2);
    QVERIFY(m_messages->messages.isEmpty());
    // Loading does not touch the picture.
    QCOMPARE(paintedBars(*m_tab->picture()), 0);
}

void TestWritingTab::loadChecks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("count"); // TntLabel5 afterwards (大 was loaded before)
    QTest::newRow("latin with chinese") << "a和"
                                        << "Can not include english word!"
                                        << "3";
    QTest::newRow("digit") << "和1"
                           << "Can not include english word!"
                           << "3";
    QTest::newRow("two characters") << "十三"
                                    << "Only enter One character,sorry!"
                                    << "3";
    // U+3000 is not trimmed the way ASCII blanks are, so it counts as a second character.
    QTest::newRow("ideographic space counts") << "十\u3000"
                                              << "Only enter One character,sorry!"
                                              << "3";
    // Blanks alone trim to nothing: no message, and 大's count of 3 stays.
    QTest::newRow("blanks") << "   "
                            << ""
                            << "3";
    // Trimmed to 三, whose count is also 3.
    QTest::newRow("blanks around") << " 三\t"
                                   << ""
                                   << "3";
    // U+20000 is stored as two QChars but must count as one character. It has no rows, so the
    // count becomes 0.
    QTest::newRow("outside the BMP is one character") << "\U00020000"
                                                      << ""
                                                      << "0";
    // A character without rows sets the count to 0 without any message.
    QTest::newRow("unknown character") << "龘"
                                       << ""
                                       << "0";
}

void TestWritingTab::loadChecks()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(QString, count);
    // 大 is loaded first, so the refused rows can be seen to leave its count of 3 and its readings
    // in place.
    type("大");
    type(text);
    QCOMPARE(m_messages->messages, message.isEmpty() ? QStringList{} : QStringList{message});
    QCOMPARE(get<QLabel>("TntLabel5")->text(), count);
    // Only refused rows are checked for unchanged readings; the blank rows also show 3 but give no
    // message.
    if (count == "3" && !message.isEmpty())
        QCOMPARE(visibleReadings(), (QStringList{"dà", "dài"})); // refused input changes nothing
}

void TestWritingTab::lettersAndDigitsAreNotTyped()
{
    auto* edit = get<QLineEdit>("TntEdit1");
    edit->setFocus();
    // Real key presses go through the edit's filtering, so none of a, Z, 0 or 9 gets in, and
    // nothing is reported.
    QTest::keyClicks(edit, "aZ09");
    QCOMPARE(edit->text(), QString());
    QVERIFY(m_messages->messages.isEmpty());
}

void TestWritingTab::stepButtonWalksTheStrokes()
{
    PauseProbe pauses;
    type("三");
    Picture& picture = *m_tab->picture();
    QStringList captions{stepCaption()};
    // Each press paints one more stroke in black: press 1 paints bar 0, press 3 paints bar 2.
    for (int press = 1; press <= 3; ++press) {
        this->press("RzButton9");
        captions.append(stepCaption());
        QCOMPARE(paintedBars(picture), press);
        QCOMPARE(barColour(picture, press - 1), int(clBlack));
    }
    // One caption from before any press and one after each of the three presses; after the last
    // stroke, the caption returns to the first stroke's.
    QCOMPARE(captions, (QStringList{"Fist Stroke", "Next Stroke", "Next Stroke", "First Stroke"}));
    press("RzButton9"); // starts again from a clean grid
    QCOMPARE(paintedBars(picture), 1);
    // Bar 1 is white again, so the grid was cleared before the first stroke was repainted.
    QCOMPARE(barColour(picture, 1), int(clWhite));
    QCOMPARE(picture.pixel(125, 125), int(clRed));
    QCOMPARE(stepCaption(), QString("Next Stroke"));
    QVERIFY(!DrawEnabled);
}

void TestWritingTab::writePaintsAllStrokesAtTheChosenSpeed_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<int>("pausesPerPass");
    // Pauses per pass of one stroke; each stroke takes two passes.
    QTest::newRow("Slow") << "RzRadioButton1" << 191;
    QTest::newRow("Normal") << "RzRadioButton2" << 64;
    QTest::newRow("Fast") << "RzRadioButton3" << 32;
}

void TestWritingTab::writePaintsAllStrokesAtTheChosenSpeed()
{
    QFETCH(QString, radio);
    QFETCH(int, pausesPerPass);
    PauseProbe pauses;
    type("三");
    press("RzButton9"); // the step button's walk is reset by Write
    get<QRadioButton>(qPrintable(radio))->click();
    // The step press paused too, so the count is reset to measure only Write.
    pauses.count = 0;
    press("RzButton8");
    QCOMPARE(paintedBars(*m_tab->picture()), 3);
    // For example, Slow gives 3 strokes x 2 passes x 191 = 1146 pauses.
    QCOMPARE(pauses.count, 3 * 2 * pausesPerPass);
    // Write ends with the step reset to stroke 1 and the step button enabled again.
    QCOMPARE(stepCaption(), QString("First Stroke"));
    QCOMPARE(m_tab->demo().StrokeStep, 1);
    QVERIFY(get<QPushButton>("RzButton9")->isEnabled());
    QVERIFY(!DrawEnabled);
}

void TestWritingTab::writeLocksTheStepButtonAndHover()
{
    type("三");
    auto* step = get<HoverButton>("RzButton9");
    auto* start = get<HoverButton>("RzButton10");
    auto* letter = get<HoverButton>("RzBitBtn_q");
    bool checked = false;
    // At pause 5, while Write runs: step is disabled, Write stays enabled, and hovering the start
    // and letter buttons leaves them sky blue.
    PauseProbe pauses([&](int count) {
        if (count != 5)
            return;
        checked = true;
        QVERIFY(!step->isEnabled());
        QVERIFY(get<QPushButton>("RzButton8")->isEnabled());
        for (HoverButton* b : {start, letter}) {
            hover(b);
            QCOMPARE(b->color(), kSkyBlue);
        }
    });
    press("RzButton8");
    QVERIFY(checked);
    // Once Write is over, hovering gives them the hover colour again.
    for (HoverButton* b : {start, letter}) {
        hover(b);
        QCOMPARE(b->color(), kGradientActiveCaption);
    }
}

void TestWritingTab::speedChangeTakesEffectFromTheNextStroke()
{
    type("三");
    get<QRadioButton>("RzRadioButton1")->click();
    PauseProbe pauses([&](int count) {
        if (count == 10)
            get<QRadioButton>("RzRadioButton3")->click();
    });
    // The Fast click at pause 10 falls inside stroke 1, which still finishes at Slow's 191 per
    // pass. That gives 382 for stroke 1 and 128 for strokes 2 and 3, 510 pauses in all.
    press("RzButton8");
    // Stroke 1 at step 1, strokes 2 and 3 at step 6.
    QCOMPARE(pauses.count, 2 * 191 + 2 * 2 * 32);
    QCOMPARE(m_tab->demo().DemoSpeed, 6);
}

void TestWritingTab::writeAndStepRefuse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    QTest::newRow("write, empty") << ""
                                  << "RzButton8"
                                  << "Please select a word or enter a word!";
    // Blanks count as empty for the step button too.
    QTest::newRow("step, blanks") << "  "
                                  << "RzButton9"
                                  << "Please select a word or enter a word!";
    QTest::newRow("write, no strokes") << "龘"
                                       << "RzButton8"
                                       << "Sorry!Word database has no recorder!";
    QTest::newRow("step, no strokes") << "龘"
                                      << "RzButton9"
                                      << "Sorry!Word database has no recorder!";
}

void TestWritingTab::writeAndStepRefuse()
{
    QFETCH(QString, text);
    QFETCH(QString, button);
    QFETCH(QString, message);
    type(text);
    const QImage before = m_tab->picture()->image();
    press(qPrintable(button));
    QCOMPARE(m_messages->messages, QStringList{message});
    // A refused press leaves the picture exactly as it was.
    QCOMPARE(m_tab->picture()->image(), before);
}

void TestWritingTab::readingPlaysItsClips()
{
    // Records open and play calls as text events instead of playing sound.
    ScopedRecordingBackend backend;
    type("大");
    QTest::mouseClick(get<QLabel>("TntLabel_p01"), Qt::LeftButton);
    // dà's label plays two clips, each opened before it is played, in order.
    QCOMPARE(backend->events,
             (QStringList{"open:word/p0201", "play:word/p0201", "open:word/p0202", "play:word/p0202"}));
    backend->events.clear();
    QTest::mouseClick(get<QLabel>("TntLabel_p02"), Qt::LeftButton); // dài has no clip row
    QVERIFY(backend->events.isEmpty());
    QVERIFY(m_messages->messages.isEmpty());
}

void TestWritingTab::strokeLookup()
{
    // All nine fixture characters; with an empty code the lookup lists every one of them.
    const QStringList all{"十", "人", "大", "三", "土", "王", "六", "主", "和"};
    QCOMPARE(lookupList().size(), all.size());
    QCOMPARE(lookupList().mid(0, 2), (QStringList{"十", "人"})); // fewest strokes first
    press("RzBitBtn_b");
    press("RzBitBtn_c");
    // Letters are appended to the code in press order.
    QCOMPARE(m_tab->strokeCode(), QString("bc"));
    QCOMPARE(lookupList(), (QStringList{"十", "土"}));
    // Start clears the code, so the full list returns.
    press("RzButton10");
    QCOMPARE(lookupList().size(), all.size());
    // The wildcard adds % to the code; %a lists 六, 主 and 和.
    press("RzButton12");
    press("RzBitBtn_a");
    QCOMPARE(m_tab->strokeCode(), QString("%a"));
    QCOMPARE(lookupList(), (QStringList{"六", "主", "和"}));
    // Each clear-last press drops one character, from %a to % to empty.
    press("RzButton11");
    press("RzButton11");
    QCOMPARE(m_tab->strokeCode(), QString());
    QCOMPARE(lookupList().size(), all.size());
    press("RzButton11"); // stays empty
    QCOMPARE(m_tab->strokeCode(), QString());
    QCOMPARE(lookupList().size(), all.size());
    press("RzBitBtn_b");
    press("RzBitBtn_b");
    QCOMPARE(m_tab->strokeCode(), QString("bb"));
    QCOMPARE(lookupList(), (QStringList{"三", "王"}));
    // No character matches bbz, so the list is empty.
    press("RzBitBtn_z");
    QVERIFY(lookupList().isEmpty());
    // Double-clicking an empty list does nothing.
    get<DataGrid>("TntDBGrid2")->doubleClicked();
    QCOMPARE(get<QLineEdit>("TntEdit1")->text(), QString());
    QVERIFY(m_messages->messages.isEmpty());
}

void TestWritingTab::doubleClickStopsPaintingAndLoads()
{
    auto* grid = get<DataGrid>("TntDBGrid2");
    press("RzBitBtn_b");
    press("RzBitBtn_b"); // 三, 王
    type("三");
    bool clicked = false;
    PauseProbe pauses([&](int count) {
        if (count != 100)
            return;
        clicked = true;
        // At pause 100, during the Write of 三, row 1 (王) is double-clicked.
        grid->setCurrentIndex(grid->model()->index(1, 0)); // 王
        const QRect cell = grid->visualRect(grid->currentIndex());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    });
    press("RzButton8");
    QVERIFY(clicked);
    QCOMPARE(get<QLineEdit>("TntEdit1")->text(), QString("王"));
    // 王 is listed by the lookup, yet it loads a count of 0 in this fixture.
    QCOMPARE(get<QLabel>("TntLabel5")->text(), QString("0"));
    // Painting stopped at once on a clean grid, and nothing more was painted.
    QCOMPARE(paintedBars(*m_tab->picture()), 0);
    QCOMPARE(m_tab->picture()->pixel(60, 25), int(clWhite));
    // No pause followed the 100th, so the Write stopped at once.
    QCOMPARE(pauses.count, 100);
    QVERIFY(!DrawEnabled);

    // The character already in the box: nothing happens.
    type("三");
    press("RzButton8");
    // Row 0 is 三, the character already in the box, so the double-click neither clears nor reloads
    // the finished drawing.
    grid->setCurrentIndex(grid->model()->index(0, 0));
    grid->doubleClicked();
    QCOMPARE(paintedBars(*m_tab->picture()), 3);
    QCOMPARE(get<QLineEdit>("TntEdit1")->text(), QString("三"));
}

void TestWritingTab::secondWriteDuringAnAnimationWins()
{
    type("三");
    int pausesAfter = -1;
    PauseProbe pauses([&](int count) {
        if (count == 2 * 64 + 20) { // during the first's second stroke
            type("十");
            press("RzButton8"); // the second run, nested in the first's pause
            // From here on, every further pause is counted; any count would mean the first Write
            // had resumed after the nested one returned.
            pausesAfter = 0;
        } else if (pausesAfter >= 0) {
            ++pausesAfter;
        }
    });
    press("RzButton8");
    Picture& picture = *m_tab->picture();
    QCOMPARE(barColour(picture, 0), int(clBlack));
    QCOMPARE(barColour(picture, 1), int(clBlack));
    QCOMPARE(barColour(picture, 2), int(clWhite)); // the first's third stroke never came
    QCOMPARE(pausesAfter, 0);                      // the first did not resume
    // After the nested run, the step button is enabled again and the flag is off.
    QVERIFY(get<QPushButton>("RzButton9")->isEnabled());
    QVERIFY(!DrawEnabled);
}

void TestWritingTab::changingTheCharacterDuringAStepDoesNotAdvance()
{
    type("三");
    PauseProbe pauses([&](int count) {
        // 大 is typed at pause 3, while the step is still drawing stroke 1 of 三.
        if (count == 3)
            type("大");
    });
    press("RzButton9");
    // Because the character changed during the step, the step stays at 1 and the caption remains
    // the first stroke's.
    QCOMPARE(m_tab->demo().StrokeStep, 1);
    QCOMPARE(stepCaption(), QString("Fist Stroke"));
    QCOMPARE(barColour(*m_tab->picture(), 0), int(clBlack)); // the stroke itself was finished
}

QTEST_MAIN(TestWritingTab)
#include "test_writing_tab.moc"
