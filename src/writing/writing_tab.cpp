#include "writing/writing_tab.h"

#include "services/fonts.h"
#include "shell/main_database.h"
#include "shell/widgets.h"
#include "strokes/picture.h"
#include "writing/stroke_lookup.h"

#include <QLabel>
#include <QLineEdit>

namespace zixue {

WritingTab::WritingTab(MainDatabase& db, QWidget* parent) : QWidget(parent), m_db(db)
{
    setObjectName(QStringLiteral("TabSheet3"));
    auto* label = new QLabel(QStringLiteral("Chinese Character"), this);
    label->setObjectName(QStringLiteral("TntLabel2"));
    label->setGeometry(8, 10, 110, 20);

    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("TntEdit1"));
    m_edit->setToolTip(QStringLiteral("Enter a Chinese Character"));
    m_edit->setFont(fonts::cjk(16));
    m_edit->setGeometry(120, 6, 48, 26);
    m_edit->installEventFilter(new ChineseOnlyKeyFilter(m_edit));

    m_lookupGrid = new DataGrid(QStringLiteral("TntDBGrid2"), db.query(2), this);
    m_lookupGrid->setTitleRow(false);
    m_lookupGrid->setGeometry(8, 40, 63, 340);

    m_picture = new Picture(QStringLiteral("TntImage1"), this);
    m_picture->move(250, 40);
    m_mask = new Picture(QStringLiteral("TntImage2"), this);
    m_mask->hide();

    m_wordGrid = new DataGrid(QStringLiteral("TntDBGrid5"), db.query(10), this);
    m_wordGrid->setGeometry(510, 220, 230, 170);
}

void WritingTab::resetStrokeLookup()
{
    m_strokeCode.clear();
    FindByStrokes(m_db.query(2), m_strokeCode);
}

} // namespace zixue
