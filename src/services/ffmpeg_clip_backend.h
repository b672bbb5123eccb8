#pragma once

#include "services/clip_backend.h"

#include <QAudioFormat>
#include <QByteArray>
#include <QBuffer>

class QAudioSink;

namespace zixue {

// Decodes a whole clip to 16-bit PCM with FFmpeg (any format it reads, WMA included) and plays it
// through the default output device. Without a device the clip is only timed.
class FfmpegClipBackend final : public ClipBackend
{
public:
    FfmpegClipBackend();
    ~FfmpegClipBackend() override;
    Q_DISABLE_COPY_MOVE(FfmpegClipBackend)

    std::optional<int> open(const QString& path) override;
    void play() override;
    void close() override;

    // Decodes a file into interleaved signed 16-bit samples at the given rate and channel count.
    // Returns the number of frames, or nothing on failure.
    static std::optional<qint64> decode(const QString& path, int sampleRate, int channels, QByteArray& pcm);

private:
    QAudioFormat m_format;
    QByteArray m_pcm;
    QBuffer m_buffer;
    QAudioSink* m_sink = nullptr;
};

} // namespace zixue
