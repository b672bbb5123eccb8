#pragma once

#include "tones/pitch_track.h"
#include "tones/tone_classifier.h"

#include <QAudioFormat>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

class QAudioSource;
class QComboBox;
class QIODevice;
class QLabel;
class QProgressBar;
class QPushButton;

namespace zixue::tones {

// Draws the model's and the learner's contours, each on its own voice's range, over the same
// stretch of time from the start to the end of the voice.
class ContourView final : public QWidget
{
    Q_OBJECT
public:
    explicit ContourView(QWidget* parent = nullptr);
    void setModel(const Shape* shape, const std::vector<double>& levels);
    void setLearner(const std::vector<double>& levels);
    const std::vector<double>& modelLevels() const { return m_model; }
    const std::vector<double>& learnerLevels() const { return m_learner; }

    static const QColor kModelColour;
    static const QColor kLearnerColour;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<double> m_model;
    std::vector<double> m_learner;
};

// The tone practice page: hear a syllable and see its pitch, say it, and see and hear which tone
// came out. The learner's voice is taken from the default input; the page still works without one.
class TonePracticePage final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 603;
    static constexpr int kHeight = 414;
    static constexpr int kMaxRecordMs = 3000;
    // Recording stops by itself this long after the voice has ended.
    static constexpr int kTrailingSilenceMs = 450;

    explicit TonePracticePage(QWidget* parent = nullptr);
    ~TonePracticePage() override;

    // Shows the syllable with this clip ("p0024"); false when there is none.
    bool setSyllable(const QString& clip);
    QString syllableClip() const;

    bool recording() const { return m_recording; }
    bool calibrating() const { return m_calibrationStep >= 0; }
    const ToneResult& lastResult() const { return m_result; }
    const SpeakerRange& learnerRange() const { return m_learnerRange; }
    const SpeakerRange& modelRange() const { return m_modelRange; }
    ContourView* contourView() const { return m_view; }

    // Where the learner's voice comes from: the audio input normally; tests and the benchmark feed
    // samples themselves (mono, PitchTracker::kSampleRate).
    void startRecordingWithoutDevice();
    void feedSamples(const float* samples, std::size_t count);
    void stopRecording();

public slots:
    void playModel();
    void toggleRecording();
    void startCalibration();

signals:
    void resultShown();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void loadModel();
    void startRecording();
    void readInput();
    void showMessage(const QString& text);
    void finishAttempt(const Contour& contour);
    void updateCalibrationPrompt();
    void ensureModelRange();

    QComboBox* m_syllables = nullptr;
    QPushButton* m_play = nullptr;
    QPushButton* m_record = nullptr;
    QPushButton* m_calibrate = nullptr;
    QProgressBar* m_meter = nullptr;
    ContourView* m_view = nullptr;
    QLabel* m_syllableLabel = nullptr;
    QLabel* m_modelLabel = nullptr;
    QLabel* m_heard = nullptr;
    QLabel* m_hint = nullptr;
    QLabel* m_message = nullptr;

    SpeakerRange m_modelRange;
    bool m_modelRangeTried = false;
    SpeakerRange m_learnerRange;
    std::vector<SpeakerRange::Sample> m_calibration;
    int m_calibrationStep = -1; // 0..3 while saying mā má mǎ mà
    Contour m_modelContour;
    ToneResult m_modelResult;
    ToneResult m_result;

    PitchTracker m_tracker;
    QAudioSource* m_source = nullptr;
    QPointer<QIODevice> m_input;
    QAudioFormat m_inputFormat;
    double m_resampleAt = 0; // position in the input stream, in input frames, of the next output sample
    std::vector<float> m_inputTail;
    bool m_recording = false;
    bool m_heardVoice = false;
    std::size_t m_lastVoiced = 0; // frame
    QElapsedTimer m_recordClock;
    QElapsedTimer m_quietSince;
    QTimer m_watch;
};

// Where the page finds the speaker's clip of a syllable: the word clip folder unless replaced (tests).
void setModelClipResolver(std::function<QString(const QString& clip)> resolver);

// Opens the tone practice page on a syllable from anywhere (the syllable pages' menu); the main
// window installs the opener.
void setTonePracticeOpener(std::function<void(const QString& clip)> opener);
bool openTonePractice(const QString& clip);

} // namespace zixue::tones
