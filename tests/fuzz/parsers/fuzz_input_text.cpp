// What a learner types or pastes, and the clip lists the content names: the clip-list splitter,
// the search-box trimming and word splitting, the Chinese-only key filter, and the statements the
// sentence search, the dictionary lookups and the stroke-code lookup run with that text bound,
// on an in-memory database of the program's schema with a few rows.
#include "appendix/sentence_tab.h"
#include "database/statements.h"
#include "dictionary/english_ranking.h"
#include "dictionary/lookups.h"
#include "dictionary/search_text.h"
#include "services/procedures.h"
#include "shell/widgets.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <cstdint>
#include <cstdlib>

using namespace zixue;

namespace {

QSqlDatabase& database()
{
    static QSqlDatabase db = [] {
        static int argc = 1;
        static char name[] = "fuzz_input_text";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fuzz"));
        d.setDatabaseName(QStringLiteral(":memory:"));
        if (!d.open())
            abort();
        QFile schema(QStringLiteral(ZIXUE_SCHEMA_SQL));
        if (!schema.open(QIODevice::ReadOnly))
            abort();
        QSqlQuery q(d);
        const QString rows = QStringLiteral(
            "insert into wordstrokename(wordname, stroke, strokecount) values ('十', 'ab', 2);"
            "insert into zidian(id, words, english, pinyin, biaozhi) values (1, '十', 'ten', 'shí', 'Y');"
            "insert into zidian(id, words, english, pinyin, biaozhi) values (2, '水', 'to water \"wet\" (of ground)', 'shuǐ', 'Y');"
            "insert into commonness(entry, rank) values (1, 1);"
            "insert into zidian_english(zidian_english) values ('rebuild');"
            "insert into flsentence(sentence, pinyin, english) values ('你好。', 'Nǐ hǎo.', 'Hello.');");
        QString text;
        for (const QString& line : QString::fromUtf8(schema.readAll()).split(QLatin1Char('\n')))
            if (!line.trimmed().startsWith(QLatin1String("--")))
                text += line + QLatin1Char('\n'); // comments may hold a ";"
        for (const QString& statement : (text + rows).split(QLatin1Char(';'))) {
            if (!statement.trimmed().isEmpty() && !q.exec(statement)) {
                qWarning("%s: %s", qPrintable(statement), qPrintable(q.lastError().text()));
                abort();
            }
        }
        if (!dictionary::installEnglishOrder(d))
            abort();
        return d;
    }();
    return db;
}

void run(const QString& statement, const std::vector<std::pair<QString, QVariant>>& params)
{
    QSqlQuery q(database());
    if (!q.prepare(statement))
        abort(); // the statement texts are ours: only the bound values come from outside
    for (const auto& [name, value] : params)
        q.bindValue(QLatin1Char(':') + name, value);
    if (!q.exec())
        abort();
    while (q.next())
        (void)q.value(0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    QStringList clips;
    SplitText(text, QLatin1Char(';'), clips);
    if (!text.isEmpty() && clips.join(QLatin1Char(';')) != (text.endsWith(QLatin1Char(';')) ? text.chopped(1) : text))
        abort();

    (void)ChineseOnlyKeyFilter::isBlockedKey(text);
    const QString trimmed = trimBlanks(text);
    if (!trimmed.isEmpty()) {
        Query::Params params;
        const QString statement =
            SentenceTab::searchStatement(searchWords(trimmed), trimmed.at(0).unicode() <= 127, &params);
        run(statement, params);
        run(QString::fromLatin1(sql::kHeadwordLookup), {{QStringLiteral("words"), trimmed + QLatin1Char('%')}});
        // The English phrase reaches the trigram index as a quoted phrase: no text may make it a query.
        const auto [english, values] = englishLookupStatement(trimmed);
        run(english, values);
    }
    run(QString::fromLatin1(sql::kFindByStrokes),
        {{QStringLiteral("wname"), QString::fromLatin1(text.toLatin1()) + QLatin1Char('%')}});
    return 0;
}
