#pragma once

#include <QByteArrayView>
#include <QSqlDatabase>

namespace zixue {

// LIKE that ignores letter case for every letter, not only A-Z: "%CAFÉ%" matches "café". "%" is
// any run of characters, "_" any one character; escape (0 for none) makes the next pattern
// character literal. Pattern and text are UTF-8.
bool unicodeLike(QByteArrayView pattern, QByteArrayView text, char32_t escape = 0);

// Replaces the LIKE operator of an open SQLite connection by unicodeLike. False when the
// connection is not SQLite or the function cannot be registered.
bool installUnicodeLike(const QSqlDatabase& db);

} // namespace zixue
