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
        QCOMPARE(senseCore(text), core);
        QCOMPARE(spacedWords(text), spaced);
    }

    void sensesAndLookupValues()
    {
        QCOMPARE(splitSenses(QStringLiteral("water; river;; (bound form) swim ;")),
                 (QStringList{"water", "river", "(bound form) swim"}));
        QCOMPARE(splitSenses(QStringLiteral(" ; ")), QStringList{});
        const EnglishLookupValues v = englishLookupValues(QStringLiteral("To Go"));
        QCOMPARE(v.words, QStringLiteral("%To Go%"));
        QCOMPARE(v.core, QStringLiteral("go"));
        QCOMPARE(v.whole, QStringLiteral("% to go %"));
    }

    void commonness()
    {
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
