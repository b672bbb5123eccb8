/*
 * Builds the small pieces the reference tables share: ruled lines that let clicks through,
 * caption-coloured header labels, and pixmaps of shapes drawn from their stroke outlines. Outlines
 * are keyed by shape and kept in drawing order. builtInShapeOutlines reads them once from a
 * compiled-in resource, and readShapeRecords reads them from the database. drawShapePictures
 * prefers the built-in set, fills its gaps from the database, and renders each label through
 * shapeThumbnail with the content's marked strokes in red.
 */
#include "reference/reference_widgets.h"

#include "reference/reference_content.h"

#include "database/query.h"
#include "database/statements.h"
#include "services/colours.h"
#include "services/fonts.h"
#include "strokes/stroke_record.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace zixue {

namespace {

// A thin line in the menu-highlight colour (a ruled line of the table).
class Rule final : public QWidget
{
public:
    // Mouse events pass through, so a rule laid over a row never takes a click meant for the
    // labels under it.
    explicit Rule(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        static const QColor kMenuHighlight{51, 153, 255};
        QPainter(this).fillRect(rect(), kMenuHighlight);
    }
};

} // namespace

QWidget* makeRule(QWidget* parent, const QRect& geometry)
{
    auto* rule = new Rule(parent);
    rule->setGeometry(geometry);
    return rule;
}

QLabel* makeHeader(const QString& objectName, const QString& caption, QWidget* parent, QPoint at)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(objectName);
    label->setFont(fonts::sans(13));
    label->setStyleSheet(QStringLiteral("QLabel { background-color: %1; color: black; padding: 0 1px; }")
                             .arg(kActiveCaption.name()));
    label->adjustSize();
    label->move(at);
    return label;
}

QHash<QString, QStringList> readShapeRecords(Connection& connection)
{
    QHash<QString, QStringList> shapes;
    Query query(connection, QStringLiteral("ShapePictures"), nullptr);
    // A failed query returns the empty hash, which callers treat as "could not read".
    if (!query.run(QString::fromLatin1(sql::kAllShapes)))
        return shapes;
    for (int row = 0; row < query.recordCount(); ++row)
        shapes[query.text(row, QStringLiteral("wordname"))].append(query.text(row, QStringLiteral("stroke")));
    query.close();
    return shapes;
}

QImage shapeThumbnail(const QStringList& records, const QList<int>& marked, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(kWindow);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The records are in 250 x 250 picture coordinates; keep their proportions.
    const double scale = std::min(size.width(), size.height()) / 250.0;
    p.translate((size.width() - 250 * scale) / 2, (size.height() - 250 * scale) / 2);
    p.scale(scale, scale);
    for (int i = 0; i < records.size(); ++i) {
        // Only the text before a record's first '}' is parsed as the outline. Records with no
        // outline or fewer than three points are skipped, but they still count toward the stroke
        // index.
        const auto outline = parseOutline(records[i].section(QLatin1Char('}'), 0, 0));
        if (!outline || outline->size() < 3)
            continue;
        QPainterPath path;
        path.addPolygon(QPolygonF(QPolygon(*outline)));
        path.closeSubpath();
        // marked holds 1-based stroke numbers, hence i + 1.
        p.fillPath(path, marked.contains(i + 1) ? Qt::red : Qt::black);
    }
    return image;
}

QHash<QString, QStringList> builtInShapeOutlines()
{
    // The function-local static loads the resource once. A file that cannot be opened leaves the
    // hash empty for the life of the process.
    static const QHash<QString, QStringList> outlines = [] {
        QHash<QString, QStringList> shapes;
        QFile file(QStringLiteral(":/reference/shape-pictures.txt"));
        if (!file.open(QIODevice::ReadOnly))
            return shapes;
        // key, stroke number, outline; the lines come in drawing order.
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split('\t');
            // Lines without exactly three tab fields, such as a trailing empty line, are ignored.
            // The stroke-number field is not used.
            if (fields.size() == 3)
                shapes[QString::fromUtf8(fields[0])].append(QString::fromLatin1(fields[2]));
        }
        return shapes;
    }();
    return outlines;
}

bool drawShapePictures(Connection& connection, const QHash<QString, QLabel*>& pictures)
{
    QHash<QString, QStringList> records = builtInShapeOutlines();
    bool complete = true;
    // Any picture key missing from the built-in set triggers the database read. With no pictures
    // at all, the set counts as complete.
    for (auto it = pictures.cbegin(); it != pictures.cend(); ++it)
        complete = complete && records.contains(it.key());
    if (!complete) {
        // Built without the outline package: the database has the shapes.
        const QHash<QString, QStringList> stored = readShapeRecords(connection);
        if (stored.isEmpty())
            return false;
        // Built-in outlines win: database records only fill keys the resource lacks.
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            if (!records.contains(it.key()))
                records.insert(it.key(), it.value());
    }
    const reference::Content& content = reference::builtIn();
    for (auto it = pictures.cbegin(); it != pictures.cend(); ++it) {
        const reference::ShapeSource* source = content.shape(it.key());
        // Drawn at the screen's pixel ratio, so the outlines stay sharp on a high-resolution screen.
        const qreal ratio = it.value()->devicePixelRatioF();
        QImage image = shapeThumbnail(records.value(it.key()), source ? source->marked : QList<int>{},
                                      (QSizeF(it.value()->size()) * ratio).toSize());
        image.setDevicePixelRatio(ratio);
        it.value()->setPixmap(QPixmap::fromImage(image));
    }
    return true;
}

} // namespace zixue
