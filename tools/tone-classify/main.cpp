// tone-classify: the tone heard in each clip, how sure, and the contour in words.
//
//   tone-classify [--calibrate MA1,MA2,MA3,MA4]... FILE...
//       Each --calibrate names one syllable's recordings in tones 1, 2, 3 and 4 by the same voice;
//       the voice's range is learnt from them. Without it each clip's range is guessed from itself.
//   tone-classify --recordings male|female [--syllables ma,yi,...] [--list]
//       Tells every recorded syllable of the course (tones 1 to 4) of one gcin-voice speaker, that
//       speaker's range learnt from their own recordings of the given syllables (default ma,yi,wu,ba), and
//       prints the confusion table; --list prints each clip as well.
//   --frames prints the pitch track of each FILE before its line.
#include "tones/evaluation.h"
#include "tones/tone_classifier.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

using namespace zixue::tones;

namespace {

void print(const QString& text) { std::fputs(text.toUtf8().constData(), stdout); }

QString line(const QString& name, const ToneResult& r)
{
    const QString tone = r.tone < 0 ? QStringLiteral("-") : QString::number(r.tone);
    return QStringLiteral("%1\ttone %2\tconfidence %3\t%4\n").arg(name, tone).arg(r.confidence, 0, 'f', 2).arg(r.description);
}

int usage()
{
    std::fputs("usage: tone-classify [--calibrate T1,T2,T3,T4]... FILE...\n"
               "       tone-classify --recordings male|female [--syllables ma,...] [--list]\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    std::vector<SpeakerRange::Sample> calibration;
    QStringList files;
    QString speakerName;
    QStringList syllables = defaultCalibrationSyllables();
    bool list = false;
    bool frames = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--calibrate") && i + 1 < args.size()) {
            const QStringList group = args.at(++i).split(u',');
            if (group.size() != 4)
                return usage();
            for (int t = 0; t < 4; ++t) {
                const auto track = trackFile(group.at(t));
                if (!track) {
                    std::fprintf(stderr, "tone-classify: cannot read %s\n", qPrintable(group.at(t)));
                    return 1;
                }
                calibration.push_back({contourOf(*track), t + 1});
            }
        } else if (a == QLatin1String("--recordings") && i + 1 < args.size()) {
            speakerName = args.at(++i);
        } else if (a == QLatin1String("--syllables") && i + 1 < args.size()) {
            syllables = args.at(++i).split(u',', Qt::SkipEmptyParts);
        } else if (a == QLatin1String("--list")) {
            list = true;
        } else if (a == QLatin1String("--frames")) {
            frames = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            return usage();
        } else {
            files.append(a);
        }
    }

    if (!speakerName.isEmpty()) {
        if (speakerName != QLatin1String("male") && speakerName != QLatin1String("female"))
            return usage();
        const Speaker speaker = speakerName == QLatin1String("male") ? Speaker::Male : Speaker::Female;
        const SpeakerRange range = rangeFromRecordings(speaker, syllables);
        if (!range.valid()) {
            std::fprintf(stderr, "tone-classify: no calibration recordings found under %s\n", qPrintable(recordingsRoot()));
            return 1;
        }
        const Evaluation e = evaluateRecordings(speaker, range);
        if (list)
            for (const auto& item : e.items)
            {
                QString levels;
                for (double v : item.heard.shape)
                    levels += QStringLiteral(" %1").arg(v, 0, 'f', 2);
                print(QStringLiteral("%1 (%2)\t").arg(item.marked).arg(item.tone) + line(item.file, item.heard).chopped(1) +
                      QStringLiteral("\t%1 s\tlevels%2\n").arg(item.heard.contour.duration(), 0, 'f', 2).arg(levels));
            }
        print(QStringLiteral("%1 speaker, range %2 to %3 Hz learnt from %4\n")
                  .arg(speakerName)
                  .arg(hzOf(range.low()), 0, 'f', 0)
                  .arg(hzOf(range.high()), 0, 'f', 0)
                  .arg(syllables.join(QStringLiteral(", "))));
        print(e.table());
        return 0;
    }

    if (files.isEmpty())
        return usage();
    const SpeakerRange range = calibration.empty() ? SpeakerRange() : SpeakerRange::learn(calibration);
    int failed = 0;
    for (const QString& file : files) {
        const auto track = trackFile(file);
        if (!track) {
            std::fprintf(stderr, "tone-classify: cannot read %s\n", qPrintable(file));
            ++failed;
            continue;
        }
        if (frames)
            for (const PitchFrame& f : *track)
                print(QStringLiteral("  %1 s\t%2 Hz\tconfidence %3\t%4 dB\n")
                          .arg(f.seconds, 0, 'f', 3)
                          .arg(f.hz, 0, 'f', 1)
                          .arg(f.confidence, 0, 'f', 2)
                          .arg(f.levelDb, 0, 'f', 1));
        print(line(file, classifyTone(*track, range)));
    }
    return failed ? 1 : 0;
}
