#include "services/ffmpeg_clip_backend.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <memory>
#include <utility>

namespace zixue {
namespace {

struct FormatCloser {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct CodecFreer {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct SwrFreer {
    void operator()(SwrContext* c) const { swr_free(&c); }
};
struct PacketFreer {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FrameFreer {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};

constexpr int kRate = 44100;
constexpr int kChannels = 2;

constexpr int kTailPollMs = 40;
// The server's estimate of what has been heard can run ahead of the device by its output latency.
constexpr qint64 kTailGraceMs = 150;
// A tail the server never reports as played is dropped this long after its clip's end.
constexpr qint64 kTailLimitMs = 1000;

// Every sink is stopped before any is deleted: deleting one dispatches events, and a handler run
// from there may already be starting the next clip.
void discard(const std::vector<QAudioSink*>& sinks)
{
    for (QAudioSink* sink : sinks)
        sink->stop();
    for (QAudioSink* sink : sinks)
        delete sink;
}

} // namespace

FfmpegClipBackend::FfmpegClipBackend()
{
    av_log_set_level(AV_LOG_QUIET);
    m_format.setSampleRate(kRate);
    m_format.setChannelCount(kChannels);
    m_format.setSampleFormat(QAudioFormat::Int16);
    m_tailTimer.setInterval(kTailPollMs);
    QObject::connect(&m_tailTimer, &QTimer::timeout, &m_tailTimer, [this] { finishTails(); });
}

FfmpegClipBackend::~FfmpegClipBackend() { cutAll(); }

std::optional<qint64> FfmpegClipBackend::decode(const QString& path, int sampleRate, int channels,
                                                QByteArray& pcm)
{
    pcm.clear();
    AVFormatContext* rawFormat = nullptr;
    const QByteArray file = path.toLocal8Bit();
    if (avformat_open_input(&rawFormat, file.constData(), nullptr, nullptr) < 0)
        return std::nullopt;
    std::unique_ptr<AVFormatContext, FormatCloser> format(rawFormat);
    if (avformat_find_stream_info(format.get(), nullptr) < 0)
        return std::nullopt;
    const AVCodec* codec = nullptr;
    const int stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (stream < 0 || !codec)
        return std::nullopt;
    std::unique_ptr<AVCodecContext, CodecFreer> ctx(avcodec_alloc_context3(codec));
    if (!ctx || avcodec_parameters_to_context(ctx.get(), format->streams[stream]->codecpar) < 0)
        return std::nullopt;
    if (avcodec_open2(ctx.get(), codec, nullptr) < 0)
        return std::nullopt;
    // A damaged header can claim a rate or channel count no recording has; the resampler would
    // allocate in proportion to it.
    if (ctx->sample_rate < 1000 || ctx->sample_rate > 384000 || ctx->ch_layout.nb_channels < 1 ||
        ctx->ch_layout.nb_channels > 16)
        return std::nullopt;

    AVChannelLayout outLayout;
    av_channel_layout_default(&outLayout, channels);
    if (ctx->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&ctx->ch_layout, ctx->ch_layout.nb_channels);
    SwrContext* rawSwr = nullptr;
    if (swr_alloc_set_opts2(&rawSwr, &outLayout, AV_SAMPLE_FMT_S16, sampleRate, &ctx->ch_layout,
                            ctx->sample_fmt, ctx->sample_rate, 0, nullptr) < 0)
        return std::nullopt;
    std::unique_ptr<SwrContext, SwrFreer> swr(rawSwr);
    if (swr_init(swr.get()) < 0)
        return std::nullopt;

    std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameFreer> frame(av_frame_alloc());
    const int bytesPerFrame = 2 * channels;
    // Clips are seconds long; anything decoding to more than ten minutes is not one of ours.
    const qint64 maxBytes = qint64(600) * sampleRate * bytesPerFrame;
    qint64 frames = 0;
    bool anyFrame = false;
    bool tooLong = false;

    auto convert = [&](const AVFrame* in) {
        const int maxOut = swr_get_out_samples(swr.get(), in ? in->nb_samples : 0);
        if (maxOut <= 0 || tooLong)
            return;
        if (pcm.size() + qint64(maxOut) * bytesPerFrame > maxBytes) {
            tooLong = true;
            return;
        }
        const qsizetype old = pcm.size();
        pcm.resize(old + qsizetype(maxOut) * bytesPerFrame);
        auto* out = reinterpret_cast<uint8_t*>(pcm.data() + old);
        const int got = swr_convert(swr.get(), &out, maxOut, in ? const_cast<const uint8_t**>(in->extended_data) : nullptr,
                                    in ? in->nb_samples : 0);
        pcm.resize(old + qsizetype(std::max(got, 0)) * bytesPerFrame);
        frames += std::max(got, 0);
    };
    auto drain = [&]() {
        while (avcodec_receive_frame(ctx.get(), frame.get()) == 0) {
            anyFrame = true;
            convert(frame.get());
            av_frame_unref(frame.get());
        }
    };

    while (!tooLong && av_read_frame(format.get(), packet.get()) >= 0) {
        if (packet->stream_index == stream && avcodec_send_packet(ctx.get(), packet.get()) >= 0)
            drain();
        av_packet_unref(packet.get());
    }
    avcodec_send_packet(ctx.get(), nullptr);
    drain();
    convert(nullptr);
    if (!anyFrame || tooLong) {
        pcm.clear();
        return std::nullopt;
    }
    return frames;
}

std::optional<int> FfmpegClipBackend::open(const QString& path)
{
    close();
    const auto frames = decode(path, kRate, kChannels, m_pcm);
    if (!frames)
        return std::nullopt;
    m_pcmUs = *frames * 1000000 / kRate;
    return int(*frames * 1000 / kRate);
}

void FfmpegClipBackend::play()
{
    if (m_sink)
        close();
    if (m_pcm.isEmpty())
        return;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return; // no device: the clip is timed silently
    auto* sink = new QAudioSink(device, m_format);
    auto* buffer = new QBuffer(sink);
    buffer->setData(m_pcm);
    buffer->open(QIODevice::ReadOnly);
    // Qt's PulseAudio sink writes 20 ms periods only while a whole period fits into the stream's
    // buffer: with a small buffer it stops below the server's start threshold and the stream
    // never starts. Half a second of buffer keeps clear of that.
    sink->setBufferSize(m_format.bytesForDuration(500000));
    m_playing.start();
    sink->start(buffer);
    m_sink = sink;
    m_sinkUs = m_pcmUs;
}

void FfmpegClipBackend::close()
{
    if (!m_sink)
        return;
    if (m_playing.elapsed() < m_sinkUs / 1000) {
        cutAll();
        return;
    }
    // The clip has had its time: what it still has queued is output latency, not a cut.
    Tail tail;
    tail.sink = std::exchange(m_sink, nullptr);
    tail.clipUs = m_sinkUs;
    tail.limitMs = std::max<qint64>(m_sinkUs - tail.sink->processedUSecs(), 0) / 1000 + kTailLimitMs;
    tail.since.start();
    m_tails.push_back(tail);
    if (!m_tailTimer.isActive())
        m_tailTimer.start();
}

void FfmpegClipBackend::cutAll()
{
    std::vector<QAudioSink*> sinks;
    if (QAudioSink* sink = std::exchange(m_sink, nullptr))
        sinks.push_back(sink);
    for (const Tail& tail : std::exchange(m_tails, {}))
        sinks.push_back(tail.sink);
    m_tailTimer.stop();
    discard(sinks);
}

void FfmpegClipBackend::finishTails()
{
    std::vector<QAudioSink*> done;
    for (auto it = m_tails.begin(); it != m_tails.end();) {
        const qint64 now = it->since.elapsed();
        if (it->playedOutAtMs < 0 && it->sink->processedUSecs() >= it->clipUs)
            it->playedOutAtMs = now;
        if ((it->playedOutAtMs >= 0 && now - it->playedOutAtMs >= kTailGraceMs) || now >= it->limitMs) {
            done.push_back(it->sink);
            it = m_tails.erase(it);
        } else {
            ++it;
        }
    }
    if (m_tails.empty())
        m_tailTimer.stop();
    discard(done);
}

} // namespace zixue
