// Every statement of the program against the full built hanziku.mdb, with known answers.
#include "database/connection.h"
#include "database/query.h"
#include "database/statements.h"
#include "hanziku-build/pinyin_text.h"
#include "hanziku-build/sweeps.h"
#include "pinyin/syllable_inventory.h"

#include <QDir>
#include <QSqlQuery>
#include <QtTest>
#include <memory>

using namespace zixue;

class TestHanzikuData : public QObject
{
    Q_OBJECT

private:
    QString m_previous;
    std::unique_ptr<Connection> m_connection;
    std::unique_ptr<Query> m_query;

    Query& run(const char* statement, const Query::Params& params = {})
    {
        if (!m_query->run(QString::fromUtf8(statement), params))
            qWarning() << "failed:" << statement << m_query->errorText();
        return *m_query;
    }
    int scalar(const QString& sql)
    {
        QSqlQuery q(m_connection->database());
        return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
    }

private slots:
    void initTestCase()
    {
        const QString app = qEnvironmentVariable("ZIXUE_APP_DIR");
        QVERIFY2(QFile::exists(app + QStringLiteral("/hanziku.mdb")), "build the data first: scripts/build");
        m_previous = QDir::currentPath();
        QDir::setCurrent(app);
        m_connection = std::make_unique<Connection>(QStringLiteral("main"));
        QVERIFY(m_connection->ensureOpen());
        m_query = std::make_unique<Query>(*m_connection, QStringLiteral("ADOQuery1"), nullptr);
    }
    void cleanupTestCase()
    {
        m_query.reset();
        m_connection.reset();
        QDir::setCurrent(m_previous);
    }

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
        QCOMPARE(scalar(QStringLiteral("select count(*) from wordstrokename where length(stroke) <> strokecount")), 0);
    }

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
            QCOMPARE(parts.size(), 2);
            QList<QPoint> outline;
            for (const QString& p : parts[0].split(QLatin1Char(';'))) {
                const QStringList xy = p.split(QLatin1Char(','));
                bool okx = false, oky = false;
                outline.append(QPoint(xy.value(0).toInt(&okx), xy.value(1).toInt(&oky)));
                QVERIFY2(xy.size() == 2 && okx && oky, qPrintable(record));
            }
            QList<hanziku::SweepBox> sweeps;
            for (const QString& s : parts[1].split(QLatin1Char(';'))) {
                const QStringList f = s.split(QLatin1Char(','));
                QVERIFY2(f.size() == 5 && QStringLiteral("1234").contains(f[4]) && f[4].size() == 1, qPrintable(record));
                sweeps.append({f[0].toInt(), f[1].toInt(), f[2].toInt(), f[3].toInt(), f[4].toInt()});
            }
            const hanziku::StrokeMask mask(outline);
            const std::vector<int> times = hanziku::revealTimes(mask, sweeps);
            const auto revealed = std::count_if(times.begin(), times.end(), [](int t) { return t >= 0; });
            if (revealed != mask.count())
                QFAIL(qPrintable(QStringLiteral("%1 stroke %2 leaves pixels out").arg(q.value(0).toString(), q.value(1).toString())));
            ++records;
        }
        QVERIFY(records > 100000);
    }

    void readingsAndTheirClips()
    {
        Query& q = run(sql::kReadings, {{QStringLiteral("wname"), QStringLiteral("行")}});
        QCOMPARE(q.column(QStringLiteral("pinyin")), (QStringList{"xíng", "háng", "hàng", "héng"}));
        QCOMPARE(run(sql::kReadings, {{QStringLiteral("wname"), QStringLiteral("得")}}).text(0, QStringLiteral("pinyin")), QStringLiteral("de"));
        QCOMPARE(run(sql::kReadingClip, {{QStringLiteral("wpinyin"), QStringLiteral("bā")}}).column(QStringLiteral("pfile")), QStringList{"p0024"});
        QCOMPARE(run(sql::kReadingClip, {{QStringLiteral("wpinyin"), QStringLiteral("lüè")}}).column(QStringLiteral("pfile")), QStringList{"p0563"});
        QCOMPARE(run(sql::kReadingClip, {{QStringLiteral("wpinyin"), QStringLiteral("zuǒ")}}).column(QStringLiteral("pfile")), QStringList{"p1210"});
        // Every reading finds a clip: its own, or the nearest recorded one.
        QCOMPARE(scalar(QStringLiteral("select count(*) from wordpy where pinyin not in (select pinyin from wordpf)")), 0);
        QCOMPARE(scalar(QStringLiteral("select count(*) from (select pinyin from wordpf group by pinyin having count(*) > 1)")), 0);
        const struct {
            const char *character, *reading, *spoken;
        } standIns[] = {{"家", "jia", "jiā"}, {"得", "děi", "běi"}, {"哦", "ó", "ō"}, {"谁", "shéi", "shuí"}, {"嗯", "ǹg", "èn"}};
        for (const auto& c : standIns) {
            QVERIFY2(run(sql::kReadings, {{QStringLiteral("wname"), QString::fromUtf8(c.character)}})
                         .column(QStringLiteral("pinyin"))
                         .contains(QString::fromUtf8(c.reading)),
                     c.reading);
            const QStringList clip = run(sql::kReadingClip, {{QStringLiteral("wpinyin"), QString::fromUtf8(c.reading)}}).column(QStringLiteral("pfile"));
            QCOMPARE(clip, QStringList{pinyin::SyllableInventory::instance().byMarked(QString::fromUtf8(c.spoken))->clip});
        }
        // With the clip tree built beside the database, every clip named is there.
        const QDir words(qEnvironmentVariable("ZIXUE_APP_DIR") + QStringLiteral("/sound/word"));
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
        Query& q = run(sql::kFindByStrokes, {{QStringLiteral("wname"), QStringLiteral("%")}});
        QCOMPARE(q.recordCount(), all);
        QCOMPARE(q.text(0, QStringLiteral("wordname")).size(), 1);
        const QStringList vsb = run(sql::kFindByStrokes, {{QStringLiteral("wname"), QStringLiteral("vsb%")}}).column(QStringLiteral("wordname"));
        QCOMPARE(vsb.value(0), QStringLiteral("马"));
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
        const Query::Params zhong{{QStringLiteral("wname"), QStringLiteral("中%")}, {QStringLiteral("biaozhi"), QString::fromLatin1(sql::kMarkedFlag)}};
        const QStringList marked = run(sql::kMarkedWords, zhong).column(QStringLiteral("words"));
        QCOMPARE(marked.value(0), QStringLiteral("中"));
        QVERIFY(marked.indexOf(QStringLiteral("中国")) >= 0 && marked.indexOf(QStringLiteral("中国")) < 6);
        Query& head = run(sql::kHeadwordLookup, {{QStringLiteral("words"), QStringLiteral("中%")}});
        QCOMPARE(head.text(0, QStringLiteral("words")), QStringLiteral("中"));
        QCOMPARE(head.text(0, QStringLiteral("pinyin")), QStringLiteral("zhōng"));
        QVERIFY(head.recordCount() > 300);
        Query& english = run(sql::kEnglishLookup, {{QStringLiteral("words"), QStringLiteral("%china%")}});
        const int found = english.recordCount();
        QCOMPARE(english.text(0, QStringLiteral("english")).size(), 5); // "China", shortest first
        QVERIFY(english.column(QStringLiteral("words")).contains(QStringLiteral("中国")));
        QCOMPARE(run(sql::kEnglishLookup, {{QStringLiteral("words"), QStringLiteral("%CHINA%")}}).recordCount(), found);
    }

    void meaningsWithoutSourceMarkup()
    {
        QSqlQuery q(m_connection->database());
        QVERIFY(q.exec(QStringLiteral("select words, english from zidian")));
        QStringList marked;
        while (q.next())
            if (hanziku::hasReferenceMarkup(q.value(1).toString()))
                marked.append(q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString());
        QVERIFY2(marked.isEmpty(), qPrintable(QStringLiteral("%1 rows, first: %2").arg(marked.size()).arg(marked.value(0))));

        const auto meaning = [&](const char* word, const char* pinyin) {
            QSqlQuery m(m_connection->database());
            m.prepare(QStringLiteral("select english from zidian where words = ? and pinyin = ?"));
            m.addBindValue(QString::fromUtf8(word));
            m.addBindValue(QString::fromUtf8(pinyin));
            return m.exec() && m.next() ? m.value(0).toString() : QString();
        };
        QCOMPARE(meaning("中共", "Zhōng Gòng"), QStringLiteral("abbr. for 中国共产党 [Zhōng guó Gòng chǎn dǎng], Chinese Communist Party"));
        QVERIFY(meaning("猫", "māo").startsWith(QStringLiteral("cat (measure word: 只 [zhī]);")));
        QVERIFY(meaning("恐龙", "kǒng lóng").startsWith(QStringLiteral("dinosaur (measure word: 头 [tóu], 只 [zhī]);")));
        // The English words of those meanings are still found.
        const auto found = [&](const char* phrase) {
            return run(sql::kEnglishLookup, {{QStringLiteral("words"), QStringLiteral("%%1%").arg(QLatin1String(phrase))}})
                .column(QStringLiteral("words"));
        };
        QVERIFY(found("Chinese Communist Party").contains(QStringLiteral("中共")));
        QVERIFY(found("dinosaur").contains(QStringLiteral("恐龙")));
        QVERIFY(found("cat").contains(QStringLiteral("猫")));
    }

    void appendixAndExercise()
    {
        QVERIFY(run(sql::kDailyWords, {{QStringLiteral("wflag"), QStringLiteral("A")}}).isOpen());
        QVERIFY(run(sql::kSentencesAtStart).isOpen());
        QVERIFY(run(sql::kSentencesAll).isOpen());
        const QStringList b = run(sql::kExerciseSyllables, {{QStringLiteral("wname"), QStringLiteral("B")}}).column(QStringLiteral("pfile"));
        QCOMPARE(b.size(), 57);
        QVERIFY(std::is_sorted(b.begin(), b.end()));
        QCOMPARE(run(sql::kExerciseSyllables, {{QStringLiteral("wname"), QStringLiteral("Z")}}).recordCount(),
                 int(pinyin::SyllableInventory::instance().page(QLatin1Char('z')).size()));
        QCOMPARE(run(sql::kExerciseClipPinyin, {{QStringLiteral("pname"), QStringLiteral("p0024")}}).text(0, QStringLiteral("pinyin")), QStringLiteral("bā"));
        const Query::Params choice{{QStringLiteral("wname"), QStringLiteral("B")}, {QStringLiteral("spin"), QStringLiteral("p0024")}};
        QCOMPARE(run(sql::kExerciseDistractors, choice).recordCount(), 56);
        QCOMPARE(run(sql::kExerciseChoice, choice).column(QStringLiteral("pinyin")), QStringList{"bā"});
    }

    void statementsUseIndexes_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("index");
        auto plain = [](const char* s, const char* literal) {
            return QString::fromUtf8(s).replace(QRegularExpression(QStringLiteral(":\\w+")), QString::fromUtf8(literal));
        };
        QTest::newRow("strokes") << plain(sql::kWordStrokes, "'我'") << "wordstroke_by_word";
        QTest::newRow("shape") << plain(sql::kShapeStrokes, "'b'") << "wordbp_by_key";
        QTest::newRow("readings") << plain(sql::kReadings, "'行'") << "wordpy_by_word";
        QTest::newRow("clip") << plain(sql::kReadingClip, "'bā'") << "wordpf_by_pinyin";
        // The LIKE statements are not here: the connection's own LIKE (letter case ignored for every
        // letter) cannot be answered from an index, so they scan (a headword lookup takes about
        // 10 ms of CPU, an English search about 30 ms).
        QTest::newRow("all strokes") << plain(sql::kFindByStrokes, "'%'") << "wordstrokename_by_count";
        QTest::newRow("daily words") << plain(sql::kDailyWords, "'A'") << "flword_by_flag";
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
        QVERIFY2(plan.join(QLatin1Char(' ')).contains(index), qPrintable(plan.join(QStringLiteral(" / "))));
    }
};

QTEST_MAIN(TestHanzikuData)
#include "test_hanziku_data.moc"
