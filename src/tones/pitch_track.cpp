#include "tones/pitch_track.h"

#include "services/ffmpeg_clip_backend.h"

#include <aubio/aubio.h>

extern "C" {
#include <libavutil/log.h>
}

#include <QByteArray>

#include <array>
#include <cmath>
#include <cstring>

namespace zixue::tones {

namespace {

// Below the lowest voice: recordings carry a DC offset and mains hum that would otherwise count as
// sound when telling voice from quiet, and that the detector reads as a 60 Hz voice.
constexpr double kHighPassHz = 70;
constexpr int kHighPassSections = 2; // two second-order sections: 24 dB per octave

aubio_filter_t* newHighPass()
{
    // Second-order high-pass, Q = 1/sqrt(2) (the audio EQ cookbook's coefficients).
    const double w = 2 * M_PI * kHighPassHz / PitchTracker::kSampleRate;
    const double alpha = std::sin(w) / (2 * M_SQRT1_2);
    const double c = std::cos(w);
    const double a0 = 1 + alpha;
    return new_aubio_filter_biquad((1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0);
}

} // namespace

struct PitchTracker::Aubio {
    aubio_pitch_t* pitch = nullptr;
    fvec_t* in = nullptr;
    fvec_t* out = nullptr;
    std::array<aubio_filter_t*, kHighPassSections> highPass{};
    Aubio()
    {
        for (aubio_filter_t*& f : highPass)
            f = newHighPass();
        // YIN computed through the FFT: the same answers as plain YIN, several times faster.
        pitch = new_aubio_pitch("yinfast", kWindow, kHop, kSampleRate);
        aubio_pitch_set_unit(pitch, "Hz");
        // Level decides voicing later, with the whole recording in view.
        aubio_pitch_set_silence(pitch, -90);
        in = new_fvec(kHop);
        out = new_fvec(1);
    }
    ~Aubio()
    {
        del_fvec(out);
        del_fvec(in);
        del_aubio_pitch(pitch);
        for (aubio_filter_t* f : highPass)
            del_aubio_filter(f);
    }
};

PitchTracker::PitchTracker() : m_aubio(std::make_unique<Aubio>()) {}
PitchTracker::~PitchTracker() = default;

void PitchTracker::reset()
{
    m_aubio = std::make_unique<Aubio>();
    m_pending.clear();
    m_track.clear();
}

void PitchTracker::feed(const float* samples, std::size_t count)
{
    m_pending.insert(m_pending.end(), samples, samples + count);
    std::size_t used = 0;
    smpl_t* data = fvec_get_data(m_aubio->in);
    while (m_pending.size() - used >= std::size_t(kHop)) {
        for (int i = 0; i < kHop; ++i)
            data[i] = m_pending[used + std::size_t(i)];
        for (aubio_filter_t* f : m_aubio->highPass)
            aubio_filter_do(f, m_aubio->in);
        double energy = 0;
        for (int i = 0; i < kHop; ++i)
            energy += double(data[i]) * data[i];
        used += kHop;
        aubio_pitch_do(m_aubio->pitch, m_aubio->in, m_aubio->out);
        PitchFrame frame;
        // The detector looks at the last kWindow samples; its answer belongs to their middle.
        const qint64 end = qint64(m_track.size() + 1) * kHop;
        frame.seconds = double(end - kWindow / 2) / kSampleRate;
        frame.confidence = aubio_pitch_get_confidence(m_aubio->pitch);
        const double hz = fvec_get_sample(m_aubio->out, 0);
        frame.hz = (hz >= kMinHz && hz <= kMaxHz) ? hz : 0;
        frame.levelDb = 10 * std::log10(energy / kHop + 1e-12);
        m_track.push_back(frame);
    }
    m_pending.erase(m_pending.begin(), m_pending.begin() + std::ptrdiff_t(used));
}

PitchTrack trackPitch(const std::vector<float>& samples)
{
    PitchTracker tracker;
    tracker.feed(samples.data(), samples.size());
    // Flush the window so the recording's last sound is analysed too.
    const std::vector<float> tail(PitchTracker::kWindow / 2, 0.0f);
    tracker.feed(tail.data(), tail.size());
    return tracker.track();
}

std::optional<std::vector<float>> decodeForPitch(const QString& path)
{
    av_log_set_level(AV_LOG_QUIET);
    QByteArray pcm;
    const auto frames = FfmpegClipBackend::decode(path, PitchTracker::kSampleRate, 1, pcm);
    if (!frames)
        return std::nullopt;
    std::vector<float> samples(static_cast<std::size_t>(*frames));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        qint16 s;
        std::memcpy(&s, pcm.constData() + 2 * i, 2);
        samples[i] = float(s) / 32768.0f;
    }
    return samples;
}

std::optional<PitchTrack> trackFile(const QString& path)
{
    const auto samples = decodeForPitch(path);
    if (!samples)
        return std::nullopt;
    return trackPitch(*samples);
}

} // namespace zixue::tones
