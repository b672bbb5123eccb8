// Feeds arbitrary bytes to the help file reader as a file, then reads everything it offers the
// help window: the system record, the contents and index, every page, its links and text.
#include "../write_input.h"
#include "help/chm_archive.h"
#include "help/sitemap.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

using namespace zixue::help;

namespace {

const QString& scratchFile()
{
    // One file per process, rewritten for each input; /dev/shm keeps it in memory.
    static const QString path = QStringLiteral("/dev/shm/zixue-fuzz-chm-%1.chm").arg(getpid());
    return path;
}

void exercise(const ChmArchive& archive)
{
    for (const QString& file : {archive.contentsFile(), archive.indexFile()}) {
        if (file.isEmpty())
            continue;
        if (const auto data = archive.read(file))
            (void)parseSitemap(*data);
    }
    int pages = 0;
    for (const QString& page : archive.topics()) {
        if (++pages > 64)
            break;
        const auto html = archive.read(page);
        if (!html)
            continue;
        const PageReferences refs = scanPage(*html);
        for (const QString& link : refs.links + refs.images)
            (void)archive.contains(resolveLink(page, link));
        (void)pageTitle(*html);
        (void)pageText(*html);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // The text parsers see the raw bytes too, so they are fuzzed even when libchm refuses the file.
    (void)parseSitemap(bytes);
    (void)scanPage(bytes);

    writeInput(scratchFile(), data, size);
    if (const auto archive = ChmArchive::open(scratchFile()))
        exercise(*archive);
    return 0;
}
