#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace zixue::help {

// One entry of a contents (.hhc) or index (.hhk) file: its caption, the page it opens (may be
// empty for a heading) and its children.
struct SitemapEntry
{
    QString name;
    QString local;
    QList<SitemapEntry> children;
};

// Reads the nested lists of sitemap objects of a contents or index file. Anything it does not
// understand is passed over; it never fails.
QList<SitemapEntry> parseSitemap(const QByteArray& html);

// What a help page refers to: targets of href and src attributes, in page order.
struct PageReferences
{
    QStringList links;
    QStringList images;
    QStringList anchors; // name= and id= values, for links with a fragment
};
PageReferences scanPage(const QByteArray& html);

// The page's <title>, or an empty text.
QString pageTitle(const QByteArray& html);
// The page's visible text without tags, entities decoded, whitespace collapsed.
QString pageText(const QByteArray& html);
// Replaces the few named entities a help page uses and numeric ones.
QString decodeEntities(const QString& text);

} // namespace zixue::help
