#include "dictionary/english_ranking.h"

#include "database/sqlite_handle.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVarLengthArray>
#include <QVariant>
#include <algorithm>
#include <sqlite3.h>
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

namespace {

// The forms are made in a buffer on the stack: the search makes them for every sense it ranks.
using Buffer = QVarLengthArray<QChar, 256>;

// Most of the dictionary's English is ASCII: answered here without the Unicode tables.
inline QChar lowerOf(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return u >= 'A' && u <= 'Z' ? QChar(char16_t(u + 32)) : c;
    return c.toLower();
}

inline bool isWordChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
    return c.isLetterOrNumber();
}

inline bool isBlank(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return u == ' ' || (u >= '\t' && u <= '\r');
    return c.isSpace();
}

// The sense in lower case without parenthesised notes, blanks squeezed (as QString::simplified
// does), then without punctuation at the ends or a leading "to", "a", "an" or "the".
QStringView coreOf(QStringView text, Buffer& b)
{
    b.resize(text.size());
    QChar* const out = b.data();
    qsizetype w = 0;
    int depth = 0;
    bool blank = false;
    for (QChar c : text) {
        if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')') && depth > 0) {
            --depth;
        } else if (depth == 0) {
            if (isBlank(c)) {
                blank = w > 0;
            } else {
                if (blank)
                    out[w++] = QLatin1Char(' ');
                blank = false;
                out[w++] = lowerOf(c);
            }
        }
    }
    QStringView core(out, w);
    // Trailing "!" or "." and the like say nothing about the meaning.
    while (!core.isEmpty() && !isWordChar(core.back()))
        core.chop(1);
    while (!core.isEmpty() && !isWordChar(core.front()))
        core = core.sliced(1);
    static constexpr QStringView kLeading[]{u"to ", u"a ", u"an ", u"the "};
    for (bool stripped = true; stripped;) {
        stripped = false;
        for (QStringView word : kLeading) {
            if (core.startsWith(word) && core.size() > word.size()) {
                core = core.sliced(word.size()).trimmed();
                stripped = true;
            }
        }
    }
    return core;
}

// The words in lower case, anything else one blank between them and at both ends.
QStringView spacedOf(QStringView text, Buffer& b)
{
    b.resize(text.size() + 2);
    QChar* const out = b.data();
    qsizetype w = 0;
    out[w++] = QLatin1Char(' ');
    for (QChar c : text) {
        const QChar lower = lowerOf(c);
        if (isWordChar(lower))
            out[w++] = lower;
        else if (out[w - 1] != QLatin1Char(' '))
            out[w++] = QLatin1Char(' ');
    }
    if (out[w - 1] != QLatin1Char(' '))
        out[w++] = QLatin1Char(' ');
    return QStringView(out, w);
}

// Whether text holds needle, "_" in needle standing for any one character as in LIKE.
bool containsWithAny(QStringView text, QStringView needle)
{
    for (qsizetype at = 0; at + needle.size() <= text.size(); ++at) {
        qsizetype i = 0;
        while (i < needle.size() && (needle[i] == u'_' || needle[i] == text[at + i]))
            ++i;
        if (i == needle.size())
            return true;
    }
    return false;
}

} // namespace

QString senseCore(const QString& text)
{
    Buffer b;
    return coreOf(text, b).toString();
}

QString spacedWords(const QString& text)
{
    Buffer b;
    return spacedOf(text, b).toString();
}

EnglishLookupValues englishLookupValues(const QString& phrase)
{
    const QString percent(QLatin1Char('%'));
    const QString quote(QLatin1Char('"'));
    // Inside quotes the index takes every character as written; a quote itself is doubled.
    QString quoted = phrase;
    quoted.replace(quote, quote + quote);
    return {phrase, percent + phrase + percent, quote + quoted + quote, senseCore(phrase), spacedWords(phrase)};
}

bool englishPhraseIndexed(const QString& phrase)
{
    // The index's query text ends at a NUL character; such a phrase is looked for the slow way.
    return phrase.toUcs4().size() >= 3 && !phrase.contains(QLatin1Char('_')) && !phrase.contains(QChar(0));
}

qint64 englishOrderKey(QStringView english, QStringView phrase, QStringView core, QStringView whole, qint64 rank)
{
    // Lower case once, so each sense is searched for the phrase without folding case per letter.
    Buffer lowered(english.size()), wanted(phrase.size()), buffer;
    std::transform(english.begin(), english.end(), lowered.begin(), lowerOf);
    std::transform(phrase.begin(), phrase.end(), wanted.begin(), lowerOf);
    const QStringView text(lowered.data(), lowered.size());
    const QStringView needle(wanted.data(), wanted.size());
    const bool wildcard = needle.contains(u'_');
    qint64 best = kSpansSenses;
    int position = 0;
    for (qsizetype from = 0; from <= text.size();) {
        qsizetype end = text.indexOf(u';', from);
        if (end < 0)
            end = text.size();
        const QStringView sense = text.sliced(from, end - from).trimmed();
        from = end + 1;
        if (sense.isEmpty())
            continue;
        ++position;
        if (!(wildcard ? containsWithAny(sense, needle) : sense.contains(needle)))
            continue;
        qint64 group = 3;
        if (coreOf(sense, buffer) == core)
            group = position <= 3 ? 0 : 1;
        else if (spacedOf(sense, buffer).contains(whole))
            group = 2;
        best = std::min(best, group * 1000000000000 + rank * 1000000 + sense.size());
    }
    return best;
}

namespace {

// The phrase's forms, converted once per statement rather than once per row.
struct PhraseForms {
    QString phrase, core, whole;
};

QString textOf(sqlite3_value* value)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return text ? QString::fromUtf8(text, sqlite3_value_bytes(value)) : QString();
}

void englishOrderFunction(sqlite3_context* context, int, sqlite3_value** argv)
{
    // An entry without a commonness row counts as the rarest.
    const qint64 rank = sqlite3_value_type(argv[4]) == SQLITE_NULL ? 999999 : sqlite3_value_int64(argv[4]);
    const QString english = textOf(argv[0]);
    if (const auto* forms = static_cast<const PhraseForms*>(sqlite3_get_auxdata(context, 1))) {
        sqlite3_result_int64(context, englishOrderKey(english, forms->phrase, forms->core, forms->whole, rank));
        return;
    }
    auto* forms = new PhraseForms{textOf(argv[1]), textOf(argv[2]), textOf(argv[3])};
    sqlite3_result_int64(context, englishOrderKey(english, forms->phrase, forms->core, forms->whole, rank));
    // Kept for the next rows while the phrase stays bound; SQLite frees it (at once when it cannot keep it).
    sqlite3_set_auxdata(context, 1, forms, [](void* p) { delete static_cast<PhraseForms*>(p); });
}

} // namespace

bool installEnglishOrder(const QSqlDatabase& db)
{
    sqlite3* connection = sqliteHandle(db);
    return connection && sqlite3_create_function_v2(connection, "english_order", 5,
                                                    SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                                    englishOrderFunction, nullptr, nullptr, nullptr) == SQLITE_OK;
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
    std::vector<std::pair<qint64, QString>> rows;
    if (!q.exec(QStringLiteral("select id, words from zidian order by id")))
        return failed(q);
    while (q.next())
        rows.emplace_back(q.value(0).toLongLong(), q.value(1).toString());
    q.finish();
    int rare = 1;
    for (int r : ranks)
        rare = std::max(rare, r + 1);
    db.transaction();
    if (!q.exec(QStringLiteral("delete from commonness")))
        return failed(q);
    if (!q.prepare(QStringLiteral("insert into commonness (entry, rank) values (?, ?)")))
        return failed(q);
    for (const auto& [id, words] : rows) {
        q.bindValue(0, id);
        q.bindValue(1, uncommon.contains(id) ? rare : ranks.value(words, rare));
        if (!q.exec())
            return failed(q);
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
