/*
 * Gives SQLite a LIKE that ignores case across Unicode. likeFunction unpacks SQLite's arguments
 * (pattern, text and an optional escape) and passes the UTF-8 bytes to unicodeLike. unicodeLike
 * walks both strings one code point at a time with decode and compares them after fold.
 * installUnicodeLike registers the same callback as "like" for two and for three arguments on one
 * connection.
 */
#include "database/unicode_like.h"

#include "database/sqlite_handle.h"

#include <QChar>
#include <QVariant>
#include <sqlite3.h>

namespace zixue {

namespace {

// Decodes one code point at p (p < end); malformed bytes stand for themselves.
char32_t decode(const unsigned char*& p, const unsigned char* end)
{
    const unsigned char c = *p++;
    if (c < 0x80)
        return c;
    // The lead byte gives the number of continuation bytes: 0xF0 and above three, 0xE0 two, 0xC0
    // one. A stray continuation byte has none and is returned as it is.
    int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t cp = more == 3 ? c & 0x07 : more == 2 ? c & 0x0F : c & 0x1F;
    if (more == 0)
        return c;
    // Stops at end or at a non-continuation byte, so p never passes end. For example, C3 A9 gives
    // cp = 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    for (; more > 0 && p < end && (*p & 0xC0) == 0x80; --more)
        cp = (cp << 6) | (*p++ & 0x3F);
    return cp;
}

char32_t fold(char32_t c)
{
    // ASCII is lowered inline; other characters use Qt's case folding, so U+00C9 and U+00E9
    // compare equal.
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + 32 : c;
    return QChar::toCaseFolded(c);
}

void skipOne(const unsigned char*& p, const unsigned char* end)
{
    // Moves the restart point by one whole character, never into the middle of one.
    ++p;
    while (p < end && (*p & 0xC0) == 0x80)
        ++p;
}

void likeFunction(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    const unsigned char* pattern = sqlite3_value_text(argv[0]);
    const int patternBytes = sqlite3_value_bytes(argv[0]);
    const unsigned char* text = sqlite3_value_text(argv[1]);
    const int textBytes = sqlite3_value_bytes(argv[1]);
    if (!pattern || !text) {
        sqlite3_result_null(context);
        return;
    }
    char32_t escape = 0;
    if (argc == 3) {
        const unsigned char* e = sqlite3_value_text(argv[2]);
        const int eBytes = sqlite3_value_bytes(argv[2]);
        if (!e) {
            sqlite3_result_null(context);
            return;
        }
        const unsigned char* p = e;
        escape = eBytes > 0 ? decode(p, e + eBytes) : 0;
        // The escape must be exactly one character that uses every byte given; an empty or longer
        // escape is an error.
        if (eBytes == 0 || p != e + eBytes) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
    }
    sqlite3_result_int(context, unicodeLike(QByteArrayView(pattern, patternBytes), QByteArrayView(text, textBytes), escape));
}

} // namespace

bool unicodeLike(QByteArrayView pattern, QByteArrayView text, char32_t escape)
{
    const auto* p = reinterpret_cast<const unsigned char*>(pattern.data());
    const auto* const pEnd = p + pattern.size();
    const auto* t = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const tEnd = t + text.size();
    // Wildcard matching with one restart point: after a "%", a mismatch retries the rest of the
    // pattern one character further along the text.
    const unsigned char* restartP = nullptr;
    const unsigned char* restartT = nullptr;
    // Each pass consumes one pattern character, records a "%" restart, or falls through to the
    // retry below. For pattern "a%c" on "abbc", "%" records the text at "bbc". "c" fails on "b"
    // twice while the restart moves to "bc" and then "c", where it matches and both strings end.
    for (;;) {
        if (p < pEnd) {
            const unsigned char* next = p;
            char32_t pc = decode(next, pEnd);
            bool literal = false;
            // An escape at the very end of the pattern has nothing to escape and is compared as an
            // ordinary character.
            if (escape && pc == escape && next < pEnd) {
                pc = decode(next, pEnd);
                literal = true;
            }
            if (!literal && pc == '%') {
                p = next;
                if (p == pEnd)
                    return true;
                restartP = p;
                restartT = t;
                continue;
            }
            if (t < tEnd) {
                const unsigned char* tNext = t;
                const char32_t tc = decode(tNext, tEnd);
                if ((!literal && pc == '_') || fold(pc) == fold(tc)) {
                    p = next;
                    t = tNext;
                    continue;
                }
            }
        } else if (t >= tEnd) {
            return true;
        }
        // With no "%" seen, or with the text used up from the last restart, no retry is left.
        if (!restartP || restartT >= tEnd)
            return false;
        skipOne(restartT, tEnd);
        p = restartP;
        t = restartT;
    }
}

bool installUnicodeLike(const QSqlDatabase& db)
{
    sqlite3* connection = sqliteHandle(db);
    if (!connection)
        return false;
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    return sqlite3_create_function_v2(connection, "like", 2, flags, nullptr, likeFunction, nullptr, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_create_function_v2(connection, "like", 3, flags, nullptr, likeFunction, nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace zixue
