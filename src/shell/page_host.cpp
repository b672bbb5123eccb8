#include "shell/page_host.h"

#include <QWidget>

namespace zixue {

PageHost::PageHost(QWidget* panel, QPoint origin, QStringList pageNames, Factory factory, QObject* parent)
    : QObject(parent), m_panel(panel), m_origin(origin), m_names(std::move(pageNames)), m_factory(std::move(factory))
{
}

QWidget* PageHost::page(const QString& pageName) const { return m_pages.value(pageName); }

QWidget* PageHost::createHidden(const QString& pageName)
{
    if (QWidget* existing = page(pageName))
        return existing;
    QWidget* created = m_factory(pageName);
    created->setObjectName(pageName);
    created->hide();
    m_pages.insert(pageName, created);
    return created;
}

void PageHost::dock(QWidget* page)
{
    if (page->parentWidget() != m_panel) {
        page->setParent(m_panel);
        // A widget given a parent goes on top; start-up pages lie behind later ones.
        page->lower();
    }
    page->move(m_origin);
    page->show();
}

void PageHost::choose(const QString& pageName)
{
    if (!m_names.contains(pageName))
        return;
    if (QWidget* existing = page(pageName)) {
        existing->show();
        for (const QString& other : std::as_const(m_names))
            if (other != pageName)
                if (QWidget* w = page(other))
                    w->hide();
        return;
    }
    QWidget* created = m_factory(pageName);
    created->setObjectName(pageName);
    m_pages.insert(pageName, created);
    created->setParent(m_panel);
    created->move(m_origin);
    created->raise();
    created->show();
}

} // namespace zixue
