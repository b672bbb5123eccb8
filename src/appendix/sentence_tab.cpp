#include "appendix/sentence_tab.h"

#include "database/statements.h"
#include "services/fonts.h"
#include "services/message_box.h"
#include "shell/main_database.h"
#include "shell/widgets.h"

#include <QLineEdit>

namespace zixue {

SentenceTab::SentenceTab(MainDatabase& db, QWidget* parent) : QWidget(parent), m_db(db)
{
    setObjectName(QStringLiteral("TabSheet5"));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("TntEdit3"));
    m_edit->setFont(fonts::cjk(16));
    m_edit->setGeometry(8, 6, 113, 26);

    m_search = new HoverButton(QStringLiteral("RzButton13"), QStringLiteral("Search"), this);
    m_search->setGeometry(128, 5, 75, 26);
    connect(m_search, &QPushButton::clicked, this, &SentenceTab::RzButton13Click);

    m_grid = new DataGrid(QStringLiteral("TntDBGrid7"), db.query(9), this);
    m_grid->setGeometry(0, 40, 746, 355);
}

bool SentenceTab::loadAll()
{
    if (m_db.query(9)->run(QString::fromLatin1(sql::kSentencesAtStart)))
        return true;
    MessageBox::information(QString::fromLatin1(sql::kOpenDatabaseError));
    return false;
}

void SentenceTab::RzButton13Click() {}

} // namespace zixue
