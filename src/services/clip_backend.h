#pragma once

#include <QString>
#include <memory>
#include <optional>

namespace zixue {

// What the clip player needs from an audio back end: open a file by path and report its length,
// start it without blocking, and stop it when the next clip is opened.
class ClipBackend
{
public:
    virtual ~ClipBackend() = default;
    // Length in milliseconds, or nothing when the file cannot be played.
    virtual std::optional<int> open(const QString& path) = 0;
    virtual void play() = 0;
    virtual void close() = 0;
};

// The back end every PlayClips call uses; created on first use (FFmpeg + QAudioSink).
ClipBackend& clipBackend();
// Replaces the back end (tests install a recording one); returns the previous one.
std::unique_ptr<ClipBackend> setClipBackend(std::unique_ptr<ClipBackend> backend);

} // namespace zixue
