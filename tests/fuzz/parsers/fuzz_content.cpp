// The course content loaders on arbitrary text: a lesson unit file, the three reference files
// (strokes, components, shapes; one input holds all three, cut at 0x01 bytes) with the checks the
// data build runs on them, and the appendix's daily words and sentences.
#include "hanziku-build/appendix.h"
#include "lessons/lesson_content.h"
#include "reference/reference_content.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

const QString& scratchDir()
{
    static const QString dir = [] {
        const QString path = QStringLiteral("/dev/shm/zixue-fuzz-content-%1").arg(getpid());
        QDir().mkpath(path);
        return path;
    }();
    return dir;
}

void writeFile(const QString& name, const QByteArray& bytes)
{
    QFile file(scratchDir() + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    if (const auto unit = zixue::lessons::parseLessonUnit(bytes)) {
        for (const auto& section : unit->course + unit->words)
            for (const auto& item : section.items)
                (void)zixue::lessons::folderOfClip(item.clips);
    }

    QList<QByteArray> parts = bytes.split('\x01');
    while (parts.size() < 3)
        parts.append(QByteArray());
    writeFile(QStringLiteral("strokes.json"), parts.at(0));
    writeFile(QStringLiteral("components.json"), parts.at(1));
    writeFile(QStringLiteral("shapes.json"), parts.at(2));
    if (const auto content = zixue::reference::load(scratchDir())) {
        zixue::reference::Figures figures;
        (void)zixue::reference::check(*content, &figures);
        for (const auto& row : content->components)
            for (const auto& example : row.examples)
                (void)zixue::reference::highlightNumbers(example.highlight);
    }
    (void)zixue::reference::highlightNumbers(QString::fromUtf8(bytes));

    for (const auto& read : {zixue::hanziku::dailyWordRows, zixue::hanziku::sentenceRows}) {
        const zixue::hanziku::AppendixRows rows = read(bytes, QStringLiteral("appendix.json"));
        if (!rows.error.isEmpty() && !rows.rows.isEmpty())
            abort(); // a fault gives a message and no rows to write
    }
    return 0;
}
