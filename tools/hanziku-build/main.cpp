// Builds hanziku.mdb from the pinned data packages and content/, and prints a report.
#include "builder.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    // Gui for the painter's rasteriser; no window is ever shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform variable is set before this object exists because QGuiApplication picks its
    // platform plugin when it is constructed.
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Builds the character database."));
    parser.addHelpOption();
    const QCommandLineOption schema(QStringLiteral("schema"), QStringLiteral("schema.sql"), QStringLiteral("file"));
    const QCommandLineOption outlines(QStringLiteral("outlines"), QStringLiteral("hanzi-writer-data folder"), QStringLiteral("dir"));
    const QCommandLineOption packages(QStringLiteral("packages"), QStringLiteral("export-packages.mjs output"), QStringLiteral("file"));
    const QCommandLineOption content(QStringLiteral("content"), QStringLiteral("content folder"), QStringLiteral("dir"));
    const QCommandLineOption output(QStringLiteral("output"), QStringLiteral("database to write"), QStringLiteral("file"));
    const QCommandLineOption slice(QStringLiteral("slice"), QStringLiteral("only these characters"), QStringLiteral("text"));
    parser.addOptions({schema, outlines, packages, content, output, slice});
    parser.process(app);
    // Only slice may be left out; a missing option exits with 2, apart from 1 for a failed build,
    // and is named by its first name, as in "--schema is required".
    for (const auto& o : {schema, outlines, packages, content, output})
        if (!parser.isSet(o)) {
            std::fprintf(stderr, "hanziku-build: --%s is required\n", qPrintable(o.names().first()));
            return 2;
        }

    zixue::hanziku::BuildOptions options;
    options.schemaFile = parser.value(schema);
    options.outlineDir = parser.value(outlines);
    options.packagesFile = parser.value(packages);
    options.contentDir = parser.value(content);
    options.output = parser.value(output);
    // Splitting by UCS-4 code points keeps a character outside the Basic Multilingual Plane, held
    // as a surrogate pair, as one entry; an absent --slice leaves the set empty, which means all
    // characters.
    for (uint c : parser.value(slice).toUcs4())
        options.slice.insert(QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1));

    // The timing covers the build only and starts after the arguments are parsed.
    QElapsedTimer timer;
    timer.start();
    zixue::hanziku::BuildReport report;
    QString error;
    if (!zixue::hanziku::buildDatabase(options, report, &error)) {
        std::fprintf(stderr, "hanziku-build: FAILED: %s\n", qPrintable(error));
        return 1;
    }
    // The elapsed milliseconds are shown in seconds to one decimal, so 12345 ms prints as 12.3 s.
    std::printf("hanziku-build: wrote %s in %.1f s\n%s\n", qPrintable(options.output), timer.elapsed() / 1000.0,
                qPrintable(report.text()));
    return 0;
}
