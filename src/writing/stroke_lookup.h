#pragma once

#include <QString>

namespace zixue {

class Query;

// Lists in the query's grid every character whose stroke sequence begins with code ("%" = any run).
void FindByStrokes(Query* query, const QString& code);

} // namespace zixue
