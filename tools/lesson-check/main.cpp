// Checks the lesson content against the unit catalogue and the syllable numbering, and prints the
// per-unit table. With --voices it prints, for the sound build, every sentence recording the lessons
// play: folder, clip, pinyin, the syllable clips that voice it, Chinese, English (tab-separated).
//
//   lesson-check [--voices] [content/lessons]     (no folder: the content compiled into the program)
//   lesson-check --clips "[Bù Kè Qi]"             (a clip list for a word row: toned syllables exactly,
//                                                  light tones their light-tone clip, else the first tone)
//   lesson-check --readings [content/lessons]      (every reading against the dictionary, one line per
//                                                  fault; no folder: the source tree's lessons)
#include "lessons/lesson_check.h"
#include "pinyin/syllable_inventory.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSet>
#include <QTextStream>

using namespace zixue;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);

    QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args.first() == QLatin1String("--clips")) {
        QString missing;
        const QStringList clips = lessons::voiceClips(args.at(1), pinyin::SyllableInventory::instance(), &missing);
        if (!missing.isEmpty()) {
            err << "lesson-check: \"" << missing << "\" is not in the syllable inventory\n";
            return 1;
        }
        out << clips.join(QLatin1Char(';')) << '\n';
        return 0;
    }
    if (!args.isEmpty() && args.first() == QLatin1String("--readings")) {
        if (args.size() > 2) {
            err << "usage: lesson-check --readings [lesson folder]\n";
            return 2;
        }
        // The check is the script the test suite runs: the dictionary is an npm package of the source tree.
        QProcess node;
        node.setProcessChannelMode(QProcess::ForwardedChannels);
        node.start(QStringLiteral(ZIXUE_NODE_PROGRAM),
                   QStringList{QStringLiteral(ZIXUE_SOURCE_DIR "/tools/lesson-check/check-readings.mjs"),
                               QStringLiteral(ZIXUE_SOURCE_DIR)} + args.mid(1));
        if (!node.waitForFinished(-1) || node.exitStatus() != QProcess::NormalExit) {
            err << "lesson-check: cannot run " << ZIXUE_NODE_PROGRAM << ": " << node.errorString() << '\n';
            return 2;
        }
        return node.exitCode();
    }
    const bool voices = args.removeAll(QStringLiteral("--voices")) > 0;
    if (args.size() > 1 || (!args.isEmpty() && args.first().startsWith(QLatin1Char('-')))) {
        err << "usage: lesson-check [--voices] [lesson folder] | --clips PINYIN | --readings [lesson folder]\n";
        return 2;
    }
    QStringList errors;
    const QMap<int, lessons::LessonUnit> units = lessons::loadLessonUnits(args.value(0), &errors);
    const auto& inventory = pinyin::SyllableInventory::instance();

    if (voices) {
        QSet<QString> seen;
        for (const lessons::LessonUnit& unit : units)
            for (const auto* item : lessons::flatItems(unit.course) + lessons::flatItems(unit.words)) {
                if (item->kind != lessons::ItemKind::Expression && item->kind != lessons::ItemKind::Line)
                    continue;
                if (seen.contains(item->clips))
                    continue;
                seen.insert(item->clips);
                const QString folder = QString(item->folder).replace(QLatin1Char('\\'), QLatin1Char('/'));
                out << folder << '\t' << item->clips << '\t' << item->pinyin << '\t'
                    << lessons::voiceClips(item->pinyin, inventory).join(QLatin1Char(';')) << '\t' << item->chinese
                    << '\t' << item->english << '\n';
            }
        return errors.isEmpty() ? 0 : 1;
    }

    const lessons::CheckReport report = lessons::checkLessons(units, inventory);
    out << report.table();
    out.flush();
    errors.append(report.errors);
    for (const QString& e : errors)
        err << "lesson-check: " << e << '\n';
    if (!errors.isEmpty()) {
        err << "lesson-check: " << errors.size() << " fault(s)\n";
        return 1;
    }
    out << "lesson content: all written units agree with the catalogue\n";
    return 0;
}
