// The normalised forms the English search compares, and the commonness ranks.
#include "dictionary/english_ranking.h"

#include <QTest>

using namespace zixue::dictionary;

class TestEnglishRanking : public QObject
{
    Q_OBJECT
private slots:
    void forms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("core");
        QTest::addColumn<QString>("spaced");
        QTest::newRow("verb") << "to eat" << "eat" << " to eat ";
        QTest::newRow("note after") << "to eat (sth)" << "eat" << " to eat sth ";
        QTest::newRow("note before") << "(of a person) tall" << "tall" << " of a person tall ";
        QTest::newRow("nested note and classifier") << "cat (CL:隻|只[zhī] (old))" << "cat" << " cat cl 隻 只 zhī old ";
        QTest::newRow("article") << "a cat" << "cat" << " a cat ";
        QTest::newRow("articles after to") << "to the point" << "point" << " to the point ";
        QTest::newRow("the alone stays") << "the" << "the" << " the ";
        QTest::newRow("word starting like an article") << "another" << "another" << " another ";
        QTest::newRow("case and blanks") << "  The   Great Wall " << "great wall" << " the great wall ";
        QTest::newRow("punctuation at the ends") << "all right!" << "all right" << " all right ";
        QTest::newRow("hyphen splits words") << "water-bearing" << "water-bearing" << " water bearing ";
        QTest::newRow("only a note") << "(literary)" << "" << " literary ";
        QTest::newRow("unbalanced") << "end)" << "end" << " end ";
    }
    void forms()
    {
        QFETCH(QString, text);
        QFETCH(QString, core);
        QFETCH(QString, spaced);
        // senseCore drops a leading to, articles, bracketed notes of any depth and punctuation at
        // the ends, then lowers the case; when a note is all there is, nothing remains.
        QCOMPARE(senseCore(text), core);
        // spacedWords keeps every word, notes included, lowers the case, splits on any non-letter
        // such as - or |, and wraps the result in single spaces, so whole-word tests can search
        // for " phrase ".
        QCOMPARE(spacedWords(text), spaced);
    }

    void sensesAndLookupValues()
    {
        // Senses are split on semicolons and trimmed, and empty pieces are dropped, so a blank or
        // ; alone gives no senses.
        QCOMPARE(splitSenses(QStringLiteral("water; river;; (bound form) swim ;")),
                 (QStringList{"water", "river", "(bound form) swim"}));
        QCOMPARE(splitSenses(QStringLiteral(" ; ")), QStringList{});
        const EnglishLookupValues v = englishLookupValues(QStringLiteral("To Go"));
        // words is the phrase as typed, wrapped in % for a LIKE contains-search; core and whole
        // are the senseCore and spacedWords forms of the phrase.
        QCOMPARE(v.words, QStringLiteral("%To Go%"));
        QCOMPARE(v.core, QStringLiteral("go"));
        QCOMPARE(v.whole, QStringLiteral(" to go "));
        // match wraps the phrase in double quotes and doubles each quote inside it.
        QCOMPARE(englishLookupValues(QStringLiteral("a \"b\" c")).match, QStringLiteral("\"a \"\"b\"\" c\""));
        QVERIFY(englishPhraseIndexed(QStringLiteral("tea")));
        // tea counts as indexed while go, a pattern holding _, and a text with a NUL do not.
        QVERIFY(!englishPhraseIndexed(QStringLiteral("go")));
        QVERIFY(!englishPhraseIndexed(QStringLiteral("t_a")));
        QVERIFY(!englishPhraseIndexed(QStringLiteral("a\0b")));
    }

    // Which sense of an entry decides its place, and in which group.
    void orderKey_data()
    {
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<qint64>("group");
        QTest::addColumn<int>("length");
        // Each row gives an entry's English, a phrase, the group expected, and the length of the
        // sense that decides the entry's place.
        QTest::newRow("main sense") << "water; river" << "water" << qint64(0) << 5;
        QTest::newRow("verb, case ignored") << "to walk; To Go (somewhere)" << "to go" << qint64(0) << 17;
        // The phrase is the core of the fourth sense, to water (plants), so it lands in group 1
        // rather than 0, with that sense's 17 characters as its length.
        QTest::newRow("fourth sense") << "a; b; c; to water (plants)" << "water" << qint64(1) << 17;
        QTest::newRow("whole words") << "to pour water on" << "water" << qint64(2) << 16;
        QTest::newRow("inside a word") << "watermelon" << "water" << qint64(3) << 10;
        // Each sense is tried and the best counts: water as a whole sense beats underwater, so the
        // group is 0 and the length is 5.
        QTest::newRow("best sense counts") << "underwater; water" << "water" << qint64(0) << 5;
        // A phrase that spans a semicolon fits no single sense and falls into group 4, the last.
        QTest::newRow("spans two senses") << "big; great" << "g; g" << qint64(4) << 0;
    }
    void orderKey()
    {
        QFETCH(QString, english);
        QFETCH(QString, phrase);
        QFETCH(qint64, group);
        QFETCH(int, length);
        const EnglishLookupValues v = englishLookupValues(phrase);
        // 7 stands in for the entry's commonness rank, which the key stores between its group and
        // its length.
        const qint64 key = englishOrderKey(english, v.phrase, v.core, v.whole, 7);
        // The key packs three numbers in decimal: the group times 10^12, plus the rank times 10^6,
        // plus the sense length; for example group 2, rank 7, length 16 gives 2000007000016.
        QCOMPARE(key / 1000000000000, group);
        // Group 4 is checked only by its group; the rank and length parts are not tested for it.
        if (group < 4) {
            QCOMPARE(key % 1000000000000 / 1000000, qint64(7));
            QCOMPARE(key % 1000000, qint64(length));
        }
    }

    void commonness()
    {
        // Ranks are dense, from the highest frequency down: 300 gives 1, the two 20s share 2, and
        // 2 gets 3, not 4; a frequency of 0 gets no rank at all.
        const QHash<QString, int> ranks = commonnessRanks(
            {{QStringLiteral("的"), 300.0}, {QStringLiteral("水"), 20.0}, {QStringLiteral("火"), 20.0},
             {QStringLiteral("猫"), 2.0}, {QStringLiteral("魸"), 0.0}});
        QCOMPARE(ranks.value(QStringLiteral("的")), 1);
        QCOMPARE(ranks.value(QStringLiteral("水")), 2);
        QCOMPARE(ranks.value(QStringLiteral("火")), 2);
        QCOMPARE(ranks.value(QStringLiteral("猫")), 3);
        QVERIFY(!ranks.contains(QStringLiteral("魸")));
    }
};

QTEST_GUILESS_MAIN(TestEnglishRanking)
#include "test_english_ranking.moc"
