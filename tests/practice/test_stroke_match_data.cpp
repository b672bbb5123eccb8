// The matcher on the full database: the 3,500 most common characters, every stroke drawn as an
// honest attempt, backwards, and in place of every other stroke that differs from it.
#include "database/statements.h"
#include "practice/stroke_matcher.h"
#include "practice/stroke_trials.h"

#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using namespace zixue;
using namespace zixue::practice;

class TestStrokeMatchData : public QObject
{
    Q_OBJECT
private:
    // Raw point text per stroke, appended in the order the query returns rows, and parsed only
    // when a check needs it.
    QMap<QString, QStringList> m_rows; // strokemedian points by character
    // The number of wordstroke rows per character, compared against how many medians it has.
    QMap<QString, int> m_strokeCounts; // wordstroke rows by character

private slots:
    void initTestCase()
    {
        const QString app = qEnvironmentVariable("ZIXUE_APP_DIR");
        const QString file = app + QStringLiteral("/hanziku.mdb");
        // The database is found through ZIXUE_APP_DIR and opened read-only; the test stops early
        // if the file is absent.
        QVERIFY2(QFile::exists(file), "build the data first: scripts/build");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("data"));
            db.setDatabaseName(file);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QString::fromLatin1(sql::kAllStrokeMedians)));
            while (q.next())
                m_rows[q.value(0).toString()].append(q.value(1).toString());
            QVERIFY(q.exec(QStringLiteral("select wordname, count(*) from wordstroke group by wordname")));
            while (q.next())
                m_strokeCounts.insert(q.value(0).toString(), q.value(1).toInt());
        }
        QSqlDatabase::removeDatabase(QStringLiteral("data"));
    }

    void everyStrokeHasItsMedian()
    {
        QVERIFY(m_rows.size() >= 9500);
        // Medians and stroke rows must cover the same number of characters, and for each character
        // the parsed medians must be exactly as many as its stroke rows.
        QCOMPARE(m_rows.size(), m_strokeCounts.size());
        for (auto it = m_strokeCounts.cbegin(); it != m_strokeCounts.cend(); ++it) {
            const auto medians = parseMedians(m_rows.value(it.key()));
            QVERIFY2(medians && medians->size() == it.value(), qPrintable(it.key()));
        }
        // 十: the first stroke runs left to right, the second top to bottom (y grows downwards).
        const auto shi = parseMedians(m_rows.value(QStringLiteral("十")));
        // The 100-unit margins require each stroke to run a long way in the stated direction, not
        // merely lean that way.
        QVERIFY(shi->at(0).first().x() < shi->at(0).last().x() - 100);
        QVERIFY(shi->at(1).first().y() < shi->at(1).last().y() - 100);
    }

    void mostCommonCharacters()
    {
        QString packages = qEnvironmentVariable("ZIXUE_PACKAGES_JSON");
        // Without ZIXUE_PACKAGES_JSON, the list is looked for beside the application directory.
        if (packages.isEmpty())
            packages = qEnvironmentVariable("ZIXUE_APP_DIR") + QStringLiteral("/../hanziku/packages.json");
        QString error;
        const QStringList common = commonCharacters(packages, -1, &error);
        QVERIFY2(!common.isEmpty(), qPrintable(error));
        QList<QList<Polyline>> characters;
        // Takes the first 3500 characters of the list that have medians, skipping any that lack
        // them.
        for (const QString& c : common) {
            if (characters.size() == 3500)
                break;
            if (m_rows.contains(c))
                characters.append(*parseMedians(m_rows.value(c)));
        }
        QCOMPARE(characters.size(), 3500);
        const TrialFigures f = runTrials(characters);
        qInfo().noquote() << f.text();
        // At least 99% of honest attempts must be accepted and of reversed strokes refused, and at
        // least 95% of substitutions by other strokes refused.
        QVERIFY(TrialFigures::percent(f.ownAccepted, f.own) >= 99.0);
        QVERIFY(TrialFigures::percent(f.reversedRefused, f.reversed) >= 99.0);
        QVERIFY(TrialFigures::percent(f.otherRefused, f.other) >= 95.0);
    }
};

QTEST_GUILESS_MAIN(TestStrokeMatchData)
#include "test_stroke_match_data.moc"
