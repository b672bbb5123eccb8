// The clip player's decoder on arbitrary bytes given as a clip file: a damaged or foreign file in
// the sound folder must be refused or decoded, never crash or run away.
#include "../write_input.h"
#include "services/ffmpeg_clip_backend.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString path = QStringLiteral("/dev/shm/zixue-fuzz-clip-%1.wma").arg(getpid());
    writeInput(path, data, size);
    QByteArray pcm;
    const auto frames = zixue::FfmpegClipBackend::decode(path, 22050, 1, pcm);
    if (frames && pcm.size() != *frames * 2)
        abort();
    return 0;
}
