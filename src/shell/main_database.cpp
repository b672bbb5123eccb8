#include "shell/main_database.h"

namespace zixue {

MainDatabase::MainDatabase(QObject* parent) : QObject(parent), m_connection(QStringLiteral("main"))
{
    setObjectName(QStringLiteral("ADOConnection1"));
    for (std::size_t i = 0; i < m_queries.size(); ++i)
        m_queries[i] = new Query(m_connection, QStringLiteral("ADOQuery%1").arg(i + 1), this);
}

MainDatabase::~MainDatabase()
{
    // The queries hold the connection's driver: they go first.
    for (Query*& q : m_queries) {
        delete q;
        q = nullptr;
    }
}

} // namespace zixue
