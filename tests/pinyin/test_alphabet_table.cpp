/*
 * Checks the three alphabet label tables and the syllable inventory against fixed expectations.
 * The letter, initial and final groups are checked for their sizes, their consecutive label names
 * and their last row. Each caption must map to exactly one label with the expected clip. The
 * initials' and finals' clips, plus y and w, must form a 47-clip set that covers every letter clip
 * and every piece of every syllable spelling. Only data is read, so no application object is
 * created.
 */
#include "pinyin/alphabet_table.h"
#include "pinyin/syllable_inventory.h"

#include <QSet>
#include <QTest>

using namespace zixue::pinyin;

class TestAlphabetTable : public QObject
{
    Q_OBJECT
private slots:
    void groups();
    void clips_data();
    void clips();
    void pinyinFolderHoldsFortySevenClips();
};

void TestAlphabetTable::groups()
{
    // Each entry pairs a group with its expected size, the number in its first label's name, and
    // how many rows it spans.
    struct Group {
        const QList<AlphabetLabel>& labels;
        int count, first, rows;
    };
    // The names run on across groups. Letters are TntLabel578 to 603 (578+25), initials 610 to 630
    // and finals 632 to 655, leaving gaps at 604 to 609 and at 631.
    const Group groups[] = {{alphabetLetters(), 26, 578, 4}, {alphabetInitials(), 21, 610, 2},
                            {alphabetFinals(), 24, 632, 3}};
    QSet<QString> names;
    for (const Group& g : groups) {
        QCOMPARE(g.labels.size(), g.count);
        for (int i = 0; i < g.count; ++i) {
            QCOMPARE(g.labels.at(i).name, QStringLiteral("TntLabel%1").arg(g.first + i));
            names.insert(g.labels.at(i).name);
        }
        // Only the last label's row is checked, so a group spanning 4 rows must end on row 3.
        QCOMPARE(g.labels.last().row, g.rows - 1);
    }
    // 26+21+24 = 71, so the set's size proves that no name repeats across the three groups.
    QCOMPARE(names.size(), 71);
    QCOMPARE(alphabetLetters().at(7).caption, QStringLiteral("Hh"));
    QCOMPARE(alphabetLetters().at(7).row, 1);
    QCOMPARE(alphabetInitials().at(14).caption, QStringLiteral("zh"));
    QCOMPARE(alphabetFinals().at(6).caption, QStringLiteral("ai"));
    QCOMPARE(alphabetFinals().at(20).caption, QStringLiteral("ang"));
}

void TestAlphabetTable::clips_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("clip");
    // A caption need not equal its clip: Vv plays ui, Ww plays u, Yy plays i, and the ü forms use
    // u1 in place of ü.
    const QList<std::pair<const char*, const char*>> rows{
        {"Aa", "a"}, {"Vv", "ui"}, {"Ww", "u"},    {"Yy", "i"},    {"Zz", "z"},   {"zh", "zh"},
        {"s", "s"},  {"ü", "u1"},  {"üe", "u1e"}, {"ün", "u1n"}, {"ong", "ong"}, {"er", "er"},
    };
    // Each caption becomes the row name. Captions are read as UTF-8 because of ü, while the clip
    // names are plain ASCII.
    for (const auto& [c, clip] : rows)
        QTest::newRow(c) << QString::fromUtf8(c) << QString::fromLatin1(clip);
}

void TestAlphabetTable::clips()
{
    QFETCH(QString, caption);
    QFETCH(QString, clip);
    // The three lists are searched together, so a caption must be unique across all groups. Letter
    // captions such as Aa differ in case from the final a, so they do not collide.
    QList<AlphabetLabel> all = alphabetLetters() + alphabetInitials() + alphabetFinals();
    int found = 0;
    for (const AlphabetLabel& label : all)
        if (label.caption == caption) {
            QCOMPARE(label.clip, clip);
            ++found;
        }
    QCOMPARE(found, 1);
}

// The pinyin clip folder: 23 initials (y and w included) and 24 finals. Every label clip and every
// piece of every syllable's spelling is one of them.
void TestAlphabetTable::pinyinFolderHoldsFortySevenClips()
{
    // 21 initials and 24 finals give 45 clips. With y and w this reaches 47 only if those 45 are
    // distinct and neither y nor w is among them.
    QSet<QString> folder{QStringLiteral("y"), QStringLiteral("w")};
    for (const AlphabetLabel& label : alphabetInitials() + alphabetFinals())
        folder.insert(label.clip);
    QCOMPARE(folder.size(), 47);
    // A letter clip must reuse an existing one; for example, Vv's ui must be some final's clip.
    for (const AlphabetLabel& label : alphabetLetters())
        QVERIFY2(folder.contains(label.clip), qPrintable(label.caption));
    QSet<QString> used;
    for (const ToneSyllable& s : SyllableInventory::instance().syllables())
        for (const QString& piece : s.spelling.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            QVERIFY2(folder.contains(piece), qPrintable(s.marked + QStringLiteral(": ") + piece));
            used.insert(piece);
        }
    // Every initial is spoken by some spelling.
    for (const AlphabetLabel& label : alphabetInitials())
        QVERIFY2(used.contains(label.clip), qPrintable(label.clip));
}

// The appless main runs the slots without a QApplication, which these data-only checks do not
// need.
QTEST_APPLESS_MAIN(TestAlphabetTable)
#include "test_alphabet_table.moc"
