/*
 * Reads help-file HTML with a small tag scanner. walk splits the text into tags and the text
 * between them, skips comments, and hands each tag, with its lower-cased name and parsed
 * attributes, to a callback. parseSitemap, scanPage and pageText are each built as such callbacks,
 * while pageTitle searches the text directly. Input bytes are read as UTF-8, and decodeEntities is
 * applied to attribute values and to extracted text.
 */
#include "help/sitemap.h"

#include <QHash>
#include <functional>

namespace zixue::help {
namespace {

// One tag as walk reports it. A tag whose name starts with "!", such as a doctype, keeps its name
// but gets no attributes.
struct Tag
{
    QString name; // lower case, "/ul" for a closing tag
    QHash<QString, QString> attributes; // names in lower case, values entity-decoded
};

// Reads the attributes of a tag's inside ("a href=x title='y'"), after the name.
QHash<QString, QString> parseAttributes(QStringView inside)
{
    // Scans name and optional "= value" pairs from left to right. A name without "=" gets an empty
    // value, a quoted value runs to the matching quote, and an unquoted one runs to the next
    // whitespace. For "a href=x title='y' hidden" this gives href "x", title "y" and hidden "".
    QHash<QString, QString> result;
    qsizetype i = 0;
    const qsizetype n = inside.size();
    while (i < n) {
        // Slashes are skipped like spaces so that the "/" of a self-closing tag is not read as a
        // name.
        while (i < n && (inside[i].isSpace() || inside[i] == u'/'))
            ++i;
        const qsizetype nameStart = i;
        while (i < n && !inside[i].isSpace() && inside[i] != u'=' && inside[i] != u'/')
            ++i;
        // A character that cannot start a name, such as a stray "=", is stepped over so that the
        // loop always advances.
        if (i == nameStart) {
            ++i;
            continue;
        }
        const QString name = inside.mid(nameStart, i - nameStart).toString().toLower();
        while (i < n && inside[i].isSpace())
            ++i;
        QString value;
        if (i < n && inside[i] == u'=') {
            ++i;
            while (i < n && inside[i].isSpace())
                ++i;
            if (i < n && (inside[i] == u'"' || inside[i] == u'\'')) {
                const QChar quote = inside[i++];
                const qsizetype start = i;
                while (i < n && inside[i] != quote)
                    ++i;
                value = inside.mid(start, i - start).toString();
                // Steps past the closing quote. With no closing quote the value runs to the end, i
                // passes n and the loop ends.
                ++i;
            } else {
                const qsizetype start = i;
                while (i < n && !inside[i].isSpace())
                    ++i;
                value = inside.mid(start, i - start).toString();
            }
        }
        // A repeated attribute name keeps its first value.
        if (!result.contains(name))
            result.insert(name, decodeEntities(value));
    }
    return result;
}

// Calls onTag for every tag and onText for the text between tags; comments are passed over.
void walk(const QString& html, const std::function<void(const Tag&)>& onTag,
          const std::function<void(QStringView)>& onText = {})
{
    // Text before each "<" goes to onText, then the tag or comment is consumed and i moves past
    // it. Text after the last tag is reported before the loop stops.
    qsizetype i = 0;
    const qsizetype n = html.size();
    while (i < n) {
        const qsizetype open = html.indexOf(u'<', i);
        const qsizetype textEnd = open < 0 ? n : open;
        if (onText && textEnd > i)
            onText(QStringView(html).mid(i, textEnd - i));
        if (open < 0)
            break;
        if (QStringView(html).mid(open, 4) == u"<!--") {
            const qsizetype end = html.indexOf(QLatin1String("-->"), open + 4);
            // An unclosed comment swallows the rest of the input.
            i = end < 0 ? n : end + 3;
            continue;
        }
        // The tag ends at the first ">" outside quotes.
        qsizetype j = open + 1;
        QChar quote;
        // A ">" inside a quoted value, as in title="a>b", does not end the tag. If no ">" is
        // found, the tag runs to the end of the text.
        while (j < n && (html[j] != u'>' || !quote.isNull())) {
            if (quote.isNull() && (html[j] == u'"' || html[j] == u'\''))
                quote = html[j];
            else if (html[j] == quote)
                quote = QChar();
            ++j;
        }
        const QStringView inside = QStringView(html).mid(open + 1, j - open - 1);
        qsizetype nameEnd = 0;
        // The name stops at whitespace, or at a "/" after its first character, so "</ul>" yields
        // "/ul" while "<br/>" yields "br".
        while (nameEnd < inside.size() && !inside[nameEnd].isSpace() && inside[nameEnd] != u'>' &&
               (nameEnd == 0 || inside[nameEnd] != u'/'))
            ++nameEnd;
        Tag tag;
        tag.name = inside.left(nameEnd).toString().toLower();
        if (!tag.name.isEmpty() && tag.name[0] != u'!')
            tag.attributes = parseAttributes(inside.mid(nameEnd));
        onTag(tag);
        // j is the index of ">" or n, so i becomes at most n+1 and the outer loop ends.
        i = j + 1;
    }
}

QString utf8(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes);
}

} // namespace

// Text without "&" is returned as it is. Otherwise each "&name;" whose name is one to nine
// characters long is replaced when it is a listed name or a numeric reference. Anything else,
// including an unknown name, is copied one character at a time, so "&foo;" stays as written.
QString decodeEntities(const QString& text)
{
    if (!text.contains(u'&'))
        return text;
    static const QHash<QString, QString> named{
        {QStringLiteral("amp"), QStringLiteral("&")},   {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")},    {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("apos"), QStringLiteral("'")},  {QStringLiteral("nbsp"), QString(QChar(0xA0))},
        {QStringLiteral("copy"), QString(QChar(0xA9))}, {QStringLiteral("mdash"), QString(QChar(0x2014))},
        {QStringLiteral("ndash"), QString(QChar(0x2013))}};
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype semi = text[i] == u'&' ? text.indexOf(u';', i) : -1;
        // The length limit keeps a lone "&" from pairing with a far-away ";".
        if (semi > i + 1 && semi - i <= 10) {
            const QString name = text.mid(i + 1, semi - i - 1);
            bool ok = false;
            char32_t code = 0;
            if (name.startsWith(u'#')) {
                // "&#65;" is read in base 10 and "&#x41;" in base 16, and both give code 65. Zero,
                // values above 0x10FFFF and surrogate values are rejected and left as text.
                const bool hex = name.size() > 1 && (name[1] == u'x' || name[1] == u'X');
                code = name.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
                ok = ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
                if (ok)
                    out += QString::fromUcs4(&code, 1);
            } else if (const auto it = named.constFind(name); it != named.constEnd()) {
                ok = true;
                out += *it;
            }
            if (ok) {
                i = semi + 1;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

// The stack holds the list that new entries go into. "<ul>" descends into the children of the
// entry just added and "</ul>" goes back up. Every non-settings object between <object> and
// </object> becomes one entry, built from its first "Name" and "Local" params.
QList<SitemapEntry> parseSitemap(const QByteArray& html)
{
    // Nesting deeper than this is treated as one level: no help file needs it, and the entries
    // are freed recursively.
    constexpr int kMaxDepth = 32;
    QList<SitemapEntry> root;
    // Only the list on top of the stack is appended to. Each pointer below it points to the
    // children of the last entry of the list beneath it, and that list is not appended to until
    // the pointer is popped, so the pointers stay valid.
    QList<QList<SitemapEntry>*> stack{&root};
    bool inObject = false;
    SitemapEntry current;
    walk(utf8(html), [&](const Tag& tag) {
        if (tag.name == QLatin1String("ul")) {
            QList<SitemapEntry>* top = stack.last();
            // With no entry to nest under, or at the depth limit, the current list is pushed again
            // so that the matching "</ul>" still pops exactly one level.
            if (!top->isEmpty() && stack.size() < kMaxDepth)
                stack.append(&top->last().children);
            else
                stack.append(top);
        } else if (tag.name == QLatin1String("/ul")) {
            // The root is never popped, so surplus closing tags do nothing.
            if (stack.size() > 1)
                stack.removeLast();
        } else if (tag.name == QLatin1String("object")) {
            // Objects of type "text/site properties" (compared case-insensitively) carry settings,
            // not entries, so their params are ignored.
            inObject = tag.attributes.value(QStringLiteral("type")).compare(
                           QLatin1String("text/site properties"), Qt::CaseInsensitive) != 0;
            current = SitemapEntry();
        } else if (tag.name == QLatin1String("param") && inObject) {
            const QString name = tag.attributes.value(QStringLiteral("name")).toLower();
            const QString value = tag.attributes.value(QStringLiteral("value"));
            if (name == QLatin1String("name") && current.name.isEmpty())
                current.name = value.trimmed();
            else if (name == QLatin1String("local") && current.local.isEmpty())
                current.local = value.trimmed();
        } else if (tag.name == QLatin1String("/object")) {
            // An object with neither a name nor a page is dropped.
            if (inObject && (!current.name.isEmpty() || !current.local.isEmpty()))
                stack.last()->append(current);
            inObject = false;
        }
    });
    return root;
}

// Closing tags are skipped. Values are collected in page order, with duplicates kept.
PageReferences scanPage(const QByteArray& html)
{
    PageReferences refs;
    walk(utf8(html), [&](const Tag& tag) {
        if (tag.name.startsWith(u'/'))
            return;
        if (const auto id = tag.attributes.constFind(QStringLiteral("id")); id != tag.attributes.constEnd())
            refs.anchors.append(*id);
        if (tag.name == QLatin1String("a")) {
            if (const auto name = tag.attributes.constFind(QStringLiteral("name")); name != tag.attributes.constEnd())
                refs.anchors.append(*name);
        }
        if (tag.name == QLatin1String("a") || tag.name == QLatin1String("area") || tag.name == QLatin1String("link")) {
            if (const auto href = tag.attributes.constFind(QStringLiteral("href")); href != tag.attributes.constEnd())
                refs.links.append(*href);
        }
        if (tag.name == QLatin1String("img")) {
            if (const auto src = tag.attributes.constFind(QStringLiteral("src")); src != tag.attributes.constEnd())
                refs.images.append(*src);
        }
    });
    return refs;
}

QString pageTitle(const QByteArray& html)
{
    // The title runs from the first ">" after "<title" up to "</title", and both tags are matched
    // case-insensitively. A title with no closing tag gives an empty text.
    const QString text = utf8(html);
    const qsizetype open = text.indexOf(QLatin1String("<title"), 0, Qt::CaseInsensitive);
    if (open < 0)
        return {};
    const qsizetype start = text.indexOf(u'>', open);
    const qsizetype end = text.indexOf(QLatin1String("</title"), open, Qt::CaseInsensitive);
    if (start < 0 || end < start)
        return {};
    return decodeEntities(text.mid(start + 1, end - start - 1)).simplified();
}

// Every tag adds a space, so words separated only by markup, as in "<b>a</b>b", come out as "a b".
// Entities are decoded after the tags are gone, so "&lt;p&gt;" stays visible text.
QString pageText(const QByteArray& html)
{
    QString out;
    // A counter rather than a flag lets nested hidden elements close correctly, and it never drops
    // below zero on stray closing tags.
    int hidden = 0; // inside head, script or style
    walk(
        utf8(html),
        [&](const Tag& tag) {
            static const QStringList quiet{QStringLiteral("head"), QStringLiteral("script"), QStringLiteral("style")};
            if (quiet.contains(tag.name))
                ++hidden;
            else if (tag.name.startsWith(u'/') && quiet.contains(tag.name.mid(1)) && hidden > 0)
                --hidden;
            out += u' ';
        },
        [&](QStringView text) {
            if (hidden == 0)
                out += text;
        });
    return decodeEntities(out).simplified();
}

} // namespace zixue::help
