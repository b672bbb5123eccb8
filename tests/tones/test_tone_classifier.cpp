// The tone classifier on pitch contours made to measure, the tracker on synthetic voices, and the
// recording folder names.
#include "tones/pitch_track.h"
#include "tones/recordings.h"
#include "tones/tone_classifier.h"

#include <QTest>

#include <cmath>
#include <functional>

using namespace zixue::tones;

namespace {

// A contour of `seconds` whose pitch follows f(t) for t in 0..1, in semitones above 100 Hz.
Contour contour(double seconds, const std::function<double(double)>& f)
{
    // Builds one frame every 10 ms, so `seconds` sets the frame count, truncated: 0.12 s gives
    // about 12 frames. Each frame's pitch is f sampled evenly from t = 0 to t = 1.
    Contour c;
    const int n = int(seconds * 100);
    for (int i = 0; i < n; ++i) {
        c.seconds.push_back(i * 0.01);
        // Dividing by n - 1 rather than n makes the last frame land exactly on f(1), so a fall
        // written as 18 - 9t really ends at 9.
        c.semitones.push_back(f(double(i) / (n - 1)));
    }
    return c;
}

// A voice from 8 to 18 semitones above 100 Hz (160 to 285 Hz).
constexpr double kLow = 8, kHigh = 18;
// Level at 17 semitones, one below the top of the voice.
Contour tone1() { return contour(0.35, [](double) { return 17.0; }); }
// Rises from 12.5 to 17.5. Because it grows with t squared, it starts nearly flat and rises most
// steeply at the end.
Contour tone2() { return contour(0.35, [](double t) { return 12.5 + 5 * t * t; }); }
// Starts at 11 and reaches its lowest, 8, where 0.8πt = π/2, that is at t = 0.625. It then climbs
// back only to about 9.2 at t = 1, because sin(0.8π) ≈ 0.59.
Contour tone3() { return contour(0.35, [](double t) { return 11 - 3 * std::sin(M_PI * t * 0.8); }); }
// Falls across the whole voice, from 18 to 9, over 0.30 s.
Contour tone4() { return contour(0.30, [](double t) { return 18 - 9 * t; }); }

SpeakerRange calibrated()
{
    // Learns the range from one contour of each tone, each labelled with its tone. Together they
    // span 8 (the dip of tone3) to 18 (the start of tone4), which rangeLearnt checks.
    return SpeakerRange::learn({{tone1(), 1}, {tone2(), 2}, {tone3(), 3}, {tone4(), 4}});
}

// A voice with a few harmonics gliding from f0 to f1 Hz.
std::vector<float> voice(double seconds, double f0, double f1)
{
    // One sample per tick of the tracker's sample rate, truncated.
    const int n = int(seconds * PitchTracker::kSampleRate);
    std::vector<float> samples(static_cast<std::size_t>(n));
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        // t = i / n never reaches 1, so the last sample's frequency falls just short of f1.
        const double t = double(i) / n;
        // Adds each sample's own frequency to the running phase. This makes the frequency glide
        // smoothly, whereas sin(2π·f(t)·t) would sweep twice as far as intended.
        phase += 2 * M_PI * (f0 + (f1 - f0) * t) / PitchTracker::kSampleRate;
        // Three harmonics with the fundamental strongest. The sum never exceeds 0.3 + 0.15 + 0.08
        // = 0.53 in magnitude.
        samples[std::size_t(i)] = float(0.3 * std::sin(phase) + 0.15 * std::sin(2 * phase) + 0.08 * std::sin(3 * phase));
    }
    return samples;
}

// The voice after `lead` seconds without it, all of it over a constant offset and 60 Hz mains hum,
// as some recordings are.
std::vector<float> overHum(const std::vector<float>& voiced, double lead, double offset, double hum)
{
    // The lead-in measured in samples, truncated. 0.2 s becomes 0.2 × kSampleRate samples of
    // offset and hum only.
    const std::size_t skip = std::size_t(lead * PitchTracker::kSampleRate);
    std::vector<float> samples(skip + voiced.size(), 0.0f);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = double(i) / PitchTracker::kSampleRate;
        // Offset and hum run under every sample, lead-in included. The voice is added only once i
        // reaches skip.
        samples[i] = float(offset + hum * std::sin(2 * M_PI * 60 * t)) + (i >= skip ? voiced[i - skip] : 0.0f);
    }
    return samples;
}

} // namespace

class TestToneClassifier : public QObject
{
    Q_OBJECT
private slots:
    void tellsTones_data();
    void tellsTones();
    void rangeLearnt();
    void octaveSlipMended_data();
    void octaveSlipMended();
    void nothingVoiced();
    void hints();
    void trackerFollowsAGlide_data();
    void trackerFollowsAGlide();
    void voiceAfterALoudHiss();
    void trackerInPiecesAgreesWithWhole();
    void recordingFolders_data();
    void recordingFolders();
};

void TestToneClassifier::tellsTones_data()
{
    QTest::addColumn<Contour>("contour");
    QTest::addColumn<bool>("calibrate");
    QTest::addColumn<int>("tone");
    QTest::addColumn<QString>("words");
    // The four calibration contours must come back as their own tones.
    QTest::newRow("level high") << tone1() << true << 1 << "stayed high and level";
    QTest::newRow("rising") << tone2() << true << 2 << "rose from mid to high";
    QTest::newRow("dipping") << tone3() << true << 3 << "dipped";
    QTest::newRow("falling") << tone4() << true << 4 << "started high and fell to low";
    // Eight frames that fall only one semitone around mid pitch give the light tone, 0.
    QTest::newRow("short and light") << contour(0.08, [](double t) { return 12 - t; }) << true << 0 << "short and light";
    // A third of the usual length: light when its pitch is unstressed (mid, nearly level), not when
    // it is a full tone cut short.
    QTest::newRow("light, under a third as long") << contour(0.10, [](double t) { return 13.5 - t; }) << true << 0 << "short and light";
    // About a third of tone1's 0.35 s. It is level but high, so it is read as a first tone and not
    // as a light one.
    QTest::newRow("high and level, a third as long") << contour(0.12, [](double) { return 17.0; }) << true << 1 << "stayed high";
    // Level at 8.5, just above the learnt low of 8, so it is read as a third tone.
    QTest::newRow("low and level, a third as long") << contour(0.12, [](double) { return 8.5; }) << true << 3 << "stayed low";
    // The tone4 fall squeezed into 0.12 s is still a fourth tone.
    QTest::newRow("falling, a third as long") << contour(0.12, [](double t) { return 18 - 9 * t; }) << true << 4 << "fell to low";
    // A voice a whole octave lower says the same tones the same way.
    QTest::newRow("falling, uncalibrated") << contour(0.3, [](double t) { return 6 - 9 * t; }) << false << 4 << "fell";
    // Rises from -2 to 4 semitones, below 100 Hz at the start. It uses the rising shape of tone2.
    QTest::newRow("rising, uncalibrated") << contour(0.3, [](double t) { return -2 + 6 * t * t; }) << false << 2 << "rose";
}

void TestToneClassifier::tellsTones()
{
    QFETCH(Contour, contour);
    QFETCH(bool, calibrate);
    QFETCH(int, tone);
    QFETCH(QString, words);
    // A default-constructed SpeakerRange stands for a learner who has not calibrated.
    const ToneResult r = classifyTone(contour, calibrate ? calibrated() : SpeakerRange());
    QCOMPARE(r.tone, tone);
    // Confidence must lie in (0.3, 1].
    QVERIFY2(r.confidence > 0.3 && r.confidence <= 1.0, qPrintable(QString::number(r.confidence)));
    QVERIFY2(r.description.contains(words), qPrintable(r.description));
    // The per-tone scores must add up to 1 within 1e-9.
    double total = 0;
    for (double s : r.scores)
        total += s;
    QVERIFY(std::abs(total - 1) < 1e-9);
}

void TestToneClassifier::rangeLearnt()
{
    const SpeakerRange range = calibrated();
    QVERIFY(range.calibrated());
    // The learnt low must be within one semitone of kLow, and the learnt high within one of kHigh.
    QVERIFY(std::abs(range.low() - kLow) < 1.0);
    QVERIFY(std::abs(range.high() - kHigh) < 1.0);
    QVERIFY(range.learntShape(4));
    // Measured within the 8 to 18 range, tone4 starts at (18 - 8) / 10 = 1.0 and ends at (9 - 8) /
    // 10 = 0.1. That is why the checks are > 0.8 for its first shape point and < 0.2 for its last.
    QVERIFY((*range.learntShape(4))[0] > 0.8 && (*range.learntShape(4))[kShapePoints - 1] < 0.2);
    // Learning from no samples gives an invalid range.
    QVERIFY(!SpeakerRange::learn({}).valid());
}

void TestToneClassifier::octaveSlipMended_data()
{
    // Frames from..to of a falling tone whose pitch the tracker multiplied by factor.
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<double>("factor");
    // A factor of 0.5 puts frames 12 to 15 twelve semitones too low.
    QTest::newRow("halved in the middle") << 12 << 16 << 0.5;
    QTest::newRow("halved to the end") << 22 << 30 << 0.5;
    // A factor of 2.0 puts the first six frames an octave too high.
    QTest::newRow("doubled at the start") << 0 << 6 << 2.0;
}

void TestToneClassifier::octaveSlipMended()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(double, factor);
    PitchTrack track;
    for (int i = 0; i < 30; ++i) {
        // The true pitch is a straight fall from 18 to 9 semitones over 30 frames, converted to
        // Hz.
        double hz = hzOf(18 - 9 * i / 29.0);
        if (i >= from && i < to)
            hz *= factor;
        track.push_back({i * 0.01, hz, 0.9, -20});
    }
    const Contour c = contourOf(track);
    // The mended contour must keep all 30 frames rather than drop the slipped ones.
    QCOMPARE(int(c.semitones.size()), 30);
    for (std::size_t i = 0; i < c.semitones.size(); ++i)
        QVERIFY2(std::abs(c.semitones[i] - (18 - 9 * double(i) / 29.0)) < 0.5, qPrintable(QString::number(i)));
    // Classifying the unmended track must still give a fourth tone.
    QCOMPARE(classifyTone(track, calibrated()).tone, 4);
}

void TestToneClassifier::nothingVoiced()
{
    // Forty frames, all with 0 Hz.
    PitchTrack silence(40, PitchFrame{0, 0, 0, -90});
    const ToneResult r = classifyTone(silence, calibrated());
    QCOMPARE(r.tone, -1);
    QVERIFY(hintFor(1, r).contains(QStringLiteral("louder")));
    // An empty track with an uncalibrated range also gives -1 rather than failing.
    QCOMPARE(classifyTone(PitchTrack{}, SpeakerRange()).tone, -1);
}

void TestToneClassifier::hints()
{
    const SpeakerRange range = calibrated();
    // Hints compare the wanted tone, given first, with the tone heard. When they match, the hint
    // praises.
    QVERIFY(hintFor(4, classifyTone(tone4(), range)).startsWith(QStringLiteral("Well done")));
    // A third tone said when a second was wanted gets a hint about the dip.
    QVERIFY(hintFor(2, classifyTone(tone3(), range)).contains(QStringLiteral("dip")));
    // A fourth tone said when a first was wanted gets a hint to keep the pitch steady.
    QVERIFY(hintFor(1, classifyTone(tone4(), range)).contains(QStringLiteral("steady")));
}

void TestToneClassifier::trackerFollowsAGlide_data()
{
    QTest::addColumn<double>("lead");
    QTest::addColumn<double>("offset");
    QTest::addColumn<double>("hum");
    QTest::newRow("clean") << 0.0 << 0.0 << 0.0;
    // Offset and hum are as loud as a quiet vowel: still not taken for one.
    QTest::newRow("over hum and an offset") << 0.2 << -0.03 << 0.004;
}

void TestToneClassifier::trackerFollowsAGlide()
{
    QFETCH(double, lead);
    QFETCH(double, offset);
    QFETCH(double, hum);
    // The voice glides from 120 to 180 Hz over 0.4 s.
    const PitchTrack track = trackPitch(overHum(voice(0.4, 120, 180), lead, offset, hum));
    const Contour c = contourOf(track);
    // At least 0.3 s of the 0.4 s glide must be voiced.
    QVERIFY(c.duration() > 0.3);
    // No frame may be voiced more than 20 ms before the voice begins, so offset and hum alone are
    // never taken as voice.
    QVERIFY2(c.seconds.front() > lead - 0.02, qPrintable(QString::number(c.seconds.front())));
    // Within a quarter tone of the glide, away from the ends where the window sees silence.
    int checked = 0;
    for (std::size_t i = 0; i < c.seconds.size(); ++i) {
        // Position within the glide, from 0 at its start to 1 at its end.
        const double t = (c.seconds[i] - lead) / 0.4;
        if (t < 0.1 || t > 0.9)
            continue;
        // The glide is linear in Hz, so at t = 0.5 the expected pitch is 150 Hz, converted to
        // semitones.
        const double expected = semitonesOf(120 + 60 * t);
        QVERIFY2(std::abs(c.semitones[i] - expected) < 0.5,
                 qPrintable(QStringLiteral("%1 s: %2 st, expected %3").arg(c.seconds[i]).arg(c.semitones[i]).arg(expected)));
        ++checked;
    }
    // Requires more than 20 checked frames, so a track that is almost empty cannot pass.
    QVERIFY(checked > 20);
}

void TestToneClassifier::voiceAfterALoudHiss()
{
    // "shā" said softly: the hiss is far louder than the vowel, and must not make it count as quiet.
    std::vector<float> samples;
    // A fixed seed makes the hiss the same on every run.
    unsigned seed = 1;
    // 0.2 s of hiss comes before the vowel.
    for (int i = 0; i < PitchTracker::kSampleRate / 5; ++i) {
        seed = seed * 1103515245u + 12345u;
        // Takes bits from 16 upward, modulo 1000, then centres the result, giving values from -0.5
        // to 0.499 in steps of 0.001.
        samples.push_back(float((seed >> 16) % 1000) / 1000.0f - 0.5f);
    }
    for (float s : voice(0.3, 200, 200))
        samples.push_back(0.08f * s);
    const Contour c = contourOf(trackPitch(samples));
    // More than 0.2 s of the 0.3 s vowel must still be tracked.
    QVERIFY2(c.duration() > 0.2, qPrintable(QString::number(c.duration())));
    // The middle frame of the contour must be within half a semitone of 200 Hz.
    QVERIFY(std::abs(c.semitones[c.semitones.size() / 2] - semitonesOf(200)) < 0.5);
}

void TestToneClassifier::trackerInPiecesAgreesWithWhole()
{
    const std::vector<float> samples = voice(0.3, 200, 150);
    PitchTracker pieces;
    for (std::size_t at = 0; at < samples.size(); at += 97)
        pieces.feed(samples.data() + at, std::min<std::size_t>(97, samples.size() - at));
    PitchTracker whole;
    whole.feed(samples.data(), samples.size());
    // Feeding in pieces must give the same number of frames, each with the same pitch as feeding
    // everything at once.
    QCOMPARE(pieces.track().size(), whole.track().size());
    for (std::size_t i = 0; i < whole.track().size(); ++i)
        QCOMPARE(pieces.track()[i].hz, whole.track()[i].hz);
}

void TestToneClassifier::recordingFolders_data()
{
    QTest::addColumn<QString>("syllable");
    QTest::addColumn<int>("tone");
    QTest::addColumn<QString>("folder");
    // The first tone gets no digit.
    QTest::newRow("ma first") << "ma" << 1 << "ㄇㄚ";
    // The light tone, 0, gets the suffix "1".
    QTest::newRow("ma light") << "ma" << 0 << "ㄇㄚ1";
    // zhi is spelled with its initial alone.
    QTest::newRow("zhi") << "zhi" << 4 << "ㄓ4";
    QTest::newRow("lü") << "lü" << 3 << "ㄌㄩ3";
    QTest::newRow("xiong") << "xiong" << 2 << "ㄒㄩㄥ2";
    QTest::newRow("yuan") << "yuan" << 2 << "ㄩㄢ2";
    // After j the vowel u is written ㄩ.
    QTest::newRow("ju") << "ju" << 1 << "ㄐㄩ";
    QTest::newRow("dong") << "dong" << 4 << "ㄉㄨㄥ4";
    // Anything that is not a syllable of the inventory, including text that looks like a path,
    // gives an empty folder name.
    QTest::newRow("not a syllable") << "bü" << 1 << "";
    QTest::newRow("path-like text") << "../ma" << 1 << "";
}

void TestToneClassifier::recordingFolders()
{
    QFETCH(QString, syllable);
    QFETCH(int, tone);
    QFETCH(QString, folder);
    QCOMPARE(recordingFolder(syllable, tone), folder);
}

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestToneClassifier)
#include "test_tone_classifier.moc"
