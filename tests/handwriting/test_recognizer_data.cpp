// The recogniser on the full database: the 3,500 most common characters drawn from their own
// medians, as written, with two neighbouring strokes swapped, and with two strokes joined.
#include "database/statements.h"
#include "handwriting/drawing_trials.h"
#include "practice/stroke_matcher.h"
#include "practice/stroke_trials.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using namespace zixue;
using namespace zixue::handwriting;

class TestRecognizerData : public QObject
{
    Q_OBJECT
private:
    // Filled by load in initTestCase and then only read by every data row of distortedDrawings.
    Recognizer m_recognizer;
    // Pairs of a character and its stroke medians, in the order the common-character list gives
    // them, capped at 3500 entries.
    QList<QPair<QString, QList<Polyline>>> m_common;

private slots:
    void initTestCase()
    {
        const QString file = qEnvironmentVariable("ZIXUE_APP_DIR") + QStringLiteral("/hanziku.mdb");
        QVERIFY2(QFile::exists(file), "build the data first: scripts/build");
        QString packages = qEnvironmentVariable("ZIXUE_PACKAGES_JSON");
        // Without ZIXUE_PACKAGES_JSON the package list is looked for in a hanziku folder beside
        // the application folder.
        if (packages.isEmpty())
            packages = qEnvironmentVariable("ZIXUE_APP_DIR") + QStringLiteral("/../hanziku/packages.json");
        QString error;
        const QStringList common = practice::commonCharacters(packages, -1, &error);
        // The error text is the failure message, so a missing or unreadable package list reports
        // why.
        QVERIFY2(!common.isEmpty(), qPrintable(error));
        {
            // The connection lives in an inner block so that db and q are destroyed before
            // removeDatabase below; Qt warns when a connection still in use is removed.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("data"));
            db.setDatabaseName(file);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            QVERIFY(db.open());
            QVERIFY(m_recognizer.load(db, Recognizer::ranksFromHeadwords(db)));
            QSqlQuery q(db);
            for (const QString& c : common) {
                // Characters the recognizer lacks are skipped without counting, so more than 3500
                // list entries may be read to reach the cap.
                if (m_common.size() == 3500)
                    break;
                if (!m_recognizer.contains(c))
                    continue;
                // The median query is prepared again for each character and bound to it through
                // :wname; each returned row is one stroke.
                QVERIFY(q.prepare(QString::fromLatin1(sql::kStrokeMedians)));
                q.bindValue(QStringLiteral(":wname"), c);
                QVERIFY(q.exec());
                QStringList rows;
                while (q.next())
                    rows.append(q.value(0).toString());
                m_common.append({c, *practice::parseMedians(rows)});
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("data"));
        // The recognizer knows far more characters than are drawn, so each test drawing competes
        // against the whole set.
        QVERIFY(m_recognizer.size() >= 9500);
        // Fails when the list ran out before 3500 characters the recognizer knows.
        QCOMPARE(m_common.size(), 3500);
    }

    void distortedDrawings_data()
    {
        QTest::addColumn<int>("liberty");
        QTest::addColumn<double>("leastFirst");
        QTest::addColumn<double>("leastTopTen");
        // Liberty goes into the table as an int and is cast back when the row runs; the two
        // numbers are least percentages for first choice and for the top ten.
        QTest::newRow("as written") << int(Liberty::None) << 90.0 << 98.0;
        // A least first-choice rate of 0 means only the top-ten rate is enforced for swapped and
        // joined strokes.
        QTest::newRow("swapped") << int(Liberty::Swapped) << 0.0 << 90.0;
        QTest::newRow("joined") << int(Liberty::Joined) << 0.0 << 85.0;
    }

    void distortedDrawings()
    {
        QFETCH(int, liberty);
        QFETCH(double, leastFirst);
        QFETCH(double, leastTopTen);
        const TrialResult r = runTrial(m_recognizer, m_common, Liberty(liberty));
        qInfo().noquote() << r.text();
        // At most 30 misses are printed, to keep the log short.
        qInfo().noquote() << "first choice elsewhere:" << r.misses.mid(0, 30).join(QStringLiteral(", "));
        // Only characters of one stroke cannot have two swapped; few have no strokes to join.
        QVERIFY(r.drawings >= 3000);
        QVERIFY2(r.firstPercent() >= leastFirst, qPrintable(r.text()));
        QVERIFY2(r.topTenPercent() >= leastTopTen, qPrintable(r.text()));
    }
};

QTEST_GUILESS_MAIN(TestRecognizerData)
#include "test_recognizer_data.moc"
