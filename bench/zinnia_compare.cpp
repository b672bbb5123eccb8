// Runs Debian's zinnia recogniser with the tegaki simplified Chinese model on the drawings that
// `hanzi-recognize --trials N --write-drawings FILE` made, for comparison with our own figures.
// Usage: bench_zinnia_compare FILE [model]. Times are the thread's CPU time.
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <cstdio>
#include <ctime>
#include <zinnia.h>

namespace {

// Thread CPU time in milliseconds, so only this thread's work inside classify is counted.
double cpuMilliseconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// One tally per trial kind. first counts drawings whose expected character is ranked first, topTen
// counts those found anywhere among the results, and milliseconds sums the classify time.
struct Tally
{
    int drawings = 0, first = 0, topTen = 0;
    double milliseconds = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench_zinnia_compare DRAWINGS.jsonl [model]\n");
        return 2;
    }
    const QByteArray model = args.size() > 2 ? args[2].toLocal8Bit()
                                             : QByteArray("/usr/share/tegaki/models/zinnia/handwriting-zh_CN.model");
    zinnia_recognizer_t* recognizer = zinnia_recognizer_new();
    // Open fails when the model cannot be read, and the run stops with 1.
    if (!zinnia_recognizer_open(recognizer, model.constData())) {
        std::fprintf(stderr, "cannot open %s\n", model.constData());
        return 1;
    }
    QFile file(args[1]);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    QMap<int, Tally> tallies;
    zinnia_character_t* character = zinnia_character_new();
    while (!file.atEnd()) {
        // One JSON object per line. Blank or unreadable lines give an empty object and are
        // skipped.
        const QJsonObject line = QJsonDocument::fromJson(file.readLine()).object();
        if (line.isEmpty())
            continue;
        const QString expected = line.value(QLatin1String("character")).toString();
        zinnia_character_clear(character);
        // Drawings are given on a 250 by 250 canvas, and coordinates are truncated to whole
        // numbers.
        zinnia_character_set_width(character, 250);
        zinnia_character_set_height(character, 250);
        const QJsonArray strokes = line.value(QLatin1String("strokes")).toArray();
        // The stroke's position in the array is its stroke number, and each point is an [x, y]
        // pair.
        for (qsizetype s = 0; s < strokes.size(); ++s)
            for (const QJsonValue& p : strokes[s].toArray())
                zinnia_character_add(character, size_t(s), int(p[0].toDouble()), int(p[1].toDouble()));
        // A line without "trial" reads as 0 and is counted under "as written".
        Tally& t = tallies[line.value(QLatin1String("trial")).toInt()];
        const double before = cpuMilliseconds();
        // At most ten candidates are asked for, which bounds the "first ten" count.
        zinnia_result_t* result = zinnia_recognizer_classify(recognizer, character, 10);
        t.milliseconds += cpuMilliseconds() - before;
        ++t.drawings;
        // A null result still counts as a drawing, with neither rank. The break stops topTen from
        // counting the same drawing twice.
        for (size_t i = 0; result && i < zinnia_result_size(result); ++i)
            if (QString::fromUtf8(zinnia_result_value(result, i)) == expected) {
                t.first += i == 0 ? 1 : 0;
                ++t.topTen;
                break;
            }
        if (result)
            zinnia_result_destroy(result);
    }
    zinnia_character_destroy(character);
    zinnia_recognizer_destroy(recognizer);
    // Trials 0 to 2 have names and any other trial prints "?". QMap walks the trials in ascending
    // order.
    const char* names[] = {"as written", "two neighbouring strokes swapped", "two consecutive strokes joined"};
    for (auto it = tallies.cbegin(); it != tallies.cend(); ++it) {
        const Tally& t = it.value();
        // For example, 200 drawings with 150 first and 180 in the first ten print 75.0 % and 90.0
        // %.
        std::printf("%s: %d drawings: first %.1f %%, among the first ten %.1f %%, %.2f ms a drawing\n",
                    it.key() >= 0 && it.key() < 3 ? names[it.key()] : "?", t.drawings, 100.0 * t.first / t.drawings,
                    100.0 * t.topTen / t.drawings, t.milliseconds / t.drawings);
    }
    return 0;
}
