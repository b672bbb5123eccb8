#pragma once

#include "services/clip_backend.h"

#include <QAudioFormat>
#include <QByteArray>
#include <QElapsedTimer>
#include <QTimer>

#include <vector>

class QAudioSink;

namespace zixue {

// Decodes a whole clip to 16-bit PCM with FFmpeg (any format it reads, WMA included) and plays it
// through the default output device. Without a device the clip is only timed.
// A clip closed before its length has run is cut off at once. A clip closed after its length has
// run still has its last moments in the sound server's buffer: it is left to play them out.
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
    // A closed clip still playing out what the sound server holds of it.
    struct Tail {
        QAudioSink* sink = nullptr;
        qint64 clipUs = 0;
        qint64 limitMs = 0;
        qint64 playedOutAtMs = -1;
        QElapsedTimer since;
    };
    void cutAll();
    void finishTails();

    QAudioFormat m_format;
    QByteArray m_pcm;
    qint64 m_pcmUs = 0;
    QAudioSink* m_sink = nullptr;
    qint64 m_sinkUs = 0;
    QElapsedTimer m_playing;
    std::vector<Tail> m_tails;
    QTimer m_tailTimer;
};

} // namespace zixue
