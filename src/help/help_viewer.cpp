/*
 * Shows a compiled help file in its own window. HelpBrowser is a QTextBrowser that takes every
 * page, style sheet and picture from a ChmArchive. It addresses pages as "chm:" URLs whose path is
 * the archive path. HelpViewer owns the archive and lays out a contents tree, a keyword index and
 * a search tab beside the browser, and each of these opens pages by the sitemap path stored in its
 * items. HelpLauncher opens the file on the first request and brings the same viewer forward on
 * later ones.
 */
#include "help/help_viewer.h"

#include "help/sitemap.h"
#include "services/message_box.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QStringDecoder>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zixue::help {
namespace {

// Tree and list items keep the sitemap's own link here, unresolved; openPage resolves it when the
// item is opened.
constexpr int kPathRole = Qt::UserRole;

// "/a.html#top" gives "/a.html"; a path without '#' comes back unchanged.
QString withoutFragment(const QString& path)
{
    const qsizetype hash = path.indexOf(u'#');
    return hash < 0 ? path : path.left(hash);
}

} // namespace

// ChmArchive cannot be copied, so m_archive refers to the caller's archive, which must outlive the
// browser.
HelpBrowser::HelpBrowser(const ChmArchive& archive, QWidget* parent) : QTextBrowser(parent), m_archive(archive)
{
    setObjectName(QStringLiteral("HelpPage"));
    // Links are followed here, so that a link out of the file never turns into an empty page.
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &HelpBrowser::follow);
}

// Splits at the first '#': "a/b.html#x" becomes scheme chm, path "/a/b.html", fragment "x".
// DecodedMode takes characters such as '%' and spaces literally rather than as escapes.
QUrl HelpBrowser::urlFor(const QString& pathWithFragment)
{
    QUrl url;
    url.setScheme(QStringLiteral("chm"));
    const qsizetype hash = pathWithFragment.indexOf(u'#');
    QString path = hash < 0 ? pathWithFragment : pathWithFragment.left(hash);
    if (!path.startsWith(u'/'))
        path.prepend(u'/');
    url.setPath(path, QUrl::DecodedMode);
    if (hash >= 0)
        url.setFragment(pathWithFragment.mid(hash + 1), QUrl::DecodedMode);
    return url;
}

// Resolving against the root removes "../" steps and rejects links with a scheme. A file the
// archive lacks (compared without case) leaves the current page and history untouched and returns
// false. The URL is built from path as given, fragment included.
bool HelpBrowser::openPage(const QString& path)
{
    const QString file = resolveLink(QStringLiteral("/"), withoutFragment(path));
    if (file.isEmpty() || !m_archive.contains(file))
        return false;
    setSource(urlFor(path), QTextDocument::HtmlResource);
    return true;
}

// http and https go to the desktop browser. Other schemes such as mailto: resolve to an empty text
// and are dropped. Relative links are resolved against the page now shown.
void HelpBrowser::follow(const QUrl& link)
{
    const QString scheme = link.scheme();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        QDesktopServices::openUrl(link);
        return;
    }
    // Before any page is shown the source is empty, so links resolve from the root.
    const QString base = source().path(QUrl::FullyDecoded);
    const QString file = resolveLink(base.isEmpty() ? QStringLiteral("/") : base, link.toString());
    if (file.isEmpty())
        return;
    // "#sec" has an empty path, and a link naming the current file with a fragment only scrolls
    // instead of reloading it.
    if (link.hasFragment() && (link.path().isEmpty() || file == base)) {
        scrollToAnchor(link.fragment(QUrl::FullyDecoded));
        return;
    }
    // The fragment is put back, so urlFor carries it and the new page opens at that anchor.
    openPage(link.hasFragment() ? file + u'#' + link.fragment(QUrl::FullyDecoded) : file);
}

// QTextBrowser calls this for the page and for each style sheet and picture it refers to. chm:
// names carry the archive path directly, and names without a scheme are relative to the current
// page. Any other scheme, or a file the archive cannot read, gives an empty QVariant, so that
// resource stays blank.
QVariant HelpBrowser::loadResource(int type, const QUrl& name)
{
    QString path;
    if (name.scheme() == QLatin1String("chm"))
        path = name.path(QUrl::FullyDecoded);
    else if (name.scheme().isEmpty())
        path = resolveLink(source().path(QUrl::FullyDecoded), name.toString(QUrl::RemoveFragment));
    if (path.isEmpty())
        return {};
    const auto data = m_archive.read(path);
    if (!data)
        return {};
    // Text is decoded with the charset the HTML itself declares, UTF-8 when it declares none.
    // Pictures go back as raw bytes for QTextDocument to decode.
    if (type == QTextDocument::HtmlResource || type == QTextDocument::StyleSheetResource) {
        QStringDecoder decoder = QStringDecoder::decoderForHtml(*data);
        if (!decoder.isValid())
            decoder = QStringDecoder(QStringDecoder::Utf8);
        return QString(decoder.decode(*data));
    }
    return *data;
}

// Takes ownership of the archive.
HelpViewer::HelpViewer(std::unique_ptr<ChmArchive> archive, QWidget* parent)
    : QWidget(parent, Qt::Window), m_archive(std::move(archive))
{
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(m_archive->title().isEmpty() ? QStringLiteral("Zixue Help") : m_archive->title());
    resize(920, 640);

    auto makeButton = [this](const QString& name, const QString& text, const QString& tip) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(tip);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        return b;
    };
    QToolButton* back = makeButton(QStringLiteral("HelpBack"), QStringLiteral("Back"), QStringLiteral("Previous page"));
    QToolButton* forward =
        makeButton(QStringLiteral("HelpForward"), QStringLiteral("Forward"), QStringLiteral("Next page"));
    QToolButton* home = makeButton(QStringLiteral("HelpHome"), QStringLiteral("Start"), QStringLiteral("First page"));
    QToolButton* about =
        makeButton(QStringLiteral("HelpAbout"), QStringLiteral("About"), QStringLiteral("Version and licences"));
    // Both start disabled; the browser's backwardAvailable and forwardAvailable signals switch
    // them afterwards.
    back->setEnabled(false);
    forward->setEnabled(false);
    // The About button stays disabled unless the archive holds /about.html.
    about->setEnabled(m_archive->contains(QStringLiteral("/about.html")));

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(0, 0, 0, 0);
    for (QToolButton* b : {back, forward, home, about})
        bar->addWidget(b);
    bar->addStretch(1);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("HelpTabs"));

    m_contents = new QTreeWidget(m_tabs);
    m_contents->setObjectName(QStringLiteral("HelpContents"));
    m_contents->setHeaderHidden(true);
    m_tabs->addTab(m_contents, QStringLiteral("Contents"));

    auto* indexPage = new QWidget(m_tabs);
    m_indexFilter = new QLineEdit(indexPage);
    m_indexFilter->setObjectName(QStringLiteral("HelpIndexFilter"));
    m_indexFilter->setPlaceholderText(QStringLiteral("Type a keyword"));
    m_index = new QListWidget(indexPage);
    m_index->setObjectName(QStringLiteral("HelpIndex"));
    auto* indexLayout = new QVBoxLayout(indexPage);
    indexLayout->setContentsMargins(2, 2, 2, 2);
    indexLayout->addWidget(m_indexFilter);
    indexLayout->addWidget(m_index);
    m_tabs->addTab(indexPage, QStringLiteral("Index"));

    auto* searchPage = new QWidget(m_tabs);
    m_searchText = new QLineEdit(searchPage);
    m_searchText->setObjectName(QStringLiteral("HelpSearchText"));
    m_searchText->setPlaceholderText(QStringLiteral("Words to find"));
    auto* searchButton = new QPushButton(QStringLiteral("Search"), searchPage);
    searchButton->setObjectName(QStringLiteral("HelpSearchButton"));
    m_searchResults = new QListWidget(searchPage);
    m_searchResults->setObjectName(QStringLiteral("HelpSearchResults"));
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(m_searchText, 1);
    searchRow->addWidget(searchButton);
    auto* searchLayout = new QVBoxLayout(searchPage);
    searchLayout->setContentsMargins(2, 2, 2, 2);
    searchLayout->addLayout(searchRow);
    searchLayout->addWidget(m_searchResults);
    m_tabs->addTab(searchPage, QStringLiteral("Search"));

    m_browser = new HelpBrowser(*m_archive, this);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(m_tabs);
    splitter->addWidget(m_browser);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 660});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addWidget(splitter, 1);

    connect(back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
    connect(forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QToolButton::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QToolButton::setEnabled);
    connect(home, &QToolButton::clicked, this, [this] { m_browser->openPage(m_archive->startPage()); });
    connect(about, &QToolButton::clicked, this, [this] { m_browser->openPage(QStringLiteral("/about.html")); });
    // historyChanged fires on each navigation, so the contents tree follows pages reached by links
    // and by Back and Forward too.
    connect(m_browser, &QTextBrowser::historyChanged, this, &HelpViewer::markCurrentInContents);

    connect(m_contents, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { openItemPage(item->data(0, kPathRole).toString()); });
    connect(m_contents, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { openItemPage(item->data(0, kPathRole).toString()); });
    connect(m_indexFilter, &QLineEdit::textEdited, this, &HelpViewer::filterIndex);
    connect(m_indexFilter, &QLineEdit::returnPressed, this, [this] {
        if (QListWidgetItem* item = m_index->currentItem())
            openItemPage(item->data(kPathRole).toString());
    });
    // Index and search lists share their handlers; only search results pass found as true, which
    // makes openItemPage look for the searched word.
    for (QListWidget* list : {m_index, m_searchResults}) {
        const bool found = list == m_searchResults;
        connect(list, &QListWidget::itemClicked, this,
                [this, found](QListWidgetItem* item) { openItemPage(item->data(kPathRole).toString(), found); });
        connect(list, &QListWidget::itemActivated, this,
                [this, found](QListWidgetItem* item) { openItemPage(item->data(kPathRole).toString(), found); });
    }
    connect(searchButton, &QPushButton::clicked, this, [this] { search(m_searchText->text()); });
    connect(m_searchText, &QLineEdit::returnPressed, this, [this] { search(m_searchText->text()); });

    // The contents must be filled before the start page opens, or markCurrentInContents would find
    // nothing in m_contentsByPath.
    fillContents();
    fillIndex();
    m_browser->openPage(m_archive->startPage());
    // The browser does not report its first page as a change.
    markCurrentInContents();
}

HelpViewer::~HelpViewer() = default;

// Walks the sitemap with an explicit stack instead of recursion. Children are pushed in reverse,
// so takeLast pops them in file order and each parent gains its children in document order.
// Missing or unreadable contents leave the tree empty.
void HelpViewer::fillContents()
{
    if (m_archive->contentsFile().isEmpty())
        return;
    const auto data = m_archive->read(m_archive->contentsFile());
    if (!data)
        return;
    const QList<SitemapEntry> entries = parseSitemap(*data);
    // Iterative, so a damaged file's deep nesting costs no stack.
    struct Pending
    {
        const SitemapEntry* entry;
        QTreeWidgetItem* parent;
    };
    QList<Pending> pending;
    // Pushed last to first: for entries A, B the stack holds B, A, so A is popped and built first.
    for (qsizetype i = entries.size() - 1; i >= 0; --i)
        pending.append({&entries[i], nullptr});
    QList<QTreeWidgetItem*> tops;
    while (!pending.isEmpty()) {
        const Pending p = pending.takeLast();
        auto* item = p.parent ? new QTreeWidgetItem(p.parent) : new QTreeWidgetItem;
        if (!p.parent)
            tops.append(item);
        item->setText(0, p.entry->name);
        const QString local = p.entry->local.isEmpty() ? QString() : resolveLink(QStringLiteral("/"), p.entry->local);
        item->setData(0, kPathRole, p.entry->local.isEmpty() ? QString() : p.entry->local);
        // Several entries may name one page; the first in the file is the one selected later.
        if (!local.isEmpty() && !m_contentsByPath.contains(local))
            m_contentsByPath.insert(local, item);
        for (qsizetype i = p.entry->children.size() - 1; i >= 0; --i)
            pending.append({&p.entry->children[i], item});
    }
    // Items without a parent are gathered and added in one call after the walk.
    m_contents->addTopLevelItems(tops);
    m_contents->expandToDepth(0);
}

// Flattens the index sitemap into one list in the same depth-first order, showing nesting as four
// spaces per level, so a depth-2 keyword gets eight. Entries without a link are listed too;
// openItemPage ignores them.
void HelpViewer::fillIndex()
{
    if (m_archive->indexFile().isEmpty())
        return;
    const auto data = m_archive->read(m_archive->indexFile());
    if (!data)
        return;
    const QList<SitemapEntry> entries = parseSitemap(*data);
    struct Pending
    {
        const SitemapEntry* entry;
        int depth;
    };
    QList<Pending> pending;
    for (qsizetype i = entries.size() - 1; i >= 0; --i)
        pending.append({&entries[i], 0});
    while (!pending.isEmpty()) {
        const Pending p = pending.takeLast();
        auto* item = new QListWidgetItem(QString(p.depth * 4, u' ') + p.entry->name, m_index);
        item->setData(kPathRole, p.entry->local);
        for (qsizetype i = p.entry->children.size() - 1; i >= 0; --i)
            pending.append({&p.entry->children[i], p.depth + 1});
    }
}

// Selects, without hiding anything, the first keyword whose text, with its indentation trimmed,
// starts with the typed text, ignoring case, and scrolls it to the top. Pressing Return then opens
// it. Empty text or no match leaves the selection as it was.
void HelpViewer::filterIndex(const QString& text)
{
    const QString wanted = text.trimmed();
    if (wanted.isEmpty())
        return;
    for (int i = 0; i < m_index->count(); ++i) {
        if (m_index->item(i)->text().trimmed().startsWith(wanted, Qt::CaseInsensitive)) {
            m_index->setCurrentRow(i);
            m_index->scrollToItem(m_index->item(i), QAbstractItemView::PositionAtTop);
            return;
        }
    }
}

// For a search result, the page is then searched from the top for the first word of the last
// search, so its first occurrence is selected.
void HelpViewer::openItemPage(const QString& local, bool markSearch)
{
    if (local.isEmpty())
        return;
    m_browser->openPage(local);
    if (markSearch && !m_lastSearch.isEmpty()) {
        m_browser->moveCursor(QTextCursor::Start);
        m_browser->find(m_lastSearch.section(u' ', 0, 0));
    }
}

// The shown path, without its fragment, is looked up; a page missing from the contents leaves the
// tree's selection as it was.
void HelpViewer::markCurrentInContents()
{
    const QString path = m_browser->source().path(QUrl::FullyDecoded);
    if (QTreeWidgetItem* item = m_contentsByPath.value(path)) {
        m_contents->setCurrentItem(item);
        m_contents->scrollToItem(item);
    }
}

// Lowercases the text and splits it at whitespace. A page matches when its lowercased text
// contains every word as a substring, so "cat" also finds "category". Each page's text is
// extracted once and kept in m_textCache across searches; an unreadable page is cached as empty
// and never matches. Returns the number of pages found.
int HelpViewer::search(const QString& text)
{
    m_searchResults->clear();
    const QStringList words = text.simplified().toLower().split(u' ', Qt::SkipEmptyParts);
    // Stored even when empty, so an empty search stops later result clicks from searching the
    // page.
    m_lastSearch = words.join(u' ');
    if (words.isEmpty())
        return 0;
    int found = 0;
    for (const QString& page : m_archive->topics()) {
        auto cached = m_textCache.constFind(page);
        if (cached == m_textCache.constEnd()) {
            const auto data = m_archive->read(page);
            cached = m_textCache.insert(page, data ? pageText(*data).toLower() : QString());
        }
        const bool all = std::all_of(words.cbegin(), words.cend(),
                                     [&cached](const QString& w) { return cached->contains(w); });
        if (!all)
            continue;
        const auto data = m_archive->read(page);
        QString title = data ? pageTitle(*data) : QString();
        // Without a title the path shows without its slash: "/a/b.html" becomes "a/b.html".
        auto* item = new QListWidgetItem(title.isEmpty() ? page.mid(1) : title, m_searchResults);
        item->setData(kPathRole, page);
        ++found;
    }
    if (found == 0) {
        auto* none = new QListWidgetItem(QStringLiteral("No page contains these words."), m_searchResults);
        // Without flags the notice cannot be selected or clicked, and it carries no path.
        none->setFlags(Qt::NoItemFlags);
    } else {
        // Sorted by shown text, not by archive order.
        m_searchResults->sortItems();
    }
    return found;
}

HelpLauncher::HelpLauncher(QWidget* owner) : QObject(owner), m_owner(owner) {}

// While a viewer exists it is only brought forward and path is ignored. The new viewer is a window
// of its own yet a child of the owner, so it goes when the owner is destroyed.
void HelpLauncher::open(const QString& path)
{
    if (m_viewer) {
        m_viewer->showNormal();
        m_viewer->raise();
        m_viewer->activateWindow();
        return;
    }
    QString why;
    std::unique_ptr<ChmArchive> archive = ChmArchive::open(path, &why);
    if (!archive) {
        MessageBox::information(QStringLiteral("The help file \"help.chm\" cannot be shown: %1.").arg(why));
        return;
    }
    m_viewer = new HelpViewer(std::move(archive), m_owner);
    m_viewer->show();
}

} // namespace zixue::help
