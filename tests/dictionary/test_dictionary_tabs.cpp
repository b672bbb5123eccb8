/*
 * Drives the Chinese-English and English-Chinese dictionary tabs through their named widgets
 * against a fixture database, then checks the rows held by the main database's numbered queries.
 * Most tests build the fixture first, then a MainDatabase, then a tab over it, while a
 * MessageCatcher records every message box that would appear. Query 4 holds headword lookups,
 * query 3 the stroke-code character list and query 11 the English search results; columnOf reads
 * one column from any of them. Setting text in TntEdit2 runs a headword search at once, whereas
 * the English tab searches only on RzButton14 or Enter.
 */
#include "dictionary/chinese_english_tab.h"
#include "dictionary/english_chinese_tab.h"
#include "dictionary/entry_tooltip.h"
#include "services/message_box.h"
#include "shell/main_database.h"
#include "shell/widgets.h"
#include "support/test_support.h"

#include <QHelpEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTest>
#include <QToolTip>

using namespace zixue;
using namespace zixue::test;

namespace {

// ids deliberately out of insertion order: lists must follow id, not rowid.
const QString kFixture = QStringLiteral(R"sql(
INSERT INTO zidian (id, words, pinyin, english, biaozhi) VALUES
  (5, '茶杯', 'chá bēi', 'teacup', ''),
  (2, '茶', 'chá', 'tea', 'Y'),
  (9, '茶叶', 'chá yè', 'tea leaves', ''),
  (3, '绿茶', 'lǜ chá', 'green tea', ''),
  (4, '红茶', 'hóng chá', 'black tea; red tea', ''),
  (6, '大', 'dà', 'big; great', ''),
  (7, '吃', 'chī', 'to eat', ''),
  (8, '长城', 'Cháng chéng', 'the Great Wall', ''),
  (10, '绿', 'lǜ', 'green', '');
INSERT INTO wordstrokename (wordname, stroke, strokecount) VALUES
  ('土', 'bcb', 3), ('一', 'b', 1), ('十', 'bc', 2), ('王', 'bbcb', 4),
  ('茶', 'bccdeddcae', 10), ('绿', 'xxfnbbcdcdd', 11);
)sql");

// Returns one column of the query numbered `query` as a list, in result order; the column name is
// read as Latin-1.
QStringList columnOf(MainDatabase& db, int query, const char* column)
{
    return db.query(query)->column(QString::fromLatin1(column));
}

} // namespace

class TestDictionaryTabs : public QObject
{
    Q_OBJECT
private slots:
    void headwordPrefixInIdOrder();
    void editRefusesOrIgnores_data();
    void editRefusesOrIgnores();
    void lettersAndDigitsAreSwallowed();
    void headwordFailureShowsEngineText();
    void strokeCodeEditing();
    void doubleClickCopiesCharacter_data();
    void doubleClickCopiesCharacter();
    void doubleClickOnEmptyListDoesNothing();
    void englishSearch_data();
    void englishSearch();
    void englishSearchRefusesPercentAndIgnoresBlanks();
    void englishSearchEnterAndFailure();
    void englishSearchCommonFirstWithinGroups();
    void wholeEntryAsRowToolTip();
};

void TestDictionaryTabs::headwordPrefixInIdOrder()
{
    FixtureDatabase fixture(kFixture);
    MainDatabase db(nullptr);
    ChineseEnglishTab tab(db, nullptr);
    MessageCatcher catcher;
    auto* edit = tab.findChild<QLineEdit*>(QStringLiteral("TntEdit2"));
    // The blanks around 茶 are trimmed before the prefix search; the rows then follow id: 茶 (2), 茶杯
    // (5), 茶叶 (9), although 茶杯 was inserted first.
    edit->setText(QStringLiteral("  茶 "));
    QCOMPARE(columnOf(db, 4, "words"), (QStringList{"茶", "茶杯", "茶叶"}));
    QCOMPARE(columnOf(db, 4, "english").first(), QStringLiteral("tea"));
    auto* grid = tab.findChild<DataGrid*>(QStringLiteral("TntDBGrid3"));
    // The grid TntDBGrid3 shows the same three rows the query holds.
    QCOMPARE(grid->model()->rowCount(), 3);
    QVERIFY(catcher.messages.isEmpty());
}

// Each row is a headword text that must not be searched: any letter, digit, punctuation or inner
// space raises the English-word message, while blanks alone are dropped without a message.
void TestDictionaryTabs::editRefusesOrIgnores_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("pasted latin") << QStringLiteral("茶a") << QStringLiteral("Can not include english word!");
    QTest::newRow("inner space") << QStringLiteral("绿 茶") << QStringLiteral("Can not include english word!");
    QTest::newRow("digit") << QStringLiteral("1茶") << QStringLiteral("Can not include english word!");
    QTest::newRow("punctuation") << QStringLiteral("茶?") << QStringLiteral("Can not include english word!");
    QTest::newRow("blanks only") << QStringLiteral(" \t ") << QString();
}

void TestDictionaryTabs::editRefusesOrIgnores()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    FixtureDatabase fixture(kFixture);
    MainDatabase db(nullptr);
    ChineseEnglishTab tab(db, nullptr);
    auto* edit = tab.findChild<QLineEdit*>(QStringLiteral("TntEdit2"));
    // A first valid search leaves 绿茶 (id 3) and 绿 (id 10) in query 4, so a refused text can be
    // seen to leave that result unchanged.
    edit->setText(QStringLiteral("绿"));
    QCOMPARE(db.query(4)->recordCount(), 2);
    MessageCatcher catcher;
    edit->setText(text);
    // An empty message column means no box at all was expected.
    QCOMPARE(catcher.messages, message.isEmpty() ? QStringList{} : QStringList{message});
    // No query ran: the last result is still listed.
    QCOMPARE(columnOf(db, 4, "words"), (QStringList{"绿茶", "绿"}));
}

void TestDictionaryTabs::lettersAndDigitsAreSwallowed()
{
    FixtureDatabase fixture(kFixture);
    MainDatabase db(nullptr);
    ChineseEnglishTab tab(db, nullptr);
    MessageCatcher catcher;
    auto* edit = tab.findChild<QLineEdit*>(QStringLiteral("TntEdit2"));
    // Typed ASCII letters and digits never reach the box, so its text stays empty, query 4 never
    // opens and no message is shown.
    QTest::keyClicks(edit, QStringLiteral("aZ09"));
    QCOMPARE(edit->text(), QString());
    QVERIFY(!db.query(4)->isOpen());
    QVERIFY(catcher.messages.isEmpty());
    // Code 127 is not below the bound: it passes to the query.
    edit->setText(QStringLiteral("茶") + QChar(0x7f));
    QVERIFY(catcher.messages.isEmpty());
    QVERIFY(db.query(4)->isOpen());
}

void TestDictionaryTabs::headwordFailureShowsEngineText()
{
    // With zidian dropped, the headword query fails and the single message carries the engine's
    // error, which names the missing table.
    FixtureDatabase fixture(QStringLiteral("DROP TABLE zidian;"));
    MainDatabase db(nullptr);
    ChineseEnglishTab tab(db, nullptr);
    MessageCatcher catcher;
    auto* edit = tab.findChild<QLineEdit*>(QStringLiteral("TntEdit2"));
    edit->setText(QStringLiteral("茶"));
    QCOMPARE(catcher.messages.size(), 1);
    QVERIFY2(catcher.messages.first().contains(QLatin1String("zidian")), qPrintable(catcher.messages.first()));
    // A failed lookup leaves the query closed.
    QVERIFY(!db.query(4)->isOpen());
    // The program goes on: the next change tries again.
    edit->setText(QStringLiteral("茶杯"));
    QCOMPARE(catcher.messages.size(), 2);
}

void TestDictionaryTabs::strokeCodeEditing()
{
    FixtureDatabase fixture(kFixture);
    MainDatabase db(nullptr);
    ChineseEnglishTab tab(db, nullptr);
    MessageCatcher catcher;
    auto press = [&](const char* name) {
        auto* button = tab.findChild<QPushButton*>(QString::fromLatin1(name));
        QVERIFY2(button, name);
        QTest::mouseClick(button, Qt::LeftButton);
    };
    // Resetting lists every character with an empty code, ordered by stroke count: 一 (1), 十 (2), 土
    // (3), 王 (4), 茶 (10), 绿 (11).
    tab.resetStrokeLookup();
    QCOMPARE(columnOf(db, 3, "wordname"), (QStringList{"一", "十", "土", "王", "茶", "绿"}));

    // "Clear Last Stroke" on an empty code keeps it empty and lists every character.
    press("RzButton_clear");
    // Clearing an empty code is harmless: the code stays empty and all six characters remain.
    QCOMPARE(tab.dictionaryStrokeCode(), QString());
    QCOMPARE(db.query(3)->recordCount(), 6);

    press("RzBitBtn_db");
    press("RzBitBtn_dc");
    // Each stroke button appends its letter, so b then c gives bc; prefix matching keeps 十 (bc), 土
    // (bcb) and 茶 (bccdeddcae).
    QCOMPARE(tab.dictionaryStrokeCode(), QStringLiteral("bc"));
    QCOMPARE(columnOf(db, 3, "wordname"), (QStringList{"十", "土", "茶"}));
    press("RzButton_clear");
    // Removing the last stroke leaves b, and every code starts with b except 绿's (xxfn...).
    QCOMPARE(columnOf(db, 3, "wordname"), (QStringList{"一", "十", "土", "王", "茶"}));

    // Wildcard then c, b: c directly followed by b anywhere.
    press("RzButton_start");
    // The start button empties the code and lists all six characters again.
    QCOMPARE(tab.dictionaryStrokeCode(), QString());
    QCOMPARE(db.query(3)->recordCount(), 6);
    press("RzButton_d1");
    press("RzBitBtn_dc");
    press("RzBitBtn_db");
    QCOMPARE(tab.dictionaryStrokeCode(), QStringLiteral("%cb"));
    // 土 (bcb) and 王 (bbcb) contain cb; 十 (bc), 茶 (bccdeddcae) and 绿 (xxfnbbcdcdd) do not.
    QCOMPARE(columnOf(db, 3, "wordname"), (QStringList{"土", "王"}));

    // Every letter has its button, named after it.
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        press(qPrintable(QStringLiteral("RzBitBtn_d") + QLatin1Char(letter)));
        // Each press adds its letter at the end of the code, so the code's last character names
        // the button just pressed.
        QCOMPARE(tab.dictionaryStrokeCode().back(), QLatin1Char(letter));
    }
    QVERIFY(catcher.messages.isEmpty());
}

// Each row gives the headword box text before the double-click, the answer queued for the clear
// question, the text expected afterwards, whether the question is asked, and the headword rows the
// new text finds.
void TestDictionaryTabs::doubleClickCopiesCharacter_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("empty box") << QString() << true << QStringLiteral("茶") << false
                               << QStringList{"茶", "茶杯", "茶叶"};
    QTest::newRow("yes replaces") << QStringLiteral("绿") << true << QStringLiteral("茶") << true
                                  << QStringList{"茶", "茶杯", "茶叶"};
    QTest::newRow("no appends") << QStringLiteral("绿") << false << QStringLiteral("绿茶") << true
                                << QStringList{"绿茶"};
}

// Double-clicking 茶 in the stroke list copies it into the headword box: an empty box is filled
// without a question, otherwise the user is asked whether to clear it; yes replaces the text, no
// appends to it, and the headword search then runs on the result, so 绿茶 finds only 绿茶.
void TestDictionaryTabs::doubleClickCopiesCharacter()
{
    QFETCH(QString, before);
    QFETCH(bool, answer);
    QFETCH(QString, after);
    QFETCH(bool, asked);
    QFETCH(QStringList, entries);
    FixtureDatabase fixture(kFixture);
    MainDatabase db(nullptr);
    ChineseEnglishTab tab(db, nullptr);
    tab.resize(748, 400);
    tab.show();
    // The tab must be shown and exposed before visualRect returns a real cell rectangle for the
    // mouse events.
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    tab.resetStrokeLookup();
    auto* edit = tab.findChild<QLineEdit*>(QStringLiteral("TntEdit2"));
    edit->setText(before);

    auto* grid = tab.findChild<DataGrid*>(QStringLiteral("TntDBGrid4"));
    // The row of 茶 is taken from query 3 itself, so the click lands on it whatever order the list
    // uses.
    const int row = columnOf(db, 3, "wordname").indexOf(QStringLiteral("茶"));
    const QModelIndex index = grid->model()->index(row, 0);
    grid->scrollTo(index);
    const QRect cell = grid->visualRect(index);
    MessageCatcher catcher;
    // An answer is queued only when the question is expected to appear.
    if (asked)
        MessageBox::setNextAnswer(answer);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(edit->text(), after);
    QCOMPARE(catcher.messages,
             asked ? QStringList{QStringLiteral("There are character in EditBox, Clear it or Not?")} : QStringList{});
    // Query 4 holds the headword rows for the box's new text.
    QCOMPARE(columnOf(db, 4, "words"), entries);
}

void TestDictionaryTabs::doubleClickOnEmptyListDoesNothing()
{
    FixtureDatabase fixture; // no characters at all
    MainDatabase db(nullptr);
    ChineseEnglishTab tab(db, nullptr);
    MessageCatcher catcher;
    auto* edit = tab.findChild<QLineEdit*>(QStringLiteral("TntEdit2"));
    // A double-click before the list was ever opened, and another on an open list with no rows,
    // change no text and show no message.
    tab.TntDBGrid4DblClick(); // list never opened
    tab.resetStrokeLookup();
    QCOMPARE(db.query(3)->recordCount(), 0);
    tab.TntDBGrid4DblClick();
    QCOMPARE(edit->text(), QString());
    QVERIFY(catcher.messages.isEmpty());
}

void TestDictionaryTabs::englishSearch_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("english");
    // All equally common here: the phrase as a sense, then as whole words (shortest matching sense
    // first), then inside other words.
    QTest::newRow("sense, whole words, inside a word") << QStringLiteral("tea")
                                    << QStringList{"tea", "black tea; red tea", "green tea", "tea leaves", "teacup"};
    QTest::newRow("blanks around") << QStringLiteral("   tea  ")
                                   << QStringList{"tea", "black tea; red tea", "green tea", "tea leaves", "teacup"};
    // eat is the sense of to eat, so that comes first; great and Great Wall hold eat only inside a
    // word.
    QTest::newRow("part of a word") << QStringLiteral("eat") << QStringList{"to eat", "big; great", "the Great Wall"};
    QTest::newRow("case ignored") << QStringLiteral("GREAT WALL") << QStringList{"the Great Wall"};
    QTest::newRow("spaces squeezed") << QStringLiteral("green    tea") << QStringList{"green tea"};
    // The words must appear in the order typed, so reversing them finds nothing.
    QTest::newRow("order kept") << QStringLiteral("tea green") << QStringList{};
    // _ stands for one character, so t_a reaches every tea entry, although in a different order
    // from the plain tea row.
    QTest::newRow("underscore is one character") << QStringLiteral("t_a") << QStringList{
        "tea", "teacup", "black tea; red tea", "green tea", "tea leaves"};
    QTest::newRow("across two senses") << QStringLiteral("big; great") << QStringList{"big; great"};
    // Found by the input-text fuzz target: the index's query text ended at the first NUL.
    QTest::newRow("NUL characters") << QString::fromLatin1(";\0;\0;\0\0;;\0\0\0", 12) << QStringList{};
}

void TestDictionaryTabs::englishSearch()
{
    QFETCH(QString, text);
    QFETCH(QStringList, english);
    FixtureDatabase fixture(kFixture);
    MainDatabase db(nullptr);
    EnglishChineseTab tab(db, nullptr);
    MessageCatcher catcher;
    tab.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(text);
    // Setting the text alone never searches; the click on RzButton14 starts the search that fills
    // query 11.
    QTest::mouseClick(tab.findChild<QPushButton*>(QStringLiteral("RzButton14")), Qt::LeftButton);
    QCOMPARE(columnOf(db, 11, "english"), english);
    QVERIFY(catcher.messages.isEmpty());
}

// Only 100% tea raises a message, because of its %; blank or empty text is ignored without one,
// and in every case query 11 keeps the rows from green.
void TestDictionaryTabs::englishSearchRefusesPercentAndIgnoresBlanks()
{
    FixtureDatabase fixture(kFixture);
    MainDatabase db(nullptr);
    EnglishChineseTab tab(db, nullptr);
    MessageCatcher catcher;
    auto* edit = tab.findChild<QLineEdit*>(QStringLiteral("Edit1"));
    edit->setText(QStringLiteral("green"));
    tab.RzButton14Click();
    // green is a whole word in both 绿 (green) and 绿茶 (green tea), and the sense itself comes
    // first.
    const QStringList before = columnOf(db, 11, "words");
    QCOMPARE(before, (QStringList{"绿", "绿茶"}));
    for (const QString& text : {QStringLiteral("100% tea"), QStringLiteral("   "), QString()}) {
        edit->setText(text);
        tab.RzButton14Click();
        QCOMPARE(columnOf(db, 11, "words"), before);
    }
    QCOMPARE(catcher.messages, QStringList{QStringLiteral("Can not include %!")});
    // Typing alone never searches.
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("tea"));
    QCOMPARE(columnOf(db, 11, "words"), before);
}

void TestDictionaryTabs::englishSearchEnterAndFailure()
{
    {
        FixtureDatabase fixture(kFixture);
        MainDatabase db(nullptr);
        EnglishChineseTab tab(db, nullptr);
        auto* edit = tab.findChild<QLineEdit*>(QStringLiteral("Edit1"));
        QTest::keyClicks(edit, QStringLiteral("eat"));
        // Enter in Edit1 starts the search, and 吃 leads because its sense, to eat, is the phrase
        // itself.
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(columnOf(db, 11, "words").first(), QStringLiteral("吃"));
    }
    // The block above has ended, so its fixture, database and tab are gone before this database
    // without a file is set up.
    auto missing = FixtureDatabase::withoutFile();
    MainDatabase db(nullptr);
    EnglishChineseTab tab(db, nullptr);
    MessageCatcher catcher;
    tab.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("tea"));
    tab.RzButton14Click();
    QCOMPARE(catcher.messages, QStringList{QStringLiteral("Open database error!")});
    // The open failure gives exactly one message and leaves query 11 closed.
    QVERIFY(!db.query(11)->isOpen());
}

void TestDictionaryTabs::englishSearchCommonFirstWithinGroups()
{
    FixtureDatabase fixture(QStringLiteral(R"sql(
INSERT INTO zidian (id, words, pinyin, english, biaozhi) VALUES
  (1, '含水', 'hán shuǐ', 'water-bearing', ''),
  (2, '浇', 'jiāo', 'to pour; to water (plants)', ''),
  (3, '水', 'shuǐ', 'water; river', ''),
  (4, '水', 'Shuǐ', 'surname Shui', ''),
  (5, '海水', 'hǎi shuǐ', 'seawater; sea water', ''),
  (6, '瀑布', 'pù bù', 'waterfall', ''),
  (7, '溍', 'jìn', 'Water; name of a river', ''),
  (8, '水路', 'shuǐ lù', 'waterway; the water route (by boat)', '');
)sql"));
    // 溍 has no frequency: it comes last among the entries whose sense is the word itself.
    QVERIFY(indexEnglish(fixture.path(), {{QStringLiteral("含水"), 1}, {QStringLiteral("水"), 2}, {QStringLiteral("海水"), 3},
                                          {QStringLiteral("瀑布"), 4}, {QStringLiteral("浇"), 5}, {QStringLiteral("水路"), 6}}));
    MainDatabase db(nullptr);
    EnglishChineseTab tab(db, nullptr);
    tab.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("water"));
    tab.RzButton14Click();
    // Group one, where a sense is water itself: 水 (rank 2), 浇 (rank 5; to water (plants) reduces
    // to water), then 溍 with no rank. Group two, water as a whole word: 含水 (1), 海水 (3), 水路 (6).
    // Then 瀑布, water only inside waterfall; the surname entry 水 (id 4) never matches.
    QCOMPARE(columnOf(db, 11, "words"), (QStringList{"水", "浇", "溍", "含水", "海水", "水路", "瀑布"}));
}

// The English grid's row tooltip shows the headword in bold and the pinyin, then each sense of the
// English on its own line, and it still appears when the row is hovered.
void TestDictionaryTabs::wholeEntryAsRowToolTip()
{
    FixtureDatabase fixture(kFixture);
    MainDatabase db(nullptr);
    EnglishChineseTab tab(db, nullptr);
    tab.resize(748, 400);
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    tab.findChild<QLineEdit*>(QStringLiteral("Edit1"))->setText(QStringLiteral("red tea"));
    tab.RzButton14Click();
    auto* grid = tab.findChild<DataGrid*>(QStringLiteral("TntDBGrid8"));
    auto* tip = grid->findChild<EntryToolTip*>();
    QVERIFY(tip);
    QCOMPARE(tip->textOf(0), QStringLiteral("<p style='white-space:pre'><b>红茶</b>&nbsp;&nbsp;hóng chá<br>black tea<br>red tea</p>"));
    // red tea matches only 红茶, so there is no row 1 and its text is empty.
    QCOMPARE(tip->textOf(1), QString());
    // Hovering the row shows it; the columns keep their widths.
    const QPoint at = grid->visualRect(grid->model()->index(0, 1)).center();
    QHelpEvent help(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &help);
    QTRY_VERIFY(QToolTip::isVisible());
    QVERIFY(QToolTip::text().contains(QStringLiteral("<br>red tea")));
    // After the tooltip is shown, the english column is still 327 pixels wide.
    QCOMPARE(grid->columnWidth(db.query(11)->model()->record().indexOf(QStringLiteral("english"))), 327);
    QToolTip::hideText();
}

QTEST_MAIN(TestDictionaryTabs)
#include "test_dictionary_tabs.moc"
