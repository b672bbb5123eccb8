#include "tones/tone_classifier.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zixue::tones {

namespace {

// A frame is voiced when YIN is this sure and the frame is within kQuietDb of the loudest one
// with a pitch.
constexpr double kMinConfidence = 0.3;
constexpr double kQuietDb = 20;
constexpr double kFloorDb = -65;
constexpr int kMaxGap = 6; // frames: a creaky or unsure moment inside a vowel does not split it
constexpr int kMinFrames = 5;

// Typical shapes on a 0 (bottom of the range) .. 1 (top) scale, as a syllable said alone goes.
constexpr std::array<Shape, 4> kGenericShapes{{
    {0.85, 0.86, 0.86, 0.86, 0.86, 0.86, 0.86, 0.85, 0.85, 0.84},
    {0.42, 0.39, 0.39, 0.43, 0.50, 0.58, 0.67, 0.77, 0.86, 0.94},
    {0.32, 0.22, 0.14, 0.08, 0.05, 0.05, 0.08, 0.13, 0.20, 0.28},
    {0.95, 0.93, 0.87, 0.79, 0.69, 0.58, 0.47, 0.36, 0.26, 0.17},
}};
// How far a shape may stray from its tone's before it stops counting as that tone (level units).
constexpr double kSpread = 0.16;
// How much a difference in height counts against a difference in movement.
constexpr double kLevelWeight = 0.3;

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    const auto mid = v.begin() + std::ptrdiff_t(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const double at = p * double(v.size() - 1);
    const std::size_t i = std::size_t(at);
    const double f = at - double(i);
    return i + 1 < v.size() ? v[i] * (1 - f) + v[i + 1] * f : v[i];
}

Shape resample(const Contour& c, double low, double high)
{
    Shape shape{};
    const std::size_t n = c.semitones.size();
    for (int k = 0; k < kShapePoints; ++k) {
        const double at = n == 1 ? 0 : double(k) * double(n - 1) / double(kShapePoints - 1);
        const std::size_t i = std::min(std::size_t(at), n - 1);
        const double f = at - double(i);
        const double st = i + 1 < n ? c.semitones[i] * (1 - f) + c.semitones[i + 1] * f : c.semitones[i];
        shape[std::size_t(k)] = (st - low) / (high - low);
    }
    return shape;
}

double mean(const Shape& s)
{
    double sum = 0;
    for (double v : s)
        sum += v;
    return sum / kShapePoints;
}

// How far apart two shapes are: their movement counts fully, their height less, since one voice
// says a level tone higher or lower from syllable to syllable.
double distance(const Shape& a, const Shape& b)
{
    const double ma = mean(a), mb = mean(b);
    double sum = 0;
    for (int k = 0; k < kShapePoints; ++k) {
        const double d = (a[std::size_t(k)] - ma) - (b[std::size_t(k)] - mb);
        sum += d * d;
    }
    return sum / kShapePoints + kLevelWeight * (ma - mb) * (ma - mb);
}

// The detector halves or doubles the pitch of a creaky voice for runs of frames, and hears stray
// pitches in breath and noise. Each frame is taken as heard, an octave lower, an octave higher, or
// left out, choosing the path through the whole syllable that moves least: a voice glides, it does
// not leap an octave from one step to the next. Moved frames are written to `fixed`; the frames
// kept are returned.
std::vector<bool> smoothestPath(const std::vector<double>& seconds, const std::vector<double>& st,
                                std::vector<double>& fixed)
{
    static constexpr std::array<double, 3> kShifts{0.0, -12.0, 12.0};
    constexpr std::size_t kChoices = kShifts.size();
    constexpr double kShiftCost = 0.5;  // per frame moved by an octave
    constexpr double kDropCost = 1.0;   // per frame left out
    constexpr double kFreeMove = 1.0;   // semitones a voice moves in 10 ms at no cost
    constexpr std::size_t kMaxSkip = 8; // frames left out in a row
    const double lowest = semitonesOf(PitchTracker::kMinHz);
    const double highest = semitonesOf(PitchTracker::kMaxHz);
    constexpr double kNone = std::numeric_limits<double>::infinity();

    const std::size_t n = st.size();
    struct Step {
        double cost = kNone;
        std::ptrdiff_t previous = -1; // frame before this one on the path, -1 at its start
        std::size_t previousChoice = 0;
    };
    std::vector<std::array<Step, kChoices>> best(n);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t c = 0; c < kChoices; ++c) {
            const double v = st[i] + kShifts[c];
            if (v < lowest || v > highest)
                continue;
            const double own = c ? kShiftCost : 0;
            Step step{own + kDropCost * double(i), -1, 0};
            for (std::size_t j = i > kMaxSkip ? i - kMaxSkip : 0; j < i; ++j) {
                const double steps = (seconds[i] - seconds[j]) / 0.01;
                for (std::size_t d = 0; d < kChoices; ++d) {
                    if (best[j][d].cost == kNone)
                        continue;
                    const double move = std::abs(v - (st[j] + kShifts[d]));
                    const double cost = best[j][d].cost + own + kDropCost * double(i - j - 1) +
                                        std::max(0.0, move - kFreeMove * steps);
                    if (cost < step.cost)
                        step = {cost, std::ptrdiff_t(j), d};
                }
            }
            best[i][c] = step;
        }
    }
    double total = kNone;
    std::ptrdiff_t at = -1;
    std::size_t choice = 0;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t c = 0; c < kChoices; ++c) {
            const double cost = best[i][c].cost + kDropCost * double(n - 1 - i);
            if (cost < total) {
                total = cost;
                at = std::ptrdiff_t(i);
                choice = c;
            }
        }
    std::vector<bool> keep(n, false);
    while (at >= 0) {
        const std::size_t i = std::size_t(at);
        keep[i] = true;
        fixed[i] = st[i] + kShifts[choice];
        at = best[i][choice].previous;
        choice = best[i][choice].previousChoice;
    }
    return keep;
}

QString levelWord(double level)
{
    if (level >= 0.67)
        return QStringLiteral("high");
    if (level >= 0.33)
        return QStringLiteral("mid");
    return QStringLiteral("low");
}

} // namespace

double semitonesOf(double hz) { return 12.0 * std::log2(hz / 100.0); }
double hzOf(double semitones) { return 100.0 * std::pow(2.0, semitones / 12.0); }

Contour contourOf(const PitchTrack& track)
{
    Contour out;
    if (track.empty())
        return out;
    // Loudness is measured against the loudest step with a pitch: a hissed consonant (sh, x, f)
    // can be louder than the vowel after it.
    double loudest = kFloorDb;
    for (const PitchFrame& f : track)
        if (f.hz > 0 && f.confidence >= kMinConfidence)
            loudest = std::max(loudest, f.levelDb);
    const double quiet = std::max(kFloorDb, loudest - kQuietDb);
    std::vector<bool> voiced(track.size());
    for (std::size_t i = 0; i < track.size(); ++i)
        voiced[i] = track[i].seconds >= 0 && track[i].hz > 0 && track[i].confidence >= kMinConfidence && track[i].levelDb >= quiet;

    // The longest voiced stretch, bridging short gaps.
    std::size_t bestFrom = 0, bestTo = 0, bestCount = 0;
    for (std::size_t i = 0; i < track.size();) {
        if (!voiced[i]) {
            ++i;
            continue;
        }
        std::size_t j = i, last = i, count = 0;
        while (j < track.size() && j - last <= std::size_t(kMaxGap)) {
            if (voiced[j]) {
                last = j;
                ++count;
            }
            ++j;
        }
        if (count > bestCount) {
            bestFrom = i;
            bestTo = last + 1;
            bestCount = count;
        }
        i = last + 1;
    }
    if (bestCount < std::size_t(kMinFrames))
        return out;

    std::vector<double> seconds, st;
    for (std::size_t i = bestFrom; i < bestTo; ++i) {
        if (!voiced[i])
            continue;
        seconds.push_back(track[i].seconds);
        st.push_back(semitonesOf(track[i].hz));
    }
    std::vector<double> fixed(st);
    const std::vector<bool> keep = smoothestPath(seconds, st, fixed);
    std::vector<double> keptSeconds, kept;
    for (std::size_t i = 0; i < st.size(); ++i) {
        if (!keep[i])
            continue;
        keptSeconds.push_back(seconds[i]);
        kept.push_back(fixed[i]);
    }
    if (kept.size() < std::size_t(kMinFrames))
        return out;
    // A running median of five removes single-frame jumps and keeps the slopes.
    out.seconds = keptSeconds;
    out.semitones.resize(kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const std::size_t from = i >= 2 ? i - 2 : 0;
        const std::size_t to = std::min(kept.size(), i + 3);
        out.semitones[i] = median(std::vector<double>(kept.begin() + std::ptrdiff_t(from), kept.begin() + std::ptrdiff_t(to)));
    }
    return out;
}

SpeakerRange SpeakerRange::guessFrom(const Contour& contour)
{
    SpeakerRange range;
    if (contour.empty())
        return range;
    // With nothing else known, a syllable is taken to sit a little above the middle of a voice
    // that spans about ten semitones.
    const double middle = median(contour.semitones);
    range.m_low = middle - 6;
    range.m_high = middle + 4;
    range.m_typicalSeconds = contour.duration();
    return range;
}

// The contour moved by an octave when its middle lies further than margin from the reference.
static Contour atOctaveOf(const Contour& contour, double reference, double margin)
{
    Contour out = contour;
    const double middle = median(contour.semitones);
    const double shift = middle < reference - margin ? 12 : middle > reference + margin ? -12 : 0;
    for (double& v : out.semitones)
        v += shift;
    return out;
}

SpeakerRange SpeakerRange::learn(const std::vector<Sample>& givenSamples)
{
    SpeakerRange range;
    // A syllable tracked an octave off the others is put back with them first.
    std::vector<double> middles;
    for (const Sample& s : givenSamples)
        if (!s.contour.empty())
            middles.push_back(median(s.contour.semitones));
    const double voice = median(middles);
    std::vector<Sample> samples = givenSamples;
    for (Sample& s : samples)
        if (!s.contour.empty())
            s.contour = atOctaveOf(s.contour, voice, s.tone == 3 ? 12 : 8); // the third tone sits low
    std::vector<double> all, durations;
    for (const Sample& s : samples) {
        all.insert(all.end(), s.contour.semitones.begin(), s.contour.semitones.end());
        if (!s.contour.empty())
            durations.push_back(s.contour.duration());
    }
    if (all.empty())
        return range;
    range.m_low = percentile(all, 0.03);
    range.m_high = std::max(percentile(all, 0.97), range.m_low + 3);
    range.m_calibrated = true;
    range.m_typicalSeconds = median(durations);
    std::array<int, 4> counts{};
    for (const Sample& s : samples) {
        if (s.contour.empty() || s.tone < 1 || s.tone > 4)
            continue;
        const std::size_t t = std::size_t(s.tone - 1);
        const Shape shape = range.shapeOf(s.contour);
        for (int k = 0; k < kShapePoints; ++k)
            range.m_shapes[t][std::size_t(k)] += shape[std::size_t(k)];
        ++counts[t];
    }
    for (std::size_t t = 0; t < 4; ++t) {
        range.m_haveShape[t] = counts[t] > 0;
        for (double& v : range.m_shapes[t])
            v = counts[t] ? v / counts[t] : 0;
    }
    return range;
}

Shape SpeakerRange::shapeOf(const Contour& contour) const { return resample(contour, m_low, m_high); }

std::vector<double> SpeakerRange::levelsOf(const Contour& c, int points) const
{
    std::vector<double> levels;
    const std::size_t n = c.semitones.size();
    if (n == 0 || points < 2 || !valid())
        return levels;
    for (int k = 0; k < points; ++k) {
        const double at = double(k) * double(n - 1) / double(points - 1);
        const std::size_t i = std::min(std::size_t(at), n - 1);
        const double f = at - double(i);
        const double st = i + 1 < n ? c.semitones[i] * (1 - f) + c.semitones[i + 1] * f : c.semitones[i];
        levels.push_back(level(st));
    }
    return levels;
}

const Shape* SpeakerRange::learntShape(int tone) const
{
    if (tone < 1 || tone > 4 || !m_haveShape[std::size_t(tone - 1)])
        return nullptr;
    return &m_shapes[std::size_t(tone - 1)];
}

ToneResult classifyTone(const PitchTrack& track, const SpeakerRange& range)
{
    return classifyTone(contourOf(track), range);
}

ToneResult classifyTone(const Contour& contour, const SpeakerRange& givenRange)
{
    ToneResult result;
    result.contour = contour;
    if (contour.empty()) {
        result.description = QStringLiteral("no voice was heard");
        return result;
    }
    const SpeakerRange range = givenRange.valid() ? givenRange : SpeakerRange::guessFrom(contour);
    // A syllable tracked a whole octave off the voice's range is a slip of the detector.
    const Contour mended = atOctaveOf(contour, (range.low() + range.high()) / 2, 9);
    result.contour = mended;
    result.shape = range.shapeOf(mended);

    std::array<double, 5> likelihood{};
    for (int tone = 1; tone <= 4; ++tone) {
        // A voice's own way of saying a tone, where calibration heard it, beats the textbook shape:
        // one speaker's second tone barely rises, another's first tone sags.
        const Shape* own = range.learntShape(tone);
        const Shape& model = own ? *own : kGenericShapes[std::size_t(tone - 1)];
        likelihood[std::size_t(tone)] = std::exp(-distance(result.shape, model) / (2 * kSpread * kSpread));
    }
    // The light tone is short and unstressed: it is told by its length more than its shape. Below
    // half the usual length it counts; a full tone cut short (by creak, or a voiceless start) still
    // wins down to a quarter. A pitch in the middle of the voice that moves little is unstressed
    // (a third tone cut short sits low, a first high), and wins from about a third of the usual
    // length down: his light ge, a and o said alone are that long.
    const double typical = range.typicalSeconds() > 0 ? range.typicalSeconds() : 0.3;
    const double shortness = contour.duration() / typical;
    double lightLikelihood = 0;
    if (shortness < 0.5) {
        constexpr double kUnstressedFrom = 0.4, kUnstressedBelow = 0.8; // mean level
        constexpr double kUnstressedMoves = 0.35; // levels between lowest and highest
        const double best = *std::max_element(likelihood.begin() + 1, likelihood.end());
        const auto [lowest, highest] = std::minmax_element(result.shape.begin(), result.shape.end());
        const double middle = mean(result.shape);
        const bool unstressed = middle >= kUnstressedFrom && middle < kUnstressedBelow && *highest - *lowest < kUnstressedMoves;
        // Light equals the best full tone at a quarter of the usual length, or at 0.35 if unstressed.
        lightLikelihood = std::max(best, 0.05) * (0.5 - shortness) / (unstressed ? 0.15 : 0.25);
    }
    likelihood[0] = lightLikelihood;

    double total = 0;
    for (double l : likelihood)
        total += l;
    if (total <= 0) {
        // Far from every tone: still name the nearest.
        total = 1;
    }
    int best = 1;
    for (int t = 0; t <= 4; ++t) {
        result.scores[std::size_t(t)] = likelihood[std::size_t(t)] / total;
        if (likelihood[std::size_t(t)] > likelihood[std::size_t(best)])
            best = t;
    }
    result.tone = best;
    result.confidence = result.scores[std::size_t(best)];
    result.description = describeShape(result.shape, contour.duration(), typical);
    return result;
}

QString describeShape(const Shape& shape, double seconds, double typicalSeconds)
{
    const double start = (shape[0] + shape[1]) / 2;
    const double end = (shape[kShapePoints - 1] + shape[kShapePoints - 2]) / 2;
    const auto lowest = std::min_element(shape.begin(), shape.end());
    const auto highest = std::max_element(shape.begin(), shape.end());
    const double lowAt = double(lowest - shape.begin()) / (kShapePoints - 1);
    const double highAt = double(highest - shape.begin()) / (kShapePoints - 1);
    const double movedThreshold = 0.18;
    QString words;
    if (*highest - *lowest < movedThreshold) {
        words = QStringLiteral("stayed %1 and level").arg(levelWord((start + end) / 2));
    } else if (lowAt > 0.2 && lowAt < 0.8 && start - *lowest > 0.1 && end - *lowest > 0.1) {
        words = QStringLiteral("started %1, dipped %2 and came back up to %3")
                    .arg(levelWord(start), *lowest < 0.33 ? QStringLiteral("low") : QStringLiteral("down"),
                         levelWord(end));
    } else if (highAt > 0.2 && highAt < 0.8 && *highest - start > 0.12 && *highest - end > 0.12) {
        words = QStringLiteral("rose from %1 to %2 and fell again").arg(levelWord(start), levelWord(*highest));
    } else if (end > start) {
        const QString from = levelWord(start), to = levelWord(end);
        words = from == to ? QStringLiteral("rose a little, staying %1").arg(from)
                           : QStringLiteral("rose from %1 to %2").arg(from, to);
    } else {
        const QString from = levelWord(start), to = levelWord(end);
        words = from == to ? QStringLiteral("fell a little, staying %1").arg(from)
                           : QStringLiteral("started %1 and fell to %2").arg(from, to);
    }
    if (typicalSeconds > 0 && seconds < 0.5 * typicalSeconds)
        words += QStringLiteral(", short and light");
    return words;
}

QString toneName(int tone)
{
    switch (tone) {
    case 1:
        return QStringLiteral("first tone (high and level)");
    case 2:
        return QStringLiteral("second tone (rising)");
    case 3:
        return QStringLiteral("third tone (low, dipping)");
    case 4:
        return QStringLiteral("fourth tone (falling)");
    case 0:
        return QStringLiteral("light tone (short and unstressed)");
    default:
        return QStringLiteral("no tone");
    }
}

QString hintFor(int wanted, const ToneResult& heard)
{
    if (heard.tone < 0)
        return QStringLiteral("Nothing voiced was heard: say the syllable a little louder and closer to the microphone.");
    if (heard.tone == wanted) {
        if (heard.confidence < 0.6)
            return QStringLiteral("Right tone, but not clearly: make the movement of your voice a little bigger.");
        return QStringLiteral("Well done: that is the tone.");
    }
    const double start = (heard.shape[0] + heard.shape[1]) / 2;
    switch (wanted) {
    case 1:
        return start < 0.6 ? QStringLiteral("Start higher and hold the pitch steady to the end, as if singing one note.")
                           : QStringLiteral("Hold the pitch steady to the end: do not let it rise or fall.");
    case 2:
        return heard.tone == 3 ? QStringLiteral("Do not dip first: start in the middle and rise straight up, as in a surprised \"what?\"")
                               : QStringLiteral("Start in the middle of your voice and let it rise to the top, as in a surprised \"what?\"");
    case 3:
        return QStringLiteral("Go down low and stay there a moment before letting it come up a little; keep it relaxed.");
    case 4:
        return start < 0.6 ? QStringLiteral("Start at the top of your voice and drop sharply, as in a firm \"no!\"")
                           : QStringLiteral("Drop further and faster, all the way down, as in a firm \"no!\"");
    case 0:
        return QStringLiteral("Say it short and light, without stress, a little lower than the syllable before it.");
    default:
        return QString();
    }
}

} // namespace zixue::tones
