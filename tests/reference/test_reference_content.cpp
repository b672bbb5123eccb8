/*
 * Checks the built-in reference content of strokes and components. check() must find no problems
 * and report fixed figures. Each stroke row must carry its expected label, clip, picture, key and
 * example positions, and component rows must come in a fixed order with fixed clips. Selected
 * component rows must have their given forms and examples, and only two examples carry notes.
 * Highlight sets parse only in the bracketed-number form, and check() must report each kind of
 * damage done to a copy of builtIn(). The helpers flatten rows into strings so whole rows compare
 * at once.
 */
#include "reference/reference_content.h"

#include <QTest>

using namespace zixue::reference;

namespace {

QString strokeExamples(const StrokeRow& row)
{
    // Flattens a stroke row's examples to 'word position' pairs, e.g. '土 2, 十 0'.
    QStringList out;
    for (const StrokeExample& e : row.examples)
        out << QStringLiteral("%1 %2").arg(e.word).arg(e.position);
    return out.join(QStringLiteral(", "));
}

QString forms(const ComponentRow& row)
{
    // A picture form shows its picture name and any other form its caption, then its key; for
    // example '冖 b003; TntImage_200 b200'.
    QStringList out;
    for (const ComponentForm& f : row.forms)
        out << (f.isPicture() ? f.picture : f.caption) + QLatin1Char(' ') + f.key;
    return out.join(QStringLiteral("; "));
}

QString examples(const ComponentRow& row)
{
    // Word and highlight set per example, e.g. '高 [1][2]'.
    QStringList out;
    for (const ComponentExample& e : row.examples)
        out << e.word + QLatin1Char(' ') + e.highlight;
    return out.join(QStringLiteral(", "));
}

} // namespace

class TestReferenceContent final : public QObject
{
    Q_OBJECT
private slots:
    void contentIsSound();
    void strokeRows_data();
    void strokeRows();
    void componentOrderAndClips();
    void givenComponentRows_data();
    void givenComponentRows();
    void notesOnlyWhereTheRowIsGiven();
    void highlightSets_data();
    void highlightSets();
    void checkCatchesBrokenContent();
};

void TestReferenceContent::contentIsSound()
{
    const Content& content = builtIn();
    Figures f;
    // All problem lines are joined into the failure message so every one is seen at once.
    const QStringList problems = check(content, &f);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    qInfo("stroke rows %d, rows %d, form items %d, examples %d, shape keys defined %d and used %d", f.strokeRows,
          f.componentRows, f.formItems, f.examples, f.shapesDefined, f.shapesUsed);
    QCOMPARE(f.strokeRows, 37);
    QCOMPARE(f.componentRows, 169);
    QCOMPARE(f.formItems, 239);
    QCOMPARE(f.examples, 256);
    // The shape count equals stroke rows plus form items, 37 + 239 = 276, and every defined shape
    // must also be used.
    QCOMPARE(f.shapesDefined, 37 + 239);
    QCOMPARE(f.shapesUsed, f.shapesDefined);
}

void TestReferenceContent::strokeRows_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("clip");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("examples");
    // Rows are listed in builtIn() order; the columns are name, label, clip, picture, key and
    // examples. Two rows share clip b04.
    const char* rows[][6] = {
        {"横", "TntLabel6", "b01", "Timage_heng1", "b", "土 2, 十 0"},
        {"横(短横)", "TntLabel12", "b02", "Timage_heng2", "a1", "口 2, 士 2"},
        {"横(斜横)", "TntLabel15", "b03", "Timage_heng3", "a2", "戈 0, 戋 0"},
        {"提(仰点)", "TntLabel18", "b04", "Timage_heng4", "a3", "冰 1, 波 2"},
        {"提(挑)", "TntLabel21", "b04", "Timage_heng5", "f", "打 2, 地 2"},
        {"撇(平撇)", "TntLabel24", "b10", "Timage_pie1", "d1", "禾 0, 千 0"},
        {"撇(斜撇)", "TntLabel27", "b11", "Timage_pie2", "d", "八 0, 禾 3"},
        {"撇(竖撇)", "TntLabel30", "b12", "Timage_pie3", "d2", "月 0, 风 0"},
        {"撇(撇点)", "TntLabel33", "b13", "Timage_pie4", "d3", "情 0, 写 0"},
        {"点", "TntLabel36", "b14", "Timage_dian1", "a", "羊 0, 主 0"},
        {"点(长点)", "TntLabel39", "b15", "Timage_dian2", "e1", "刘 3, 六 3"},
        {"捺", "TntLabel42", "b16", "Timage_dian3", "e", "八 1, 义 2, 大 2"},
        {"捺(平捺)", "TntLabel46", "b17", "Timage_dian4", "e2", "远 6, 建 7"},
        {"竖", "TntLabel566", "b41", "TntImage3", "c", "中 3"},
        {"横折", "TntLabel49", "b18", "Timage_zhe1", "v", "口 1, 日 1"},
        {"横撇", "TntLabel52", "b19", "Timage_zhe2", "y", "又 0, 鱼 1"},
        {"横钩", "TntLabel55", "b20", "Timage_zhe3", "n", "买 0, 皮 0"},
        // 刘's 竖钩 is its sixth stroke in our stroke data.
        {"竖钩", "TntLabel335", "b09", "Timage_zhe23", "k", "刘 5"},
        {"竖折", "TntLabel58", "b21", "Timage_zhe4", "w", "山 1, 世 4"},
        {"竖提", "TntLabel61", "b22", "Timage_zhe5", "h", "以 0, 长 2"},
        {"竖弯", "TntLabel64", "b23", "Timage_zhe6", "t", "四 3, 西 4"},
        {"撇折", "TntLabel67", "b24", "Timage_zhe7", "x", "公 2, 红 0, 乡 1"},
        {"撇点", "TntLabel71", "b25", "Timage_zhe8", "g", "女 0, 巡 0"},
        {"弯钩", "TntLabel74", "b26", "Timage_zhe9", "j", "狗 1, 逐 2"},
        {"斜钩", "TntLabel77", "b27", "Timage_zhe10", "m", "戈 1, 钱 7"},
        {"卧钩", "TntLabel80", "b28", "Timage_zhe11", "m1", "心 1, 必 1"},
        {"横折弯", "TntLabel83", "b29", "Timage_zhe12", "u", "没 4, 朵 1"},
        {"横折提", "TntLabel86", "b30", "Timage_zhe13", "i", "话 1, 谋 1"},
        {"横折钩", "TntLabel89", "b31", "Timage_zhe14", "o", "筒 7, 方 2"},
        {"横斜钩", "TntLabel92", "b32", "Timage_zhe15", "p", "飞 0, 气 3"},
        {"横折弯钩", "TntLabel95", "b33", "Timage_zhe16", "p1", "九 1, 乙 0"},
        {"竖弯钩", "TntLabel98", "b34", "Timage_zhe17", "l", "匕 1, 电 4, 已 2"},
        {"横折折撇", "TntLabel102", "b35", "Timage_zhe18", "z", "及 1, 远 5"},
        {"横撇弯钩", "TntLabel105", "b36", "Timage_zhe19", "q", "陈 0, 阳 0, 那 4"},
        {"竖折折钩", "TntLabel109", "b37", "Timage_zhe20", "s", "与 1, 马 1"},
        {"横折折折钩", "TntLabel112", "b38", "Timage_zhe21", "r", "乃 0, 扬 3"},
        {"竖折撇", "TntLabel115", "b39", "Timage_zhe22", "1", "专 2, 传 4"},
    };
    int i = 0;
    for (const auto& r : rows)
        QTest::addRow("%d %s", i++, r[0]) << QString::fromUtf8(r[0]) << QString::fromUtf8(r[1]) << QString::fromUtf8(r[2])
                                          << QString::fromUtf8(r[3]) << QString::fromUtf8(r[4]) << QString::fromUtf8(r[5]);
    // A row-count mismatch fails here in the data function, before any row runs.
    QCOMPARE(builtIn().strokes.size(), i);
}

void TestReferenceContent::strokeRows()
{
    QFETCH(QString, name);
    const QList<StrokeRow>& rows = builtIn().strokes;
    // section(' ', 0, 0) takes the text before the first space, e.g. 17 from '17 竖钩'.
    const int index = QString::fromUtf8(QTest::currentDataTag()).section(QLatin1Char(' '), 0, 0).toInt();
    // Guards the at() below, so a short list fails the check instead of aborting.
    QVERIFY(index < rows.size());
    const StrokeRow& row = rows.at(index);
    QCOMPARE(row.name, name);
    QTEST(row.label, "label");
    QTEST(row.clip, "clip");
    QTEST(row.picture, "picture");
    QTEST(row.key, "key");
    QTEST(strokeExamples(row), "examples");
}

void TestReferenceContent::componentOrderAndClips()
{
    // The expected order is not clip order: b138, b144 and b145 sit between b019 and b020, for
    // example.
    const QString expected = QStringLiteral(
    "高字头 b001; 两点水 b002; 秃宝盖 b003; 十字旁 b004; 言字旁 b005; 立刀旁 b006; 八字头 b007; 人字头 b008; "
    "厂字旁 b009; 力字旁 b010; 又字旁 b011; 单人旁 b012; 单耳刀 b013; 双耳刀 b014; 建字旁 b015; 包字头 b016; "
    "私字旁 b017; 同字框 b018; 上框儿 b019; 几字旁 b138; 卜字旁 b144; 右框儿 b145; 三点水 b020; 三撇儿 b021; "
    "三折儿 b022; 竖心旁 b023; 宝盖头 b024; 广字旁 b025; 夕字旁 b026; 各字头 b027; 走之旁 b028; 寸字旁 b029; "
    "提手旁 b030; 工字旁 b031; 提土旁 b032; 士字旁 b033; 草字头 b034; 草字底 b035; 大字旁 b036; 小字旁 b037; "
    "口字旁 b038; 子字旁 b039; 门字框 b040; 巾字旁 b041; 山字旁 b042; 双人旁 b043; 反犬旁 b044; 食字旁 b045; "
    "尸字头 b046; 弓字旁 b047; 女字旁 b048; 绞丝旁 b049; 马字旁 b050; 雪字底 b051; 幺字旁 b052; 己字旁 b136; "
    "巳字旁 b137; 状字旁 b146; 前字头 b147; 学字头 b148; 四点底 b053; 方字旁 b054; 手字旁 b055; 欠字旁 b056; "
    "火字旁 b057; 心字旁 b058; 止字旁 b059; 户字旁 b060; 示字旁 b061; 王字旁 b062; 衣字底 b063; 木字旁 b064; "
    "车字旁 b065; 日字旁 b066; 冒字头 b067; 父字头 b068; 牛字旁 b069; 反文旁 b070; 斤字旁 b071; 爪字头 b072; "
    "月字旁 b073; 文字旁 b074; 戈字旁 b075; 瓦字旁 b076; 贝字旁 b077; 见字旁 b078; 毛字旁 b079; 气字头 b080; "
    "片字旁 b081; 青字头 b149; 丰字旁 b150; 老字头 b151; 亦字旁 b152; 斗字旁 b153; 予字旁 b154; 六字旁 b155; "
    "屯字旁 b156; 尹字旁 b157; 巴字旁 b125; 牙字旁 b128; 韦字旁 b134; 比字旁 b135; 皮字旁 b082; 母字旁 b083; "
    "水字旁 b084; 泰字底 b085; 穴宝盖 b086; 立字旁 b087; 目字旁 b088; 田字旁 b089; 石字旁 b090; 矢字旁 b091; "
    "病字旁 b092; 衣字旁 b093; 金字旁 b094; 皿字头 b095; 皿字底 b096; 禾木旁 b097; 白字旁 b098; 鸟字旁 b099; "
    "楚字底 b130; 春字头 b158; 且字旁 b159; 用字旁 b160; 半字旁 b161; 丙字旁 b162; 米字旁 b100; 西字头 b101; "
    "页字旁 b102; 舌字旁 b103; 缶字旁 b104; 耳字旁 b105; 虫字旁 b106; 虎字头 b107; 竹字头 b108; 舟字旁 b109; "
    "羊字旁 b110; 耒字旁 b111; 卷字头 b163; 匈字旁 b164; 聿字旁 b165; 辛字旁 b112; 走字旁 b113; 足字旁 b114; "
    "角字旁 b115; 身字旁 b116; 鱼字旁 b117; 隹字旁 b118; 雨字头 b119; 齿字旁 b120; 革字旁 b121; 骨字旁 b122; "
    "音字旁 b123; 臼字旁 b124; 里字旁 b166; 其字旁 b167; 非字旁 b168; 鬼字旁 b169; 酉字旁 b126; 黑字旁 b127; "
    "癸字头 b129; 家字底 b131; 民字旁 b142; 戋字旁 b143; 臣字旁 b139; 艮字旁 b140; 甫字旁 b141; 豹字旁 b132; "
    "套字底 b133");
    QStringList actual;
    for (const ComponentRow& row : builtIn().components)
        actual << row.name + QLatin1Char(' ') + row.clip;
    const QStringList wanted = expected.split(QStringLiteral("; "));
    QCOMPARE(wanted.size(), 169);
    // Compares up to the shorter list so the first wrong row is named with its 1-based number. The
    // size check after it still catches rows that are extra or missing.
    for (int i = 0; i < std::min(wanted.size(), actual.size()); ++i)
        QVERIFY2(actual.at(i) == wanted.at(i),
                 qPrintable(QStringLiteral("row %1 is \"%2\", expected \"%3\"").arg(i + 1).arg(actual.at(i), wanted.at(i))));
    QCOMPARE(actual.size(), wanted.size());
}

void TestReferenceContent::givenComponentRows_data()
{
    QTest::addColumn<QString>("forms");
    QTest::addColumn<QString>("examples");
    // Only these fourteen rows are checked in full; the tag is the component name, and the columns
    // are the flattened forms and examples.
    const char* rows[][3] = {
        {"高字头", "亠 b001", "高 [1][2]"},
        {"秃宝盖", "冖 b003; TntImage_200 b200", "军 [1][2], 鱼 [1][2], 免 [1][2]"},
        {"立刀旁", "刂 b006", "刮 [7][8]"},
        {"八字头", "八 b007; 丷 b008; TntImage_b007 b188", "分 [1][2], 前 [1][2], 颁 [1][2]"},
        {"又字旁", "又 b014; TntImage_b015 b015; TntImage_228 b204; TntImage_229 b205",
         "双 [3][4], 对 [1][2], 经 [4][5], 令 [4][5]"},
        {"单耳刀", "卩 b017; TntImage_201 b206; TntImage_202 b207", "却 [6][7], 犯 [4][5], 顾 [3][4]"},
        {"右框儿", "TntImage_216 b210", "匡 [1][6], 医 [1][7]"},
        {"夕字旁", "夕 b029", "外 [1][2][3], 然 [1][2][3][4], 察 [4][5][6][7]"},
        {"止字旁", "止 b072; TntImage_b073 b073", "正 [5][2][3][4], 歧 [1][2][3][4]"},
        {"牛字旁", "牛 b086; TntImage_b087 b087; TntImage_205 b218", "生 [1][2][3][4], 特 [1][2][3][4], 告 [1][2][3][4]"},
        {"戈字旁", "戈 b097", "划 [1][2][3][4], 戒 [1][5][6][7]"},
        {"亦字旁", "亦 b223; TntImage_222 b224", "迹 [1][2][3][4][5][6], 峦 [1][2][3][4][5][6]"},
        {"黑字旁", "黑 b168; TntImageb_169 b169",
         "墨 [1][2][3][4][5][6][7][8][9][10][11][12], 默 [1][2][3][4][5][6][7][8][9][10][11][12]"},
        {"艮字旁", "艮 b183; TntImage_221 b250", "很 [4][5][6][7][8][9], 即 [1][2][3][4][5], 概 [5][6][7][8][9]"},
    };
    for (const auto& r : rows)
        QTest::newRow(r[0]) << QString::fromUtf8(r[1]) << QString::fromUtf8(r[2]);
}

void TestReferenceContent::givenComponentRows()
{
    const QString name = QString::fromUtf8(QTest::currentDataTag());
    const ComponentRow* found = nullptr;
    // If a name occurs more than once, the last matching row is kept.
    for (const ComponentRow& row : builtIn().components)
        if (row.name == name)
            found = &row;
    QVERIFY(found);
    QTEST(forms(*found), "forms");
    QTEST(examples(*found), "examples");
}

void TestReferenceContent::notesOnlyWhereTheRowIsGiven()
{
    // The 夕 of 然 and 察 is written with a fourth stroke; the row is kept as given all the same.
    QStringList noted;
    // Collects row and word for each example that has a note; the list must hold the two 夕字旁
    // examples and nothing else.
    for (const ComponentRow& row : builtIn().components)
        for (const ComponentExample& e : row.examples)
            if (!e.note.isEmpty())
                noted << row.name + QLatin1Char(' ') + e.word;
    QCOMPARE(noted, QStringList({QStringLiteral("夕字旁 然"), QStringLiteral("夕字旁 察")}));
}

void TestReferenceContent::highlightSets_data()
{
    QTest::addColumn<QString>("set");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QList<int>>("numbers");
    // Empty is valid with no numbers. Numbers start at 1, keep their written order and may have
    // two digits, and the brackets must touch with nothing in between.
    QTest::newRow("empty") << QString() << true << QList<int>{};
    QTest::newRow("two") << QStringLiteral("[7][8]") << true << QList<int>{7, 8};
    QTest::newRow("any order") << QStringLiteral("[5][2][3][4]") << true << QList<int>{5, 2, 3, 4};
    QTest::newRow("two digits") << QStringLiteral("[1][11]") << true << QList<int>{1, 11};
    QTest::newRow("zero") << QStringLiteral("[0]") << false << QList<int>{};
    QTest::newRow("gap") << QStringLiteral("[1] [2]") << false << QList<int>{};
    QTest::newRow("unclosed") << QStringLiteral("[1][2") << false << QList<int>{};
    QTest::newRow("text") << QStringLiteral("[a]") << false << QList<int>{};
}

void TestReferenceContent::highlightSets()
{
    QFETCH(QString, set);
    QFETCH(bool, valid);
    const auto numbers = highlightNumbers(set);
    QCOMPARE(numbers.has_value(), valid);
    // numbers is read only when valid, since an empty optional holds no value.
    if (valid)
        QTEST(*numbers, "numbers");
}

void TestReferenceContent::checkCatchesBrokenContent()
{
    // A copy, so the damage stays within this test.
    Content content = builtIn();
    content.shapes.append(content.shapes.first());                  // defined twice
    // b251 changes the first component's first form, whose key was b001. That yields three
    // reports: b251 is undefined, it is not a component key, and b001 is now unused.
    content.components[0].forms[0].key = QStringLiteral("b251");    // used without a definition (and out of range)
    content.components[1].examples[0].highlight = QStringLiteral("[1]["); // malformed
    // Giving an example of stroke row 1 the label of stroke row 0 makes that label taken twice.
    content.strokes[1].examples[0].label = content.strokes[0].label;      // name taken
    const QString problems = check(content).join(QLatin1Char('\n'));
    QVERIFY(problems.contains(QStringLiteral("defined twice")));
    QVERIFY(problems.contains(QStringLiteral("b251 has no definition")));
    QVERIFY(problems.contains(QStringLiteral("not a component key")));
    QVERIFY(problems.contains(QStringLiteral("malformed highlight set")));
    QVERIFY(problems.contains(QStringLiteral("is empty or taken")));
    QVERIFY(problems.contains(QStringLiteral("b001 is defined but not used")));
}

QTEST_GUILESS_MAIN(TestReferenceContent)
#include "test_reference_content.moc"
