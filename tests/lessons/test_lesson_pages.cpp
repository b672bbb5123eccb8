/*
 * Tests lesson pages as widgets. It covers the frame each unit's page gets, and how clicks on
 * speaker icons, number labels and unit-one items become clip playback in the recording backend.
 * It also covers the Write and Read action, which hands a selected character to the writing demo
 * window, along with wheel scrolling, right clicks, and the layout helpers that space and wrap
 * Chinese under pinyin. Most playback tests build a LessonPage from the unit 2 fixture; the rest
 * build pages by form name through createLessonPage. init lowers the global PlayEnabled before
 * each test, and the playback tests check the value it holds afterwards.
 */
#include "lessons/lesson_content.h"
#include "lessons/lesson_page.h"
#include "lessons/lesson_pages.h"
#include "lessons/lesson_widgets.h"
#include "lessons/unit_one_page.h"
#include "services/fonts.h"
#include "services/procedures.h"
#include "shell/click_label.h"
#include "shell/widgets.h"
#include "support/test_support.h"
#include "writing/writing_demo_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

using namespace zixue;
using namespace zixue::lessons;

namespace {

// A small unit 2: one expression, one scene with a line, a three- and a four-syllable word, a note.
LessonUnit fixtureUnit()
{
    // The fixture is read from the source tree; qFatal ends the whole run if the file is absent or
    // does not parse.
    QFile file(test::sourceDir() + QStringLiteral("/tests/lessons/fixture_unit02.json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("fixture_unit02.json is missing");
    const QByteArray json = file.readAll();
    QString error;
    auto unit = parseLessonUnit(json, &error);
    if (!unit)
        qFatal("fixture: %s", qPrintable(error));
    return *unit;
}

// Looks a widget up by object name. It only warns when nothing is found and returns null, so
// callers either QVERIFY the result or fail when they dereference it.
template <typename T> T* child(QWidget* page, const QString& name)
{
    T* found = page->findChild<T*>(name);
    if (!found)
        qWarning("no %s", qPrintable(name));
    return found;
}

// The icon beside a text line: the icons are numbered in page order (course tab first).
void clickIcon(QWidget* page, int number)
{
    // The click lands at (7, 7), inside the icon, so the widget's own mouse handling runs as it
    // does for a user.
    QWidget* icon = child<QWidget>(page, QStringLiteral("TntImage%1").arg(number));
    QTest::mouseClick(icon, Qt::LeftButton, {}, QPoint(7, 7));
}

// Keeps only the "play:" events and strips their 5-character prefix, leaving folder/clip names
// such as word/p0074.
QStringList played(const test::RecordingClipBackend& backend)
{
    QStringList out;
    for (const QString& e : backend.events)
        if (e.startsWith(QLatin1String("play:")))
            out.append(e.mid(5));
    return out;
}

// Text is compared with every space removed on both sides, because spaceUnderPinyin pads the
// Chinese with spaces. Returns the first match, or null.
QLineEdit* editWithText(QWidget* page, const QString& text)
{
    for (QLineEdit* edit : page->findChildren<QLineEdit*>())
        if (edit->text().remove(QLatin1Char(' ')) == QString(text).remove(QLatin1Char(' ')))
            return edit;
    return nullptr;
}

} // namespace

class TestLessonPages : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init before each test function, so every test starts with PlayEnabled at 0.
    void init() { PlayEnabled = 0; }
    void pageFrame_data();
    void pageFrame();
    void everyUnitGetsAPage();
    void wordRowPlaysEachSyllableThenLowersTheFlag();
    void clickDuringAListStopsOrResumesIt_data();
    void clickDuringAListStopsOrResumesIt();
    void unitOneItems_data();
    void unitOneItems();
    void writeAndRead_data();
    void writeAndRead();
    void writeAndReadNeedsAFocusedEdit();
    void rightPressKeepsTheSelection_data();
    void rightPressKeepsTheSelection();
    void wheelScrollsFivePixels();
    void rightClickOpensThePopup();
    void textStandsUnderItsPinyin();
    void longLinesWrapIntoLinePairs_data();
    void longLinesWrapIntoLinePairs();
    void nothingIsCutOnAnyPage();
    void paragraphBreaks_data();
    void paragraphBreaks();
    void unitOneParagraphsBreakWell();
};

void TestLessonPages::pageFrame_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("caption");
    // Unit 1 has a single tab and scroll box; the other units have three, numbered on from the
    // previous unit except where a form restarts at 1, as unit 18 does.
    QTest::newRow("unit 1") << 1 << QStringList{"TntScrollBox3"} << "Wrtie1" << "Wrtie and Read";
    QTest::newRow("unit 2") << 2 << QStringList{"TntScrollBox4", "TntScrollBox5", "TntScrollBox6"} << "WriteandRead1"
                            << "Write and Read";
    QTest::newRow("unit 9") << 9 << QStringList{"TntScrollBox25", "TntScrollBox26", "TntScrollBox27"}
                            << "WriteandDemo1" << "Write and Demo";
    QTest::newRow("unit 17") << 17 << QStringList{"TntScrollBox49", "TntScrollBox50", "TntScrollBox51"}
                             << "WriteandRead1" << "Write and Read";
    QTest::newRow("unit 18") << 18 << QStringList{"TntScrollBox1", "TntScrollBox2", "TntScrollBox3"}
                             << "WriteandRead1" << "Write and Read";
}

void TestLessonPages::pageFrame()
{
    QFETCH(int, unit);
    QFETCH(QStringList, boxes);
    QFETCH(QString, item);
    QFETCH(QString, caption);
    std::unique_ptr<QWidget> page(createLessonPage(QStringLiteral("TntForm%1").arg(unit, 2, 10, QLatin1Char('0'))));
    QCOMPARE(page->objectName(), QStringLiteral("TntForm%1").arg(unit, 2, 10, QLatin1Char('0')));
    // Every page is 592 by 419 and starts hidden; its tab control fills the page exactly and opens
    // on the first tab.
    QCOMPARE(page->size(), QSize(592, 419));
    QVERIFY(page->isHidden());
    auto* tabs = child<QTabWidget>(page.get(), "RzPageControl1");
    QCOMPARE(tabs->geometry(), QRect(0, 0, 592, 419));
    QCOMPARE(tabs->currentIndex(), 0);
    QStringList captions;
    for (int i = 0; i < tabs->count(); ++i) {
        captions.append(tabs->tabText(i));
        // Sheets are named TabSheet1 onward in tab order, and sheet i holds the scroll box named
        // at index i of the row.
        QCOMPARE(tabs->widget(i)->objectName(), QStringLiteral("TabSheet%1").arg(i + 1));
        QVERIFY(tabs->widget(i)->findChild<ScrollBox*>(boxes.at(i)));
    }
    if (unit == 1)
        QCOMPARE(captions, QStringList{"The Basic Knowledge of Chinese"});
    else
        QCOMPARE(captions, (QStringList{"Course and Dialogues", "New Words and Expressions", "Notes"}));
    auto* popup = child<QMenu>(page.get(), "PopupMenu1");
    // The popup holds one action; its object name and caption depend on the unit, for example
    // Write and Demo for unit 9.
    QCOMPARE(popup->actions().size(), 1);
    QCOMPARE(popup->actions().first()->objectName(), item);
    QCOMPARE(popup->actions().first()->text(), caption);
}

void TestLessonPages::everyUnitGetsAPage()
{
    // Each unit carries one icon per expression, line and word row, as the catalogue counts them.
    const int icons[] = {0, 0, 28 + 18 + 62, 29 + 15 + 45, 12 + 14 + 20, 16 + 10 + 27, 12 + 10 + 31, 49 + 17 + 87,
                         28 + 37 + 44, 18 + 55 + 96, 30 + 64 + 66, 39 + 66 + 51, 14 + 54 + 48, 19 + 43 + 70,
                         8 + 28 + 36, 8 + 24 + 32, 20 + 19 + 82, 13 + 41 + 51, 60 + 52 + 89, 50 + 26 + 159,
                         17 + 26 + 51};
    for (int unit = 1; unit <= 20; ++unit) {
        std::unique_ptr<QWidget> page(createLessonPage(QStringLiteral("TntForm%1").arg(unit, 2, 10, QLatin1Char('0'))));
        QVERIFY(page);
        if (unit >= 2)
            QCOMPARE(page->findChildren<SpeakerIcon*>().size(), icons[unit]);
    }
    std::unique_ptr<QWidget> seven(createLessonPage("TntForm07"));
    // Unit 7's page must carry its title as one of its text lines.
    QVERIFY(editWithText(seven.get(), QStringLiteral("第七单元:日期和时间")));
}

void TestLessonPages::wordRowPlaysEachSyllableThenLowersTheFlag()
{
    test::ScopedRecordingBackend backend;
    LessonPage page(2, fixtureUnit());
    // Icons: 1 expression, 2 line, 3 and 4 the word rows.
    clickIcon(&page, 4);
    // The four-syllable word plays its four word clips in syllable order from one click.
    QCOMPARE(played(*backend), (QStringList{"word/p0074", "word/p0355", "word/p1076", "word/p0884"}));
    QCOMPARE(backend->closes, 4); // each clip closes the one before
    // Once the list has finished, the flag is back at 0.
    QCOMPARE(PlayEnabled, 0);
    clickIcon(&page, 2);
    QCOMPARE(played(*backend).last(), QStringLiteral("dialogue/w001"));
    QCOMPARE(PlayEnabled, 0);
    // A number is heard by clicking its digits, like a word row.
    backend->events.clear();
    ClickLabel* number = nullptr;
    // The loop keeps the last label whose text is 12.235.
    for (ClickLabel* label : page.findChildren<ClickLabel*>())
        if (label->text() == QLatin1String("12.235"))
            number = label;
    QVERIFY(number);
    QCOMPARE(number->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(number, Qt::LeftButton, {}, QPoint(3, 3));
    // The number is read digit by digit with the same six clips as the "number reading" row in the
    // content tests.
    QCOMPARE(played(*backend),
             (QStringList{"word/p0860", "word/p0251", "word/p0210", "word/p0251", "word/p0820", "word/p1002"}));
    QCOMPARE(PlayEnabled, 0);
}

void TestLessonPages::clickDuringAListStopsOrResumesIt_data()
{
    QTest::addColumn<bool>("unitOne");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("lesson item") << false << QStringList{"word/p0074", "daily/c001"};
    QTest::newRow("unit one letter") << true
                                     << QStringList{"word/p0074", "pinyin/a", "word/p0460", "word/p0738"};
}

void TestLessonPages::clickDuringAListStopsOrResumesIt()
{
    QFETCH(bool, unitOne);
    QFETCH(QStringList, expected);
    test::ScopedRecordingBackend backend;
    // Every clip lasts 120 except c001 and pinyin/a, which last 20. The timer therefore fires 30
    // into the word's first clip, p0074.
    backend->defaultLength = 120;
    backend->lengths = {{"daily/c001", 20}, {"pinyin/a", 20}};
    LessonPage page(2, fixtureUnit());
    // A unit-one form is built as well, so that one of its letters can be clicked in the middle of
    // the lesson page's list.
    TTntForm01 one;
    QTimer::singleShot(30, [&] {
        if (unitOne)
            QTest::mouseClick(child<QWidget>(&one, "TntLabel578"), Qt::LeftButton, {}, QPoint(3, 3));
        else
            clickIcon(&page, 1);
    });
    // The expected lists show the outcome. A lesson icon clicked mid-list stops the word and plays
    // c001 instead. A unit-one letter plays pinyin/a, and then the word resumes with p0460 and
    // p0738. Both are recorded by the time this click returns.
    clickIcon(&page, 3); // the three-syllable word
    QCOMPARE(played(*backend), expected);
    QCOMPARE(PlayEnabled, 0);
}

void TestLessonPages::unitOneItems_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("clip");
    QTest::newRow("Aa") << "TntLabel578" << "pinyin/a";
    QTest::newRow("Vv") << "TntLabel599" << "pinyin/ui";
    QTest::newRow("Ww") << "TntLabel600" << "pinyin/u";
    QTest::newRow("Yy") << "TntLabel602" << "pinyin/i";
    QTest::newRow("zh") << "TntLabel624" << "pinyin/zh";
    QTest::newRow("ü") << "TntLabel637" << "pinyin/u1";
    QTest::newRow("ün") << "TntLabel651" << "pinyin/u1n";
    QTest::newRow("点") << "Image1" << "other/b14";
    QTest::newRow("竖折撇") << "Image27" << "other/b39";
    QTest::newRow("mā") << "TntLabel_tone1" << "word/p0575";
    QTest::newRow("ma") << "TntLabel_tone5" << "word/p0571";
}

void TestLessonPages::unitOneItems()
{
    QFETCH(QString, name);
    QFETCH(QString, clip);
    test::ScopedRecordingBackend backend;
    TTntForm01 page;
    // Unit one carries 27 stroke pictures.
    QCOMPARE(page.findChildren<StrokePicture*>().size(), 27);
    QWidget* item = child<QWidget>(&page, name);
    QVERIFY(item);
    QCOMPARE(item->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(played(*backend), QStringList{clip});
    QCOMPARE(PlayEnabled, 1); // unit one leaves the flag raised
}

void TestLessonPages::writeAndRead_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");   // empty: none
    QTest::addColumn<QString>("handedOver"); // empty: the window stays hidden
    // Surrounding spaces are trimmed before the check, so a single character with spaces around it
    // is still handed over.
    QTest::newRow("one character with spaces") << "  好  " << "" << "好";
    QTest::newRow("two characters") << "你好" << "Only select a word!" << "";
    QTest::newRow("Latin then Chinese") << "a好" << "Please select a Chinese Charater!" << "";
    QTest::newRow("full-width comma") << "，" << "It is not a chinese character!" << "";
    QTest::newRow("full-width percent") << "％" << "It is not a chinese character!" << "";
    // A toned pinyin vowel is handed over like a character, while full-width punctuation is
    // refused with a message.
    QTest::newRow("toned pinyin vowel") << "ǎ" << "" << "ǎ";
    // A selection of spaces alone gives no message and hands nothing over.
    QTest::newRow("spaces only") << "   " << "" << "";
}

void TestLessonPages::writeAndRead()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(QString, handedOver);
    test::FixtureDatabase database; // the demo window opens its own connection
    test::MessageCatcher messages;
    TTntForm_writtingdemo demo;
    demo.hide();
    LessonPage page(2, fixtureUnit());
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // The clipboard starts as "before", so the checks can tell whether the action wrote to it. The
    // cursor is placed at a known point, where the demo window is expected to appear.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    QCursor::setPos(321, 234);
    QCOMPARE(QCursor::pos(), QPoint(321, 234));
    // The demo window is moved away first, so its position after showing proves that it moved to
    // the cursor.
    demo.move(5, 5);

    QLineEdit* edit = editWithText(&page, QStringLiteral("Nǐ Hǎo!"));
    QVERIFY(edit && edit->isVisible());
    // The text sits between x and y and the selection starts at 1, so only the selected part can
    // be handed over.
    edit->setText(QStringLiteral("x") + text + QStringLiteral("y"));
    edit->setFocus();
    edit->setSelection(1, int(text.size()));
    QCOMPARE(edit->selectedText(), text);
    child<QAction>(&page, "WriteandRead1")->trigger();

    // MessageCatcher collects the message boxes, so exactly one message is expected, or none when
    // the row's message is empty.
    QCOMPARE(messages.messages, message.isEmpty() ? QStringList{} : QStringList{message});
    QCOMPARE(demo.isVisible(), !handedOver.isEmpty());
    QCOMPARE(QApplication::clipboard()->text(), handedOver.isEmpty() ? QStringLiteral("before") : handedOver);
    if (!handedOver.isEmpty()) {
        QCOMPARE(demo.pos(), QCursor::pos());
        // The window's show handler pasted the character into its entry box.
        QCOMPARE(child<QLineEdit>(&demo, "TntEdit1")->text(), handedOver);
    }
    QCOMPARE(edit->selectedText(), text); // the selection is left as it was
}

void TestLessonPages::writeAndReadNeedsAFocusedEdit()
{
    test::FixtureDatabase database; // the demo window opens its own connection
    test::MessageCatcher messages;
    TTntForm_writtingdemo demo;
    demo.hide();
    LessonPage page(2, fixtureUnit());
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QLineEdit* edit = editWithText(&page, QStringLiteral("你好！"));
    QVERIFY(edit && edit->isVisible());
    edit->setFocus();
    edit->setSelection(0, 1);
    // Clicking the empty part of the scroll box takes the focus from the edit.
    auto* box = child<ScrollBox>(&page, "TntScrollBox4");
    // The point lies in the empty part of the course box.
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, QPoint(560, 380));
    QVERIFY(box->hasFocus());
    child<QAction>(&page, "WriteandRead1")->trigger();
    // Without a focused edit the action does nothing: no message and no window.
    QVERIFY(messages.messages.isEmpty());
    QVERIFY(!demo.isVisible());
}

void TestLessonPages::rightPressKeepsTheSelection_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("blank space") << "blank";
    QTest::newRow("the English beside it") << "Hello!";
    QTest::newRow("another text line") << "Nǐ Hǎo!";
}

void TestLessonPages::rightPressKeepsTheSelection()
{
    QFETCH(QString, where);
    test::FixtureDatabase database;
    test::MessageCatcher messages;
    TTntForm_writtingdemo demo;
    demo.hide();
    LessonPage page(2, fixtureUnit());
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QLineEdit* edit = editWithText(&page, QStringLiteral("你好！"));
    QVERIFY(edit && edit->isVisible());
    // A real click gives the edit focus before its first character is selected.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(3, edit->height() / 2));
    QVERIFY(edit->hasFocus());
    edit->setSelection(0, 1);

    QWidget* target = nullptr;
    QPoint at;
    if (where == QLatin1String("blank")) {
        target = child<ScrollBox>(&page, "TntScrollBox4")->viewport();
        at = QPoint(560, 380);
    } else {
        for (QLabel* label : page.findChildren<QLabel*>())
            if (label->text() == where)
                target = label;
        if (!target)
            target = editWithText(&page, where);
        QVERIFY(target && target->isVisible());
        at = QPoint(3, target->height() / 2);
    }
    // A right press and release elsewhere must leave both focus and selection on the edit, so the
    // action then hands over 你.
    QTest::mousePress(target, Qt::RightButton, {}, at);
    QTest::mouseRelease(target, Qt::RightButton, {}, at);
    QVERIFY(edit->hasFocus());
    child<QAction>(&page, "WriteandRead1")->trigger();
    QVERIFY(messages.messages.isEmpty());
    QVERIFY(demo.isVisible());
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("你"));
}

void TestLessonPages::wheelScrollsFivePixels()
{
    std::unique_ptr<QWidget> page(createLessonPage("TntForm02"));
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    auto* box = child<ScrollBox>(page.get(), "TntScrollBox4");
    // The box must have over 100 pixels of range so that the steps below are not clipped at the
    // ends.
    QVERIFY(box->verticalScrollBar()->maximum() > 100);
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, QPoint(560, 300));
    QVERIFY(box->hasFocus());
    // Builds one wheel event at viewport point (300, 200) with the given vertical angle delta; a
    // negative delta scrolls down.
    auto wheel = [&](int delta) {
        QWheelEvent event(QPointF(300, 200), box->mapToGlobal(QPointF(300, 200)), {}, {0, delta}, Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(box->viewport(), &event);
    };
    wheel(-120);
    // One event moves five pixels whatever its delta: -120 gives 5, -360 gives 10, and +120
    // returns to 5.
    QCOMPARE(box->verticalScrollBar()->value(), 5);
    wheel(-360); // one event, whatever its size
    QCOMPARE(box->verticalScrollBar()->value(), 10);
    wheel(120);
    QCOMPARE(box->verticalScrollBar()->value(), 5);
}

void TestLessonPages::rightClickOpensThePopup()
{
    // The fixture is built as unit 3 here, so the course box is TntScrollBox7.
    LessonPage page(3, fixtureUnit());
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto* box = child<ScrollBox>(&page, "TntScrollBox7");
    // A right click on a text line goes to the scroll box's menu, not the edit's own.
    QLineEdit* edit = editWithText(&page, QStringLiteral("你好！"));
    // A mouse-reason context-menu event is sent straight to the edit, as a right click on it would
    // send.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(3, 3), edit->mapToGlobal(QPoint(3, 3)));
    QApplication::sendEvent(edit, &event);
    auto* popup = child<QMenu>(&page, "PopupMenu1");
    // QTRY_VERIFY keeps polling until its timeout, because the menu may open after the event
    // returns.
    QTRY_VERIFY(popup->isVisible());
    popup->hide();
    Q_UNUSED(box);
}

void TestLessonPages::textStandsUnderItsPinyin()
{
    const QFont cjk = QFont(QStringLiteral("Noto Sans CJK SC"));
    const QFont mono = QFont(QStringLiteral("Liberation Mono"));
    const QString spaced = spaceUnderPinyin(QStringLiteral("请帮我，好吗？"), QStringLiteral("Qǐng Bāng Wǒ, Hǎo Ma?"), cjk, mono);
    // Only spaces are inserted, and there are more characters than the seven of the text, so some
    // spacing was added.
    QCOMPARE(QString(spaced).remove(QLatin1Char(' ')), QStringLiteral("请帮我，好吗？"));
    QVERIFY(spaced.size() > 7);
    // Characters move right as their syllables do.
    QVERIFY(spaced.indexOf(QStringLiteral("帮")) < spaced.indexOf(QStringLiteral("我")));
    // Counts that differ leave the text as it is.
    QCOMPARE(spaceUnderPinyin(QStringLiteral("你好"), QStringLiteral("Nǐ"), cjk, mono), QStringLiteral("你好"));
}

namespace {

// Opening marks, which must never end a line.
const QString kOpening = QStringLiteral("“‘（《");

// Splits pinyin into runs of letters; any other character ends a run. The appended space flushes
// the last run. For example, "Nǐ Hǎo!" gives Nǐ and Hǎo.
QStringList syllables(const QString& pinyin)
{
    QStringList out;
    QString run;
    for (QChar c : pinyin + QLatin1Char(' ')) {
        if (c.isLetter()) {
            run.append(c);
        } else if (!run.isEmpty()) {
            out.append(run);
            run.clear();
        }
    }
    return out;
}

// Checks one paragraph's lines: nothing lost, within the width (closing marks may hang half a
// character), no opening mark at a line end, no lone character after a line with room for it.
void checkParagraphLines(const QString& text, const QStringList& lines, const QFont& font, int width)
{
    const QFontMetricsF m(font);
    // The overhang allowed is half the advance of the ideographic full stop.
    const qreal hang = m.horizontalAdvance(QChar(0x3002)) / 2;
    // Joining the lines, spaces removed, must give back the paragraph's text, spaces removed.
    QCOMPARE(lines.join(QString()).remove(QLatin1Char(' ')), QString(text).remove(QLatin1Char(' ')));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        QVERIFY2(m.horizontalAdvance(line) <= width + hang, qPrintable(line));
        // The last line is exempt from this check.
        if (i + 1 < lines.size())
            QVERIFY2(!kOpening.contains(line.back()), qPrintable(line));
        int letters = 0;
        for (QChar c : line)
            letters += c.isLetterOrNumber();
        // A later line with only one letter or digit is allowed only if that character, with its
        // trailing marks chopped, would not fit on the line before it.
        if (i > 0 && letters == 1) {
            QString bare = line;
            while (!bare.isEmpty() && !bare.back().isLetterOrNumber())
                bare.chop(1);
            QVERIFY2(m.horizontalAdvance(lines.at(i - 1) + bare) > width, qPrintable(line));
        }
    }
}

} // namespace

void TestLessonPages::longLinesWrapIntoLinePairs_data()
{
    QTest::addColumn<QString>("chinese");
    QTest::addColumn<QString>("pinyin");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("minLines");
    // Unit 2's m008 and m009 beside the role 张华：, and a narrow column for a short line.
    QTest::newRow("m008") << "是啊，毕业以后我们就没见过面。你一点也没变！"
                          << "Shì A, Bì Yè Yǐ Hòu Wǒ Men Jiù Méi Jiàn Guo Miàn. Nǐ Yī Diǎn Yě Méi Biàn!" << 470 << 2;
    QTest::newRow("m009") << "我去上海出差。你看，车马上就要开了。"
                          << "Wǒ Qù Shàng Hǎi Chū Chāi. Nǐ Kàn, Chē Mǎ Shàng Jiù Yào Kāi Le." << 470 << 2;
    // A 90-pixel column must split this short sentence into at least three pairs.
    QTest::newRow("narrow") << "请帮我……，好吗？" << "Qǐng Bāng Wǒ ......,Hǎo Ma?" << 90 << 3;
    QTest::newRow("quoted") << "他说：“你好！”我说：“好。”" << "Tā Shuō: “Nǐ Hǎo!” Wǒ Shuō: “Hǎo.”" << 130 << 2;
    QTest::newRow("fits") << "你好！" << "Nǐ Hǎo!" << 470 << 1;
}

void TestLessonPages::longLinesWrapIntoLinePairs()
{
    QFETCH(QString, chinese);
    QFETCH(QString, pinyin);
    QFETCH(int, width);
    QFETCH(int, minLines);
    const QFont cjk = fonts::cjk(16);
    const QFont py = fonts::mono(13);
    const QFontMetricsF cm(cjk);
    const QFontMetricsF pm(py);
    // Each LinePair holds a line of Chinese and the pinyin line above it, each within the width.
    const QList<LinePair> lines = wrapSyllables(chinese, pinyin, cjk, py, width);
    QVERIFY(lines.size() >= minLines);
    QString allChinese;
    QStringList allSyllables;
    for (const LinePair& line : lines) {
        allChinese += line.chinese;
        allSyllables += syllables(line.pinyin);
        QVERIFY2(pm.horizontalAdvance(line.pinyin) <= width, qPrintable(line.pinyin));
        QVERIFY2(cm.horizontalAdvance(line.chinese) <= width, qPrintable(line.chinese));
        // Marks stay with the syllable before them.
        QVERIFY2(line.pinyin.front().isLetter() || kOpening.contains(line.pinyin.front()), qPrintable(line.pinyin));
        QVERIFY2(!kOpening.contains(line.pinyin.back()), qPrintable(line.pinyin));
        // Each character stands under its own syllable (the nearest one), on the same line.
        QList<qreal> centres;
        // Finds the horizontal centre of each run of letters. a advances by at least one so that
        // non-letters are stepped over.
        for (qsizetype a = 0; a < line.pinyin.size();) {
            qsizetype b = a;
            while (b < line.pinyin.size() && line.pinyin.at(b).isLetter())
                ++b;
            if (b > a)
                centres.append(pm.horizontalAdvance(line.pinyin.left(a)) + pm.horizontalAdvance(line.pinyin.mid(a, b - a)) / 2);
            a = std::max(a + 1, b);
        }
        // Each line must hold as many Han characters as syllables.
        QCOMPARE(hanCount(line.chinese), int(centres.size()));
        int k = 0;
        for (qsizetype i = 0; i < line.chinese.size(); ++i) {
            if (line.chinese.at(i).script() != QChar::Script_Han)
                continue;
            const qreal centre = cm.horizontalAdvance(line.chinese.left(i)) + cm.horizontalAdvance(line.chinese.at(i)) / 2;
            int nearest = 0;
            // Picks the syllable centre nearest to this character's centre.
            for (int c = 1; c < centres.size(); ++c)
                if (qAbs(centres.at(c) - centre) < qAbs(centres.at(nearest) - centre))
                    nearest = c;
            // The k-th Han character must be nearest the k-th syllable, so no character drifts
            // under a neighbour's pinyin.
            QVERIFY2(nearest == k, qPrintable(line.chinese + QStringLiteral(" / ") + line.pinyin));
            ++k;
        }
    }
    // Across all pairs nothing is lost: the Chinese, spaces removed, and the syllables both match
    // the input.
    QCOMPARE(allChinese.remove(QLatin1Char(' ')), chinese);
    QCOMPARE(allSyllables, syllables(pinyin));
}

void TestLessonPages::nothingIsCutOnAnyPage()
{
    for (int unit = 1; unit <= 20; ++unit) {
        std::unique_ptr<QWidget> page(createLessonPage(QStringLiteral("TntForm%1").arg(unit, 2, 10, QLatin1Char('0'))));
        for (ScrollBox* box : page->findChildren<ScrollBox*>()) {
            QWidget* content = box->widget();
            const int right = content->width(); // the box less its scroll bar
            for (QLineEdit* edit : content->findChildren<QLineEdit*>()) {
                // An edit's text ends 2 pixels past its left edge plus the text's advance. That
                // end must fall inside both the content and the edit itself.
                const int end = edit->x() + 2 + QFontMetrics(edit->font()).horizontalAdvance(edit->text());
                QVERIFY2(end <= right && edit->width() >= end - edit->x(),
                         qPrintable(QStringLiteral("unit %1: %2").arg(unit).arg(edit->text())));
            }
            for (QLabel* label : content->findChildren<QLabel*>()) {
                // geometry().right() is the last pixel inside the label, hence the strict
                // comparison.
                QVERIFY2(label->geometry().right() < right, qPrintable(label->text()));
                // A wrapped label must be tall enough for its text at its width; any other label
                // must be at least as wide as its size hint.
                if (label->wordWrap())
                    QVERIFY2(label->height() >= label->heightForWidth(label->width()), qPrintable(label->text()));
                else
                    QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
            }
        }
    }
    // In unit 4 the long line w016 runs on over more line pairs; the role stands on the first only.
    std::unique_ptr<QWidget> two(createLessonPage("TntForm04"));
    QLineEdit* first = nullptr;
    QLineEdit* last = nullptr;
    for (QLineEdit* edit : two->findChildren<QLineEdit*>()) {
        const QString text = edit->text().remove(QLatin1Char(' '));
        // The first pair starts with the role 李文：, and the last pair ends the same line with 他的女儿。
        if (text.startsWith(QStringLiteral("李文：小雨好！")))
            first = edit;
        if (text.endsWith(QStringLiteral("他的女儿。")))
            last = edit;
    }
    QVERIFY(first && last && first != last);
    QVERIFY(!last->text().contains(QStringLiteral("李文")));
    QVERIFY(last->y() > first->y());
    QVERIFY(last->x() > first->x()); // under the first character after the role
}

void TestLessonPages::paragraphBreaks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("fitting"); // the width is this text's, plus one pixel
    // An opening quote may not end a line, so it cannot stay after 五.
    QTest::newRow("opening quote at the end") << "一二三四五“六七”八。" << "一二三四五“";
    // Closing marks after the eighth character may hang into the half-character overhang.
    QTest::newRow("closing marks after the last character") << "一二三四五六七八。”" << "一二三四五六七八";
    // The lone-character rule allows a second line holding only 九 because 九 would not fit on the
    // first.
    QTest::newRow("one character over") << "一二三四五六七八九。" << "一二三四五六七八";
    QTest::newRow("a full line") << "一二三四五六七八" << "一二三四五六七八";
    QTest::newRow("Latin inside") << "声母是 m，韵母是 a，声调是第一声。" << "声母是 m，韵母是 a，";
}

void TestLessonPages::paragraphBreaks()
{
    QFETCH(QString, text);
    QFETCH(QString, fitting);
    const QFont cjk = fonts::cjk(16);
    // The width fits the row's fitting text plus one pixel. In "one character over", for example,
    // eight characters fit and the ninth does not.
    const int width = QFontMetrics(cjk).horizontalAdvance(fitting) + 1;
    checkParagraphLines(text, wrapChinese(text, cjk, width), cjk, width);
}

void TestLessonPages::unitOneParagraphsBreakWell()
{
    // Reads unit01.json straight from the source tree and gathers its Chinese paragraphs from
    // introduction.chinese and from each section's paragraphs.
    QFile file(test::sourceDir() + QStringLiteral("/content/lessons/unit01.json"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject unit = QJsonDocument::fromJson(file.readAll()).object();
    QStringList paragraphs;
    for (const QJsonValue& p : unit.value("introduction").toObject().value("chinese").toArray())
        paragraphs.append(p.toString());
    for (const QJsonValue& section : unit.value("sections").toArray())
        for (const QJsonValue& p : section.toObject().value("paragraphs").toArray())
            paragraphs.append(p.toObject().value("chinese").toString());
    QVERIFY(paragraphs.size() > 5);
    const QFont cjk = fonts::cjk(16);
    // Every paragraph is wrapped and checked at three widths.
    for (int width : {540, 400, 300})
        for (const QString& paragraph : paragraphs)
            checkParagraphLines(paragraph, wrapChinese(paragraph, cjk, width), cjk, width);
}

QTEST_MAIN(TestLessonPages)
#include "test_lesson_pages.moc"
