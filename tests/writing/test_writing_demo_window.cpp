/*
 * Tests the floating writing demo window. Each test loads a fixture database, collects the
 * messages the code would show in a MessageCatcher, and creates a fresh window that showCharacter
 * opens. Static drawings are checked with paintedBars. PauseProbe counts the pauses of an animated
 * Write and runs callbacks at chosen counts, which lets tests deactivate the window, open other
 * animations or start another Write mid-stroke. The global DrawEnabled flag is cleared in init and
 * checked after runs. Other tests check that the window's speed and animations stay independent of
 * WritingTab and AnimateWord, and that the window is placed near the cursor inside the available
 * screen area.
 */
#include "database/connection.h"
#include "database/query.h"
#include "shell/main_database.h"
#include "strokes/animation.h"
#include "support/test_support.h"
#include "writing/writing_demo.h"
#include "writing/writing_demo_window.h"
#include "writing/writing_tab.h"
#include "writing_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

using namespace zixue;
using namespace zixue::test;

class TestWritingDemoWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void showDrawsTheWholeCharacterAtOnce();
    void writeThenClearsAndWritesStrokeByStroke();
    void refusedClipboard_data();
    void refusedClipboard();
    void deactivationHidesAndStopsPainting();
    void ownMessageBoxDoesNotHideIt();
    void mainWindowAnimationsDoNotStopTheWindow();
    void windowDoesNotStopTheMainWindow();
    void speedsAreIndependent();
    void staysInsideTheScreenNearTheMouse_data();
    void staysInsideTheScreenNearTheMouse();
    void disabledStepCaptionIsGrey();

private:
    // Looks a child of the window up by object name; findChild returns null when no child has that
    // name.
    template <typename T> T* get(const char* name)
    {
        return m_window->findChild<T*>(QString::fromLatin1(name));
    }
    // Reading labels are named TntLabel_p01 to TntLabel_p05, zero-padded to two digits. Only those
    // visible within the window are collected, in order, so the list's length is the number of
    // readings shown.
    QStringList visibleReadings()
    {
        QStringList captions;
        for (int i = 1; i <= 5; ++i) {
            auto* label = get<QLabel>(qPrintable(QString("TntLabel_p%1").arg(i, 2, 10, QChar('0'))));
            if (label->isVisibleTo(m_window))
                captions.append(label->text());
        }
        return captions;
    }

    std::unique_ptr<FixtureDatabase> m_fixture;
    std::unique_ptr<MessageCatcher> m_messages;
    // Created in init and deleted in cleanup.
    TTntForm_writtingdemo* m_window = nullptr;
};

void TestWritingDemoWindow::init()
{
    m_fixture = std::make_unique<FixtureDatabase>(kWritingFixture);
    m_messages = std::make_unique<MessageCatcher>();
    // A fresh window each test; showDrawsTheWholeCharacterAtOnce checks that instance() then
    // returns this object.
    m_window = new TTntForm_writtingdemo;
    // The flag is global, so it is cleared before every test.
    DrawEnabled = false;
}

void TestWritingDemoWindow::cleanup()
{
    // Released in reverse order of creation: the window first, then the catcher, then the fixture.
    delete m_window;
    m_messages.reset();
    m_fixture.reset();
}

void TestWritingDemoWindow::showDrawsTheWholeCharacterAtOnce()
{
    QCOMPARE(TTntForm_writtingdemo::instance(), m_window);
    QVERIFY(!m_window->isVisible());
    QCOMPARE(m_window->windowTitle(), QString("Writting Demo"));
    PauseProbe pauses;
    TTntForm_writtingdemo::showCharacter("和");
    QVERIFY(m_window->isVisible());
    // With room on screen, the window's top-left lands exactly on the cursor.
    QCOMPARE(m_window->pos(), QCursor::pos());
    // Showing draws all four strokes of 和 at once, without a single animation pause.
    QCOMPARE(paintedBars(*m_window->picture()), 4);
    QCOMPARE(pauses.count, 0);
    // 和 has five readings, filling all five labels.
    QCOMPARE(visibleReadings(), (QStringList{"hé", "hè", "huó", "huò", "hú"}));
    QCOMPARE(get<QPushButton>("RzButton9")->text(), QString("Fist Stroke"));
    QCOMPARE(m_window->demo().StrokeTotal, 4);
    QVERIFY(m_messages->messages.isEmpty());
}

void TestWritingDemoWindow::writeThenClearsAndWritesStrokeByStroke()
{
    TTntForm_writtingdemo::showCharacter("三");
    // -1 stays if pause 10 is never reached.
    int barsAtPause10 = -1;
    PauseProbe pauses([&](int count) {
        if (count == 10)
            barsAtPause10 = paintedBars(*m_window->picture());
    });
    QTest::mouseClick(get<QPushButton>("RzButton8"), Qt::LeftButton);
    QCOMPARE(barsAtPause10, 0); // cleared first, then painted progressively
    QCOMPARE(paintedBars(*m_window->picture()), 3);
    // Three strokes, two passes each and 64 pauses per pass, the same as the tab's Normal speed.
    QCOMPARE(pauses.count, 3 * 2 * 64);
    QVERIFY(!m_window->drawEnabled());
    QTest::mouseClick(get<QPushButton>("RzButton9"), Qt::LeftButton);
    // Stepping after Write starts again from the first stroke, so only one bar is painted.
    QCOMPARE(paintedBars(*m_window->picture()), 1);
    QCOMPARE(get<QPushButton>("RzButton9")->text(), QString("Next Stroke"));
}

void TestWritingDemoWindow::refusedClipboard_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("writeMessage");
    // Write uses the rows last loaded (none here) whatever the box holds.
    QTest::newRow("latin") << "hello"
                           << "Can not include english word!"
                           << "Sorry!Word database has no recorder!";
    QTest::newRow("two characters") << "三十"
                                    << "Only enter One character,sorry!"
                                    << "Sorry!Word database has no recorder!";
    // Empty text is refused without any message, but Write then asks for a word.
    QTest::newRow("empty") << ""
                           << ""
                           << "Please select a word or enter a word!";
}

void TestWritingDemoWindow::refusedClipboard()
{
    QFETCH(QString, clipboard);
    QFETCH(QString, message);
    QFETCH(QString, writeMessage);
    TTntForm_writtingdemo::showCharacter(clipboard);
    // Refused text gives exactly one message; empty text gives none.
    QCOMPARE(m_messages->messages, message.isEmpty() ? QStringList{} : QStringList{message});
    QCOMPARE(paintedBars(*m_window->picture()), 0);
    // The centre pixel keeps the red of the cleared grid.
    QCOMPARE(m_window->picture()->pixel(125, 125), int(clRed));
    QTest::mouseClick(get<QPushButton>("RzButton8"), Qt::LeftButton);
    // last() is used because showing may already have added a message of its own.
    QCOMPARE(m_messages->messages.last(), writeMessage);
}

void TestWritingDemoWindow::deactivationHidesAndStopsPainting()
{
    // A second top-level window that activation can be moved to.
    QWidget other;
    other.resize(100, 100);
    other.show();
    TTntForm_writtingdemo::showCharacter("三");
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    PauseProbe pauses([&](int count) {
        if (count == 30) {
            // Activating the other window during Write must hide this one. QTRY_VERIFY spins the
            // event loop inside the pause until it does.
            other.activateWindow();
            QTRY_VERIFY(!m_window->isVisible());
        }
    });
    QTest::mouseClick(get<QPushButton>("RzButton8"), Qt::LeftButton);
    QVERIFY(!m_window->isVisible());
    QCOMPARE(pauses.count, 30); // stopped at its next test
    QVERIFY(!m_window->drawEnabled());
    // Hiding also empties the edit box, so the next show is not tied to the old character.
    QCOMPARE(get<QLineEdit>("TntEdit1")->text(), QString());
    QCOMPARE(paintedBars(*m_window->picture()), 0); // cleared grid
    QCOMPARE(m_window->picture()->pixel(125, 125), int(clRed));

    // The next show starts afresh from the static drawing.
    TTntForm_writtingdemo::showCharacter("十");
    // 十 has two strokes, both drawn at once on show.
    QCOMPARE(paintedBars(*m_window->picture()), 2);
}

void TestWritingDemoWindow::ownMessageBoxDoesNotHideIt()
{
    TTntForm_writtingdemo::showCharacter("三");
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    // The box is a child of the window, so taking activation from it must not count as the window
    // being deactivated.
    QMessageBox box(QMessageBox::Information, "Zixue", "text", QMessageBox::Ok, m_window);
    box.show();
    box.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    QVERIFY(m_window->isVisible());
    QCOMPARE(paintedBars(*m_window->picture()), 3);
}

void TestWritingDemoWindow::mainWindowAnimationsDoNotStopTheWindow()
{
    // A parentless MainDatabase whose query(1) supplies the rows that AnimateWord animates.
    MainDatabase db(nullptr);
    Picture target("TntImage5"), mask("TntImage6");
    QLabel label("十");
    TTntForm_writtingdemo::showCharacter("三");
    bool nested = false;
    PauseProbe pauses([&](int count) {
        // nested ensures the main-window animation is started only once, from the window's 50th
        // pause.
        if (count == 50 && !nested) {
            nested = true;
            AnimateWord(db.query(1), &label, target, mask, 0); // runs to its end, clears DrawEnabled
            DrawEnabled = false;
        }
    });
    QTest::mouseClick(get<QPushButton>("RzButton8"), Qt::LeftButton);
    QVERIFY(nested);
    QCOMPARE(paintedBars(target), 1); // bar 0 is blue
    QCOMPARE(barColour(target, 0), int(clBlue));
    // The window's own Write still finished all three strokes, so the nested animation's end did
    // not stop it.
    QCOMPARE(paintedBars(*m_window->picture()), 3);
}

void TestWritingDemoWindow::windowDoesNotStopTheMainWindow()
{
    MainDatabase db(nullptr);
    Picture target("TntImage5"), mask("TntImage6");
    QLabel label("三");
    TTntForm_writtingdemo::showCharacter("十");
    bool nested = false;
    PauseProbe pauses([&](int count) {
        if (count == 50 && !nested) {
            nested = true;
            m_window->RzButton8Click(); // the window writes, nested in the main animation's pause
        }
    });
    // The main animation is the outer run here; the window's Write is started from inside its 50th
    // pause.
    AnimateWord(db.query(1), &label, target, mask, 9);
    QVERIFY(nested);
    // The main animation finishes all three strokes of 三 after the window's nested Write has
    // completed.
    QCOMPARE(paintedBars(target), 3);
    QCOMPARE(paintedBars(*m_window->picture()), 2);
    // With both runs over, the shared flag is off.
    QVERIFY(!DrawEnabled);
}

void TestWritingDemoWindow::speedsAreIndependent()
{
    QWidget host;
    // A separate tab with its own demo state, used to show that speeds are kept apart.
    MainDatabase db(&host);
    WritingTab tab(db, &host);
    // The window's Fast radio sets only the window's speed to 6, and the tab keeps 3. The tab's
    // Slow radio then sets only the tab to 1.
    get<QRadioButton>("RzRadioButton3")->click();
    QCOMPARE(m_window->demo().DemoSpeed, 6);
    QCOMPARE(tab.demo().DemoSpeed, 3);
    tab.findChild<QRadioButton*>("RzRadioButton1")->click();
    QCOMPARE(m_window->demo().DemoSpeed, 6);
    QCOMPARE(tab.demo().DemoSpeed, 1);
}

void TestWritingDemoWindow::staysInsideTheScreenNearTheMouse_data()
{
    // Cursor as offsets from the available area's corners (negative: from the right or bottom).
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<QPoint>("expected"); // -1: as far right / down as the window fits
    QTest::newRow("room everywhere") << QPoint(100, 80) << QPoint(100, 80);
    // 35 pixels above the bottom is too little for the window, so it is pushed up to sit flush on
    // the bottom edge.
    QTest::newRow("near the bottom") << QPoint(100, -35) << QPoint(100, -1);
    QTest::newRow("near the right") << QPoint(-20, 80) << QPoint(-1, 80);
    QTest::newRow("bottom right corner") << QPoint(-2, -2) << QPoint(-1, -1);
}

void TestWritingDemoWindow::staysInsideTheScreenNearTheMouse()
{
    QFETCH(QPoint, cursor);
    QFETCH(QPoint, expected);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Turns an offset into a screen point: x = 100 gives area.left() + 100, while x = -20 gives
    // area.right() + 1 - 20, twenty pixels inside the right edge.
    auto onScreen = [&](QPoint p) {
        return QPoint(p.x() < 0 ? area.right() + 1 + p.x() : area.left() + p.x(),
                      p.y() < 0 ? area.bottom() + 1 + p.y() : area.top() + p.y());
    };
    QCursor::setPos(onScreen(cursor));
    // Placement is measured from the cursor, so the test first confirms the cursor really moved.
    QCOMPARE(QCursor::pos(), onScreen(cursor));
    TTntForm_writtingdemo::showCharacter("和");
    QVERIFY(m_window->isVisible());
    const QRect frame = m_window->frameGeometry();
    // The whole frame, title bar included, must lie inside the available area. On failure the
    // message gives the frame's position and size.
    QVERIFY2(area.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
    // -1 means flush with the right or bottom edge. For example, a right edge at 1919 and a frame
    // 344 wide give x = 1920 - 344 = 1576.
    const QPoint want(expected.x() == -1 ? area.right() + 1 - frame.width() : onScreen(cursor).x(),
                      expected.y() == -1 ? area.bottom() + 1 - frame.height() : onScreen(cursor).y());
    QCOMPARE(frame.topLeft(), want);
    // A frame the window manager reports late is still kept inside.
    QCOMPARE(TTntForm_writtingdemo::placeAt(area.bottomRight(), QSize(344, 325)),
             QPoint(area.right() + 1 - 344, area.bottom() + 1 - 325));
}

void TestWritingDemoWindow::disabledStepCaptionIsGrey()
{
    // The step button is disabled while "Write" runs; its caption is then drawn grey, like the tab's.
    QWidget host;
    // The tab is built only to read its step button's disabled text colour for comparison.
    MainDatabase db(&host);
    WritingTab tab(db, &host);
    auto* step = get<QPushButton>("RzButton9");
    TTntForm_writtingdemo::showCharacter("三");
    // Starts at white (255 on qGray's scale) and keeps the darkest pixel found.
    int darkest = 255;
    bool disabled = false;
    PauseProbe pauses([&](int count) {
        // Sampled once, at pause 10, while Write is still running.
        if (count != 10)
            return;
        disabled = !step->isEnabled();
        const QImage face = step->grab().toImage();
        for (int y = 3; y < face.height() - 3; ++y) // the caption, inside the frame
            for (int x = 3; x < face.width() - 3; ++x)
                darkest = std::min(darkest, qGray(face.pixel(x, y)));
    });
    QTest::mouseClick(get<QPushButton>("RzButton8"), Qt::LeftButton);
    QVERIFY(disabled);
    const QColor grey = tab.findChild<QPushButton*>("RzButton9")->palette().color(QPalette::Disabled, QPalette::ButtonText);
    QCOMPARE(step->palette().color(QPalette::Disabled, QPalette::ButtonText), grey);
    // The darkest caption pixel may be at most 40 grey levels darker than the disabled text
    // colour, so a caption drawn in normal dark text fails.
    QVERIFY2(darkest >= qGray(grey.rgb()) - 40, qPrintable(QString::number(darkest)));
}

QTEST_MAIN(TestWritingDemoWindow)
#include "test_writing_demo_window.moc"
