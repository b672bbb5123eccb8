#pragma once

#include <QObject>
#include <QSqlQueryModel>
#include <QVariant>
#include <utility>
#include <vector>

namespace zixue {

class Connection;

// One query object: runs one statement at a time on its window's connection and keeps the rows
// (all of them, fetched at open) until the next statement. Grids show its model.
class Query final : public QObject
{
    Q_OBJECT
public:
    using Params = std::vector<std::pair<QString, QVariant>>;

    Query(Connection& connection, const QString& objectName, QObject* parent);

    // Closes, replaces the statement, binds every parameter by name and opens. False on failure;
    // the query then stays closed with no rows and errorText() says why.
    bool run(const QString& statement, const Params& params = {});
    void close();

    bool isOpen() const { return m_open; }
    int recordCount() const;
    // Value of a column by name in a 0-based row; an invalid QVariant when out of range.
    QVariant value(int row, const QString& column) const;
    QString text(int row, const QString& column) const { return value(row, column).toString(); }
    QStringList column(const QString& name) const;
    QString errorText() const { return m_error; }
    QString statement() const { return m_statement; }

    QSqlQueryModel* model() { return &m_model; }

private:
    Connection& m_connection;
    QSqlQueryModel m_model;
    QString m_statement;
    QString m_error;
    bool m_open = false;
};

} // namespace zixue
