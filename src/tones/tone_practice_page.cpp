/*
 * Lets a learner pick a syllable, hear the speaker's clip, record their own voice and compare the
 * two pitch contours drawn on a shared scale. loadModel tracks the speaker's clip and classifies
 * it against a range learnt once from his own mā má mǎ mà (ensureModelRange). A recording runs
 * from startRecording through readInput, which turns raw device bytes into mono floats at the
 * tracker's rate, to feedSamples, which feeds the pitch tracker and stops on trailing silence or
 * at the length limit. stopRecording flushes the tracker and hands the contour to finishAttempt,
 * which either stores a calibration sample or classifies the attempt and shows a hint. m_recording
 * guards every step, and m_calibrationStep counts the four calibration syllables until it is set
 * to -1 after the fourth.
 */
#include "tones/tone_practice_page.h"

#include "pinyin/syllable_inventory.h"
#include "services/colours.h"
#include "services/fonts.h"
#include "services/procedures.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QMediaDevices>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zixue::tones {

namespace {

// Points per contour handed to levelsOf for drawing, evenly spaced in time from start to end.
constexpr int kDrawPoints = 48;
// Levels drawn: a little room below the bottom and above the top of a voice's range.
constexpr double kViewLow = -0.25;
constexpr double kViewHigh = 1.25;
// A frame counts as voice for the automatic stop only with a pitch, confidence above 0.5 and a
// level above this many dB; this is a stricter test than the classifier's own.
constexpr double kVoicedDb = -45;

// Indexed by m_calibrationStep 0..3; the tone recorded for each is its index plus one, and the
// strings are read with QString::fromUtf8.
const char* const kCalibrationSyllables[] = {"m\u0101", "m\u00E1", "m\u01CE", "m\u00E0"};

// Function-local static holding the callback set by setTonePracticeOpener; it stays empty until
// that is called.
std::function<void(const QString&)>& opener()
{
    static std::function<void(const QString&)> f;
    return f;
}

// Function-local static set by setModelClipResolver; when set, it turns a clip name into a file
// path instead of the default folder lookup.
std::function<QString(const QString&)>& resolver()
{
    static std::function<QString(const QString&)> f;
    return f;
}

QString clipPath(const QString& clip)
{
    // Without a resolver the path is the word folder plus the clip name plus ".wma", so "p0371"
    // becomes that folder followed by "p0371.wma".
    return resolver() ? resolver()(clip) : soundFolderPath(kWordFolder) + clip + QStringLiteral(".wma");
}

QLabel* makeLabel(const QString& name, QWidget* parent, QRect geometry, const QFont& font)
{
    // The parent owns the label; word wrap with top-left alignment lets two-line hints fit their
    // fixed boxes.
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setFont(font);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QPushButton* makeButton(const QString& name, const QString& caption, QWidget* parent, QRect geometry)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    // The space bar belongs to Record, wherever the focus is on the page.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

// Shared by the view's lines, its key and the syllable caption, so the caption matches the
// speaker's line.
const QColor ContourView::kModelColour{30, 90, 200};
const QColor ContourView::kLearnerColour{230, 100, 0};

ContourView::ContourView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("contourView"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

// The Shape pointer is ignored; only the levels are kept and drawn.
void ContourView::setModel(const Shape*, const std::vector<double>& levels)
{
    m_model = levels;
    update();
}

void ContourView::setLearner(const std::vector<double>& levels)
{
    m_learner = levels;
    update();
}

void ContourView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset leaves room on the left for the band names and below for the start and end labels.
    const QRectF area = QRectF(rect()).adjusted(46, 10, -12, -24);
    auto yOf = [&](double level) {
        // Levels from -0.25 to 1.25 span the area's height: level 0.5 gives (0.5 + 0.25) / 1.5 =
        // 0.5, the middle, and a level of 1.6 is clamped to the top edge.
        const double v = std::clamp(level, kViewLow, kViewHigh);
        return area.bottom() - (v - kViewLow) / (kViewHigh - kViewLow) * area.height();
    };
    // The voice's range in three bands, named as a learner thinks of them.
    p.setFont(fonts::sans(11));
    const struct {
        double from, to;
        const char* name;
    } bands[] = {{0.67, 1.0, "high"}, {0.33, 0.67, "mid"}, {0.0, 0.33, "low"}};
    for (const auto& band : bands) {
        const QRectF r(area.left(), yOf(band.to), area.width(), yOf(band.from) - yOf(band.to));
        // Only the mid band, picked by its first letter, gets the lighter fill, so it stands out
        // between high and low.
        p.fillRect(r, band.name[0] == 'm' ? QColor(246, 246, 250) : QColor(236, 240, 248));
        p.setPen(QColor(110, 110, 110));
        p.drawText(QRectF(0, r.top(), area.left() - 6, r.height()), Qt::AlignRight | Qt::AlignVCenter,
                   QString::fromLatin1(band.name));
    }
    p.setPen(QColor(200, 200, 210));
    p.drawRect(area);
    p.setPen(QColor(110, 110, 110));
    p.drawText(QRectF(area.left(), area.bottom() + 4, area.width(), 18), Qt::AlignLeft, QStringLiteral("start"));
    p.drawText(QRectF(area.left(), area.bottom() + 4, area.width(), 18), Qt::AlignRight, QStringLiteral("end"));

    auto draw = [&](const std::vector<double>& levels, const QColor& colour, qreal width) {
        // One point cannot make a line, so an empty or single-level contour draws nothing.
        if (levels.size() < 2)
            return;
        QPainterPath path;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            // Points are spread evenly across the width by index, not by time, so a short attempt
            // and a long clip span the same width.
            const QPointF pt(area.left() + area.width() * double(i) / double(levels.size() - 1), yOf(levels[i]));
            if (i == 0)
                path.moveTo(pt);
            else
                path.lineTo(pt);
        }
        p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
    };
    // The model is drawn first and wider so the learner's thinner line stays visible on top of it.
    draw(m_model, kModelColour, 5);
    draw(m_learner, kLearnerColour, 3.5);

    // Key
    p.setFont(fonts::sans(11));
    // The key sits in the top right corner, 190 pixels in from the right edge.
    const QPointF key(area.right() - 190, area.top() + 6);
    p.setPen(QPen(kModelColour, 4));
    p.drawLine(key + QPointF(0, 7), key + QPointF(22, 7));
    p.setPen(QColor(60, 60, 60));
    p.drawText(key + QPointF(28, 12), QStringLiteral("speaker"));
    p.setPen(QPen(kLearnerColour, 3));
    p.drawLine(key + QPointF(95, 7), key + QPointF(117, 7));
    p.setPen(QColor(60, 60, 60));
    p.drawText(key + QPointF(123, 12), QStringLiteral("you"));
}

TonePracticePage::TonePracticePage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TntFormTones"));
    setFixedSize(kWidth, kHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // Strong focus together with the WidgetWithChildrenShortcut context lets the space bar reach
    // Record wherever the focus is on the page.
    setFocusPolicy(Qt::StrongFocus);

    m_syllables = new QComboBox(this);
    m_syllables->setObjectName(QStringLiteral("syllableBox"));
    m_syllables->setGeometry(10, 8, 104, 28);
    m_syllables->setFont(fonts::mono(16, true));
    m_syllables->setFocusPolicy(Qt::ClickFocus);
    for (const pinyin::ToneSyllable& s : pinyin::SyllableInventory::instance().syllables())
        m_syllables->addItem(s.marked, s.clip);
    m_syllables->setMaxVisibleItems(20);

    m_play = makeButton(QStringLiteral("playButton"), QStringLiteral("Listen"), this, QRect(122, 8, 72, 28));
    m_record = makeButton(QStringLiteral("recordButton"), QStringLiteral("Record"), this, QRect(200, 8, 84, 28));
    m_record->setToolTip(QStringLiteral("Record your voice (space bar)"));
    m_calibrate = makeButton(QStringLiteral("calibrateButton"), QStringLiteral("Set my range"), this, QRect(290, 8, 108, 28));
    m_calibrate->setToolTip(QStringLiteral("Say m\u0101, m\u00E1, m\u01CE, m\u00E0 once so the page knows how high and low your voice goes"));
    m_meter = new QProgressBar(this);
    m_meter->setObjectName(QStringLiteral("levelMeter"));
    m_meter->setGeometry(408, 13, 185, 18);
    m_meter->setRange(0, 100);
    m_meter->setValue(0);
    m_meter->setTextVisible(false);
    m_meter->setToolTip(QStringLiteral("Microphone level"));

    m_syllableLabel = makeLabel(QStringLiteral("syllableLabel"), this, QRect(10, 42, 130, 36), fonts::mono(24, true));
    QPalette caption = m_syllableLabel->palette();
    caption.setColor(QPalette::WindowText, ContourView::kModelColour);
    m_syllableLabel->setPalette(caption);
    m_modelLabel = makeLabel(QStringLiteral("modelLabel"), this, QRect(140, 44, 453, 36), fonts::sans(12));
    m_view = new ContourView(this);
    m_view->setGeometry(10, 82, 583, 226);
    m_heard = makeLabel(QStringLiteral("heardLabel"), this, QRect(10, 314, 583, 36), fonts::sans(13, true));
    m_hint = makeLabel(QStringLiteral("hintLabel"), this, QRect(10, 350, 583, 34), fonts::sans(12));
    m_message = makeLabel(QStringLiteral("messageLabel"), this, QRect(10, 384, 583, 28), fonts::sans(11));
    QPalette red = m_message->palette();
    red.setColor(QPalette::WindowText, QColor(170, 30, 30));
    m_message->setPalette(red);

    // Changing the syllable reloads the model, which also clears the learner's last attempt.
    connect(m_syllables, &QComboBox::currentIndexChanged, this, [this] { loadModel(); });
    connect(m_play, &QPushButton::clicked, this, &TonePracticePage::playModel);
    connect(m_record, &QPushButton::clicked, this, &TonePracticePage::toggleRecording);
    connect(m_calibrate, &QPushButton::clicked, this, &TonePracticePage::startCalibration);
    auto* space = new QShortcut(QKeySequence(Qt::Key_Space), this);
    space->setContext(Qt::WidgetWithChildrenShortcut);
    connect(space, &QShortcut::activated, this, &TonePracticePage::toggleRecording);

    m_watch.setInterval(50);
    // feedSamples can only stop a recording when input arrives; if the device delivers nothing,
    // this check stops it 1.5 s after kMaxRecordMs.
    connect(&m_watch, &QTimer::timeout, this, [this] {
        // Input that stops arriving must not leave the page recording for ever.
        if (m_recording && m_recordClock.elapsed() > kMaxRecordMs + 1500) {
            stopRecording();
            if (m_result.tone < 0)
                showMessage(QStringLiteral("No sound came from the microphone. Check that it is connected and not muted."));
        }
    });

    const int first = m_syllables->findData(QStringLiteral("p0371")); // mā
    // Starts on clip p0371, falling back to the first item when it is absent.
    m_syllables->setCurrentIndex(first >= 0 ? first : 0);
    // Called directly because setCurrentIndex emits no change signal when the index is already the
    // current one.
    loadModel();
}

TonePracticePage::~TonePracticePage()
{
    // The source is a child of the page and is deleted with it; stopping it first ends capture
    // before the page goes away.
    if (m_source)
        m_source->stop();
}

bool TonePracticePage::setSyllable(const QString& clip)
{
    const int index = m_syllables->findData(clip);
    // An unknown clip leaves the page unchanged and returns false.
    if (index < 0)
        return false;
    // Selecting the current index again emits no signal, so the model is reloaded directly.
    if (index == m_syllables->currentIndex())
        loadModel();
    else
        m_syllables->setCurrentIndex(index);
    return true;
}

QString TonePracticePage::syllableClip() const { return m_syllables->currentData().toString(); }

void TonePracticePage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The warning is skipped while recording, so a message from a running attempt is not
    // overwritten.
    if (QMediaDevices::audioInputs().isEmpty() && !m_recording)
        showMessage(QStringLiteral("No microphone was found: you can still listen and see the speaker's pitch. "
                                   "Connect one to record yourself."));
}

void TonePracticePage::ensureModelRange()
{
    // Runs once per page even when it fails; with no voiced sample learn gives an invalid range,
    // and loadModel then guesses one from each clip.
    if (m_modelRangeTried)
        return;
    m_modelRangeTried = true;
    // The speaker's range, from his own mā má mǎ mà.
    std::vector<SpeakerRange::Sample> samples;
    for (int tone = 1; tone <= 4; ++tone) {
        // Only the ma syllables for tones 1..4 that exist in the inventory and whose files can be
        // tracked become samples.
        const pinyin::ToneSyllable* s = pinyin::SyllableInventory::instance().find(QStringLiteral("ma"), tone);
        if (!s)
            continue;
        if (const auto track = trackFile(clipPath(s->clip)))
            samples.push_back({contourOf(*track), tone});
    }
    m_modelRange = SpeakerRange::learn(samples);
}

void TonePracticePage::loadModel()
{
    const QString clip = syllableClip();
    const pinyin::ToneSyllable* s = pinyin::SyllableInventory::instance().byClip(clip);
    m_syllableLabel->setText(s ? s->marked : QString());
    // A new model clears the learner's result, line and text, so no old attempt is shown against a
    // different syllable.
    m_result = ToneResult();
    m_view->setLearner({});
    m_heard->clear();
    m_hint->clear();
    ensureModelRange();
    const auto track = trackFile(clipPath(clip));
    if (!track) {
        m_modelContour = Contour();
        m_modelResult = ToneResult();
        m_view->setModel(nullptr, {});
        m_modelLabel->setText(QStringLiteral("The speaker's recording of this syllable is missing."));
        return;
    }
    m_modelContour = contourOf(*track);
    m_modelResult = classifyTone(m_modelContour, m_modelRange);
    // When no range was learnt, the drawing uses the same guess that classifyTone makes, so the
    // line and the description agree.
    const SpeakerRange& range = m_modelRange.valid() ? m_modelRange : SpeakerRange::guessFrom(m_modelContour);
    m_view->setModel(&m_modelResult.shape, range.levelsOf(m_modelResult.contour, kDrawPoints));
    m_modelLabel->setText(s ? QStringLiteral("%1: the speaker's voice %2.").arg(toneName(s->tone), m_modelResult.description)
                     : QString());
}

void TonePracticePage::playModel()
{
    // Playback is refused while recording so the speaker's clip is not picked up by the
    // microphone.
    if (m_recording)
        return;
    // PlayEnabled is raised only for this call and lowered straight after it.
    PlayEnabled = 1;
    PlayClips(syllableClip(), kWordFolder);
    PlayEnabled = 0;
}

void TonePracticePage::startCalibration()
{
    // A recording is stopped first; stopRecording runs finishAttempt, and the clear that follows
    // keeps any sample it stored out of the new calibration.
    if (m_recording)
        stopRecording();
    m_calibration.clear();
    m_calibrationStep = 0;
    updateCalibrationPrompt();
}

void TonePracticePage::updateCalibrationPrompt()
{
    // The step index chooses which of the four syllables to ask for next.
    m_heard->setText(QStringLiteral("Setting your range: press Record (or the space bar) and say %1.")
                         .arg(QString::fromUtf8(kCalibrationSyllables[m_calibrationStep])));
    m_hint->setText(QStringLiteral("Step %1 of 4. Say each syllable once, in your normal voice.").arg(m_calibrationStep + 1));
}

void TonePracticePage::toggleRecording()
{
    if (m_recording)
        stopRecording();
    else
        startRecording();
}

void TonePracticePage::showMessage(const QString& text) { m_message->setText(text); }

void TonePracticePage::startRecording()
{
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull()) {
        showMessage(QStringLiteral("No microphone was found: you can still listen and see the speaker's pitch. "
                                   "Connect one to record yourself."));
        return;
    }
    QAudioFormat format;
    // Asks for mono 16-bit audio at the tracker's own rate; when the device refuses, its preferred
    // format is used and readInput converts it.
    format.setSampleRate(PitchTracker::kSampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
        format = device.preferredFormat();
    m_inputFormat = format;
    delete m_source;
    m_source = new QAudioSource(device, format, this);
    // A buffer of 100 000 microseconds, that is 100 ms of audio in the chosen format.
    m_source->setBufferSize(format.bytesForDuration(100000));
    // The attempt's state is reset before the source starts, so no early readyRead reaches stale
    // tracker state.
    startRecordingWithoutDevice();
    m_input = m_source->start();
    // On failure the state set by startRecordingWithoutDevice is undone so the button and the
    // watchdog do not stay in recording mode.
    if (!m_input || m_source->error() != QAudio::NoError) {
        m_recording = false;
        m_watch.stop();
        m_record->setText(QStringLiteral("Record"));
        showMessage(QStringLiteral("The microphone could not be opened. Check that it is connected and not in use."));
        return;
    }
    connect(m_input, &QIODevice::readyRead, this, &TonePracticePage::readInput);
}

void TonePracticePage::startRecordingWithoutDevice()
{
    // Resets everything an attempt builds up: tracker frames, resampling carry-over and voice
    // detection; then starts the clock and the watchdog.
    m_tracker.reset();
    m_inputTail.clear();
    m_resampleAt = 0;
    m_heardVoice = false;
    m_lastVoiced = 0;
    m_recording = true;
    m_recordClock.start();
    m_record->setText(QStringLiteral("Stop"));
    m_message->clear();
    m_meter->setValue(0);
    // During calibration the prompt stays on screen instead of "Listening...".
    if (!calibrating()) {
        m_heard->setText(QStringLiteral("Listening..."));
        m_hint->clear();
    }
    m_view->setLearner({});
    m_watch.start();
}

void TonePracticePage::readInput()
{
    if (!m_input || !m_recording)
        return;
    // readAll takes every byte available, so frames are counted from the whole chunk.
    const QByteArray bytes = m_input->readAll();
    const int channels = std::max(1, m_inputFormat.channelCount());
    const int bytesPerSample = m_inputFormat.bytesPerSample();
    if (bytesPerSample <= 0)
        return;
    // The whole frames in the chunk; bytes past the last whole frame are ignored.
    const qsizetype frames = bytes.size() / (bytesPerSample * channels);
    // Down to mono floats at the input's rate.
    std::vector<float> mono(m_inputTail);
    mono.reserve(mono.size() + std::size_t(frames));
    const char* data = bytes.constData();
    for (qsizetype f = 0; f < frames; ++f) {
        float sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += m_inputFormat.normalizedSampleValue(data + (f * channels + c) * bytesPerSample);
        mono.push_back(sum / float(channels));
    }
    const int rate = m_inputFormat.sampleRate();
    if (rate == PitchTracker::kSampleRate) {
        // At the tracker's rate nothing is interpolated, so nothing needs carrying over.
        m_inputTail.clear();
        feedSamples(mono.data(), mono.size());
        return;
    }
    // Linear resampling to the tracker's rate; the last input sample waits for its successor.
    std::vector<float> out;
    // Input samples per output sample: with mono of 10 samples, m_resampleAt 0 and step 3, outputs
    // come from positions 0, 3 and 6, and the loop stops at 9.
    const double step = double(rate) / PitchTracker::kSampleRate;
    while (m_resampleAt + 1 < double(mono.size())) {
        const std::size_t i = std::size_t(m_resampleAt);
        const double f = m_resampleAt - double(i);
        out.push_back(float(mono[i] * (1 - f) + mono[i + 1] * f));
        m_resampleAt += step;
    }
    // Continuing that example, used is 9, m_resampleAt becomes 0 and sample 9 is kept as the tail
    // to start the next chunk.
    const std::size_t used = std::min(mono.size() - 1, std::size_t(m_resampleAt));
    m_resampleAt -= double(used);
    m_inputTail.assign(mono.begin() + std::ptrdiff_t(used), mono.end());
    feedSamples(out.data(), out.size());
}

void TonePracticePage::feedSamples(const float* samples, std::size_t count)
{
    if (!m_recording || count == 0)
        return;
    double energy = 0;
    for (std::size_t i = 0; i < count; ++i)
        energy += double(samples[i]) * samples[i];
    // Mean power in dB; the 1e-12 keeps silence out of log10(0), giving -120 dB.
    const double db = 10 * std::log10(energy / double(count) + 1e-12);
    // Maps -60..0 dB onto the meter's 0..100: -30 dB shows 50, and anything below -60 shows 0.
    m_meter->setValue(std::clamp(int((db + 60) * 100 / 60), 0, 100));

    const std::size_t before = m_tracker.track().size();
    m_tracker.feed(samples, count);
    const PitchTrack& track = m_tracker.track();
    // Only frames added by this feed are scanned, so each frame is tested once.
    for (std::size_t i = before; i < track.size(); ++i) {
        if (track[i].hz > 0 && track[i].confidence > 0.5 && track[i].levelDb > kVoicedDb) {
            m_heardVoice = true;
            m_lastVoiced = i;
        }
    }
    const double seconds = double(track.size()) * PitchTracker::kHop / PitchTracker::kSampleRate;
    // Time since the last voiced frame; before any voice it counts from frame 0, but the
    // m_heardVoice test keeps that from stopping the recording.
    const double quiet = double(track.size() - m_lastVoiced) * PitchTracker::kHop / PitchTracker::kSampleRate;
    // Stops once a voice has been heard and has been followed by enough silence, or when the
    // recording reaches its maximum length.
    if ((m_heardVoice && quiet * 1000 > kTrailingSilenceMs) || seconds * 1000 > kMaxRecordMs)
        stopRecording();
}

void TonePracticePage::stopRecording()
{
    // Returns early when not recording, so the watchdog, feedSamples and the button cannot finish
    // the same attempt twice.
    if (!m_recording)
        return;
    m_recording = false;
    m_watch.stop();
    // Disconnected before stopping so no further readInput runs for this source.
    if (m_input)
        disconnect(m_input, nullptr, this, nullptr);
    if (m_source)
        m_source->stop();
    m_input = nullptr;
    m_record->setText(QStringLiteral("Record"));
    m_meter->setValue(0);
    // The detector still holds the last moments of the voice in its window.
    const std::vector<float> flush(PitchTracker::kWindow / 2, 0.0f);
    m_tracker.feed(flush.data(), flush.size());
    finishAttempt(contourOf(m_tracker.track()));
}

void TonePracticePage::finishAttempt(const Contour& contour)
{
    if (calibrating()) {
        // An unvoiced attempt repeats the same step instead of storing an empty sample.
        if (contour.empty()) {
            m_hint->setText(QStringLiteral("Nothing voiced was heard; try %1 again, a little louder.")
                                .arg(QString::fromUtf8(kCalibrationSyllables[m_calibrationStep])));
            emit resultShown();
            return;
        }
        // Each voiced attempt is stored with tone step + 1, matching the syllable that was
        // prompted.
        m_calibration.push_back({contour, m_calibrationStep + 1});
        if (++m_calibrationStep < 4) {
            updateCalibrationPrompt();
            emit resultShown();
            return;
        }
        // -1 ends calibration; the range learnt from the four samples is reported in Hz through
        // hzOf.
        m_calibrationStep = -1;
        m_learnerRange = SpeakerRange::learn(m_calibration);
        m_heard->setText(QStringLiteral("Your range is set: from about %1 Hz to %2 Hz.")
                             .arg(hzOf(m_learnerRange.low()), 0, 'f', 0)
                             .arg(hzOf(m_learnerRange.high()), 0, 'f', 0));
        m_hint->setText(QStringLiteral("Now listen to the speaker and press Record to say the syllable."));
        emit resultShown();
        return;
    }
    m_result = classifyTone(contour, m_learnerRange);
    // Matches the range classifyTone used, guessing from the mended contour when no calibration
    // has been done.
    const SpeakerRange range = m_learnerRange.valid() ? m_learnerRange : SpeakerRange::guessFrom(m_result.contour);
    m_view->setLearner(range.levelsOf(m_result.contour, kDrawPoints));
    const pinyin::ToneSyllable* s = pinyin::SyllableInventory::instance().byClip(syllableClip());
    // A clip missing from the inventory wants -1; hintFor then gives an empty hint unless nothing
    // was heard.
    const int wanted = s ? s->tone : -1;
    if (m_result.tone < 0) {
        m_heard->setText(QStringLiteral("No voice was heard."));
    } else {
        m_heard->setText(QStringLiteral("Heard: %1, %2 % sure. Your voice %3.")
                             .arg(toneName(m_result.tone))
                             .arg(int(std::lround(m_result.confidence * 100)))
                             .arg(m_result.description));
    }
    QString hint = hintFor(wanted, m_result);
    // The suggestion to calibrate is added only when a voice was heard and no learnt range exists.
    if (!m_learnerRange.valid() && m_result.tone >= 0)
        hint += QStringLiteral(" (Press \"Set my range\" once so high and low fit your voice.)");
    m_hint->setText(hint);
    emit resultShown();
}

void setModelClipResolver(std::function<QString(const QString&)> f) { resolver() = std::move(f); }

void setTonePracticeOpener(std::function<void(const QString& clip)> f) { opener() = std::move(f); }

bool openTonePractice(const QString& clip)
{
    // Returns false when no opener has been registered, leaving the caller to handle it.
    if (!opener())
        return false;
    opener()(clip);
    return true;
}

} // namespace zixue::tones
