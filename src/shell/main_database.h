#pragma once

#include "database/connection.h"
#include "database/query.h"

#include <QObject>
#include <array>

namespace zixue {

// The main window's connection and its query objects ADOQuery1 to ADOQuery11.
class MainDatabase final : public QObject
{
    Q_OBJECT
public:
    explicit MainDatabase(QObject* parent);
    ~MainDatabase() override;

    // ADOQuery<n>, n from 1 to 11.
    Query* query(int n) const { return m_queries.at(std::size_t(n - 1)); }
    Connection& connection() { return m_connection; }

private:
    Connection m_connection;
    std::array<Query*, 11> m_queries{};
};

} // namespace zixue
