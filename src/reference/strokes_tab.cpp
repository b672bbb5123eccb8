#include "reference/strokes_tab.h"

#include "services/colours.h"
#include "shell/main_database.h"
#include "shell/widgets.h"
#include "strokes/picture.h"

namespace zixue {

BasicStrokesTab::BasicStrokesTab(MainDatabase& db, QWidget* parent) : QWidget(parent), m_db(db)
{
    setObjectName(QStringLiteral("TabSheet1"));
    m_scrollBox = new ScrollBox(QStringLiteral("TntScrollBox1"), this);
    m_scrollBox->setGeometry(0, 4, 265, 392);
    auto* content = new QWidget;
    content->resize(m_scrollBox->width() - 20, m_scrollBox->height());
    m_scrollBox->setWidget(content);

    m_picture = new Picture(QStringLiteral("TntImage5"), this);
    m_picture->move(m_scrollBox->geometry().right() + 40, 60);
    m_mask = new Picture(QStringLiteral("TntImage6"), this);
    m_mask->hide();
}

} // namespace zixue
