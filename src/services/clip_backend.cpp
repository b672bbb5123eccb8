#include "services/clip_backend.h"

#include "services/ffmpeg_clip_backend.h"

#include <QCoreApplication>

namespace zixue {
namespace {
std::unique_ptr<ClipBackend>& slot()
{
    static std::unique_ptr<ClipBackend> backend;
    return backend;
}
} // namespace

ClipBackend& clipBackend()
{
    auto& backend = slot();
    if (!backend) {
        backend = std::make_unique<FfmpegClipBackend>();
        // Its streams belong to Qt's audio engine, which is gone by the time statics are destroyed:
        // the player goes with the application object instead.
        qAddPostRoutine([] { slot().reset(); });
    }
    return *backend;
}

std::unique_ptr<ClipBackend> setClipBackend(std::unique_ptr<ClipBackend> backend)
{
    auto previous = std::move(slot());
    slot() = std::move(backend);
    return previous;
}

} // namespace zixue
