// The database builder on a slice of the real packages.
#include "hanziku-build/builder.h"
#include "hanziku-build/outline.h"
#include "hanziku-build/pinyin_text.h"
#include "hanziku-build/stroke_codes.h"
#include "hanziku-build/sweeps.h"
#include "pinyin/syllable_inventory.h"
#include "strokes/painter.h"
#include "strokes/picture.h"
#include "strokes/stroke_record.h"
#include "support/test_support.h"

#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

using namespace zixue::hanziku;

namespace {

// The characters the test build is limited to. The tests below ask about characters from this set.
const QString kSlice = QStringLiteral("中土十口女马我山四西乃阿凸及专得只行了的国人爸略");

// Returns the first column of every row as text. If the file cannot be opened or the query fails,
// it returns a one-element list, "cannot open" or "failed", so a comparison shows the cause.
QStringList column(const QString& db, const QString& sql, const QVariantList& values = {})
{
    QStringList out;
    {
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        c.setDatabaseName(db);
        // Opens the file read-only, so these checks cannot change the database under test.
        c.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!c.open())
            return {QStringLiteral("cannot open")};
        QSqlQuery q(c);
        q.prepare(sql);
        // Values are bound in order, one per ? in the SQL.
        for (qsizetype i = 0; i < values.size(); ++i)
            q.bindValue(int(i), values[i]);
        if (!q.exec())
            return {QStringLiteral("failed")};
        while (q.next())
            out.append(q.value(0).toString());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return out;
}

} // namespace

class TestHanzikuBuild : public QObject
{
    Q_OBJECT

private:
    // Holds the built hanziku.mdb and, when made anew, packages.json, for all tests in this class.
    QTemporaryDir m_dir;
    QString m_packages;
    QString m_db;
    // Filled by the one build in initTestCase and read by later tests.
    BuildReport m_report;

    // Points the builder at the project's schema, outlines, packages and content. The build is
    // limited to the characters of kSlice.
    BuildOptions options(const QString& output) const
    {
        BuildOptions o;
        const QString root = zixue::test::sourceDir();
        o.schemaFile = root + QStringLiteral("/src/database/schema.sql");
        o.outlineDir = root + QStringLiteral("/data/node_modules/hanzi-writer-data");
        o.packagesFile = m_packages;
        o.contentDir = root + QStringLiteral("/content");
        o.output = output;
        // Iterating code points keeps any character outside the Basic Multilingual Plane whole,
        // where iterating QChars would split it into surrogates.
        for (uint c : kSlice.toUcs4())
            o.slice.insert(QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1));
        return o;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        const QString root = zixue::test::sourceDir();
        // The data build has exported the packages already; exporting them again takes minutes on a
        // busy machine. Only a stale or missing export is made anew.
        const QString exported = QString::fromLocal8Bit(qgetenv("ZIXUE_PACKAGES_JSON")).isEmpty()
                                     ? QString::fromLocal8Bit(qgetenv("ZIXUE_APP_DIR")) + QStringLiteral("/../hanziku/packages.json")
                                     : QString::fromLocal8Bit(qgetenv("ZIXUE_PACKAGES_JSON"));
        const QFileInfo exportInfo(exported);
        // The export is reused only when it is at least as new as both the package lock and the
        // export script.
        if (exportInfo.exists() &&
            exportInfo.lastModified() >= QFileInfo(root + QStringLiteral("/data/package-lock.json")).lastModified() &&
            exportInfo.lastModified() >= QFileInfo(root + QStringLiteral("/tools/hanziku-build/export-packages.mjs")).lastModified()) {
            m_packages = exportInfo.absoluteFilePath();
        } else {
            m_packages = m_dir.filePath(QStringLiteral("packages.json"));
            QProcess node;
            node.start(QStringLiteral("node"), {root + QStringLiteral("/tools/hanziku-build/export-packages.mjs"),
                                                root + QStringLiteral("/data"), m_packages});
            // Waits up to 540000 ms, that is nine minutes, for node.
            QVERIFY2(node.waitForFinished(540000), "node did not finish");
            QVERIFY2(node.exitCode() == 0, node.readAllStandardError().constData());
        }
        m_db = m_dir.filePath(QStringLiteral("hanziku.mdb"));
        QString error;
        // Builds the database once. Every later test reads this file or m_report.
        QVERIFY2(buildDatabase(options(m_db), m_report, &error), qPrintable(error));
    }

    void pictureTransform()
    {
        const Transform t = Transform::makeMeAHanzi();
        // (0, 900) maps to the top-left corner and (1024, -124) to (250, 250). So y is flipped and
        // 1024 units scale to 250 pixels on both axes.
        QCOMPARE(t.map({0, 900}), QPointF(0, 0));
        QCOMPARE(t.map({1024, -124}), QPointF(250, 250));
        const Transform shifted = t.then(Transform{2, 2, 10, -5});
        // (512, 388) first maps to (125, 125). The second transform doubles and shifts it to (250
        // + 10, 250 - 5) = (260, 245), so then applies t first.
        QCOMPARE(shifted.map({512, 388}), QPointF(260, 245));
    }

    void curvesStayWithinHalfAPixel()
    {
        // A quadratic arch: every flattened point must lie near the true curve.
        const auto flat = flattenPath(QStringLiteral("M 0 0 Q 100 200 200 0 Z"), Transform{}, 0.5);
        QVERIFY(flat);
        QVERIFY(flat->size() > 8);
        for (const QPointF& p : *flat) {
            // Skips points on y = 0, the ends and the closing line back to the start, where x no
            // longer follows t.
            if (p.y() == 0)
                continue;
            const double t = p.x() / 200.0; // x is linear in t for this curve
            // Allows 0.6 pixels against the 0.5 tolerance passed to flattenPath.
            QVERIFY2(std::abs(p.y() - 200.0 * 2 * t * (1 - t)) < 0.6, qPrintable(QString::number(p.y())));
        }
        QString error;
        // An arc command fails and reports "unsupported".
        QVERIFY(!flattenPath(QStringLiteral("M 0 0 A 5 5 0 0 0 10 10 Z"), Transform{}, 0.5, &error));
        QVERIFY(error.contains(QLatin1String("unsupported")));
        // A coordinate that is not a number also fails.
        QVERIFY(!flattenPath(QStringLiteral("M 0 0 L 1 x"), Transform{}, 0.5));
    }

    void toneMarks_data()
    {
        QTest::addColumn<QString>("numbered");
        QTest::addColumn<QString>("marked");
        QTest::newRow("first tone") << "zhong1" << "zhōng";
        // The mark goes on a when present, on the o of ou, and otherwise on the last vowel, as in
        // gui4 and liu2.
        QTest::newRow("a wins") << "hao3" << "hǎo";
        QTest::newRow("ou") << "dou1" << "dōu";
        QTest::newRow("last vowel") << "gui4" << "guì";
        QTest::newRow("iu") << "liu2" << "liú";
        // "u:" is written ü, and the mark sits on it when it is the last vowel.
        QTest::newRow("u colon") << "lu:4" << "lǜ";
        QTest::newRow("u colon e") << "nu:e4" << "nüè";
        // Tone 5 leaves the syllable unmarked.
        QTest::newRow("light tone") << "ma5" << "ma";
        QTest::newRow("proper noun") << "Zhong1 guo2" << "Zhōng guó";
        QTest::newRow("capital vowel") << "Ou1 zhou1" << "Ōu zhōu";
        QTest::newRow("erhua") << "hua4 r5" << "huà r";
        // A syllable with no vowel marks its n.
        QTest::newRow("syllabic n") << "ng2" << "ńg";
        // Text that is not a numbered syllable is kept as it is.
        QTest::newRow("letters kept") << "san1 C" << "sān C";
        QTest::newRow("punctuation kept") << "A1 · B" << "Ā · B";
    }
    void toneMarks()
    {
        QFETCH(QString, numbered);
        QFETCH(QString, marked);
        QCOMPARE(markPinyin(numbered), marked);
    }

    void plainMeanings_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("plain");
        // A reference written as form|form[pinyin] keeps the second form, followed by its marked
        // pinyin in brackets.
        QTest::newRow("form pair") << "abbr. for 中國共產黨|中国共产党[Zhong1 guo2 Gong4 chan3 dang3]"
                                   << "abbr. for 中国共产党 [Zhōng guó Gòng chǎn dǎng]";
        QTest::newRow("one form") << "variant of 略[lu:e4]" << "variant of 略 [lüè]";
        // Without pinyin, only the second form remains.
        QTest::newRow("pair without pinyin") << "see 萬|万" << "see 万";
        // "CL:" becomes "measure word:". Each listed word is rewritten like any other reference.
        QTest::newRow("measure word") << "CL:隻|只[zhi1]" << "measure word: 只 [zhī]";
        QTest::newRow("several measure words") << "dream (CL:場|场[chang2],個|个[ge4])"
                                               << "dream (measure word: 场 [cháng], 个 [gè])";
        QTest::newRow("measure words spaced") << "CL:尊[zun1], 張|张[zhang1]" << "measure word: 尊 [zūn], 张 [zhāng]";
        QTest::newRow("two references") << "used in 㘓哰|𪢌哰[lan2 lao2] and 萬|万[wan4]" << "used in 𪢌哰 [lán láo] and 万 [wàn]";
        QTest::newRow("phrase with comma") << "see 人比人，氣死人|人比人，气死人[ren2 bi3 ren2 , qi4 si3 ren2]"
                                           << "see 人比人，气死人 [rén bǐ rén, qì sǐ rén]";
        // Spaces inside a broken "lu : 4" are mended before marking.
        QTest::newRow("broken u colon") << "abbr. to 七律[qi1 lu : 4]" << "abbr. to 七律 [qī lǜ]";
        QTest::newRow("letters in forms") << "see 3C[san1 C]; 九價HPV疫苗|九价HPV疫苗[jiu3 jia4 HPV yi4 miao2]"
                                          << "see 3C [sān C]; 九价HPV疫苗 [jiǔ jià HPV yì miáo]";
        // Pinyin after "pr." is marked even when written without spaces.
        QTest::newRow("pronunciation note") << "who; also pr. [shui2]; Taiwan pr. [qi3lai2]" << "who; also pr. [shuí]; Taiwan pr. [qǐlái]";
        // Bracketed text that is not numbered pinyin is kept as it is.
        QTest::newRow("Taiwanese reading kept") << "(from Taiwanese 假仙, Tai-lo pr. [ké-sian])"
                                                << "(from Taiwanese 假仙, Tai-lo pr. [ké-sian])";
        QTest::newRow("plain English kept") << "and/or; square brackets [ ]; fourth root (∜)"
                                            << "and/or; square brackets [ ]; fourth root (∜)";
    }
    void plainMeanings()
    {
        QFETCH(QString, source);
        QFETCH(QString, plain);
        QCOMPARE(plainMeaning(source), plain);
        // The plain text must contain no reference markup left for a later pass.
        QVERIFY(!hasReferenceMarkup(plain));
    }

    void dictionaryOrderPutsPrefixesFirst()
    {
        // 国家 is more frequent than 国, but a headword never comes before its prefixes.
        const QHash<QString, double> f{{"国", 10}, {"国家", 50}, {"国际", 20}, {"国际化", 30}, {"中", 40}, {"中国", 5}};
        const QStringList order = dictionaryOrder(f);
        // 中 at 40 comes first. 国 at 10 is pulled ahead of 国家 (50), 国际 (20) and 国际化 (30), and 国际
        // stays ahead of 国际化. 中国 at 5 comes last, even though its prefix leads.
        QCOMPARE(order, (QStringList{"中", "国", "国家", "国际", "国际化", "中国"}));
    }

    void recordsRoundTripAndCoverTheOutline()
    {
        // Installs a hook that ignores its argument while these strokes are painted. It is cleared
        // after the loop.
        zixue::setPauseHook([](int) {});
        const QStringList chars{QStringLiteral("我"), QStringLiteral("马"), QStringLiteral("中"), QStringLiteral("阿")};
        for (const QString& c : chars) {
            const QStringList records =
                column(m_db, QStringLiteral("select stroke from wordstroke where wordname = ? order by strokenumber"), {c});
            QVERIFY2(!records.isEmpty(), qPrintable(c));
            for (const QString& record : records) {
                QString why;
                const auto parsed = zixue::parseStrokeRecord(record, &why);
                QVERIFY2(parsed, qPrintable(why));
                QCOMPARE(parsed->passes, 2);
                // Formatting a parsed record must give back the stored text exactly.
                QCOMPARE(zixue::formatStrokeRecord(*parsed), record);
                for (const zixue::Sweep& s : parsed->sweeps)
                    QVERIFY(QStringList({"1", "2", "3", "4"}).contains(s.direction));
                // The painter uncovers exactly the pixels its own fill of the outline sets.
                zixue::Picture painted(QStringLiteral("painted")), mask(QStringLiteral("mask")), filled(QStringLiteral("filled"));
                painted.image().fill(Qt::white);
                filled.image().fill(Qt::white);
                bool enabled = true;
                QCOMPARE(zixue::PaintStroke(painted, mask, record, 3, zixue::clBlue, enabled), zixue::PaintStatus::Complete);
                QCOMPARE(zixue::FillStrokeOutline(filled, record, zixue::clBlue), zixue::PaintStatus::Complete);
                int missing = 0, extra = 0, inside = 0;
                // Compares every pixel except the one-pixel border. A pixel painted but not
                // filled, or filled but not painted, fails the test.
                for (int y = 1; y < 249; ++y)
                    for (int x = 1; x < 249; ++x) {
                        const bool a = painted.pixel(x, y) == zixue::clBlue, b = filled.pixel(x, y) == zixue::clBlue;
                        inside += b;
                        missing += b && !a;
                        extra += a && !b;
                    }
                // Guards against two empty pictures that would agree trivially.
                QVERIFY(inside > 0);
                QVERIFY2(missing == 0 && extra == 0, qPrintable(QStringLiteral("%1: %2 missing, %3 extra").arg(c).arg(missing).arg(extra)));
            }
        }
        zixue::setPauseHook({});
        // Across the whole build, the sweeps uncover exactly as many pixels as the outlines fill.
        QCOMPARE(m_report.coveredPixels, m_report.filledPixels);
        QVERIFY2(m_report.meanCorrelation > 0.9, qPrintable(QString::number(m_report.meanCorrelation)));
    }

    void sweepsFollowTheMedian()
    {
        // A horizontal bar written left to right, then a vertical one top to bottom.
        const QList<QPoint> bar{{20, 100}, {200, 100}, {200, 120}, {20, 120}};
        const StrokeSweeps across = makeSweeps(StrokeMask(bar), {{20, 110}, {200, 110}});
        // A median from left to right gives one box over the whole bar with direction 1.
        QCOMPARE(across.sweeps, (QList<SweepBox>{{20, 100, 200, 120, 1}}));
        QCOMPARE(across.covered, across.filled);
        QVERIFY(across.correlation > 0.99);
        // Written right to left: direction 4 leaves its first column out, so the box starts one further left.
        const StrokeSweeps back = makeSweeps(StrokeMask(bar), {{200, 110}, {20, 110}});
        // The same bar written right to left gives direction 4. Its box starts at x = 19 instead
        // of 20.
        QCOMPARE(back.sweeps, (QList<SweepBox>{{19, 100, 200, 120, 4}}));
        QCOMPARE(back.covered, back.filled);
        // An L: down, then right.
        const QList<QPoint> ell{{50, 50}, {70, 50}, {70, 180}, {200, 180}, {200, 200}, {50, 200}};
        const StrokeSweeps turn = makeSweeps(StrokeMask(ell), {{60, 50}, {60, 190}, {200, 190}});
        // Down then right gives two sweeps, direction 2 and then direction 1. Together they still
        // cover exactly the filled pixels.
        QCOMPARE(turn.sweeps.size(), 2);
        QCOMPARE(turn.sweeps[0].direction, 2);
        QCOMPARE(turn.sweeps[1].direction, 1);
        QCOMPARE(turn.covered, turn.filled);
        QVERIFY(turn.correlation > 0.9);
    }

    void mediansBesideTheStrokes()
    {
        // One centre line per stroke, inside the stroke, from where it starts to where it ends.
        const QString sql = QStringLiteral("select %1 from %2 where wordname = ? order by strokenumber");
        for (uint u : kSlice.toUcs4()) {
            const QString c = QString::fromUcs4(reinterpret_cast<const char32_t*>(&u), 1);
            const QStringList records = column(m_db, sql.arg(QStringLiteral("stroke"), QStringLiteral("wordstroke")), {c});
            const QStringList medians = column(m_db, sql.arg(QStringLiteral("points"), QStringLiteral("strokemedian")), {c});
            // Each character has one median per stroke record.
            QCOMPARE(medians.size(), records.size());
            for (qsizetype i = 0; i < medians.size(); ++i) {
                const auto record = zixue::parseStrokeRecord(records[i]);
                QVERIFY(record);
                // The stroke's outline box grown by 8 pixels on each side. Every median point must
                // fall inside it.
                const QRect box = QPolygon(record->outline).boundingRect().adjusted(-8, -8, 8, 8);
                const QStringList points = medians[i].split(QLatin1Char(';'));
                // A median has at least a start and an end point.
                QVERIFY(points.size() >= 2);
                for (const QString& p : points) {
                    const QStringList xy = p.split(QLatin1Char(','));
                    QVERIFY2(xy.size() == 2 && box.contains(xy[0].toInt(), xy[1].toInt()), qPrintable(c + p));
                }
            }
        }
        const QStringList shi = column(m_db, QStringLiteral("select points from strokemedian where wordname = ? order by strokenumber"),
                                       {QStringLiteral("十")});
        QCOMPARE(shi.size(), 2);
        // Returns the first or last "x,y" point of a median stored as "x,y;x,y;...".
        auto end = [](const QString& median, bool last) {
            const QStringList xy = (last ? median.split(QLatin1Char(';')).last() : median.split(QLatin1Char(';')).first()).split(QLatin1Char(','));
            return QPoint(xy[0].toInt(), xy[1].toInt());
        };
        // In 十 the first stroke runs more than 100 pixels left to right, and the second more than
        // 100 pixels top to bottom.
        QVERIFY(end(shi[0], false).x() + 100 < end(shi[0], true).x()); // left to right
        QVERIFY(end(shi[1], false).y() + 100 < end(shi[1], true).y()); // top to bottom
        // The build reports as many median rows as stroke rows.
        QCOMPARE(m_report.rows.value(QStringLiteral("strokemedian")), m_report.rows.value(QStringLiteral("wordstroke")));
    }

    void strokeCodes_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<QString>("code");
        QTest::newRow("土") << "土" << "bcb";
        QTest::newRow("十") << "十" << "bc";
        QTest::newRow("口") << "口" << "cvb";
        QTest::newRow("女") << "女" << "gdb";
        QTest::newRow("马") << "马" << "vsb";
        QTest::newRow("我") << "我" << "dbkfmda";
        QTest::newRow("山 竖折") << "山" << "cwc";
        QTest::newRow("四 竖弯") << "四" << "cvdtb";
        QTest::newRow("西 竖弯") << "西" << "bcvdtb";
        QTest::newRow("乃 横折折折钩") << "乃" << "rd";
        QTest::newRow("阿 横撇弯钩") << "阿" << "qcbcvbk";
        QTest::newRow("凸 横折折折") << "凸" << "cbcrb";
        QTest::newRow("及 横折折撇") << "及" << "dye";
        QTest::newRow("专 竖折撇") << "专" << "bbza";
    }
    void strokeCodes()
    {
        QFETCH(QString, character);
        QFETCH(QString, code);
        // Exactly one row is expected, holding the code and the stroke count. For 土 that is
        // "bcb|3": the count equals the code's length.
        const QStringList rows = column(m_db, QStringLiteral("select stroke || '|' || strokecount from wordstrokename where wordname = ?"), {character});
        QCOMPARE(rows, QStringList{code + QLatin1Char('|') + QString::number(code.size())});
    }

    void readingsMostCommonFirst()
    {
        const QString sql = QStringLiteral("select pinyin from wordpy where wordname = ?");
        // For 得 and 只 the order comes from an override rather than from the data.
        QCOMPARE(column(m_db, sql, {QStringLiteral("得")}), (QStringList{"de", "dé", "děi"})); // override
        QCOMPARE(column(m_db, sql, {QStringLiteral("只")}).value(0), QStringLiteral("zhǐ"));      // override
        // Readings are stored most common first. 行 keeps all four of its readings.
        QCOMPARE(column(m_db, sql, {QStringLiteral("行")}), (QStringList{"xíng", "háng", "hàng", "héng"}));
        QCOMPARE(column(m_db, sql, {QStringLiteral("了")}).value(0), QStringLiteral("le"));
        QCOMPARE(column(m_db, sql, {QStringLiteral("爸")}).value(0), QStringLiteral("bà"));
    }

    void clipsOfReadings_data()
    {
        QTest::addColumn<QString>("pinyin");
        QTest::addColumn<QString>("clip");
        QTest::addColumn<QString>("letter");
        QTest::newRow("a") << "a" << "p0001" << "A";
        QTest::newRow("bā") << "bā" << "p0024" << "B";
        QTest::newRow("lǜ") << "lǜ" << "p0558" << "L";
        QTest::newRow("lüè") << "lüè" << "p0563" << "L";
        // The clip of zhōng is not pinned, only its letter.
        QTest::newRow("zhōng") << "zhōng" << "" << "Z";
        QTest::newRow("zuǒ") << "zuǒ" << "p1210" << "Z";
    }
    void clipsOfReadings()
    {
        QFETCH(QString, pinyin);
        QFETCH(QString, clip);
        QFETCH(QString, letter);
        const QStringList clips = column(m_db, QStringLiteral("select pfile from wordpf where pinyin = ?"), {pinyin});
        // A reading maps to exactly one clip. Its pinyinE row gives back the same reading and the
        // letter it is listed under.
        QCOMPARE(clips.size(), 1);
        if (!clip.isEmpty())
            QCOMPARE(clips[0], clip);
        QCOMPARE(column(m_db, QStringLiteral("select zimu from pinyinE where pfile = ?"), {clips[0]}), QStringList{letter});
        QCOMPARE(column(m_db, QStringLiteral("select pinyin from pinyinE where pfile = ?"), {clips[0]}), QStringList{pinyin});
        QCOMPARE(m_report.rows.value(QStringLiteral("wordpf")), 1210 + m_report.readingStandIns.size());
        QCOMPARE(m_report.rows.value(QStringLiteral("pinyinE")), 1210);
    }

    void standInClips_data()
    {
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("own clip") << "bā" << "bā";
        QTest::newRow("light tone recorded") << "ma" << "ma";
        // Light tones without a recording borrow the first tone.
        QTest::newRow("light tone, first full tone") << "jia" << "jiā";
        QTest::newRow("rising, falls back to first tone") << "ó" << "ō";
        // Other tones borrow a neighbouring tone: the third borrows the second, the first the
        // fourth, and the fourth the first.
        QTest::newRow("third, nearest is second") << "cǔ" << "cú";
        QTest::newRow("first, nearest is falling") << "kāo" << "kào";
        QTest::newRow("falling, nearest is first") << "chào" << "chāo";
        // A variant spelling borrows the clip of its standard form.
        QTest::newRow("standard form") << "shéi" << "shuí";
        // When no syllable with the same initial exists, a nearby initial is used, as with děi →
        // běi and liǎ → diǎ.
        QTest::newRow("ei syllable") << "děi" << "běi";
        QTest::newRow("syllabic m") << "m̀" << "mù";
        QTest::newRow("syllabic ng") << "ňg" << "ěn";
        QTest::newRow("e circumflex") << "ế" << "yé";
        QTest::newRow("nearest initial") << "liǎ" << "diǎ";
    }
    void standInClips()
    {
        QFETCH(QString, reading);
        QFETCH(QString, spoken);
        const zixue::pinyin::ToneSyllable* s = standInClip(reading);
        QVERIFY(s);
        QCOMPARE(s->marked, spoken);
        QCOMPARE(zixue::pinyin::SyllableInventory::instance().byMarked(spoken)->clip, s->clip);
    }

    void dictionaryOrderForZhong()
    {
        const QStringList words =
            column(m_db, QStringLiteral("select words || ' ' || pinyin from zidian where words like ? order by id"), {QStringLiteral("中%")});
        QVERIFY(words.size() > 100);
        // The single character comes first, with its readings in order: zhōng, then zhòng.
        QCOMPARE(words.value(0), QStringLiteral("中 zhōng"));
        QCOMPARE(words.value(1), QStringLiteral("中 zhòng"));
        const QStringList heads =
            column(m_db, QStringLiteral("select words from zidian where words like ? order by id"), {QStringLiteral("中%")});
        // 中国 is within the first six entries. 中间 comes before the rarer 中饱.
        QVERIFY(heads.indexOf(QStringLiteral("中国")) < 6);
        QVERIFY(heads.indexOf(QStringLiteral("中间")) < heads.indexOf(QStringLiteral("中饱")));
        const QStringList english =
            column(m_db, QStringLiteral("select english from zidian where words = ? and pinyin = ?"), {QStringLiteral("中"), QStringLiteral("zhōng")});
        QVERIFY(english.value(0).startsWith(QStringLiteral("within; among; in; middle; center")));
        // Pinyin inside cross-references is marked too.
        const QStringList lue = column(m_db, QStringLiteral("select english from zidian where words = ? and pinyin = ?"),
                                       {QStringLiteral("略"), QStringLiteral("lüè")});
        // Pinyin inside a cross-reference is marked as well.
        QVERIFY2(lue.value(0).contains(QStringLiteral("variant of 略 [lüè]")), qPrintable(lue.value(0)));
        // Everyday words are marked, rare ones and pure cross-references are not.
        const QString flag = QStringLiteral("select biaozhi from zidian where words = ?");
        QCOMPARE(column(m_db, flag, {QStringLiteral("中国")}), QStringList{QStringLiteral("Y")});
        QCOMPARE(column(m_db, flag, {QStringLiteral("中间")}), QStringList{QStringLiteral("Y")});
        // A rare word gets an empty flag rather than "Y".
        QCOMPARE(column(m_db, flag, {QStringLiteral("中饱")}), QStringList{QString()});
    }

    void commonnessForTheEnglishSearch()
    {
        // The common word comes before the rare one; a name reading of a common character does not
        // borrow its frequency.
        const QString rank = QStringLiteral("select c.rank from commonness c join zidian z on z.id = c.entry where z.words = ? and z.pinyin = ? collate binary");
        const int zhongguo = column(m_db, rank, {QStringLiteral("中国"), QStringLiteral("Zhōng guó")}).value(0).toInt();
        const int zhongbao = column(m_db, rank, {QStringLiteral("中饱"), QStringLiteral("zhōng bǎo")}).value(0).toInt();
        const int zhongName = column(m_db, rank, {QStringLiteral("中"), QStringLiteral("Zhōng")}).value(0).toInt();
        // A smaller rank is more common: 中国 must rank above zero and ahead of 中饱.
        QVERIFY2(zhongguo > 0 && zhongguo < zhongbao, qPrintable(QStringLiteral("%1 %2").arg(zhongguo).arg(zhongbao)));
        // The capitalised name reading of 中 ranks no better than 中饱.
        QVERIFY(zhongName >= zhongbao);
        // Every entry has a rank and is in the English index.
        QCOMPARE(m_report.rows.value(QStringLiteral("commonness")), m_report.rows.value(QStringLiteral("zidian")));
        // Searching the English index for "china" must find as many entries as a LIKE scan of the
        // English text.
        QCOMPARE(column(m_db, QStringLiteral("select count(*) from zidian_english where zidian_english match ?"), {QStringLiteral("\"china\"")}),
                 column(m_db, QStringLiteral("select count(*) from zidian where english like ?"), {QStringLiteral("%china%")}));
    }

    void sameInputsSameRows()
    {
        BuildReport again;
        QString error;
        // A second build from the same options into another file.
        const QString second = m_dir.filePath(QStringLiteral("again.mdb"));
        QVERIFY2(buildDatabase(options(second), again, &error), qPrintable(error));
        for (const char* table : {"wordstroke", "strokemedian", "wordstrokename", "wordpy", "zidian"}) {
            // Rows are dumped in rowid order with their columns joined by '|', so both the order
            // and the contents of rows are compared.
            const QString sql = QStringLiteral("select * from %1 order by rowid").arg(QLatin1String(table));
            auto dump = [&](const QString& db) {
                QStringList rows;
                QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("dump"));
                c.setDatabaseName(db);
                c.open();
                QSqlQuery q(sql, c);
                while (q.next()) {
                    QStringList row;
                    for (int i = 0; i < q.record().count(); ++i)
                        row.append(q.value(i).toString());
                    rows.append(row.join(QLatin1Char('|')));
                }
                // The query and connection are closed inside the lambda, so removeDatabase runs on
                // a connection no longer in use. The name "dump" can then be reused for the second
                // file.
                q.finish();
                c.close();
                return rows;
            };
            const QStringList a = dump(m_db);
            QSqlDatabase::removeDatabase(QStringLiteral("dump"));
            const QStringList b = dump(second);
            QSqlDatabase::removeDatabase(QStringLiteral("dump"));
            // An empty table would compare equal trivially.
            QVERIFY(!a.isEmpty());
            QCOMPARE(a, b);
        }
    }

    void brokenInputFailsLoudly_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("reason");
        // Truncated JSON fails with an error that names the outline file.
        QTest::newRow("not json") << QByteArray("{\"strokes\": [") << "中.json";
        // A stroke without a median fails, and the error gives both counts.
        QTest::newRow("medians missing") << QByteArray(R"({"strokes": ["M 0 0 L 100 0 L 100 100 Z"], "medians": []})") << "1 strokes but 0 medians";
        QTest::newRow("bad path") << QByteArray(R"({"strokes": ["M 0 0 X 5 Z"], "medians": [[[0,0],[5,5]]]})") << "unsupported path command";
    }
    void brokenInputFailsLoudly()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, reason);
        QTemporaryDir outlines;
        QFile file(outlines.filePath(QStringLiteral("中.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(json);
        file.close();
        BuildOptions o = options(outlines.filePath(QStringLiteral("out.mdb")));
        // The outlines come only from the temporary folder, which holds just the broken 中.json.
        o.outlineDir = outlines.path();
        BuildReport report;
        QString error;
        QVERIFY(!buildDatabase(o, report, &error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        // A failed build leaves neither the output file nor its ".part" file behind.
        QVERIFY(!QFile::exists(o.output));
        QVERIFY(!QFile::exists(o.output + QStringLiteral(".part")));
    }
};

// QTEST_MAIN provides main for these tests.
QTEST_MAIN(TestHanzikuBuild)
#include "test_hanziku_build.moc"
