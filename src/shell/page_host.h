#pragma once

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <functional>

class QWidget;

namespace zixue {

// Pages of one navigation tree: created on first choice, docked at the panel's page origin, kept
// for the whole run. Pages stack in creation order, the newest in front; showing or hiding one never
// changes that order. Choosing an existing page shows it and hides the others that exist.
class PageHost final : public QObject
{
    Q_OBJECT
public:
    using Factory = std::function<QWidget*(const QString& pageName)>;

    // pageNames: form names in the tree's order (the order pages are hidden in).
    PageHost(QWidget* panel, QPoint origin, QStringList pageNames, Factory factory, QObject* parent);
    ~PageHost() override;

    // Creates the page hidden without docking it (the start-up pages).
    QWidget* createHidden(const QString& pageName);
    // Makes the panel the page's parent at the origin and shows it.
    void dock(QWidget* page);
    // Shows the named page (creating it on first use) and hides the others.
    void choose(const QString& pageName);
    QWidget* page(const QString& pageName) const;
    const QStringList& pageNames() const { return m_names; }
    QWidget* panel() const { return m_panel; }
    QPoint origin() const { return m_origin; }

private:
    QWidget* create(const QString& pageName);

    QWidget* m_panel;
    QPoint m_origin;
    QStringList m_names;
    Factory m_factory;
    QHash<QString, QPointer<QWidget>> m_pages;
    // Creation order; a page docked late still goes behind every page created after it.
    QList<QPointer<QWidget>> m_created;
};

} // namespace zixue
