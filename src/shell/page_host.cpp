#include "shell/page_host.h"

#include <QWidget>

namespace zixue {

PageHost::PageHost(QWidget* panel, QPoint origin, QStringList pageNames, Factory factory, QObject* parent)
    : QObject(parent), m_panel(panel), m_origin(origin), m_names(std::move(pageNames)), m_factory(std::move(factory))
{
}

PageHost::~PageHost()
{
    // Pages created but never docked have no parent to free them.
    for (const QPointer<QWidget>& page : std::as_const(m_created))
        if (page && !page->parentWidget())
            delete page.data();
}

QWidget* PageHost::page(const QString& pageName) const { return m_pages.value(pageName); }

QWidget* PageHost::create(const QString& pageName)
{
    QWidget* created = m_factory(pageName);
    if (!created)
        return nullptr;
    created->setObjectName(pageName);
    created->hide();
    m_pages.insert(pageName, created);
    m_created.append(created);
    return created;
}

QWidget* PageHost::createHidden(const QString& pageName)
{
    if (QWidget* existing = page(pageName))
        return existing;
    return create(pageName);
}

void PageHost::dock(QWidget* page)
{
    if (page->parentWidget() != m_panel) {
        page->setParent(m_panel);
        // A new child goes on top: put it back under the pages created after it.
        QWidget* above = nullptr;
        for (qsizetype i = m_created.indexOf(page) + 1; i < m_created.size() && !above; ++i)
            if (m_created.at(i) && m_created.at(i)->parentWidget() == m_panel)
                above = m_created.at(i);
        if (above)
            page->stackUnder(above);
    }
    page->move(m_origin);
    page->show();
}

void PageHost::choose(const QString& pageName)
{
    if (!m_names.contains(pageName))
        return;
    if (QWidget* existing = page(pageName)) {
        dock(existing);
        for (const QString& other : std::as_const(m_names))
            if (other != pageName)
                if (QWidget* w = page(other))
                    w->hide();
        return;
    }
    // A new page lies in front of all others; the ones visible before stay visible behind it.
    if (QWidget* created = create(pageName))
        dock(created);
}

} // namespace zixue
