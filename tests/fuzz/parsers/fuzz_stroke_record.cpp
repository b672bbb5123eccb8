// Stroke records as the database holds them: whatever text a damaged or foreign hanziku.mdb has.
// A record that parses must come back the same after formatting.
#include "strokes/stroke_record.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

using namespace zixue;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    (void)parseOutline(text);
    const auto record = parseStrokeRecord(text);
    if (!record)
        return 0;
    const auto again = parseStrokeRecord(formatStrokeRecord(*record));
    if (!again || again->outline != record->outline || again->sweeps != record->sweeps)
        abort();
    return 0;
}
