#include "dictionary/chinese_english_tab.h"

#include "services/fonts.h"
#include "shell/main_database.h"
#include "shell/widgets.h"
#include "writing/stroke_lookup.h"

#include <QLabel>
#include <QLineEdit>

namespace zixue {

ChineseEnglishTab::ChineseEnglishTab(MainDatabase& db, QWidget* parent) : QWidget(parent), m_db(db)
{
    setObjectName(QStringLiteral("TabSheet6"));
    auto* label = new QLabel(QStringLiteral("Chinese words:"), this);
    label->setObjectName(QStringLiteral("TntLabel411"));
    label->setGeometry(8, 10, 90, 20);

    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("TntEdit2"));
    m_edit->setFont(fonts::cjk(16));
    m_edit->setGeometry(100, 6, 160, 26);
    m_edit->installEventFilter(new ChineseOnlyKeyFilter(m_edit));

    m_characterGrid = new DataGrid(QStringLiteral("TntDBGrid4"), db.query(3), this);
    m_characterGrid->setTitleRow(false);
    m_characterGrid->setGeometry(8, 40, 65, 350);

    m_entryGrid = new DataGrid(QStringLiteral("TntDBGrid3"), db.query(4), this);
    m_entryGrid->setGeometry(270, 40, 470, 350);
}

void ChineseEnglishTab::resetStrokeLookup()
{
    m_dictionaryStrokeCode.clear();
    FindByStrokes(m_db.query(3), m_dictionaryStrokeCode);
}

} // namespace zixue
