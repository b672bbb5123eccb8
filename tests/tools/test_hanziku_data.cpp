// Every statement of the program against the full built hanziku.mdb, with known answers.
#include "database/connection.h"
#include "database/query.h"
#include "database/statements.h"
#include "dictionary/lookups.h"
#include "hanziku-build/pinyin_text.h"
#include "hanziku-build/sweeps.h"
#include "pinyin/syllable_inventory.h"

#include <QDir>
#include <QSqlQuery>
#include <QtTest>
#include <memory>

using namespace zixue;

// A Qt Test suite that checks the SQL statements and lookup helpers against the fully built
// hanziku.mdb in the directory named by ZIXUE_APP_DIR, using answers known in advance.
// initTestCase switches the working directory to that directory and then opens one Connection and
// one shared Query, and cleanupTestCase undoes both in reverse order. Every test that goes through
// run() or the lookup helpers reuses that single Query, so each call replaces the rows the
// previous call left there. Raw checks go through scalar() or local QSqlQuery objects on the same
// database. The slots cover table sizes, stroke record geometry, readings and their sound clips,
// stroke, headword and English lookups, English ranking quality, meaning text, exercise statements
// and query plans.
class TestHanzikuData : public QObject
{
    Q_OBJECT

private:
    // Working directory from before the suite, restored in cleanupTestCase.
    QString m_previous;
    std::unique_ptr<Connection> m_connection;
    // Built on *m_connection, so it must be destroyed before the connection is.
    std::unique_ptr<Query> m_query;

    // A failed statement only logs a warning here; the checks on the returned Query then fail
    // instead. Every call returns the same Query object, so a reference kept from an earlier call
    // shows the rows of the latest call.
    Query& run(const char* statement, const Query::Params& params = {})
    {
        if (!m_query->run(QString::fromUtf8(statement), params))
            qWarning() << "failed:" << statement << m_query->errorText();
        return *m_query;
    }
    // Returns the first column of the first row as an int, or -1 when the statement fails or
    // returns no row, which makes the ">=" and "== 0" checks fail.
    int scalar(const QString& sql)
    {
        QSqlQuery q(m_connection->database());
        return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
    }

private slots:
    // Without the built database QVERIFY2 stops the suite before anything else runs.
    void initTestCase()
    {
        const QString app = qEnvironmentVariable("ZIXUE_APP_DIR");
        QVERIFY2(QFile::exists(app + QStringLiteral("/hanziku.mdb")), "build the data first: scripts/build");
        m_previous = QDir::currentPath();
        // The directory changes before the Connection is created and opened, so everything after
        // this runs with the application directory as the current path.
        QDir::setCurrent(app);
        m_connection = std::make_unique<Connection>(QStringLiteral("main"));
        QVERIFY(m_connection->ensureOpen());
        m_query = std::make_unique<Query>(*m_connection, QStringLiteral("ADOQuery1"), nullptr);
    }
    void cleanupTestCase()
    {
        // The query is released first because it was constructed on the connection.
        m_query.reset();
        m_connection.reset();
        QDir::setCurrent(m_previous);
    }

    // The clip tables are checked for an exact count of 1210 clips, while the other tables only
    // need to reach a minimum size.
    void tablesAreFull()
    {
        QVERIFY(scalar(QStringLiteral("select count(distinct wordname) from wordstroke")) >= 9500);
        QVERIFY(scalar(QStringLiteral("select count(*) from wordstrokename")) >= 6800);
        QVERIFY(scalar(QStringLiteral("select count(distinct wordname) from wordpy")) >= 9500);
        QCOMPARE(scalar(QStringLiteral("select count(distinct pfile) from wordpf")), 1210);
        QCOMPARE(scalar(QStringLiteral("select count(*) from pinyinE")), 1210);
        QVERIFY(scalar(QStringLiteral("select count(*) from zidian")) >= 120000);
        QVERIFY(scalar(QStringLiteral("select count(*) from zidian where biaozhi = 'Y'")) >= 10000);
        // Every character of the lookup list can be written.
        QCOMPARE(scalar(QStringLiteral("select count(*) from wordstrokename where wordname not in (select wordname from wordstroke)")), 0);
        // Each name row's stroke string must hold exactly strokecount characters, one per stroke.
        QCOMPARE(scalar(QStringLiteral("select count(*) from wordstrokename where length(stroke) <> strokecount")), 0);
    }

    // 我 has seven stroke records. Each is "outline}sweeps", and its outline part holds at least
    // three points, that is, at least two semicolons.
    void strokesOfACharacter()
    {
        Query& q = run(sql::kWordStrokes, {{QStringLiteral("wname"), QStringLiteral("我")}});
        QCOMPARE(q.recordCount(), 7);
        for (int i = 0; i < q.recordCount(); ++i) {
            const QStringList parts = q.text(i, QStringLiteral("stroke")).split(QLatin1Char('}'));
            QCOMPARE(parts.size(), 2);
            QVERIFY(parts[0].count(QLatin1Char(';')) >= 2);
            QVERIFY(!parts[1].isEmpty());
        }
        // The shape statement is only checked to execute; its rows are not inspected.
        QVERIFY(run(sql::kShapeStrokes, {{QStringLiteral("wname"), QStringLiteral("b")}}).isOpen());
    }

    void everyRecordCoversItsOutline()
    {
        // The whole table: each record parses and its sweeps uncover every pixel its outline fills.
        QSqlQuery q(m_connection->database());
        QVERIFY(q.exec(QStringLiteral("select wordname, strokenumber, stroke from wordstroke")));
        int records = 0;
        while (q.next()) {
            const QString record = q.value(2).toString();
            const QStringList parts = record.split(QLatin1Char('}'));
            // One '}' per record: anything else means the outline and sweep parts cannot be told
            // apart.
            QCOMPARE(parts.size(), 2);
            QList<QPoint> outline;
            for (const QString& p : parts[0].split(QLatin1Char(';'))) {
                const QStringList xy = p.split(QLatin1Char(','));
                bool okx = false, oky = false;
                // value() yields an empty string for a missing coordinate, so the point is
                // appended first and the record is rejected by the check just after it.
                outline.append(QPoint(xy.value(0).toInt(&okx), xy.value(1).toInt(&oky)));
                QVERIFY2(xy.size() == 2 && okx && oky, qPrintable(record));
            }
            QList<hanziku::SweepBox> sweeps;
            for (const QString& s : parts[1].split(QLatin1Char(';'))) {
                const QStringList f = s.split(QLatin1Char(','));
                // A sweep is five comma-separated integers whose last field is one of the digits 1
                // to 4. The size test is needed because contains() alone would also accept "23" or
                // an empty field.
                QVERIFY2(f.size() == 5 && QStringLiteral("1234").contains(f[4]) && f[4].size() == 1, qPrintable(record));
                sweeps.append({f[0].toInt(), f[1].toInt(), f[2].toInt(), f[3].toInt(), f[4].toInt()});
            }
            const hanziku::StrokeMask mask(outline);
            // A negative time counts as a pixel never uncovered. The record passes only when the
            // non-negative entries number exactly mask.count().
            const std::vector<int> times = hanziku::revealTimes(mask, sweeps);
            const auto revealed = std::count_if(times.begin(), times.end(), [](int t) { return t >= 0; });
            if (revealed != mask.count())
                QFAIL(qPrintable(QStringLiteral("%1 stroke %2 leaves pixels out").arg(q.value(0).toString(), q.value(1).toString())));
            ++records;
        }
        // The lower bound keeps the loop from passing trivially on a nearly empty table.
        QVERIFY(records > 100000);
    }

    void readingsAndTheirClips()
    {
        Query& q = run(sql::kReadings, {{QStringLiteral("wname"), QStringLiteral("行")}});
        // The four readings of 行 must come back in exactly this order.
        QCOMPARE(q.column(QStringLiteral("pinyin")), (QStringList{"xíng", "háng", "hàng", "héng"}));
        QCOMPARE(run(sql::kReadings, {{QStringLiteral("wname"), QStringLiteral("得")}}).text(0, QStringLiteral("pinyin")), QStringLiteral("de"));
        QCOMPARE(run(sql::kReadingClip, {{QStringLiteral("wpinyin"), QStringLiteral("bā")}}).column(QStringLiteral("pfile")), QStringList{"p0024"});
        QCOMPARE(run(sql::kReadingClip, {{QStringLiteral("wpinyin"), QStringLiteral("lüè")}}).column(QStringLiteral("pfile")), QStringList{"p0563"});
        QCOMPARE(run(sql::kReadingClip, {{QStringLiteral("wpinyin"), QStringLiteral("zuǒ")}}).column(QStringLiteral("pfile")), QStringList{"p1210"});
        // Every reading finds a clip: its own, or the nearest recorded one.
        QCOMPARE(scalar(QStringLiteral("select count(*) from wordpy where pinyin not in (select pinyin from wordpf)")), 0);
        // No pinyin appears twice in wordpf, so the clip statement yields at most one clip per
        // reading.
        QCOMPARE(scalar(QStringLiteral("select count(*) from (select pinyin from wordpf group by pinyin having count(*) > 1)")), 0);
        // Readings without a recording of their own: the character, the reading stored for it, and
        // the marked syllable whose clip must be served for it. For example, 谁 read shéi must get
        // the clip of shuí.
        const struct {
            const char *character, *reading, *spoken;
        } standIns[] = {{"家", "jia", "jiā"}, {"得", "děi", "běi"}, {"哦", "ó", "ō"}, {"谁", "shéi", "shuí"}, {"嗯", "ǹg", "èn"}};
        for (const auto& c : standIns) {
            QVERIFY2(run(sql::kReadings, {{QStringLiteral("wname"), QString::fromUtf8(c.character)}})
                         .column(QStringLiteral("pinyin"))
                         .contains(QString::fromUtf8(c.reading)),
                     c.reading);
            const QStringList clip = run(sql::kReadingClip, {{QStringLiteral("wpinyin"), QString::fromUtf8(c.reading)}}).column(QStringLiteral("pfile"));
            // byMarked is dereferenced unchecked, so each spoken form here has to be in the
            // syllable inventory.
            QCOMPARE(clip, QStringList{pinyin::SyllableInventory::instance().byMarked(QString::fromUtf8(c.spoken))->clip});
        }
        // With the clip tree built beside the database, every clip named is there.
        const QDir words(qEnvironmentVariable("ZIXUE_APP_DIR") + QStringLiteral("/sound/word"));
        // The clip check is skipped when the sound tree is absent. When present, each distinct
        // pfile needs a matching .wma file.
        if (words.exists()) {
            QSqlQuery q(m_connection->database());
            QVERIFY(q.exec(QStringLiteral("select distinct pfile from wordpf")));
            while (q.next())
                QVERIFY2(words.exists(q.value(0).toString() + QStringLiteral(".wma")), qPrintable(q.value(0).toString()));
        }
    }

    void strokeSequenceLookup()
    {
        const int all = scalar(QStringLiteral("select count(*) from wordstrokename"));
        // The pattern '%' matches every lookup row, so the count must equal the whole table, and
        // the first row must be a single character.
        Query& q = run(sql::kFindByStrokes, {{QStringLiteral("wname"), QStringLiteral("%")}});
        QCOMPARE(q.recordCount(), all);
        QCOMPARE(q.text(0, QStringLiteral("wordname")).size(), 1);
        const QStringList vsb = run(sql::kFindByStrokes, {{QStringLiteral("wname"), QStringLiteral("vsb%")}}).column(QStringLiteral("wordname"));
        QCOMPARE(vsb.value(0), QStringLiteral("马"));
        // Prefix "bc" must put 十 first and include 土 but not 口, so the match is anchored at the
        // start of the stroke string. The pattern "%a%" below instead matches 'a' anywhere.
        const QStringList bc = run(sql::kFindByStrokes, {{QStringLiteral("wname"), QStringLiteral("bc%")}}).column(QStringLiteral("wordname"));
        QCOMPARE(bc.value(0), QStringLiteral("十"));
        QVERIFY(bc.contains(QStringLiteral("土")));
        QVERIFY(!bc.contains(QStringLiteral("口")));
        const QStringList dot = run(sql::kFindByStrokes, {{QStringLiteral("wname"), QStringLiteral("%a%")}}).column(QStringLiteral("wordname"));
        QVERIFY(dot.contains(QStringLiteral("我")));
        QVERIFY(!dot.contains(QStringLiteral("土")));
    }

    void dictionary()
    {
        // Parameters for the marked-word statement: a word prefix and the marked flag from
        // sql::kMarkedFlag.
        const Query::Params zhong{{QStringLiteral("wname"), QStringLiteral("中%")}, {QStringLiteral("biaozhi"), QString::fromLatin1(sql::kMarkedFlag)}};
        const QStringList marked = run(sql::kMarkedWords, zhong).column(QStringLiteral("words"));
        QCOMPARE(marked.value(0), QStringLiteral("中"));
        // 中国 must appear and rank within the first six marked words beginning with 中.
        QVERIFY(marked.indexOf(QStringLiteral("中国")) >= 0 && marked.indexOf(QStringLiteral("中国")) < 6);
        Query& head = run(sql::kHeadwordLookup, headwordLookupValues(QStringLiteral("中")));
        QCOMPARE(head.text(0, QStringLiteral("words")), QStringLiteral("中"));
        QCOMPARE(head.text(0, QStringLiteral("pinyin")), QStringLiteral("zhōng"));
        QVERIFY(head.recordCount() > 300);
        // The bounds keep exactly the rows the prefix finds.
        for (const QString& prefix : {QStringLiteral("中"), QStringLiteral("中国"), QStringLiteral("𠀀"), QStringLiteral("一")}) {
            QSqlQuery scan(m_connection->database());
            scan.prepare(QStringLiteral("select count(*) from zidian where words like ?"));
            scan.addBindValue(prefix + QLatin1Char('%'));
            QVERIFY(scan.exec() && scan.next());
            QCOMPARE(run(sql::kHeadwordLookup, headwordLookupValues(prefix)).recordCount(), scan.value(0).toInt());
        }
        QVERIFY(runEnglishLookup(*m_query, QStringLiteral("china")));
        const QStringList china = m_query->column(QStringLiteral("words"));
        QCOMPARE(china.value(0), QStringLiteral("中国"));
        // Upper-case input must give the identical list, order included.
        QVERIFY(runEnglishLookup(*m_query, QStringLiteral("CHINA")));
        QCOMPARE(m_query->column(QStringLiteral("words")), china);
    }

    // The index and the ranking change the order only: the rows are those a scan finds.
    void englishSearchFindsWhatAScanFinds_data()
    {
        QTest::addColumn<QString>("phrase");
        // The phrases include "t_a", where '_' is a single-character wildcard for the LIKE scan, a
        // phrase with punctuation, and several words of different lengths.
        for (const char* phrase : {"water", "to go", "penicillin", "go", "t_a", "big; great", "Great Wall", "xyzzy"})
            QTest::newRow(phrase) << QString::fromLatin1(phrase);
    }
    void englishSearchFindsWhatAScanFinds()
    {
        QFETCH(QString, phrase);
        // Each row becomes a "words, pinyin, english" line joined by tabs and the list is sorted,
        // so only the set of rows is compared and ranking order is ignored.
        auto rows = [](const Query& q) {
            QStringList out;
            for (int i = 0; i < q.recordCount(); ++i)
                out.append(q.text(i, QStringLiteral("words")) + QLatin1Char('\t') + q.text(i, QStringLiteral("pinyin")) +
                           QLatin1Char('\t') + q.text(i, QStringLiteral("english")));
            out.sort();
            return out;
        };
        QVERIFY(runEnglishLookup(*m_query, phrase));
        const QStringList ranked = rows(*m_query);
        const QStringList scanned =
            rows(run("select words,english,pinyin from zidian where english like :words",
                     {{QStringLiteral("words"), QLatin1Char('%') + phrase + QLatin1Char('%')}}));
        QCOMPARE(ranked.size(), scanned.size());
        QCOMPARE(ranked, scanned);
    }

    // Everyday English words and the Chinese word a learner looks for (any of a few where English
    // has no single answer): it must be among the first three rows for nearly all of them.
    void englishSearchPutsTheMeantWordFirst()
    {
        // An expected entry may name alternatives separated by '|'; the best rank of any one of
        // them counts.
        const QList<std::pair<const char*, const char*>> table{
            {"water", "水"},          {"eat", "吃"},           {"cat", "猫"},           {"good", "好"},
            {"dog", "狗"},            {"book", "书"},          {"tea", "茶"},           {"rice", "米饭|米|大米"},
            {"big", "大"},            {"small", "小"},         {"person", "人"},        {"to go", "去"},
            {"to come", "来"},        {"mother", "妈妈|母亲"}, {"father", "爸爸|父亲"}, {"friend", "朋友"},
            {"school", "学校"},       {"teacher", "老师"},     {"student", "学生"},     {"car", "汽车|车"},
            {"house", "房子"},        {"fish", "鱼"},          {"bird", "鸟"},          {"horse", "马"},
            {"sun", "太阳"},          {"moon", "月亮"},        {"mountain", "山"},      {"river", "河"},
            {"fire", "火"},           {"tree", "树"},          {"flower", "花"},        {"red", "红|红色"},
            {"white", "白|白色"},     {"black", "黑|黑色"},    {"hot", "热"},           {"cold", "冷"},
            {"year", "年"},           {"money", "钱"},         {"door", "门"},          {"hand", "手"},
            {"eye", "眼睛|眼"},       {"to drink", "喝"},      {"to buy", "买"},        {"to sell", "卖"},
            {"to write", "写"},       {"to sleep", "睡觉|睡"}, {"apple", "苹果"},       {"egg", "鸡蛋|蛋"},
            {"milk", "牛奶"},         {"hospital", "医院"},    {"doctor", "医生"},      {"telephone", "电话"},
            {"city", "城市"},         {"name", "名字"},        {"today", "今天"},       {"tomorrow", "明天"},
            {"to like", "喜欢"},      {"happy", "高兴|快乐"},  {"child", "孩子|儿童"},  {"to learn", "学|学习"},
        };
        int topThree = 0;
        QStringList report;
        for (const auto& [english, expected] : table) {
            QVERIFY(runEnglishLookup(*m_query, QString::fromLatin1(english)));
            const QStringList words = m_query->column(QStringLiteral("words"));
            qsizetype place = -1;
            for (const QString& w : QString::fromUtf8(expected).split(QLatin1Char('|')))
                if (const qsizetype at = words.indexOf(w); at >= 0 && (place < 0 || at < place))
                    place = at;
            topThree += place >= 0 && place < 3 ? 1 : 0;
            // Every entry is reported, whether or not it fails, so the log shows rank and the
            // first three words for tuning.
            report.append(QStringLiteral("%1 %2: %3 (first: %4)")
                              .arg(QString::fromLatin1(english), QString::fromUtf8(expected))
                              .arg(place < 0 ? QStringLiteral("not found") : QString::number(place + 1))
                              .arg(words.mid(0, 3).join(QLatin1Char(' '))));
        }
        for (const QString& line : report)
            qInfo().noquote() << line;
        qInfo("expected word among the first three: %d of %d", topThree, int(table.size()));
        // Integer arithmetic: the 56 entries give 56 * 9 / 10 = 50, so at least 50 must rank in
        // the top three.
        QVERIFY2(topThree >= table.size() * 9 / 10, qPrintable(report.join(QLatin1Char('\n'))));
    }

    void meaningsWithoutSourceMarkup()
    {
        QSqlQuery q(m_connection->database());
        // Scans every dictionary row. The failure message gives the count of rows still carrying
        // reference markup and the first such row.
        QVERIFY(q.exec(QStringLiteral("select words, english from zidian")));
        QStringList marked;
        while (q.next())
            if (hanziku::hasReferenceMarkup(q.value(1).toString()))
                marked.append(q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString());
        QVERIFY2(marked.isEmpty(), qPrintable(QStringLiteral("%1 rows, first: %2").arg(marked.size()).arg(marked.value(0))));

        // Returns an empty string when no row has exactly this word and pinyin, which then fails
        // the comparisons below.
        const auto meaning = [&](const char* word, const char* pinyin) {
            QSqlQuery m(m_connection->database());
            m.prepare(QStringLiteral("select english from zidian where words = ? and pinyin = ?"));
            m.addBindValue(QString::fromUtf8(word));
            m.addBindValue(QString::fromUtf8(pinyin));
            return m.exec() && m.next() ? m.value(0).toString() : QString();
        };
        // Cross-references must survive in the readable form "中国共产党 [Zhōng guó Gòng chǎn dǎng]",
        // and measure-word notes keep their bracketed pinyin.
        QCOMPARE(meaning("中共", "Zhōng Gòng"), QStringLiteral("abbr. for 中国共产党 [Zhōng guó Gòng chǎn dǎng], Chinese Communist Party"));
        QVERIFY(meaning("猫", "māo").startsWith(QStringLiteral("cat (measure word: 只 [zhī]);")));
        QVERIFY(meaning("恐龙", "kǒng lóng").startsWith(QStringLiteral("dinosaur (measure word: 头 [tóu], 只 [zhī]);")));
        // The English words of those meanings are still found.
        const auto found = [&](const char* phrase) {
            // A failed lookup yields an empty list, so the contains() checks below fail rather
            // than read stale rows.
            return runEnglishLookup(*m_query, QLatin1String(phrase)) ? m_query->column(QStringLiteral("words")) : QStringList();
        };
        QVERIFY(found("Chinese Communist Party").contains(QStringLiteral("中共")));
        QVERIFY(found("dinosaur").contains(QStringLiteral("恐龙")));
        QVERIFY(found("cat").contains(QStringLiteral("猫")));
    }

    void appendixAndExercise()
    {
        // The daily-word and sentence statements are only checked to execute.
        QVERIFY(run(sql::kDailyWords, {{QStringLiteral("wflag"), QStringLiteral("A")}}).isOpen());
        QVERIFY(run(sql::kSentencesAtStart).isOpen());
        QVERIFY(run(sql::kSentencesAll).isOpen());
        // The letter B has 57 syllables, and they come back sorted by clip name.
        const QStringList b = run(sql::kExerciseSyllables, {{QStringLiteral("wname"), QStringLiteral("B")}}).column(QStringLiteral("pfile"));
        QCOMPARE(b.size(), 57);
        QVERIFY(std::is_sorted(b.begin(), b.end()));
        // The Z page of the exercise must have as many rows as the syllable inventory's 'z' page.
        QCOMPARE(run(sql::kExerciseSyllables, {{QStringLiteral("wname"), QStringLiteral("Z")}}).recordCount(),
                 int(pinyin::SyllableInventory::instance().page(QLatin1Char('z')).size()));
        QCOMPARE(run(sql::kExerciseClipPinyin, {{QStringLiteral("pname"), QStringLiteral("p0024")}}).text(0, QStringLiteral("pinyin")), QStringLiteral("bā"));
        const Query::Params choice{{QStringLiteral("wname"), QStringLiteral("B")}, {QStringLiteral("spin"), QStringLiteral("p0024")}};
        // With spin set to p0024, the distractors number 56, one fewer than the 57 B syllables,
        // and the choice statement returns only bā.
        QCOMPARE(run(sql::kExerciseDistractors, choice).recordCount(), 56);
        QCOMPARE(run(sql::kExerciseChoice, choice).column(QStringLiteral("pinyin")), QStringList{"bā"});
    }

    void statementsUseIndexes_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("index");
        auto plain = [](const char* s, const char* literal) {
            // Every ":name" placeholder is replaced by the given literal, because EXPLAIN QUERY
            // PLAN runs here through exec() with nothing bound. For example, kWordStrokes becomes
            // a statement with '我' written inline.
            return QString::fromUtf8(s).replace(QRegularExpression(QStringLiteral(":\\w+")), QString::fromUtf8(literal));
        };
        QTest::newRow("strokes") << plain(sql::kWordStrokes, "'我'") << "wordstroke_by_word";
        QTest::newRow("shape") << plain(sql::kShapeStrokes, "'b'") << "wordbp_by_key";
        QTest::newRow("readings") << plain(sql::kReadings, "'行'") << "wordpy_by_word";
        QTest::newRow("clip") << plain(sql::kReadingClip, "'bā'") << "wordpf_by_pinyin";
        // The stroke and marked-word LIKE statements are not here: the connection's own LIKE (letter
        // case ignored for every letter) cannot be answered from an ordinary index, so they scan.
        // The headword lookup bounds its rows as well; the English search is answered from its trigram index.
        QTest::newRow("all strokes") << plain(sql::kFindByStrokes, "'%'") << "wordstrokename_by_count";
        QTest::newRow("headword") << plain(sql::kHeadwordLookup, "'中'") << "zidian_by_words";
        // The English statement is checked twice: once for the full-text index match and once for
        // the rowid lookup into the table aliased c.
        QTest::newRow("english from the trigram index") << plain(sql::kEnglishLookup, "'\"water\"'") << "VIRTUAL TABLE INDEX 0:M";
        QTest::newRow("english commonness") << plain(sql::kEnglishLookup, "'\"water\"'") << "SEARCH c USING INTEGER PRIMARY KEY (rowid=?)";
        QTest::newRow("daily words") << plain(sql::kDailyWords, "'A'") << "flword_by_flag";
        // kSentencesAll has no placeholders, so nothing is substituted.
        QTest::newRow("sentences") << plain(sql::kSentencesAll, "") << "flsentence_by_english";
        QTest::newRow("exercise letter") << plain(sql::kExerciseSyllables, "'B'") << "pinyinE_by_letter";
        QTest::newRow("exercise clip") << plain(sql::kExerciseClipPinyin, "'p0024'") << "pinyinE_by_clip";
    }
    void statementsUseIndexes()
    {
        QFETCH(QString, statement);
        QFETCH(QString, index);
        QSqlQuery q(m_connection->database());
        QVERIFY2(q.exec(QStringLiteral("explain query plan ") + statement), qPrintable(statement));
        QStringList plan;
        while (q.next())
            plan.append(q.value(3).toString());
        // The expected index name may appear in any step, so the steps are joined before
        // searching.
        QVERIFY2(plan.join(QLatin1Char(' ')).contains(index), qPrintable(plan.join(QStringLiteral(" / "))));
    }
};

QTEST_MAIN(TestHanzikuData)
#include "test_hanziku_data.moc"
