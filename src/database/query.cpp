/*
 * Runs one statement at a time on a window's Connection and keeps the whole result in a
 * QSqlQueryModel that grids display. run() opens the connection if needed, prepares the statement,
 * binds named parameters and executes it, then hands the result to the model. m_open becomes true
 * only after every step succeeds, so recordCount(), value() and column() return nothing after any
 * failure.
 */
#include "database/query.h"

#include "database/connection.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace zixue {

Query::Query(Connection& connection, const QString& objectName, QObject* parent)
    : QObject(parent), m_connection(connection)
{
    setObjectName(objectName);
}

void Query::close()
{
    m_model.clear();
    m_open = false;
}

bool Query::run(const QString& statement, const Params& params)
{
    // Closing first means a failed run leaves no rows from the previous statement behind.
    close();
    m_statement = statement;
    m_error.clear();
    if (!m_connection.ensureOpen()) {
        m_error = m_connection.lastError();
        return false;
    }
    QSqlQuery q(m_connection.database());
    q.setForwardOnly(false);
    if (!q.prepare(statement)) {
        m_error = q.lastError().text();
        return false;
    }
    for (const auto& [name, value] : params)
        q.bindValue(QLatin1Char(':') + name, value);
    if (!q.exec()) {
        m_error = q.lastError().text();
        return false;
    }
    m_model.setQuery(std::move(q));
    if (m_model.lastError().isValid()) {
        m_error = m_model.lastError().text();
        m_model.clear();
        return false;
    }
    // The model fetches in batches. Fetching them all here makes rowCount() the real total that
    // recordCount() and column() rely on.
    while (m_model.canFetchMore())
        m_model.fetchMore();
    m_open = true;
    return true;
}

int Query::recordCount() const { return m_open ? m_model.rowCount() : 0; }

QVariant Query::value(int row, const QString& column) const
{
    if (!m_open || row < 0 || row >= m_model.rowCount())
        return {};
    return m_model.record(row).value(column);
}

QStringList Query::column(const QString& name) const
{
    QStringList values;
    const int rows = recordCount();
    values.reserve(rows);
    for (int row = 0; row < rows; ++row)
        values.append(text(row, name));
    return values;
}

} // namespace zixue
