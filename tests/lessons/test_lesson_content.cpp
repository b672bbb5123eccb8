/*
 * Tests the lesson-content layer: parsing unit JSON, splitting and voicing pinyin, the content
 * rules that checkLessons reports, clip-range notation, and the comparison table against the
 * catalogue. Helpers build unit JSON in memory from small item objects and pass it through
 * parseLessonUnit, so each case takes the same path as a file on disk. contentErrors drops the
 * catalogue-figure errors, so small fixtures are judged on content rules alone. The last tests
 * load the real units, once from the compiled resources and once from the source tree, and compare
 * them.
 */
#include "lessons/lesson_check.h"
#include "lessons/lesson_content.h"
#include "pinyin/syllable_inventory.h"
#include "services/resources.h"

#include <QFile>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace zixue;
using namespace zixue::lessons;

namespace {

// Builds one item object of any kind. The English text is fixed at "x" because no case here varies
// it.
QJsonObject item(const char* kind, const QString& chinese, const QString& pinyin, const QString& clips)
{
    return {{"kind", kind}, {"chinese", chinese}, {"pinyin", pinyin}, {"english", "x"}, {"clips", clips}};
}

// A dialogue line is an item of kind "line" plus a role whose Chinese and English are both the
// given name. The sentence rules use the role to group the lines one voice reads.
QJsonObject line(const QString& role, const QString& chinese, const QString& pinyin, const QString& clips)
{
    QJsonObject o = item("line", chinese, pinyin, clips);
    o.insert("role", QJsonObject{{"chinese", role}, {"english", role}});
    return o;
}

// A scene has no pinyin and no clips; the parser refuses clips on a scene, as the "scene with
// clips" row shows.
QJsonObject scene() { return {{"kind", "scene"}, {"chinese", "a.场景"}, {"english", "a scene"}}; }

// A unit file with the given course and word items (titles taken from the catalogue).
LessonUnit unitOf(int n, const QJsonArray& course, const QJsonArray& words = {})
{
    // Requires a catalogue row for n, since the row is dereferenced unchecked. Its titles are
    // copied in so the unit's titles agree with the catalogue.
    const CatalogueRow* row = catalogueRow(n);
    // Course and words each hold a single group whose "items" array carries the given items;
    // flatItems later flattens these groups back into one item list.
    QJsonObject root{{"unit", n},
                     {"title", QJsonObject{{"chinese", row->chineseTitle}, {"english", row->englishTitle}}},
                     {"course", QJsonArray{QJsonObject{{"items", course}}}},
                     {"words", QJsonArray{QJsonObject{{"items", words}}}}};
    QString error;
    auto unit = parseLessonUnit(QJsonDocument(root).toJson(), &error);
    // qFatal ends the whole test binary rather than one case, because a fixture that does not
    // parse would leave every later check meaningless.
    if (!unit)
        qFatal("fixture does not parse: %s", qPrintable(error));
    return *unit;
}

// Errors other than the catalogue comparison (fixtures never match the catalogue's counts).
QStringList contentErrors(const QMap<int, LessonUnit>& units)
{
    QStringList out;
    // Errors are filtered by the substring "figures differ", which
    // countsAndNewClipsAgainstCatalogue shows is part of the catalogue-comparison message.
    for (const QString& e : checkLessons(units, pinyin::SyllableInventory::instance()).errors)
        if (!e.contains(QStringLiteral("figures differ")))
            out.append(e);
    return out;
}

} // namespace

class TestLessonContent : public QObject
{
    Q_OBJECT
private slots:
    void parseRejectsBrokenFiles_data();
    void parseRejectsBrokenFiles();
    void parseFillsFolders();
    void pinyinSyllablesAndVoicing();
    void wordRowClips_data();
    void wordRowClips();
    void sentenceRules_data();
    void sentenceRules();
    void clipRangesRoundTrip();
    void countsAndNewClipsAgainstCatalogue();
    void realContentAgreesWithCatalogue();
    void unitsNotWrittenAreListed();
    void everyUnitFileIsCompiledIn();
};

void TestLessonContent::parseRejectsBrokenFiles_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("fault");
    // head and tail wrap one item into a unit 2 file with a single course group, so each row below
    // varies only that item.
    const QByteArray head = R"({"unit":2,"title":{"chinese":"t","english":"t"},"course":[{"items":[)";
    const QByteArray tail = "]}]}";
    QTest::newRow("not json") << QByteArray("{") << "not a JSON object";
    // Unit 21 is refused before any other field is read, so this file needs no course.
    QTest::newRow("unit out of range") << QByteArray(R"({"unit":21,"title":{"chinese":"t","english":"t"}})") << "unit is not";
    QTest::newRow("no title") << QByteArray(R"({"unit":2})") << "title is missing";
    QTest::newRow("unknown kind") << head + R"({"kind":"song","chinese":"a","english":"b"})" + tail << "not an item kind";
    QTest::newRow("expression without clips")
        << head + R"({"kind":"expression","chinese":"你好","pinyin":"Nǐ Hǎo","english":"hi"})" + tail << "clips is missing";
    // One clip list that names a word clip (p…) and an expression clip (c…) is refused, because
    // one item plays from one folder only.
    QTest::newRow("mixed folders")
        << head + R"({"kind":"word","chinese":"你好","pinyin":"[Nǐ Hǎo]","english":"hi","clips":"p0001;c001"})" + tail
        << "mixes folders";
    QTest::newRow("empty entry")
        << head + R"({"kind":"word","chinese":"你好","pinyin":"[Nǐ Hǎo]","english":"hi","clips":"p0001;;p0002"})" + tail
        << "mixes folders";
    QTest::newRow("line without role")
        << head + R"({"kind":"line","chinese":"你好","pinyin":"Nǐ Hǎo","english":"hi","clips":"m001"})" + tail
        << "role is missing";
    QTest::newRow("scene with clips")
        << head + R"({"kind":"scene","chinese":"a.","english":"a.","clips":"c001"})" + tail << "cannot have clips";
}

void TestLessonContent::parseRejectsBrokenFiles()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, fault);
    QString error;
    // The fault is matched as a substring, so each row pins only the key words of the message, not
    // its full wording.
    QVERIFY(!parseLessonUnit(json, &error));
    QVERIFY2(error.contains(fault), qPrintable(error));
}

void TestLessonContent::parseFillsFolders()
{
    // The folder comes from the item kind: expression to daily, line to dialogue, word to word. It
    // is written with backslash separators and a trailing backslash.
    const LessonUnit unit = unitOf(2, {item("expression", "你好！", "Nǐ Hǎo!", "c001"),
                                       line("甲", "你好！", "Nǐ Hǎo!", "m001")},
                                   {item("word", "帮助", "[Bāng Zhù]", "p0034;p1173")});
    const auto course = flatItems(unit.course);
    QCOMPARE(course.size(), 2);
    QCOMPARE(course.at(0)->folder, QStringLiteral("sound\\daily\\"));
    QCOMPARE(course.at(1)->folder, QStringLiteral("sound\\dialogue\\"));
    QCOMPARE(course.at(1)->role.chinese, QStringLiteral("甲"));
    QCOMPARE(flatItems(unit.words).at(0)->folder, QStringLiteral("sound\\word\\"));
}

void TestLessonContent::pinyinSyllablesAndVoicing()
{
    // Each syllable becomes its toneless form plus a tone number, with 0 for a light tone.
    // Punctuation, the ellipsis and the brackets are skipped, and ü is kept. For example, "Ma?"
    // gives ma0 and "[Lǜ]" gives lü4.
    const auto syllables = pinyinSyllables(QStringLiteral("Qǐng Bāng Wǒ ......,Hǎo Ma? [Lǜ] Nǚ"));
    QStringList got;
    for (const auto& s : syllables)
        got.append(s.toneless + QString::number(s.tone));
    QCOMPARE(got, (QStringList{"qing3", "bang1", "wo3", "hao3", "ma0", "lü4", "nü3"}));
    const auto& inv = pinyin::SyllableInventory::instance();
    // Light tones take the light-tone clip where there is one, else the first full tone.
    QCOMPARE(voiceClips(QStringLiteral("Mā Ma"), inv), (QStringList{"p0575", "p0571"}));
    // Bù and Kè map to their toned clips p0074 and p0460. The light-tone Qi is given p0740 under
    // the rule in the comment above.
    QCOMPARE(voiceClips(QStringLiteral("Bù Kè Qi"), inv), (QStringList{"p0074", "p0460", "p0740"}));
    QString missing;
    // One syllable that cannot be voiced empties the whole list. The out-parameter names that
    // syllable as written, here "Bú", while Nǐ passes.
    QVERIFY(voiceClips(QStringLiteral("Nǐ Bú"), inv, &missing).isEmpty());
    QCOMPARE(missing, QStringLiteral("Bú"));
}

void TestLessonContent::wordRowClips_data()
{
    QTest::addColumn<QString>("chinese");
    QTest::addColumn<QString>("pinyin");
    QTest::addColumn<QString>("clips");
    QTest::addColumn<QString>("fault"); // empty: no fault
    // Each row is a single word item in unit 2. Its clips must list one word clip per syllable, in
    // syllable order.
    QTest::newRow("toned") << "帮助" << "[Bāng Zhù]" << "p0034;p1173" << "";
    QTest::newRow("light tone, light clip") << "妈妈" << "[Mā Ma]" << "p0575;p0571" << "";
    QTest::newRow("light tone, first tone") << "我们" << "[Wǒ Men]" << "p0998;p0595" << "";
    // The checker also accepts p0738 for the light-tone Qi, although voiceClips picks p0740. A
    // light tone may take another clip of the same syllable, but a full tone must match exactly,
    // as the "wrong tone" row shows.
    QTest::newRow("light tone, fourth tone") << "不客气" << "[Bù Kè Qi]" << "p0074;p0460;p0738" << "";
    // Six characters, six syllables and six clips. The repeated 二 (èr) plays p0251 both times.
    QTest::newRow("number reading") << "十二点二三五" << "[Shí èr Diǎn èr Sān Wǔ]"
                                    << "p0860;p0251;p0210;p0251;p0820;p1002" << "";
    QTest::newRow("wrong tone") << "帮助" << "[Bāng Zhù]" << "p0033;p1173" << "plays p0033, not p0034";
    // For a light tone, a clip of a different syllable is refused: p0592 is not a clip of ma.
    QTest::newRow("light tone of another syllable") << "妈妈" << "[Mā Ma]" << "p0575;p0592"
                                                    << "not a clip of ma";
    QTest::newRow("one clip short") << "帮助" << "[Bāng Zhù]" << "p0034" << "2 syllables";
    QTest::newRow("not in inventory") << "不是" << "[Bú Shì]" << "p0074;p0861" << "not in the syllable inventory";
    // The character count is checked against the syllable count: 2 characters but 1 syllable.
    QTest::newRow("characters and syllables differ") << "帮助" << "[Bāng]" << "p0034" << "2 characters but 1";
}

void TestLessonContent::wordRowClips()
{
    QFETCH(QString, chinese);
    QFETCH(QString, pinyin);
    QFETCH(QString, clips);
    QFETCH(QString, fault);
    // A failing row must produce exactly one error, so one bad clip list never sets off follow-on
    // errors.
    const QStringList errors = contentErrors({{2, unitOf(2, {}, {item("word", chinese, pinyin, clips)})}});
    if (fault.isEmpty()) {
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
    } else {
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(fault), qPrintable(errors.first()));
    }
}

void TestLessonContent::sentenceRules_data()
{
    QTest::addColumn<QJsonArray>("unit2");
    QTest::addColumn<QJsonArray>("unit3");
    QTest::addColumn<QString>("fault");
    // The expression 谢谢！ with clip c035 is shared by the rows below.
    const auto thanks = item("expression", "谢谢！", "Xiè Xie!", "c035");
    // A dialogue line whose sentence repeats an earlier expression may play that expression's
    // clip.
    QTest::newRow("line reuses the expression") << QJsonArray{thanks, scene(), line("乘客", "谢谢！", "Xiè Xie!", "c035")}
                                                 << QJsonArray{} << "";
    // The space in "谢 谢！" does not stop the match: the line is still taken as the expression and
    // must play c035, not a new recording.
    QTest::newRow("line records the expression again")
        << QJsonArray{thanks, scene(), line("乘客", "谢 谢！", "Xiè Xie!", "w001")} << QJsonArray{}
        << "the expression's recording is c035";
    // The rule crosses units: a sentence introduced in unit 2 keeps its clip when it appears again
    // in unit 3.
    QTest::newRow("expression recurs in a later unit with a new clip")
        << QJsonArray{thanks} << QJsonArray{item("expression", "谢谢！", "Xiè Xie!", "c036")}
        << "the expression's recording is c035";
    // The reverse also holds: one clip cannot voice two different sentences.
    QTest::newRow("one clip for two sentences")
        << QJsonArray{thanks, item("expression", "你好！", "Nǐ Hǎo!", "c035")} << QJsonArray{}
        << "c035 already plays";
    // Voices are told apart by the clip's letter (m, w). The same voice repeating a sentence must
    // reuse its first clip, while another voice may record it anew.
    QTest::newRow("same voice repeats a line with a new clip")
        << QJsonArray{scene(), line("甲", "你好！", "Nǐ Hǎo!", "m001"), line("甲", "你好！", "Nǐ Hǎo!", "m002")}
        << QJsonArray{} << "the same voice recorded it as m001";
    QTest::newRow("other voice may record it again")
        << QJsonArray{scene(), line("甲", "你好！", "Nǐ Hǎo!", "m001"), line("乙", "你好！", "Nǐ Hǎo!", "w001")}
        << QJsonArray{} << "";
    // Within a scene one role keeps one voice, so m001 followed by w001 for 甲 is refused.
    QTest::newRow("role changes voice within a scene")
        << QJsonArray{scene(), line("甲", "你好！", "Nǐ Hǎo!", "m001"), line("甲", "再见！", "Zài Jiàn!", "w001")}
        << QJsonArray{} << "read by voice m and by voice w";
    // The expression set has gaps: c069 falls between c001 and c472 by number yet is still
    // refused.
    QTest::newRow("expression clip outside its set")
        << QJsonArray{item("expression", "你好！", "Nǐ Hǎo!", "c069")} << QJsonArray{} << "outside c001-c472";
    QTest::newRow("dialogue clip outside its set")
        << QJsonArray{scene(), line("甲", "你好！", "Nǐ Hǎo!", "m259")} << QJsonArray{} << "outside its set";
    QTest::newRow("sentence that cannot be voiced")
        << QJsonArray{item("expression", "不是。", "Bú Shì.", "c001")} << QJsonArray{} << "\"Bú\" is not in";
}

void TestLessonContent::sentenceRules()
{
    QFETCH(QJsonArray, unit2);
    QFETCH(QJsonArray, unit3);
    QFETCH(QString, fault);
    QMap<int, LessonUnit> units{{2, unitOf(2, unit2)}};
    // Unit 3 is added only when the row gives it items, so most rows check unit 2 alone.
    if (!unit3.isEmpty())
        units.insert(3, unitOf(3, unit3));
    const QStringList errors = contentErrors(units);
    if (fault.isEmpty()) {
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
    } else {
        // Exactly one error, and it must carry the fault.
        QVERIFY2(errors.size() == 1 && errors.first().contains(fault), qPrintable(errors.join('\n')));
    }
}

void TestLessonContent::clipRangesRoundTrip()
{
    // "to" expands to an inclusive numbered range, while commas and semicolons separate entries.
    // For example, m011 to m015 gives five clips, then m034 and k001 follow.
    QCOMPARE(expandClipRanges(QStringLiteral("m011 to m015, m034; k001")),
             (QStringList{"m011", "m012", "m013", "m014", "m015", "m034", "k001"}));
    for (const CatalogueRow& row : catalogue()) {
        // Expanding and then compressing each catalogue entry must return the same text, so the
        // report table prints clip lists exactly as the catalogue writes them.
        QCOMPARE(compressClips(expandClipRanges(row.newExpressionClips)), row.newExpressionClips);
        QCOMPARE(compressClips(expandClipRanges(row.newDialogueClips)), row.newDialogueClips);
    }
    // 470 expression and 579 dialogue recordings in all, none outside its set.
    int expressions = 0;
    int dialogue = 0;
    for (const CatalogueRow& row : catalogue()) {
        for (const QString& c : expandClipRanges(row.newExpressionClips)) {
            QVERIFY2(isExpressionClip(c), qPrintable(c));
            ++expressions;
        }
        for (const QString& c : expandClipRanges(row.newDialogueClips)) {
            QVERIFY2(isDialogueClip(c), qPrintable(c));
            ++dialogue;
        }
    }
    QCOMPARE(expressions, 470);
    QCOMPARE(dialogue, 579);
}

void TestLessonContent::countsAndNewClipsAgainstCatalogue()
{
    // A unit 2 with one expression too few is reported with its figures next to the catalogue's.
    QJsonArray course;
    // Builds 27 expressions with clips c001 to c027. Each sentence is 好 plus a different character
    // from U+4E01 upward, so no two sentences repeat. The catalogue row for unit 2 holds one more
    // expression than this.
    for (int i = 1; i <= 27; ++i)
        course.append(item("expression", QStringLiteral("好") + QString(QChar(0x4e00 + i)), "Hǎo Hǎo",
                           QStringLiteral("c%1").arg(i, 3, 10, QLatin1Char('0'))));
    const CheckReport report = checkLessons({{2, unitOf(2, course)}}, pinyin::SyllableInventory::instance());
    QVERIFY(!report.ok());
    QVERIFY(report.errors.contains(QStringLiteral("unit 2: figures differ from the catalogue (see the table)")));
    // The table prints the unit's new clips in compressed form, so 27 consecutive clips appear as
    // "c001 to c027".
    QVERIFY2(report.table().contains(QStringLiteral("c001 to c027")), qPrintable(report.table()));
    QVERIFY(report.table().contains(QStringLiteral("DIFFERS")));
    QVERIFY(!report.units.first().matches);
}

void TestLessonContent::realContentAgreesWithCatalogue()
{
    QStringList errors;
    // An empty path loads the units compiled into the resources; everyUnitFileIsCompiledIn
    // compares this set with the files on disk.
    const auto units = loadLessonUnits(QString(), &errors);
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
    QVERIFY(units.contains(2) && units.contains(3));
    const CheckReport report = checkLessons(units, pinyin::SyllableInventory::instance());
    qInfo().noquote() << '\n' + report.table();
    QVERIFY2(report.ok(), qPrintable(report.errors.join('\n')));
    for (int n : {2, 3}) {
        // report.units starts at unit 2, so unit n sits at index n - 2.
        const UnitFigures& f = report.units.at(n - 2);
        QVERIFY(f.written && f.matches);
    }
    // Pins unit 3's whole table row, spacing included. Its 29, 15 and 45 are the counts that
    // everyUnitGetsAPage adds up for unit 3's icons.
    QVERIFY(report.table().contains(
        QStringLiteral("   3    29      3    15    45       0  c029 to c057               m011 to m015, m034; w008 to w014; k001")));
}

void TestLessonContent::unitsNotWrittenAreListed()
{
    // With no units there is nothing to check, so the report passes. Even so, all 19 units from 2
    // to 20 are listed, each marked as not written.
    const CheckReport report = checkLessons({}, pinyin::SyllableInventory::instance());
    QVERIFY(report.ok());
    QCOMPARE(report.units.size(), 19);
    QVERIFY(report.table().contains(QStringLiteral("  20     -")));
    QVERIFY(report.table().contains(QStringLiteral("not written")));
}

void TestLessonContent::everyUnitFileIsCompiledIn()
{
    // A unit file missing from content.qrc would pass the data-build check but show an empty page.
    QStringList errors;
    // The source tree is found through the ZIXUE_SOURCE_DIR environment variable.
    const auto onDisk = loadLessonUnits(QString::fromLocal8Bit(qgetenv("ZIXUE_SOURCE_DIR")) + "/content/lessons", &errors);
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
    const auto compiled = loadLessonUnits(QString(), &errors);
    // Only the sets of unit numbers are compared, not the files' contents.
    QCOMPARE(compiled.keys(), onDisk.keys());
    ensureContentResources();
    // unit01.json is looked for in the resources only after ensureContentResources has run.
    QVERIFY(QFile::exists(QStringLiteral(":/content/lessons/unit01.json")));
}

QTEST_GUILESS_MAIN(TestLessonContent)
#include "test_lesson_content.moc"
