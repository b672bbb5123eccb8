// Times the dictionary and sentence searches through the program's own query layer, and the same
// statements on the same file in the same run through the sqlite3 command-line tool.
// Usage: bench_dictionary_search [hanziku.mdb] [--runs N] [--only TEXT] [--synthetic] [--pragma "PRAGMA ..."]
//   --only runs the cases whose name contains TEXT.
//   The English cases run the English tab's statement with the values it binds for the phrase.
//   Without a file it uses hanziku.mdb of the program folder. --synthetic first writes a large made-up
//   dictionary to the given file (for machines without the real database). --pragma runs a setting
//   on the program's connection only, to try a lever; sqlite3 keeps its defaults.
// The app side is timed in wall and thread CPU time; sqlite3 reports wall time only to the
// millisecond, so the ratio compares CPU time (user + sys) of both, one query at a time.
#include "database/connection.h"
#include "database/query.h"
#include "database/statements.h"
#include "dictionary/english_ranking.h"
#include "dictionary/lookups.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace zixue;

namespace {

struct Case {
    const char* name;
    QString statement;
    Query::Params params;
};

struct Stats {
    double median = 0;
    double p95 = 0;
};

Stats stats(QList<double> v)
{
    if (v.isEmpty())
        return {};
    std::sort(v.begin(), v.end());
    auto at = [&](double q) { return v.at(std::min<qsizetype>(v.size() - 1, qsizetype(q * double(v.size() - 1) + 0.5))); };
    return {at(0.5), at(0.95)};
}

double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
}

QString sqlQuote(const QString& s) { return QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); }

// Runs the statement warmup + runs times in one sqlite3 process; returns (cpu, wall) per run in ms.
std::pair<QList<double>, QList<double>> runSqlite3(const QString& file, const Case& c, int warmup, int runs)
{
    QString script;
    QTextStream out(&script);
    for (const auto& [name, value] : c.params)
        // The tool takes the value as an SQL expression, read from its own quoting: a double-quoted
        // argument holding the SQL string keeps a phrase's own double quotes.
        out << ".param set :" << name << " \""
            << sqlQuote(value.toString()).replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""))
            << "\"\n";
    out << ".output /dev/null\n.timer on\n";
    // The sqlite3 tool lacks the program's english_order(): it sorts by the text's length instead,
    // the same rows and sort without the ranking by senses.
    QString statement = c.statement.trimmed();
    statement.replace(QRegularExpression(QStringLiteral(R"(english_order\([^)]*\))")), QStringLiteral("length(z.english)"));
    if (!statement.endsWith(QLatin1Char(';')))
        statement += QLatin1Char(';');
    for (int i = 0; i < warmup + runs; ++i)
        out << statement << '\n';
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), file});
    p.write(script.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(-1);
    static const QRegularExpression line(QStringLiteral(R"(Run Time: real ([0-9.]+) user ([0-9.]+) sys ([0-9.]+))"));
    QList<double> cpu, wall;
    auto it = line.globalMatch(QString::fromUtf8(p.readAllStandardOutput()));
    int n = 0;
    while (it.hasNext()) {
        const auto m = it.next();
        if (n++ < warmup)
            continue;
        cpu.append((m.captured(2).toDouble() + m.captured(3).toDouble()) * 1000.0);
        wall.append(m.captured(1).toDouble() * 1000.0);
    }
    if (cpu.size() != runs)
        std::fprintf(stderr, "sqlite3: %s\n", p.readAllStandardError().constData());
    return {cpu, wall};
}

// A made-up dictionary about the size of the real one: 125,000 entries, words of one to four
// characters from 3,000, meanings of one to eight words from a mixed vocabulary.
bool writeSynthetic(const QString& file)
{
    QFile schema(QStringLiteral(ZIXUE_SOURCE_DIR "/src/database/schema.sql"));
    if (!schema.open(QIODevice::ReadOnly))
        return false;
    QFile::remove(file);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("synthetic"));
        db.setDatabaseName(file);
        if (!db.open())
            return false;
        QSqlQuery q(db);
        QString text = QString::fromUtf8(schema.readAll());
        text.remove(QRegularExpression(QStringLiteral("--[^\n]*")));
        for (const QString& s : text.split(QLatin1Char(';'))) {
            if (!s.trimmed().isEmpty() && !q.exec(s)) {
                std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
                return false;
            }
        }
        QRandomGenerator rng(20261213);
        QStringList vocabulary{"water", "tea", "to", "the", "of", "a", "person", "big", "small", "eat", "drink",
                               "great", "China", "Chinese", "country", "middle", "center", "to go", "surname",
                               "(literary)", "variant", "old", "used", "in", "place", "name"};
        for (int i = 0; i < 5000; ++i) {
            QString w;
            const int len = 3 + int(rng.bounded(8));
            for (int k = 0; k < len; ++k)
                w += QChar(u'a' + rng.bounded(26));
            vocabulary.append(w);
        }
        db.transaction();
        q.prepare(QStringLiteral("insert into zidian (id, words, pinyin, english, biaozhi) values (?, ?, ?, ?, ?)"));
        for (int id = 1; id <= 125000; ++id) {
            QString word;
            const int chars = 1 + int(rng.bounded(4));
            for (int k = 0; k < chars; ++k)
                word += QChar(char16_t(0x4E00 + (k == 0 && rng.bounded(40) == 0 ? 0x2D : rng.bounded(3000) * 7)));
            QString pinyin, english;
            for (int k = 0; k < chars; ++k)
                pinyin += (k ? QStringLiteral(" ") : QString()) + QStringLiteral("zhōng");
            const int words = 1 + int(rng.bounded(8));
            for (int k = 0; k < words; ++k) {
                // Common words often, the made-up ones evenly.
                const int v = rng.bounded(3) == 0 ? int(rng.bounded(26)) : int(rng.bounded(vocabulary.size()));
                english += (k ? (rng.bounded(3) == 0 ? QStringLiteral("; ") : QStringLiteral(" ")) : QString()) + vocabulary.at(v);
            }
            q.addBindValue(id);
            q.addBindValue(word);
            q.addBindValue(pinyin);
            q.addBindValue(english);
            q.addBindValue(rng.bounded(5) == 0 ? QStringLiteral("Y") : QStringLiteral(""));
            if (!q.exec()) {
                std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
                return false;
            }
        }
        q.prepare(QStringLiteral("insert into flsentence (sentence, pinyin, english) values (?, ?, ?)"));
        for (int i = 0; i < 424; ++i) {
            q.addBindValue(QStringLiteral("我想喝茶%1。").arg(i));
            q.addBindValue(QStringLiteral("Wǒ xiǎng hē chá."));
            q.addBindValue(QStringLiteral("%1 I would like some %2.").arg(i).arg(vocabulary.at(i % 40)));
            if (!q.exec())
                return false;
        }
        db.commit();
        QString why;
        if (!dictionary::writeEnglishIndex(db, {}, {}, &why)) {
            std::fprintf(stderr, "%s\n", qPrintable(why));
            return false;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("synthetic"));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int runs = 200;
    bool synthetic = false;
    QString pragma;
    QString only;
    QString file = QStringLiteral(ZIXUE_APP_DIR "/hanziku.mdb");
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = args[++i].toInt();
        else if (args[i] == QLatin1String("--synthetic"))
            synthetic = true;
        else if (args[i] == QLatin1String("--only") && i + 1 < args.size())
            only = args[++i];
        else if (args[i] == QLatin1String("--pragma") && i + 1 < args.size())
            pragma = args[++i];
        else
            file = args[i];
    }
    file = QFileInfo(file).absoluteFilePath();
    if (synthetic && !writeSynthetic(file)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return 1;
    }
    if (!QFileInfo::exists(file)) {
        std::fprintf(stderr, "no database at %s\n", qPrintable(file));
        return 1;
    }
    // The program finds its database by name in the working directory.
    QDir::setCurrent(QFileInfo(file).absolutePath());
    if (QFileInfo(file).fileName() != QLatin1String(kDatabaseFile)) {
        std::fprintf(stderr, "the file must be named %s\n", kDatabaseFile);
        return 1;
    }

    auto param = [](const char* name, const QString& value) { return Query::Params{{QString::fromLatin1(name), value}}; };
    const QString headword = QString::fromLatin1(sql::kHeadwordLookup);
    // The values the English tab binds for a phrase.
    auto english = [](const char* name, const char* text) {
        const auto [statement, params] = englishLookupStatement(QString::fromLatin1(text));
        return Case{name, statement, params};
    };
    const QList<Case> cases{
        {"headword, one character (中)", headword, headwordLookupValues(QStringLiteral("中"))},
        {"headword, two characters (中国)", headword, headwordLookupValues(QStringLiteral("中国"))},
        english("english, common word (water)", "water"),
        english("english, rare word (penicillin)", "penicillin"),
        english("english, two words (to go)", "to go"),
        english("english, two letters (go), a scan", "go"),
        {"sentences, english word (tea)", QString::fromLatin1(sql::kSentenceSearchLine1) + QStringLiteral("\nenglish like :w1") +
                                              QString::fromLatin1(sql::kSentenceSearchOrder),
         param("w1", QStringLiteral("%tea%"))},
        {"sentences, two chinese words (杯 茶)", QString::fromLatin1(sql::kSentenceSearchLine1) +
                                                 QStringLiteral("\nsentence like :w1 and sentence like :w2") +
                                                 QString::fromLatin1(sql::kSentenceSearchOrder),
         {{QStringLiteral("w1"), QStringLiteral("%杯%")}, {QStringLiteral("w2"), QStringLiteral("%茶%")}}},
        {"sentences, full list", QString::fromLatin1(sql::kSentencesAll), {}},
    };

    Connection connection(QStringLiteral("bench"));
    Query query(connection, QStringLiteral("bench"), nullptr);
    if (!pragma.isEmpty()) {
        QSqlQuery setting(connection.ensureOpen() ? connection.database() : QSqlDatabase());
        if (!setting.exec(pragma)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(pragma), qPrintable(setting.lastError().text()));
            return 1;
        }
        std::printf("program connection: %s\n", qPrintable(pragma));
    }
    const int warmup = 5;
    std::printf("%s, %d runs each after %d warm-up runs\n", qPrintable(file), runs, warmup);
    std::printf("%-38s %6s | %9s %9s %9s | %9s %9s | %6s\n", "case", "rows", "app med", "app p95", "app cpu",
                "sql3 cpu", "sql3 p95", "ratio");
    for (const Case& c : cases) {
        if (!QString::fromUtf8(c.name).contains(only))
            continue;
        QList<double> wall, cpu;
        int rows = 0;
        for (int i = 0; i < warmup + runs; ++i) {
            QElapsedTimer t;
            const double c0 = threadCpuMs();
            t.start();
            if (!query.run(c.statement, c.params)) {
                std::fprintf(stderr, "%s: %s\n", c.name, qPrintable(query.errorText()));
                return 1;
            }
            const double w = double(t.nsecsElapsed()) / 1e6;
            const double u = threadCpuMs() - c0;
            rows = query.recordCount();
            if (i >= warmup) {
                wall.append(w);
                cpu.append(u);
            }
        }
        query.close();
        const auto [sqlCpu, sqlWall] = runSqlite3(file, c, warmup, runs);
        const Stats a = stats(wall), ac = stats(cpu), s = stats(sqlCpu);
        std::printf("%-38s %6d | %9.3f %9.3f %9.3f | %9.3f %9.3f | %6.2f\n", c.name, rows, a.median, a.p95, ac.median,
                    s.median, s.p95, s.median > 0 ? ac.median / s.median : 0.0);
    }
    std::printf("times in ms; ratio = app cpu median / sqlite3 cpu median\n");
    return 0;
}
