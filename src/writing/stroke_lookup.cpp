/*
 * Finds characters by stroke-code prefix and shows a message box when the query fails.
 */
#include "writing/stroke_lookup.h"

#include "database/query.h"
#include "database/statements.h"
#include "services/message_box.h"

namespace zixue {

void FindByStrokes(Query* query, const QString& code)
{
    // Appending '%' makes a prefix pattern: "ab" becomes "ab%".
    if (!query->run(QString::fromLatin1(sql::kFindByStrokes), {{QStringLiteral("wname"), QString::fromLatin1(code.toLatin1()) + QLatin1Char('%')}}))
        MessageBox::information(QString::fromLatin1(sql::kOpenDatabaseError));
}

} // namespace zixue
