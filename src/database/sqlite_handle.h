#pragma once

#include <QSqlDatabase>

struct sqlite3;

namespace zixue {

// The SQLite connection under an open Qt connection, to register the program's own SQL functions;
// null when the driver is not SQLite or the connection is not open.
sqlite3* sqliteHandle(const QSqlDatabase& db);

} // namespace zixue
