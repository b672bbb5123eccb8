/*
 * Checks the built-in tone-syllable inventory through the shared SyllableInventory::instance(). It
 * covers the row and syllable counts and that every syllable has its own clip and marked form. It
 * also checks lookup by marked form and by clip in both directions, the split of toneless
 * syllables into spelling parts, and where markTone puts the tone mark. Finally it checks that the
 * static parse refuses broken inventory text and fills in an error message.
 */
#include "pinyin/syllable_inventory.h"

#include <QSet>
#include <QTest>

using namespace zixue::pinyin;

class TestSyllableInventory : public QObject
{
    Q_OBJECT
private slots:
    void countsAndUniqueClips();
    void numbering_data();
    void numbering();
    void spelling_data();
    void spelling();
    void toneMarks_data();
    void toneMarks();
    void rejectsBrokenText_data();
    void rejectsBrokenText();
};

void TestSyllableInventory::countsAndUniqueClips()
{
    const auto& inv = SyllableInventory::instance();
    // The 398 rows expand to 1210 syllables; the two sets below must also hold 1210 entries each,
    // so no two syllables share a clip or a marked form.
    QCOMPARE(inv.rows().size(), 398);
    QCOMPARE(inv.syllables().size(), 1210);
    QSet<QString> clips;
    QSet<QString> marked;
    for (const auto& s : inv.syllables()) {
        clips.insert(s.clip);
        marked.insert(s.marked);
    }
    QCOMPARE(clips.size(), 1210);
    QCOMPARE(marked.size(), 1210);
    // Clips are numbered from p0001 in inventory order, so the first and last syllables bracket 1
    // to 1210.
    QCOMPARE(inv.syllables().first().clip, QStringLiteral("p0001"));
    QCOMPARE(inv.syllables().last().clip, QStringLiteral("p1210"));
    QCOMPARE(inv.page(QLatin1Char('c')).size(), 105);
}

void TestSyllableInventory::numbering_data()
{
    QTest::addColumn<QString>("marked");
    QTest::addColumn<QString>("clip");
    // The rows fix the order within a group: the toneless form, then rising, falling, dipping and
    // level marks; for example a is p0001 and ā is p0005, and ba starts again at p0020.
    const QList<std::pair<const char*, const char*>> rows{
        {"a", "p0001"},   {"á", "p0002"},   {"à", "p0003"},   {"ǎ", "p0004"},   {"ā", "p0005"},
        {"ba", "p0020"},  {"bá", "p0021"},  {"bà", "p0022"},  {"bǎ", "p0023"},  {"bā", "p0024"},
        {"lu", "p0552"},  {"lú", "p0553"},  {"lù", "p0554"},  {"lǔ", "p0555"},  {"lū", "p0556"},
        {"lǘ", "p0557"},  {"lǜ", "p0558"},  {"lǚ", "p0559"},  {"luán", "p0560"}, {"lüè", "p0563"},
        {"qiā", "p0743"}, {"xué", "p1047"}, {"zuó", "p1208"}, {"zuò", "p1209"}, {"zuǒ", "p1210"},
    };
    // The marked syllable doubles as the row tag; it is read as UTF-8 for its tone marks, while
    // clip names are plain ASCII.
    for (const auto& [m, c] : rows)
        QTest::newRow(m) << QString::fromUtf8(m) << QString::fromLatin1(c);
}

void TestSyllableInventory::numbering()
{
    QFETCH(QString, marked);
    QFETCH(QString, clip);
    // byMarked gives null for an unknown syllable. byClip must return the very same element, so
    // both lookups point into one list.
    const ToneSyllable* s = SyllableInventory::instance().byMarked(marked);
    QVERIFY(s);
    QCOMPARE(s->clip, clip);
    QCOMPARE(SyllableInventory::instance().byClip(clip), s);
}

void TestSyllableInventory::spelling_data()
{
    QTest::addColumn<QString>("syllable");
    QTest::addColumn<QString>("spelling");
    // Parts are joined by ';' and, as lü giving l;u1 shows, u1 is written for ü. Syllables such as
    // a, er, wu, yi and yu give an empty string, while wo and yong still split.
    const QList<std::pair<const char*, const char*>> rows{
        {"ba", "b;a"},       {"you", "y;ou"},    {"jue", "j;u1e"},    {"qia", "q;i;a"},  {"guan", "g;u;an"},
        {"xiong", "x;i;ong"}, {"bian", "b;i;an"}, {"juan", "j;u1;an"}, {"lü", "l;u1"},    {"nüe", "n;u1e"},
        {"xun", "x;u1n"},    {"yuan", "u1;an"},  {"zhuang", "zh;u;ang"}, {"shi", "sh;i"}, {"dun", "d;un"},
        {"a", ""},           {"er", ""},         {"ou", ""},          {"wu", ""},        {"ye", ""},
        {"yi", ""},          {"yin", ""},        {"ying", ""},        {"yu", ""},        {"yue", ""},
        {"yun", ""},         {"wo", "w;o"},      {"yong", "y;ong"},
    };
    for (const auto& [s, sp] : rows)
        QTest::newRow(s) << QString::fromUtf8(s) << QString::fromLatin1(sp);
}

void TestSyllableInventory::spelling()
{
    QFETCH(QString, syllable);
    QFETCH(QString, spelling);
    QCOMPARE(spellingOf(syllable), spelling);
}

void TestSyllableInventory::toneMarks_data()
{
    QTest::addColumn<QString>("toneless");
    QTest::addColumn<int>("tone");
    QTest::addColumn<QString>("marked");
    // The mark goes on a or e when present, on o in ou, and on the last vowel of iu and ui. Tone 0
    // leaves the syllable bare, and ü keeps its dots under the mark.
    QTest::newRow("a first") << "hao" << 3 << "hǎo";
    QTest::newRow("e first") << "xie" << 4 << "xiè";
    QTest::newRow("ou on o") << "gou" << 1 << "gōu";
    QTest::newRow("iu last vowel") << "liu" << 2 << "liú";
    QTest::newRow("ui last vowel") << "gui" << 4 << "guì";
    QTest::newRow("ü kept") << "lü" << 4 << "lǜ";
    QTest::newRow("light") << "ma" << 0 << "ma";
}

void TestSyllableInventory::toneMarks()
{
    QFETCH(QString, toneless);
    QFETCH(int, tone);
    QFETCH(QString, marked);
    QCOMPARE(markTone(toneless, tone), marked);
}

void TestSyllableInventory::rejectsBrokenText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("count mismatch") << "a 3: a 12";
    QTest::newRow("tone twice") << "a 2: a 11";
    QTest::newRow("bad tone") << "a 1: a 5";
    QTest::newRow("garbage") << "not an inventory";
}

void TestSyllableInventory::rejectsBrokenText()
{
    QFETCH(QString, text);
    QString error;
    // Every case must both refuse the text and explain why; an empty error message fails as well.
    QVERIFY(!SyllableInventory::parse(text, &error).has_value());
    QVERIFY(!error.isEmpty());
}

QTEST_APPLESS_MAIN(TestSyllableInventory)
#include "test_syllable_inventory.moc"
