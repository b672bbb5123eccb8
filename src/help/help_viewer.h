#pragma once

#include "help/chm_archive.h"

#include <QHash>
#include <QPointer>
#include <QTextBrowser>
#include <QWidget>
#include <memory>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zixue::help {

// Shows the pages of a help file; pictures, style sheets and links are read from the archive.
class HelpBrowser final : public QTextBrowser
{
    Q_OBJECT
public:
    HelpBrowser(const ChmArchive& archive, QWidget* parent = nullptr);

    // "chm:/page.html#part" for a path inside the archive.
    static QUrl urlFor(const QString& pathWithFragment);
    // Shows a page of the archive; false (and nothing changes) when the file has no such page.
    bool openPage(const QString& path);

    QVariant loadResource(int type, const QUrl& name) override;

private:
    void follow(const QUrl& link);

    const ChmArchive& m_archive;
};

// The help window: contents, index and search beside the page, with back, forward, start and
// About buttons.
class HelpViewer final : public QWidget
{
    Q_OBJECT
public:
    HelpViewer(std::unique_ptr<ChmArchive> archive, QWidget* parent = nullptr);
    ~HelpViewer() override;

    const ChmArchive& archive() const { return *m_archive; }
    HelpBrowser* browser() const { return m_browser; }

    // Runs the search box's query and fills the result list; returns the number of pages found.
    int search(const QString& text);

private:
    void fillContents();
    void fillIndex();
    void filterIndex(const QString& text);
    // With markSearch the first searched word is selected on the page.
    void openItemPage(const QString& local, bool markSearch = false);
    void markCurrentInContents();

    std::unique_ptr<ChmArchive> m_archive;
    HelpBrowser* m_browser = nullptr;
    QTabWidget* m_tabs = nullptr;
    QTreeWidget* m_contents = nullptr;
    QLineEdit* m_indexFilter = nullptr;
    QListWidget* m_index = nullptr;
    QLineEdit* m_searchText = nullptr;
    QListWidget* m_searchResults = nullptr;
    QHash<QString, QTreeWidgetItem*> m_contentsByPath;
    QHash<QString, QString> m_textCache; // page path to its lower-case text
    QString m_lastSearch;
};

// Opens help.chm in the one help window of the run: the first call makes the window, later ones
// bring it to the front. A file that cannot be read gives a message and no window.
class HelpLauncher final : public QObject
{
    Q_OBJECT
public:
    explicit HelpLauncher(QWidget* owner);
    void open(const QString& path);
    HelpViewer* viewer() const { return m_viewer; }

private:
    QWidget* m_owner;
    QPointer<HelpViewer> m_viewer;
};

} // namespace zixue::help
