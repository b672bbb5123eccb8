#include "services/ffmpeg_clip_backend.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QMediaDevices>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <memory>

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

} // namespace

FfmpegClipBackend::FfmpegClipBackend()
{
    av_log_set_level(AV_LOG_QUIET);
    m_format.setSampleRate(kRate);
    m_format.setChannelCount(kChannels);
    m_format.setSampleFormat(QAudioFormat::Int16);
}

FfmpegClipBackend::~FfmpegClipBackend() { close(); }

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
    qint64 frames = 0;
    bool anyFrame = false;

    auto convert = [&](const AVFrame* in) {
        const int maxOut = swr_get_out_samples(swr.get(), in ? in->nb_samples : 0);
        if (maxOut <= 0)
            return;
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

    while (av_read_frame(format.get(), packet.get()) >= 0) {
        if (packet->stream_index == stream && avcodec_send_packet(ctx.get(), packet.get()) >= 0)
            drain();
        av_packet_unref(packet.get());
    }
    avcodec_send_packet(ctx.get(), nullptr);
    drain();
    convert(nullptr);
    if (!anyFrame)
        return std::nullopt;
    return frames;
}

std::optional<int> FfmpegClipBackend::open(const QString& path)
{
    close();
    const auto frames = decode(path, kRate, kChannels, m_pcm);
    if (!frames)
        return std::nullopt;
    return int(*frames * 1000 / kRate);
}

void FfmpegClipBackend::play()
{
    if (m_pcm.isEmpty())
        return;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return; // no device: the clip is timed silently
    m_buffer.setData(m_pcm);
    m_buffer.open(QIODevice::ReadOnly);
    m_sink = new QAudioSink(device, m_format);
    // With a small buffer the PulseAudio stream can starve below its start threshold and stall
    // after the first fragment; half a second of headroom keeps it flowing.
    m_sink->setBufferSize(m_format.bytesForDuration(500000));
    m_sink->start(&m_buffer);
}

void FfmpegClipBackend::close()
{
    if (m_sink) {
        m_sink->stop();
        delete m_sink;
        m_sink = nullptr;
    }
    if (m_buffer.isOpen())
        m_buffer.close();
}

} // namespace zixue
