// The clip player's decoder on arbitrary bytes given as a clip file: a damaged or foreign file in
// the sound folder must be refused or decoded, never crash or run away.
#include "services/ffmpeg_clip_backend.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString path = QStringLiteral("/dev/shm/zixue-fuzz-clip-%1.wma").arg(getpid());
    const QByteArray name = path.toLocal8Bit();
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        abort();
    size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd, data + written, size - written);
        if (n <= 0)
            abort();
        written += static_cast<size_t>(n);
    }
    ::close(fd);
    QByteArray pcm;
    const auto frames = zixue::FfmpegClipBackend::decode(path, 22050, 1, pcm);
    if (frames && pcm.size() != *frames * 2)
        abort();
    return 0;
}
