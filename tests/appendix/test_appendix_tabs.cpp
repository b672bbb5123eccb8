/*
 * Qt Test suite for the appendix's daily-words and sentence tabs. Each test sets up a fixture
 * database from kFixture, or one with no file, then a MainDatabase on top of it and the tab under
 * test. A MessageCatcher records message boxes, so tests can demand none at all or the exact error
 * texts. Daily-words tests click nodes of TntTreeView3 and check the rows of query 8 and the
 * TntDBGrid6 grid. Sentence tests fill TntEdit3, click RzButton13 or call its slot, and check the
 * rows of query 9 and its statement text.
 */
#include "appendix/daily_words_tab.h"
#include "appendix/sentence_tab.h"
#include "shell/main_database.h"
#include "shell/widgets.h"
#include "support/test_support.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTest>

using namespace zixue;
using namespace zixue::test;

namespace {

// The A rows are inserted 3, 1, 2, so getting 爸爸, 哥哥, 妈妈 back proves they are ordered by xuhao.
// The row with an empty flag is what a lookup without a topic finds. The sentences carry a double
// quote, Chinese quotes, a digit and mixed case for the search cases.
const QString kFixture = QStringLiteral(R"sql(
INSERT INTO flword (flag, xuhao, word, pinyin, english) VALUES
  ('A', 3, '妈妈', 'mā ma', 'mother'),
  ('A', 1, '爸爸', 'bà ba', 'father'),
  ('A', 2, '哥哥', 'gē ge', 'elder brother'),
  ('P', 1, '钥匙', 'yào shi', 'key'),
  ('Q', 1, '苹果', 'píng guǒ', 'apple'),
  ('Q', 2, '香蕉', 'xiāng jiāo', 'banana'),
  ('S', 1, '加利福尼亚州', 'Jiā lì fú ní yà zhōu', 'California'),
  ('', 1, '空', 'kōng', 'no topic');
INSERT INTO flsentence (sentence, pinyin, english) VALUES
  ('我想喝茶。', 'Wǒ xiǎng hē chá.', 'I would like some tea.'),
  ('你好！', 'Nǐ hǎo!', 'Hello!'),
  ('请给我一杯茶。', 'Qǐng gěi wǒ yī bēi chá.', 'Please give me a cup of tea.'),
  ('这杯茶很好喝。', 'Zhè bēi chá hěn hǎo hē.', 'this cup of tea tastes good.'),
  ('他说：“好的”。', 'Tā shuō: "hǎo de".', 'He said "fine".'),
  ('一百块。', 'Yī bǎi kuài.', '100 yuan.');
)sql");

} // namespace

class TestAppendixTabs : public QObject
{
    Q_OBJECT
private slots:
    void topicTable();
    void choosingATopicListsItsWords_data();
    void choosingATopicListsItsWords();
    void clickBesideTheNodes();
    void dailyWordsFailure();
    void sentenceSearch_data();
    void sentenceSearch();
    void searchStatementHasOneBoundConditionPerWord();
    void fullListAtStartAndForEmptyBox();
    void sentenceFailure();
};

void TestAppendixTabs::topicTable()
{
    const QStringList captions = DailyWordsTab::topicCaptions();
    QCOMPARE(captions.size(), 19);
    QCOMPARE(captions.first(), QStringLiteral("Member of family"));
    QCOMPARE(captions.at(9), QStringLiteral("Daily commondities/Houseware"));
    QCOMPARE(captions.last(), QStringLiteral("State of USA"));
    QString codes;
    // Positions -1 and 19 lie outside the 19 topics; the result of exactly 19 letters shows that
    // they add nothing. Q comes before P at positions 15 and 16.
    for (int i = -1; i <= 19; ++i)
        codes += DailyWordsTab::topicCode(i);
    QCOMPARE(codes, QStringLiteral("ABCDEFGHIJKLMNOQPRS"));
}

void TestAppendixTabs::choosingATopicListsItsWords_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("family, by xuhao") << 0 << QStringList{"爸爸", "哥哥", "妈妈"};
    // Position 15 reads code Q and position 16 reads P, matching the order checked in topicTable.
    QTest::newRow("fruits read Q") << 15 << QStringList{"苹果", "香蕉"};
    QTest::newRow("others read P") << 16 << QStringList{"钥匙"};
    QTest::newRow("states") << 18 << QStringList{"加利福尼亚州"};
    // Position 4 is topic E, which has no rows in the fixture, so the list is empty.
    QTest::newRow("empty topic") << 4 << QStringList{};
}

void TestAppendixTabs::choosingATopicListsItsWords()
{
    QFETCH(int, position);
    QFETCH(QStringList, words);
    FixtureDatabase fixture(kFixture);
    MainDatabase db(nullptr);
    DailyWordsTab tab(db, nullptr);
    tab.resize(748, 400);
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    MessageCatcher catcher;
    auto* tree = tab.findChild<NavigationTree*>(QStringLiteral("TntTreeView3"));
    QTreeWidgetItem* item = tree->topLevelItem(position);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    QCOMPARE(db.query(8)->column(QStringLiteral("word")), words);
    // A successful lookup shows no message box.
    QVERIFY(catcher.messages.isEmpty());
    auto* grid = tab.findChild<DataGrid*>(QStringLiteral("TntDBGrid6"));
    QCOMPARE(grid->model()->rowCount(), words.size());
    if (!words.isEmpty()) {
        // flag and xuhao come back but are not shown.
        QCOMPARE(grid->horizontalHeader()->count() - grid->horizontalHeader()->hiddenSectionCount(), 3);
        // The pinyin column is found by its index in the query's record, since the grid's columns
        // follow the query's columns.
        QCOMPARE(grid->columnWidth(db.query(8)->model()->record().indexOf(QStringLiteral("pinyin"))), 188);
    }

    // The keyboard moves the selection and lists the next topic at once.
    if (position == 0) {
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_Down);
        QCOMPARE(db.query(8)->statement().isEmpty(), false);
        QCOMPARE(db.query(8)->recordCount(), 0); // B has no rows in the fixture
    }
}

void TestAppendixTabs::clickBesideTheNodes()
{
    FixtureDatabase fixture(kFixture);
    MainDatabase db(nullptr);
    DailyWordsTab tab(db, nullptr);
    tab.resize(748, 400);
    tab.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tab));
    auto* tree = tab.findChild<NavigationTree*>(QStringLiteral("TntTreeView3"));
    // Five pixels above the bottom of the viewport; the QVERIFY checks that, at this tab size, no
    // node lies there.
    const QPoint below(20, tree->viewport()->height() - 5);
    QVERIFY(!tree->itemAt(below));
    // Nothing selected: the lookup runs with an empty topic code.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, below);
    QCOMPARE(db.query(8)->column(QStringLiteral("word")), QStringList{"空"});
    // With a topic selected, it lists that topic again.
    tree->setCurrentItem(tree->topLevelItem(16));
    // Closing query 8 first makes the next comparison prove that the click ran the lookup again.
    db.query(8)->close();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, below);
    QCOMPARE(db.query(8)->column(QStringLiteral("word")), QStringList{"钥匙"});
    // Clicking beside the nodes leaves the selection where it was.
    QCOMPARE(tree->selectedPosition(), 16);
}

void TestAppendixTabs::dailyWordsFailure()
{
    auto missing = FixtureDatabase::withoutFile();
    MainDatabase db(nullptr);
    DailyWordsTab tab(db, nullptr);
    MessageCatcher catcher;
    // Setting the current item without a mouse click is enough to run the lookup, so the error box
    // appears.
    tab.findChild<NavigationTree*>(QStringLiteral("TntTreeView3"))->setCurrentItem(
        tab.findChild<NavigationTree*>(QStringLiteral("TntTreeView3"))->topLevelItem(2));
    // With no database file, the one lookup yields exactly one error box and query 8 stays closed.
    QCOMPARE(catcher.messages, QStringList{QStringLiteral("Open database error!")});
    QVERIFY(!db.query(8)->isOpen());
}

void TestAppendixTabs::sentenceSearch_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("sentences");
    const QStringList cupOfTea{"请给我一杯茶。", "这杯茶很好喝。"};
    QTest::newRow("one word") << QStringLiteral("tea")
                              << QStringList{"我想喝茶。", "请给我一杯茶。", "这杯茶很好喝。"};
    QTest::newRow("two words") << QStringLiteral("tea cup") << cupOfTea;
    QTest::newRow("other order, many spaces") << QStringLiteral("  cup    tea ") << cupOfTea;
    QTest::newRow("capitals ignored") << QStringLiteral("TEA CUP") << cupOfTea;
    QTest::newRow("part of a word") << QStringLiteral("ell") << QStringList{"你好！"};
    QTest::newRow("chinese words") << QStringLiteral("杯 茶") << cupOfTea;
    // The first character picks the column: a Latin letter searches english, where 茶 never
    // appears, so nothing matches.
    QTest::newRow("latin first searches english") << QStringLiteral("tea 茶") << QStringList{};
    QTest::newRow("chinese first searches sentence") << QStringLiteral("茶 tea") << QStringList{};
    // The ideographic space U+3000 does not split words, so the whole text is one word and matches
    // nothing.
    QTest::newRow("ideographic space is part of a word") << QStringLiteral("杯　茶") << QStringList{};
    // A leading digit also searches english; '100' matches '100 yuan.'.
    QTest::newRow("digit first searches english") << QStringLiteral("100") << QStringList{"一百块。"};
    QTest::newRow("double quote is a character") << QStringLiteral("said \"fine\"")
                                                 << QStringList{"他说：“好的”。"};
    // '%' reaches the pattern unchanged, so %cup%good% matches 'this cup of tea tastes good.'.
    QTest::newRow("percent is a wildcard") << QStringLiteral("cup%good") << QStringList{"这杯茶很好喝。"};
    // The apostrophe gives no rows and, as the test demands, no error box.
    QTest::newRow("single quote") << QStringLiteral("it's") << QStringList{};
}

void TestAppendixTabs::sentenceSearch()
{
    QFETCH(QString, text);
    QFETCH(QStringList, sentences);
    FixtureDatabase fixture(kFixture);
    MainDatabase db(nullptr);
    SentenceTab tab(db, nullptr);
    MessageCatcher catcher;
    tab.findChild<QLineEdit*>(QStringLiteral("TntEdit3"))->setText(text);
    QTest::mouseClick(tab.findChild<QPushButton*>(QStringLiteral("RzButton13")), Qt::LeftButton);
    // On failure, the caught messages are printed joined by '|'.
    QVERIFY2(catcher.messages.isEmpty(), qPrintable(catcher.messages.join(QLatin1Char('|'))));
    QCOMPARE(db.query(9)->column(QStringLiteral("sentence")), sentences);
}

void TestAppendixTabs::searchStatementHasOneBoundConditionPerWord()
{
    Query::Params params;
    const QString statement =
        SentenceTab::searchStatement({QStringLiteral("tea"), QStringLiteral("c\"up")}, true, &params);
    // The exact text is pinned, including the double space after 'from' and the line break before
    // the first condition.
    QCOMPARE(statement, QStringLiteral("select * from  flsentence where \nenglish like :w1 and english like :w2 "
                                       "order by english;"));
    QCOMPARE(params.size(), std::size_t(2));
    QCOMPARE(params[0].second.toString(), QStringLiteral("%tea%"));
    // Each word is bound with '%' on both sides, and the double quote stays inside the bound
    // value.
    QCOMPARE(params[1].second.toString(), QStringLiteral("%c\"up%"));
    params.clear();
    // With false, the conditions are on the sentence column instead of english.
    QVERIFY(SentenceTab::searchStatement({QStringLiteral("茶")}, false, &params).contains(QLatin1String("\nsentence like :w1 order")));
}

void TestAppendixTabs::fullListAtStartAndForEmptyBox()
{
    FixtureDatabase fixture(kFixture);
    MainDatabase db(nullptr);
    SentenceTab tab(db, nullptr);
    MessageCatcher catcher;
    QVERIFY(tab.loadAll());
    // Ordered by english without regard to case.
    const QStringList all{"100 yuan.", "He said \"fine\".", "Hello!", "I would like some tea.",
                          "Please give me a cup of tea.", "this cup of tea tastes good."};
    QCOMPARE(db.query(9)->column(QStringLiteral("english")), all);
    // The statement has two spaces before 'order', while the empty-box search gives one space;
    // both exact forms are pinned.
    QCOMPARE(db.query(9)->statement(), QStringLiteral("select * from  flsentence  order by english"));
    auto* edit = tab.findChild<QLineEdit*>(QStringLiteral("TntEdit3"));
    edit->setText(QStringLiteral("tea"));
    tab.RzButton13Click();
    QCOMPARE(db.query(9)->recordCount(), 3);
    // Only blanks and a tab count as an empty box, which lists everything again.
    edit->setText(QStringLiteral(" \t "));
    tab.RzButton13Click();
    QCOMPARE(db.query(9)->column(QStringLiteral("english")), all);
    QCOMPARE(db.query(9)->statement(), QStringLiteral("select * from  flsentence order by english"));
    QVERIFY(catcher.messages.isEmpty());
}

void TestAppendixTabs::sentenceFailure()
{
    auto missing = FixtureDatabase::withoutFile();
    MainDatabase db(nullptr);
    SentenceTab tab(db, nullptr);
    MessageCatcher catcher;
    QVERIFY(!tab.loadAll());
    tab.RzButton13Click();
    tab.findChild<QLineEdit*>(QStringLiteral("TntEdit3"))->setText(QStringLiteral("tea"));
    tab.RzButton13Click();
    // loadAll and the two searches each show one error box, three in all.
    QCOMPARE(catcher.messages, QStringList(3, QStringLiteral("Open database error!")));
    QVERIFY(!db.query(9)->isOpen());
}

QTEST_MAIN(TestAppendixTabs)
#include "test_appendix_tabs.moc"
