#include "appendix/daily_words_tab.h"

#include "shell/main_database.h"
#include "shell/widgets.h"

namespace zixue {

DailyWordsTab::DailyWordsTab(MainDatabase& db, QWidget* parent) : QWidget(parent), m_db(db)
{
    setObjectName(QStringLiteral("TabSheet4"));
    m_tree = new NavigationTree(QStringLiteral("TntTreeView3"), {}, this);
    m_tree->setGeometry(0, 0, 169, 395);
    m_grid = new DataGrid(QStringLiteral("TntDBGrid6"), db.query(8), this);
    m_grid->setGeometry(172, 0, 575, 395);
}

} // namespace zixue
