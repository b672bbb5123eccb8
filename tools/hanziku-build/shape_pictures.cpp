// Writes the outlines of the reference tabs' small pictures for the program to compile in, so that
// they show without the database. One line per stroke: key, tab, stroke number, tab, outline
// (the part of the stroke record before "}", in 250 x 250 picture coordinates).
// Usage: shape-pictures <content/reference> <hanzi-writer-data dir> <output>
#include "shapes.h"

#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <QSet>
#include <cstdio>

using namespace zixue;

int main(int argc, char** argv)
{
    // Gui for the painter's rasteriser that the sweeps use; no window is shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: shape-pictures <content/reference> <outline dir> <output>\n");
        return 2;
    }
    QString why;
    const auto content = reference::load(args[1], &why);
    if (!content) {
        std::fprintf(stderr, "shape-pictures: %s\n", qPrintable(why));
        return 1;
    }
    QSet<QString> pictured;
    for (const reference::StrokeRow& row : content->strokes)
        pictured.insert(row.key);
    for (const reference::ComponentRow& row : content->components)
        for (const reference::ComponentForm& form : row.forms)
            if (form.isPicture())
                pictured.insert(form.key);

    hanziku::ShapeReport report;
    const QList<QVariantList> rows = hanziku::buildShapeRows(*content, args[2], report);
    if (!report.problems.isEmpty()) {
        std::fprintf(stderr, "shape-pictures: %s\n", qPrintable(report.problems.join(QLatin1Char('\n'))));
        return 1;
    }
    QByteArray out;
    QSet<QString> written;
    for (const QVariantList& row : rows) {
        const QString key = row.value(0).toString();
        if (!pictured.contains(key))
            continue;
        written.insert(key);
        out += key.toUtf8() + '\t' + QByteArray::number(row.value(1).toInt()) + '\t' +
               row.value(2).toString().section(QLatin1Char('}'), 0, 0).toUtf8() + '\n';
    }
    if (written != pictured) {
        std::fprintf(stderr, "shape-pictures: %lld pictures have no shape\n", qlonglong(pictured.size() - written.size()));
        return 1;
    }
    QSaveFile file(args[3]);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit()) {
        std::fprintf(stderr, "shape-pictures: cannot write %s\n", qPrintable(args[3]));
        return 1;
    }
    return 0;
}
