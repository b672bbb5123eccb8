#include "dictionary/english_ranking.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <vector>

namespace zixue::dictionary {

QStringList splitSenses(const QString& english)
{
    QStringList out;
    for (const QString& piece : english.split(QLatin1Char(';'))) {
        const QString sense = piece.trimmed();
        if (!sense.isEmpty())
            out.append(sense);
    }
    return out;
}

QString senseCore(const QString& text)
{
    QString kept;
    kept.reserve(text.size());
    int depth = 0;
    for (QChar c : text) {
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')') && depth > 0)
            --depth;
        else if (depth == 0)
            kept.append(c);
    }
    QString core = kept.toLower().simplified();
    // Trailing "!" or "." and the like say nothing about the meaning.
    while (!core.isEmpty() && !core.back().isLetterOrNumber())
        core.chop(1);
    while (!core.isEmpty() && !core.front().isLetterOrNumber())
        core.remove(0, 1);
    static const QStringList kLeading{QStringLiteral("to "), QStringLiteral("a "), QStringLiteral("an "),
                                      QStringLiteral("the ")};
    for (bool stripped = true; stripped;) {
        stripped = false;
        for (const QString& word : kLeading) {
            if (core.startsWith(word) && core.size() > word.size()) {
                core = core.mid(word.size()).trimmed();
                stripped = true;
            }
        }
    }
    return core;
}

QString spacedWords(const QString& text)
{
    QString out = text.toLower();
    for (QChar& c : out)
        if (!c.isLetterOrNumber())
            c = QLatin1Char(' ');
    return QLatin1Char(' ') + out.simplified() + QLatin1Char(' ');
}

EnglishLookupValues englishLookupValues(const QString& phrase)
{
    const QString percent(QLatin1Char('%'));
    return {percent + phrase + percent, senseCore(phrase), percent + spacedWords(phrase) + percent};
}

QHash<QString, int> commonnessRanks(const QHash<QString, double>& frequencies)
{
    std::vector<double> distinct;
    distinct.reserve(size_t(frequencies.size()));
    for (double f : frequencies)
        if (f > 0)
            distinct.push_back(f);
    std::sort(distinct.begin(), distinct.end(), std::greater<>());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    QHash<QString, int> ranks;
    for (auto it = frequencies.constBegin(); it != frequencies.constEnd(); ++it) {
        if (it.value() <= 0)
            continue;
        const auto at = std::lower_bound(distinct.begin(), distinct.end(), it.value(), std::greater<>());
        ranks.insert(it.key(), int(at - distinct.begin()) + 1);
    }
    return ranks;
}

bool writeEnglishIndex(QSqlDatabase db, const QHash<QString, int>& ranks, const QSet<qint64>& uncommon, QString* error)
{
    QSqlQuery q(db);
    auto failed = [&](const QSqlQuery& on) {
        if (error)
            *error = on.lastError().text();
        db.rollback();
        return false;
    };
    struct Row {
        qint64 id;
        QString words, english;
    };
    std::vector<Row> rows;
    if (!q.exec(QStringLiteral("select id, words, english from zidian order by id")))
        return failed(q);
    while (q.next())
        rows.push_back({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString()});
    q.finish();
    int rare = 1;
    for (int r : ranks)
        rare = std::max(rare, r + 1);
    db.transaction();
    if (!q.exec(QStringLiteral("delete from senses")))
        return failed(q);
    if (!q.prepare(QStringLiteral("insert into senses (entry, position, sense, core, spaced, length, rank) values (?, ?, ?, ?, ?, ?, ?)")))
        return failed(q);
    for (const Row& row : rows) {
        const int rank = uncommon.contains(row.id) ? rare : ranks.value(row.words, rare);
        int position = 0;
        for (const QString& sense : splitSenses(row.english)) {
            q.bindValue(0, row.id);
            q.bindValue(1, ++position);
            q.bindValue(2, sense);
            q.bindValue(3, senseCore(sense));
            q.bindValue(4, spacedWords(sense));
            q.bindValue(5, int(sense.size()));
            q.bindValue(6, rank);
            if (!q.exec())
                return failed(q);
        }
    }
    // One merged segment answers a lookup faster than the several a rebuild leaves.
    if (!q.exec(QStringLiteral("insert into zidian_english (zidian_english) values ('rebuild')")) ||
        !q.exec(QStringLiteral("insert into zidian_english (zidian_english) values ('optimize')")))
        return failed(q);
    if (!db.commit()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    return true;
}

} // namespace zixue::dictionary
