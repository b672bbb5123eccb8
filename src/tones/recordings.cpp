/*
 * Finds the recording of a pinyin syllable in one tone. zhuyinOf turns the toneless pinyin into
 * zhuyin, a tone suffix makes that a folder name, and the speaker picks a file in the folder under
 * the recordings root. An empty string means "no recording" at every step: an unmappable syllable,
 * a tone out of range and a missing file all give one.
 */
#include "tones/recordings.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <iterator>

namespace zixue::tones {

namespace {

// Pinyin initials, with the two-letter ones included, mapped to their zhuyin letter.
const QHash<QString, QString>& initials()
{
    static const QHash<QString, QString> map{
        {"b", "ㄅ"}, {"p", "ㄆ"}, {"m", "ㄇ"}, {"f", "ㄈ"}, {"d", "ㄉ"}, {"t", "ㄊ"}, {"n", "ㄋ"},
        {"l", "ㄌ"}, {"g", "ㄍ"}, {"k", "ㄎ"}, {"h", "ㄏ"}, {"j", "ㄐ"}, {"q", "ㄑ"}, {"x", "ㄒ"},
        {"zh", "ㄓ"}, {"ch", "ㄔ"}, {"sh", "ㄕ"}, {"r", "ㄖ"}, {"z", "ㄗ"}, {"c", "ㄘ"}, {"s", "ㄙ"},
    };
    return map;
}

// Finals as written after a consonant; the recordings use e = ㄜ and -iong = ㄩㄥ.
const QHash<QString, QString>& finals()
{
    static const QHash<QString, QString> map{
        {"a", "ㄚ"}, {"o", "ㄛ"}, {"e", "ㄜ"}, {"ai", "ㄞ"}, {"ei", "ㄟ"}, {"ao", "ㄠ"}, {"ou", "ㄡ"},
        {"an", "ㄢ"}, {"en", "ㄣ"}, {"ang", "ㄤ"}, {"eng", "ㄥ"}, {"er", "ㄦ"}, {"ong", "ㄨㄥ"},
        {"i", "ㄧ"}, {"ia", "ㄧㄚ"}, {"io", "ㄧㄛ"}, {"ie", "ㄧㄝ"}, {"iao", "ㄧㄠ"}, {"iu", "ㄧㄡ"},
        {"ian", "ㄧㄢ"}, {"in", "ㄧㄣ"}, {"iang", "ㄧㄤ"}, {"ing", "ㄧㄥ"}, {"iong", "ㄩㄥ"},
        {"u", "ㄨ"}, {"ua", "ㄨㄚ"}, {"uo", "ㄨㄛ"}, {"uai", "ㄨㄞ"}, {"ui", "ㄨㄟ"}, {"uan", "ㄨㄢ"},
        {"un", "ㄨㄣ"}, {"uang", "ㄨㄤ"}, {"ueng", "ㄨㄥ"},
        {"ü", "ㄩ"}, {"üe", "ㄩㄝ"}, {"üan", "ㄩㄢ"}, {"ün", "ㄩㄣ"},
    };
    return map;
}

// Syllables without an initial: y and w stand for i, u and ü.
const QHash<QString, QString>& zeroInitial()
{
    static const QHash<QString, QString> map{
        {"yi", "i"}, {"ya", "ia"}, {"yo", "io"}, {"ye", "ie"}, {"yao", "iao"}, {"you", "iu"},
        {"yan", "ian"}, {"yin", "in"}, {"yang", "iang"}, {"ying", "ing"}, {"yong", "iong"},
        {"yu", "ü"}, {"yue", "üe"}, {"yuan", "üan"}, {"yun", "ün"}, {"wu", "u"}, {"wa", "ua"},
        {"wo", "uo"}, {"wai", "uai"}, {"wei", "ui"}, {"wan", "uan"}, {"wen", "un"}, {"wang", "uang"},
        {"weng", "ueng"},
    };
    return map;
}

QString zhuyinOf(const QString& toneless)
{
    // Lowercased first, so "Ma" and "ma" find the same folder.
    const QString s = toneless.toLower();
    // Whole-syllable lookup: "yue" becomes the final "üe" and then its zhuyin.
    if (zeroInitial().contains(s))
        return finals().value(zeroInitial().value(s));
    QString initial, rest = s;
    // Two letters are tried before one, so "zhang" splits as "zh" + "ang" and not "z" + "hang".
    if (initials().contains(s.left(2))) {
        initial = s.left(2);
        rest = s.mid(2);
    } else if (initials().contains(s.left(1))) {
        initial = s.left(1);
        rest = s.mid(1);
    }
    // Without a known initial the remainder must be a final on its own, such as "er". QHash::value
    // gives an empty string for anything else.
    if (initial.isEmpty())
        return finals().value(rest);
    static const QString sibilants[] = {"zh", "ch", "sh", "r", "z", "c", "s"};
    // After zh, ch, sh, r, z, c and s the written "i" has no zhuyin letter, so "zhi" is just the
    // initial's letter.
    if (rest == QLatin1String("i") && std::find(std::begin(sibilants), std::end(sibilants), initial) != std::end(sibilants))
        return initials().value(initial);
    // Both "ong" and "ueng" after a consonant become the initial plus ㄨㄥ.
    if (rest == QLatin1String("ong") || rest == QLatin1String("ueng"))
        return initials().value(initial) + QStringLiteral("ㄨㄥ");
    const bool palatal = initial == QLatin1String("j") || initial == QLatin1String("q") || initial == QLatin1String("x");
    // After j, q and x a written "u" stands for ü, so "ju" is read as "jü".
    if (palatal && rest.startsWith(u'u'))
        rest = QStringLiteral("ü") + rest.mid(1);
    // j, q and x only take finals beginning with i or ü; "ja", for example, gives nothing.
    if (palatal && !rest.startsWith(u'i') && !rest.startsWith(u'ü'))
        return QString();
    // A bare "ue" after a consonant is rejected; that final has to be spelt "üe".
    if (rest == QLatin1String("ue"))
        return QString();
    // Finals beginning with ü are kept only after n, l, j, q and x.
    if (rest.startsWith(u'ü') && !QStringLiteral("nljqx").contains(initial))
        return QString();
    const QString fin = finals().value(rest);
    // A remainder missing from the finals table gives an empty string and not a lone initial.
    return fin.isEmpty() ? QString() : initials().value(initial) + fin;
}

} // namespace

QString recordingsRoot()
{
    // The environment variable, when set and non-empty, replaces the default folder.
    const QByteArray root = qgetenv("ZIXUE_RECORDINGS");
    return root.isEmpty() ? QStringLiteral("/usr/share/gcin-voice/ogg") : QString::fromLocal8Bit(root);
}

QString recordingFolder(const QString& toneless, int tone)
{
    const QString z = zhuyinOf(toneless);
    // Tone 0 is the light tone; anything outside 0..4 has no folder.
    if (z.isEmpty() || tone < 0 || tone > 4)
        return QString();
    // No suffix for the first tone; "1" marks the light tone.
    static const char* const suffix[] = {"1", "", "2", "3", "4"};
    // For example, "ma" in tone 3 gives ㄇㄚ3, and in tone 0 it gives ㄇㄚ1.
    return z + QLatin1String(suffix[tone]);
}

QString recordingFile(const QString& toneless, int tone, Speaker speaker)
{
    const QString folder = recordingFolder(toneless, tone);
    if (folder.isEmpty())
        return QString();
    // Male recordings are "3.ogg"; every other speaker value uses "5.ogg".
    const QString path = recordingsRoot() + u'/' + folder + (speaker == Speaker::Male ? QStringLiteral("/3.ogg")
                                                                                     : QStringLiteral("/5.ogg"));
    // Existence is checked here, so callers can skip a syllable on an empty result without opening
    // the file.
    return QFileInfo::exists(path) ? path : QString();
}

} // namespace zixue::tones
