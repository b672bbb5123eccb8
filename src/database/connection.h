#pragma once

#include <QSqlDatabase>
#include <QString>

namespace zixue {

// The database file, looked up in the working directory.
inline constexpr char kDatabaseFile[] = "hanziku.mdb";

bool databaseFileExists();

// One read-only connection per owning window, opened on first use. The name identifies the owner
// ("main", "writingdemo", "exercise").
class Connection final
{
public:
    explicit Connection(QString owner);
    ~Connection();
    Q_DISABLE_COPY_MOVE(Connection)

    // Opens the connection if needed; false when the file is missing or cannot be opened.
    bool ensureOpen();
    QSqlDatabase database() const;
    const QString& name() const { return m_name; }
    QString lastError() const { return m_lastError; }

private:
    QString m_name;
    QString m_lastError;
};

} // namespace zixue
