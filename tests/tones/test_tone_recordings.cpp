// Every recorded syllable of the course, tones 1 to 4, of both gcin-voice speakers, told with each
// speaker's range learnt from a few of their own syllables in all four tones.
#include "tones/evaluation.h"

#include <QTest>

using namespace zixue::tones;

class TestToneRecordings : public QObject
{
    Q_OBJECT
private slots:
    void speakers_data();
    void speakers();
};

void TestToneRecordings::speakers_data()
{
    QTest::addColumn<int>("speaker");
    QTest::addColumn<double>("required");
    QTest::addColumn<int>("minimumClips");
    QTest::newRow("male") << int(Speaker::Male) << 0.90 << 1100;
    QTest::newRow("female") << int(Speaker::Female) << 0.88 << 1080;
}

void TestToneRecordings::speakers()
{
    QFETCH(int, speaker);
    QFETCH(double, required);
    QFETCH(int, minimumClips);
    const SpeakerRange range = rangeFromRecordings(Speaker(speaker), defaultCalibrationSyllables());
    QVERIFY2(range.valid(), "no calibration recordings: is gcin-voice installed?");
    const Evaluation e = evaluateRecordings(Speaker(speaker), range);
    qInfo().noquote() << "\n" + e.table();
    QVERIFY2(int(e.items.size()) >= minimumClips, qPrintable(QString::number(e.items.size())));
    QVERIFY2(e.accuracy() >= required, qPrintable(e.table()));
}

QTEST_GUILESS_MAIN(TestToneRecordings)
#include "test_tone_recordings.moc"
