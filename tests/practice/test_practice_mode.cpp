// Writing practice in the writing demo tab and the stand-alone window, driven by mouse strokes.
#include "practice/practice_mode.h"
#include "shell/main_database.h"
#include "strokes/painter.h"
#include "strokes/picture.h"
#include "support/test_support.h"
#include "writing/writing_demo_window.h"
#include "writing/writing_tab.h"
#include "../writing/writing_fixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

using namespace zixue;
using namespace zixue::test;
using zixue::practice::PracticeMode;

namespace {

// The fixture's strokes are bars; stroke i's centre line runs left to right at row 24 + 40i.
QString mediansOf(const QString& character, int count)
{
    // One INSERT per stroke, numbered from 1, each a two-point median from x 35 to 215 at row 24 +
    // 40i. For i = 2 that row is 104, which outlineShownOrHidden samples.
    QString sql;
    for (int i = 0; i < count; ++i)
        sql += QStringLiteral("INSERT INTO strokemedian VALUES('%1',%2,'35,%3;215,%3');\n")
                   .arg(character)
                   .arg(i + 1)
                   .arg(24 + 40 * i);
    return sql;
}

// Only 三 and 和 get medians, three and four strokes respectively, matching the bar counts the tests
// expect for them.
const QString kPracticeFixture = kWritingFixture + mediansOf("三", 3) + mediansOf("和", 4);

void send(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    // Both the local point and its global mapping are filled in so the board sees a complete mouse
    // event; sendEvent delivers it before returning.
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// A mouse stroke through the points, with a few moves between each pair.
void draw(QWidget* board, const QList<QPoint>& points)
{
    send(board, QEvent::MouseButtonPress, points.first(), Qt::LeftButton, Qt::LeftButton);
    // Each segment is split into five moves. QPoint division rounds, so from (38,27) to (100,22)
    // the third move lands at (75,24), and the fifth lands exactly on the segment end.
    for (qsizetype i = 1; i < points.size(); ++i)
        for (int k = 1; k <= 5; ++k)
            send(board, QEvent::MouseMove, points[i - 1] + (points[i] - points[i - 1]) * k / 5, Qt::NoButton,
                 Qt::LeftButton);
    // The release names the button that changed and no buttons still held, as a real release does.
    send(board, QEvent::MouseButtonRelease, points.last(), Qt::LeftButton, Qt::NoButton);
}

// Stroke i of the fixture as a learner draws it: a little off the centre line, slightly wavy.
void drawBar(QWidget* board, int i)
{
    const int y = 24 + 40 * i;
    // The points stay within 3 px of the median and stop short of its ends (38 and 212 against 35
    // and 215); these strokes are expected to be accepted.
    draw(board, {{38, y + 3}, {100, y - 2}, {160, y + 2}, {212, y + 1}});
}

void drawDown(QWidget* board)
{
    // A vertical line crossing all bars, which matches no stroke of 三.
    draw(board, {{125, 20}, {125, 200}});
}

} // namespace

class TestPracticeMode : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void practiseToTheEnd();
    void wrongStrokeCountsAMistakeAndNamesTheStroke();
    void hintAfterThreeMisses();
    void outlineShownOrHidden();
    void escapeLeavesAndTheDemoWorksAgain();
    void charactersThatCannotBePractised_data();
    void charactersThatCannotBePractised();
    void practiseInTheWindow();

private:
    template <typename T> T* get(const char* name)
    {
        // Searches the tab's children by object name. A missing widget ends the run at once
        // instead of a null dereference later.
        T* w = m_tab->findChild<T*>(QString::fromLatin1(name));
        if (!w)
            qFatal("no %s", name);
        return w;
    }
    QWidget* board() { return get<QWidget>("PracticeBoard"); }
    QString result() { return get<QLabel>("PracticeResult")->text(); }
    void start(const QString& character)
    {
        // Types into the tab's character field and presses the practise button, the same path a
        // user takes.
        get<QLineEdit>("TntEdit1")->setText(character);
        QTest::mouseClick(get<QPushButton>("PractiseButton"), Qt::LeftButton);
    }

    std::unique_ptr<FixtureDatabase> m_fixture;
    std::unique_ptr<MessageCatcher> m_messages;
    std::unique_ptr<ScopedRecordingBackend> m_clips;
    MainDatabase* m_db = nullptr;
    WritingTab* m_tab = nullptr;
    QWidget* m_host = nullptr;
};

void TestPracticeMode::init()
{
    // Each test gets a fresh fixture database, message catcher and recording audio backend, all
    // created before the widgets that use them.
    m_fixture = std::make_unique<FixtureDatabase>(kPracticeFixture);
    m_messages = std::make_unique<MessageCatcher>();
    m_clips = std::make_unique<ScopedRecordingBackend>();
    m_host = new QWidget;
    m_db = new MainDatabase(m_host);
    m_tab = new WritingTab(*m_db, m_host);
    // The host is shown so that board visibility checks and grab() in hintAfterThreeMisses see a
    // laid-out, painted widget.
    m_host->resize(749, 400);
    m_host->show();
    DrawGrid(*m_tab->picture(), clRed);
    DrawEnabled = false;
}

void TestPracticeMode::cleanup()
{
    // Deleting the host deletes the database and tab parented to it. The backend, catcher and
    // fixture go only after that, in reverse order of creation.
    delete m_host;
    m_clips.reset();
    m_messages.reset();
    m_fixture.reset();
}

void TestPracticeMode::practiseToTheEnd()
{
    start("和");
    QVERIFY(m_tab->practice().active());
    QVERIFY(board()->isVisible());
    // The board covers the picture exactly, so board coordinates are picture coordinates.
    QCOMPARE(board()->geometry(), m_tab->picture()->geometry());
    QCOMPARE(result(), QString("Write stroke 1 of 4"));
    for (int i = 0; i < 4; ++i) {
        // Each accepted stroke paints one more bar: before stroke i exactly i bars are painted.
        QCOMPARE(paintedBars(*m_tab->picture()), i);
        drawBar(board(), i);
    }
    QCOMPARE(paintedBars(*m_tab->picture()), 4);
    QCOMPARE(result(), QString("4 strokes, 0 mistakes"));
    QVERIFY(!m_tab->practice().active());
    QVERIFY(!board()->isVisible());
    // Then the readings, as a click on them plays them: hé has a clip in the fixture.
    QTRY_VERIFY((*m_clips)->events.contains("play:word/p0301"));
    QVERIFY(m_messages->messages.isEmpty());
}

void TestPracticeMode::wrongStrokeCountsAMistakeAndNamesTheStroke()
{
    start("和");
    drawBar(board(), 0);
    drawBar(board(), 2); // stroke 3 where stroke 2 belongs
    QCOMPARE(result(), QString("stroke order: that is stroke 3"));
    // nextStroke is a zero-based index, so 1 still means the second stroke after the miss.
    QCOMPARE(m_tab->practice().session()->nextStroke(), 1);
    auto* practiceBoard = static_cast<practice::PracticeBoard*>(board());
    // The red miss line shows at once and clears by itself; the next line polls until it has gone.
    QVERIFY(practiceBoard->missShown()); // the red line, for a moment
    QTRY_VERIFY(!practiceBoard->missShown());
    // The wrong stroke painted nothing; only bar 0 is on the picture.
    QCOMPARE(paintedBars(*m_tab->picture()), 1);
    for (int i = 1; i < 4; ++i)
        drawBar(board(), i);
    QCOMPARE(result(), QString("4 strokes, 1 mistake"));
}

void TestPracticeMode::hintAfterThreeMisses()
{
    start("三");
    auto* practiceBoard = static_cast<practice::PracticeBoard*>(board());
    // Two points one pixel apart count as neither a match nor a mistake.
    draw(board(), {{120, 24}, {121, 25}}); // a tap is not a stroke
    QCOMPARE(m_tab->practice().session()->mistakes(), 0);
    drawDown(board());
    drawDown(board());
    // Two misses on the same stroke are not yet enough for the hint.
    QVERIFY(!practiceBoard->hintShown());
    QCOMPARE(result(), QString("Not stroke 1: try again"));
    drawDown(board());
    QVERIFY(practiceBoard->hintShown());
    QVERIFY(result().contains("hint"));
    // The hint is drawn over the expected stroke.
    const QImage shot = board()->grab().toImage();
    const QColor atStroke = shot.pixelColor(120, 24);
    // (120,24) lies on stroke 1's centre line; the hint colour there must be clearly blue rather
    // than red.
    QVERIFY2(atStroke.blue() > atStroke.red() + 60, qPrintable(atStroke.name()));
    drawBar(board(), 0);
    // Writing the expected stroke takes the hint away again.
    QVERIFY(!practiceBoard->hintShown());
    drawBar(board(), 1);
    drawBar(board(), 2);
    // The tap is not in the count: the three mistakes are the three downward strokes.
    QCOMPARE(result(), QString("3 strokes, 3 mistakes"));
}

void TestPracticeMode::outlineShownOrHidden()
{
    auto* outline = get<QCheckBox>("PracticeOutline");
    QVERIFY(outline->isChecked());
    start("三");
    // Sampled inside bar 3, off the guide lines.
    const auto at = [&] { return m_tab->picture()->pixel(100, 104); };
    QVERIFY(at() != int(clWhite) && at() != int(clBlack));
    outline->setChecked(false); // from memory
    // Unchecking clears the outline at once while practice goes on.
    QCOMPARE(at(), int(clWhite));
    drawBar(board(), 0);
    // A written stroke is black whether or not the outline is shown.
    QCOMPARE(barColour(*m_tab->picture(), 0), int(clBlack));
    QCOMPARE(at(), int(clWhite));
    outline->setChecked(true);
    QVERIFY(at() != int(clWhite) && at() != int(clBlack));
    QCOMPARE(barColour(*m_tab->picture(), 0), int(clBlack)); // written strokes stay
}

void TestPracticeMode::escapeLeavesAndTheDemoWorksAgain()
{
    start("和");
    drawBar(board(), 0);
    QTest::keyClick(board(), Qt::Key_Escape);
    QVERIFY(!m_tab->practice().active());
    QVERIFY(!board()->isVisible());
    QCOMPARE(result(), QString("Practice left"));
    PauseProbe pauses;
    QTest::mouseClick(get<QPushButton>("RzButton8"), Qt::LeftButton);
    // After leaving practice, RzButton8 paints all four bars of 和 and blanks the result label.
    QCOMPARE(paintedBars(*m_tab->picture()), 4);
    QVERIFY(result().isEmpty());
    // The demo's own buttons also end practice.
    start("和");
    QVERIFY(m_tab->practice().active());
    // Pressing RzButton9 during practice ends it, leaving one bar painted.
    QTest::mouseClick(get<QPushButton>("RzButton9"), Qt::LeftButton);
    QVERIFY(!m_tab->practice().active());
    QCOMPARE(paintedBars(*m_tab->picture()), 1);
    QVERIFY(m_messages->messages.isEmpty());
}

void TestPracticeMode::charactersThatCannotBePractised_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // Three refusal paths, each with its own message. Each must show exactly one message and must
    // not start practice.
    QTest::newRow("nothing typed") << "" << "Please select a word or enter a word!";
    QTest::newRow("no stroke rows") << "国" << "Sorry!Word database has no recorder!";
    QTest::newRow("no medians") << "大" << "This character cannot be practised.";
}

void TestPracticeMode::charactersThatCannotBePractised()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    start(text);
    QCOMPARE(m_messages->messages, QStringList{message});
    QVERIFY(!m_tab->practice().active());
    QVERIFY(!board()->isVisible());
}

void TestPracticeMode::practiseInTheWindow()
{
    auto* window = new TTntForm_writtingdemo;
    // The window first shows the complete character; pressing practise must clear it down to the
    // grid.
    TTntForm_writtingdemo::showCharacter("三");
    auto* button = window->findChild<QPushButton*>("PractiseButton");
    QVERIFY(button && button->isVisible());
    // The practise button must lie wholly inside the window.
    QVERIFY(QRect(QPoint(0, 0), window->size()).contains(button->geometry()));
    QTest::mouseClick(button, Qt::LeftButton);
    auto* windowBoard = window->findChild<QWidget*>("PracticeBoard");
    QVERIFY(windowBoard->isVisible());
    QCOMPARE(paintedBars(*window->picture()), 0); // the complete character made way for the grid
    for (int i = 0; i < 3; ++i)
        drawBar(windowBoard, i);
    QCOMPARE(window->findChild<QLabel*>("PracticeResult")->text(), QString("3 strokes, 0 mistakes"));
    QCOMPARE(paintedBars(*window->picture()), 3);
    // Leaving the window ends a practice in progress.
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(window->practice().active());
    // FormDeactivate both ends the practice and hides the window.
    window->FormDeactivate();
    QVERIFY(!window->practice().active());
    QVERIFY(!window->isVisible());
    // The window has no parent, so the test deletes it itself.
    delete window;
}

QTEST_MAIN(TestPracticeMode)
#include "test_practice_mode.moc"
