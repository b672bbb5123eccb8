// The LIKE comparison of the program's connections: letter case ignored for every letter.
#include "database/connection.h"
#include "database/query.h"
#include "database/statements.h"
#include "dictionary/lookups.h"
#include "database/unicode_like.h"
#include "support/test_support.h"

#include <QtTest>

using namespace zixue;
using zixue::test::FixtureDatabase;

// Checks unicodeLike directly on UTF-8 byte strings, then checks the program's own lookup
// statements on a fixture database over the "main" connection.
class TestUnicodeLike : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a pattern, a text and whether they match: % takes any run of characters, _
    // takes exactly one, and without a leading or trailing % the pattern must cover the whole
    // text.
    void patterns_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matches");
        QTest::newRow("ascii case") << "%WATER%" << "Water buffalo" << true;
        QTest::newRow("accented capital") << "%CAFÉ%" << "café; coffee shop" << true;
        QTest::newRow("accented small") << "%café%" << "CAFÉ" << true;
        // Folding case does not remove accents, so é and e stay different characters and %cafe%
        // misses café.
        QTest::newRow("accent still counts") << "%cafe%" << "café" << false;
        QTest::newRow("greek") << "%ΑΛΦΑ%" << "αλφα particle" << true;
        QTest::newRow("cyrillic") << "москва" << "МОСКВА" << true;
        QTest::newRow("umlaut") << "%ÜRÜMQI%" << "Ürümqi, Xinjiang" << true;
        QTest::newRow("chinese prefix") << "中%" << "中国" << true;
        QTest::newRow("chinese not prefix") << "中%" << "国中" << false;
        // _ takes one code point, not one byte: 中 is three UTF-8 bytes yet a single _ covers it,
        // leaving 国 to match 国.
        QTest::newRow("one character is one code point") << "_国" << "中国" << true;
        // 𪢌 lies outside the Basic Multilingual Plane and takes four bytes in UTF-8; it still
        // counts as one character, and _ then takes 哰.
        QTest::newRow("outside the basic plane") << "𪢌_" << "𪢌哰" << true;
        QTest::newRow("no wildcard, whole text") << "tea" << "teapot" << false;
        QTest::newRow("runs anywhere") << "%a%b%c%" << "xxaxxbxxc" << true;
        QTest::newRow("runs in order") << "%c%b%" << "abc" << false;
        // The leading % must grow past its first guess: with an empty run, aab meets aaa and fails
        // on the third letter, while a run of one a leaves aab to match the rest exactly.
        QTest::newRow("backtracking") << "%aab" << "aaab" << true;
        QTest::newRow("empty pattern") << "" << "" << true;
        QTest::newRow("only a run") << "%" << "" << true;
        // The quote and the SQL words are ordinary pattern characters here; the text "anything"
        // contains none of them, so there is no match.
        QTest::newRow("quote is plain text") << "%' or 1=1 --%" << "anything" << false;
        QTest::newRow("stroke code prefix") << "vsb%" << "vsbb" << true;
    }
    void patterns()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QFETCH(bool, matches);
        // Both sides go in as UTF-8 bytes, the form unicodeLike is called with throughout this
        // test.
        QCOMPARE(unicodeLike(pattern.toUtf8(), text.toUtf8()), matches);
    }

    // The third argument is the escape character: after !, a % or _ stands only for itself, so
    // 100!% matches the text 100% but not 1000, and a!_c matches a_c but not abc.
    void escapeCharacter()
    {
        QVERIFY(unicodeLike("100!%", "100%", U'!'));
        QVERIFY(!unicodeLike("100!%", "1000", U'!'));
        QVERIFY(unicodeLike("a!_c", "a_c", U'!'));
        QVERIFY(!unicodeLike("a!_c", "abc", U'!'));
    }

    void searchesOnTheConnection()
    {
        // The program's statements, parameters bound, on its own connection.
        FixtureDatabase fixture(QStringLiteral(
            "INSERT INTO zidian (id, words, pinyin, english) VALUES (1, '咖啡馆', 'kā fēi guǎn', 'café'), "
            "(2, '咖啡厅', 'kā fēi tīng', 'Café; coffee shop'), (3, '网吧', 'wǎng bā', 'INTERNET CAFÉ'), "
            "(4, '咖啡', 'kā fēi', 'coffee'), (5, '中国', 'Zhōng guó', 'China');\n"
            "INSERT INTO flsentence VALUES ('我们去咖啡馆吧。', 'Wǒmen qù kāfēiguǎn ba.', 'Let''s go to the CAFÉ.');"));
        Connection connection(QStringLiteral("main"));
        Query query(connection, QStringLiteral("ADOQuery11"), nullptr);
        // Runs the English lookup for one phrase and returns its words column; a failed run logs
        // the engine's error text before the column is read.
        const auto english = [&](const QString& phrase) {
            if (!runEnglishLookup(query, phrase))
                qWarning() << query.errorText();
            return query.column(QStringLiteral("words"));
        };
        const QStringList small = english(QStringLiteral("café"));
        // In the fixture, only ids 1, 2 and 3 mention café in any case; 咖啡 (coffee) and 中国 never
        // match.
        QCOMPARE(small, (QStringList{"咖啡馆", "咖啡厅", "网吧"})); // the meaning itself first
        // Changing the case of the accented letter gives the same three rows in the same order.
        QCOMPARE(english(QStringLiteral("CAFÉ")), small);
        QCOMPARE(english(QStringLiteral("Café")), small);
        QCOMPARE(english(QStringLiteral("CHINA")), QStringList{"中国"});
        // The phrase is bound as a parameter, so the quote trick becomes text to search for and
        // finds nothing.
        QVERIFY(english(QStringLiteral("' or '1'='1")).isEmpty());

        // The sentence search is the two fixed statement pieces with one condition between them
        // and :w0 bound; %café% finds the single sentence, whose English has CAFÉ in capitals.
        QVERIFY(query.run(QString::fromLatin1(sql::kSentenceSearchLine1) + QStringLiteral("english like :w0") +
                              QString::fromLatin1(sql::kSentenceSearchOrder),
                          {{QStringLiteral("w0"), QStringLiteral("%café%")}}));
        QCOMPARE(query.recordCount(), 1);
        // Headword prefixes still find their rows in dictionary order.
        QVERIFY(runHeadwordLookup(query, QStringLiteral("咖啡")));
        // The prefix 咖啡 matches ids 1, 2 and 4, and they come back in that id order.
        QCOMPARE(query.column(QStringLiteral("words")), (QStringList{"咖啡馆", "咖啡厅", "咖啡"}));
    }
};

QTEST_MAIN(TestUnicodeLike)
#include "test_unicode_like.moc"
