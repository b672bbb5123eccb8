// Prints the rows of a dictionary lookup as the grid shows them, in its order, one per line:
// words, pinyin and English separated by tabs. Run it in the folder of hanziku.mdb.
//   zidian-search --english PHRASE   the English-Chinese tab's search
//   zidian-search --chinese TEXT     the Chinese-English tab's headword lookup
#include "database/connection.h"
#include "database/query.h"
#include "dictionary/lookups.h"

#include <QCoreApplication>
#include <cstdio>

using namespace zixue;

namespace {

int usage()
{
    std::fprintf(stderr, "usage: zidian-search --english PHRASE | --chinese TEXT\n"
                         "(run in the folder of hanziku.mdb)\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 2 || (args[0] != QLatin1String("--english") && args[0] != QLatin1String("--chinese")))
        return usage();
    const bool english = args[0] == QLatin1String("--english");
    if (!databaseFileExists()) {
        std::fprintf(stderr, "zidian-search: no %s in this folder\n", kDatabaseFile);
        return 1;
    }
    const LookupText lookup = english ? englishLookupText(args[1]) : headwordLookupText(args[1]);
    if (!lookup.refusal.isEmpty()) {
        std::fprintf(stderr, "zidian-search: %s\n", qPrintable(lookup.refusal));
        return 1;
    }
    if (lookup.text.isEmpty())
        return 0;
    Connection connection(QStringLiteral("main"));
    Query query(connection, QString::fromLatin1(english ? "ADOQuery11" : "ADOQuery4"), nullptr);
    if (!(english ? runEnglishLookup(query, lookup.text) : runHeadwordLookup(query, lookup.text))) {
        std::fprintf(stderr, "zidian-search: %s\n", qPrintable(query.errorText()));
        return 1;
    }
    for (int row = 0; row < query.recordCount(); ++row) {
        const QByteArray line = (QStringList{query.text(row, QStringLiteral("words")), query.text(row, QStringLiteral("pinyin")),
                                             query.text(row, QStringLiteral("english"))}
                                     .join(QLatin1Char('\t')) +
                                 QLatin1Char('\n'))
                                    .toUtf8();
        std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    }
    return 0;
}
