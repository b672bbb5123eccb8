#include "database/connection.h"

#include "database/unicode_like.h"
#include "dictionary/english_ranking.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace zixue {

bool databaseFileExists() { return QFileInfo::exists(QString::fromLatin1(kDatabaseFile)); }

Connection::Connection(QString owner) : m_name(QStringLiteral("zixue-") + owner) {}

Connection::~Connection()
{
    if (QSqlDatabase::contains(m_name)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
}

bool Connection::ensureOpen()
{
    if (!databaseFileExists()) {
        // A missing file must not be created by opening it.
        m_lastError = QStringLiteral("hanziku.mdb not found");
        if (QSqlDatabase::contains(m_name))
            QSqlDatabase::database(m_name, false).close();
        return false;
    }
    QSqlDatabase db = QSqlDatabase::contains(m_name) ? QSqlDatabase::database(m_name, false)
                                                      : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    if (db.isOpen())
        return true;
    db.setDatabaseName(QString::fromLatin1(kDatabaseFile));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000"));
    if (!db.open()) {
        m_lastError = db.lastError().text();
        return false;
    }
    // Map the file instead of copying pages through the page cache: the English search scans the
    // whole dictionary and spends a quarter of its time in those copies.
    QSqlQuery(db).exec(QStringLiteral("PRAGMA mmap_size=268435456"));
    // The searches ignore letter case for every letter, not only A-Z as SQLite's own LIKE does.
    if (!installUnicodeLike(db)) {
        m_lastError = QStringLiteral("cannot install the LIKE comparison");
        db.close();
        return false;
    }
    if (!dictionary::installEnglishOrder(db)) {
        m_lastError = QStringLiteral("cannot install the English search order");
        db.close();
        return false;
    }
    return true;
}

QSqlDatabase Connection::database() const { return QSqlDatabase::database(m_name, false); }

} // namespace zixue
