/*
 * Checks the written lesson units against a fixed catalogue of expected counts and new recordings,
 * and against the syllable inventory, collecting error messages and per-unit figures in a
 * CheckReport. checkLessons walks the catalogue in unit order and passes each written unit to one
 * Checker. The Checker's maps of clips and sentences persist across units, so a clip counts as new
 * only in the first unit that plays it, and a sentence must keep its recording across all units.
 * The clip helpers convert between range texts such as "m033, m035 to m040" and lists of clip
 * names, and CheckReport::table lays the found figures beside the catalogue's.
 */
#include "lessons/lesson_check.h"

#include "pinyin/syllable_inventory.h"
#include "services/procedures.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace zixue::lessons {

// Rows are listed in unit order, units 2 to 20; checkLessons reports in this order and
// catalogueRow searches it linearly. The clip fields use the range format read by expandClipRanges
// and must match, as sets, the clips the checker finds new in that unit. The static list lives for
// the whole run, so pointers returned by catalogueRow stay valid.
const QList<CatalogueRow>& catalogue()
{
    // clang-format off
    static const QList<CatalogueRow> rows{
        {2, QStringLiteral("Unit Two : Daily Greeting"), QStringLiteral("第二单元:日常问候"), 28, 3, 18, 62, 0, QStringLiteral("c001 to c028"), QStringLiteral("m001 to m010; w001 to w007")},
        {3, QStringLiteral("Unit three : appeal, acknowledgement, apology, blessing"), QStringLiteral("第三单元：求助、感谢、道歉、祝福"), 29, 3, 15, 45, 0, QStringLiteral("c029 to c057"), QStringLiteral("m011 to m015, m034; w008 to w014; k001")},
        {4, QStringLiteral("Unit Four :Introduction"), QStringLiteral("第四单元：介绍"), 12, 2, 14, 20, 0, QStringLiteral("c058 to c068, c070"), QStringLiteral("m016 to m021; w015 to w018; k002 to k004")},
        {5, QStringLiteral("Unit five: farewell"), QStringLiteral("第五单元：告别"), 16, 3, 10, 27, 0, QStringLiteral("c071 to c086"), QStringLiteral("m022 to m027; w019 to w021; k005")},
        {6, QStringLiteral("Unit 6: Number and Currency"), QStringLiteral("第六单元：数量和货币"), 12, 1, 10, 31, 93, QStringLiteral("c087 to c098"), QStringLiteral("m028 to m032; w022 to w026")},
        {7, QStringLiteral("Unit 7: Date and Time"), QStringLiteral("第七单元:日期和时间"), 49, 1, 17, 87, 0, QStringLiteral("c099 to c147"), QStringLiteral("m033, m035 to m040; w027 to w034")},
        {8, QStringLiteral("Unit8: Making a Call"), QStringLiteral("第八单元：打电话"), 28, 3, 37, 44, 0, QStringLiteral("c148 to c175"), QStringLiteral("m041 to m054; w035 to w053; k006")},
        {9, QStringLiteral("Unit9: Ask the way"), QStringLiteral("第九单元：问路"), 18, 5, 55, 96, 0, QStringLiteral("c176 to c193"), QStringLiteral("m055 to m078; w054 to w070; k007 to k016")},
        {10, QStringLiteral("Unit10: Shopping"), QStringLiteral("第十单元：购物"), 30, 4, 64, 66, 0, QStringLiteral("c194 to c223"), QStringLiteral("m079 to m107; w071 to w102, w266")},
        {11, QStringLiteral("Unit11:Repasting in the restaurant"), QStringLiteral("第十一单元：饭店就餐"), 39, 2, 66, 51, 0, QStringLiteral("c224 to c262"), QStringLiteral("m108 to m135; w103 to w127; k017 to k027")},
        {12, QStringLiteral("Unit12:hotels"), QStringLiteral("第十二单元：宾馆住宿"), 14, 5, 54, 48, 0, QStringLiteral("c263 to c276"), QStringLiteral("m136 to m155; w128 to w153")},
        {13, QStringLiteral("Unit13:At the hospital"), QStringLiteral("第十三单元：医院"), 19, 2, 43, 70, 0, QStringLiteral("c277 to c295"), QStringLiteral("m156 to m173; w154 to w172; k028, k029")},
        {14, QStringLiteral("Unit14:exchange foreign currency"), QStringLiteral("第十四单元：兑换外币"), 8, 2, 28, 36, 0, QStringLiteral("c296 to c303"), QStringLiteral("m174 to m186; w173 to w183")},
        {15, QStringLiteral("Unit15:Post office"), QStringLiteral("第十五单元：邮局"), 8, 2, 24, 32, 0, QStringLiteral("c304 to c311"), QStringLiteral("m187 to m197; w184 to w195")},
        {16, QStringLiteral("Unit16:Weather"), QStringLiteral("第十六单元：天气"), 20, 2, 19, 82, 0, QStringLiteral("c312 to c331"), QStringLiteral("m198 to m207; w196 to w200; k030 to k033")},
        {17, QStringLiteral("Unit17:Travel"), QStringLiteral("第十七单元：旅游"), 13, 3, 41, 51, 0, QStringLiteral("c332 to c344"), QStringLiteral("m208 to m226; w201 to w221")},
        {18, QStringLiteral("Unit18:Business affairs"), QStringLiteral("第十八单元：商务"), 60, 3, 52, 89, 0, QStringLiteral("c345 to c404"), QStringLiteral("m227 to m250; w222 to w243; k034")},
        {19, QStringLiteral("Unit19:Olympic Games and sports"), QStringLiteral("第十九单元：奥运及运动"), 50, 2, 26, 159, 0, QStringLiteral("c405 to c432, c434 to c455"), QStringLiteral("m251 to m258, m260 to m264; w244 to w251; k035 to k039")},
        {20, QStringLiteral("Unit20:customs at the airport"), QStringLiteral("第二十单元：机场海关"), 17, 2, 26, 51, 0, QStringLiteral("c456 to c472"), QStringLiteral("m265 to m275; w252 to w265")},
    };
    // clang-format on
    return rows;
}

const CatalogueRow* catalogueRow(int unit)
{
    // Returns null for a unit the catalogue does not list, such as 1 or 21.
    for (const CatalogueRow& row : catalogue())
        if (row.unit == unit)
            return &row;
    return nullptr;
}

namespace {

QString clipName(QChar letter, int number)
{
    // Pads the number to three digits: ('m', 7) gives "m007".
    return letter + QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0'));
}

// Letter order of the catalogue: c, then the voices m, w, k.
int letterRank(QChar letter)
{
    static const QString order = QStringLiteral("cmwk");
    const qsizetype at = order.indexOf(letter);
    // Letters outside "cmwk" rank 99 and sort after all four.
    return at < 0 ? 99 : int(at);
}

bool inSet(const QString& clip, QChar letter, int last, std::initializer_list<int> unused)
{
    // The name must be one lower-case letter of cmwk followed by exactly three digits. Then the
    // letter must match, and the number must lie in 1..last and not appear in unused, so with last
    // 472 both "c473" and "c000" fail.
    static const QRegularExpression shape(QStringLiteral("^[cmwk][0-9]{3}$"));
    if (!shape.match(clip).hasMatch() || clip.at(0) != letter)
        return false;
    const int n = clip.mid(1).toInt();
    return n >= 1 && n <= last && std::find(unused.begin(), unused.end(), n) == unused.end();
}

QString sentenceKey(const QString& chinese)
{
    // Dropping all whitespace lets one sentence written with and without spaces share a key, and
    // ensures the key holds no tab, which checkSentence uses as a separator.
    QString key;
    for (QChar c : chinese)
        if (!c.isSpace())
            key.append(c);
    return key;
}

} // namespace

QStringList expandClipRanges(const QString& ranges)
{
    QStringList out;
    // Groups are split at ";" and ",", and each group is either one clip or "first to last". A
    // single clip makes first and last the same name, so "m033, m035 to m037" gives m033, m035,
    // m036, m037. The letter comes from the first end only, and a group whose end is below its
    // start adds nothing.
    for (const QString& group : ranges.split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts)) {
        const QStringList ends = group.trimmed().split(QStringLiteral(" to "));
        const QString first = ends.first().trimmed();
        const QString last = ends.last().trimmed();
        if (first.isEmpty())
            continue;
        const int from = first.mid(1).toInt();
        const int to = last.mid(1).toInt();
        for (int n = from; n <= to; ++n)
            out.append(clipName(first.at(0), n));
    }
    return out;
}

QString compressClips(QStringList clips)
{
    // Sorting by letter rank and then by number, not by text, puts c before m, w and k and orders
    // each letter numerically, so consecutive clips end up adjacent.
    std::sort(clips.begin(), clips.end(), [](const QString& a, const QString& b) {
        if (a.at(0) != b.at(0))
            return letterRank(a.at(0)) < letterRank(b.at(0));
        return a.mid(1).toInt() < b.mid(1).toInt();
    });
    clips.removeDuplicates();
    QStringList groups;
    QStringList runs;
    for (qsizetype i = 0; i < clips.size();) {
        qsizetype j = i;
        while (j + 1 < clips.size() && clips.at(j + 1).at(0) == clips.at(i).at(0) &&
               clips.at(j + 1).mid(1).toInt() == clips.at(j).mid(1).toInt() + 1)
            ++j;
        // Runs of three or more become "first to last", while a pair stays as two names, as in the
        // catalogue's "k028, k029". For c001, c002, c003, c005, m001 the result is "c001 to c003,
        // c005; m001".
        if (j - i >= 2)
            runs.append(clips.at(i) + QStringLiteral(" to ") + clips.at(j));
        else
            for (qsizetype k = i; k <= j; ++k)
                runs.append(clips.at(k));
        // Runs of one letter are joined with ", ", and the groups of different letters with "; ".
        const bool letterEnds = j + 1 >= clips.size() || clips.at(j + 1).at(0) != clips.at(i).at(0);
        if (letterEnds) {
            groups.append(runs.join(QStringLiteral(", ")));
            runs.clear();
        }
        i = j + 1;
    }
    return groups.join(QStringLiteral("; "));
}

bool isExpressionClip(const QString& clip)
{
    // Accepts c001 to c472, except c069 and c433.
    return inSet(clip, QLatin1Char('c'), 472, {69, 433});
}

bool isDialogueClip(const QString& clip)
{
    // Accepts m001 to m275 except m259, w001 to w266, or k001 to k039.
    return inSet(clip, QLatin1Char('m'), 275, {259}) || inSet(clip, QLatin1Char('w'), 266, {}) ||
           inSet(clip, QLatin1Char('k'), 39, {});
}

// Looks up each pinyin syllable's clip in the inventory, and a syllable with tone 0 takes the
// first of tones 1 to 4 that the inventory has. At the first syllable not found, missing (when not
// null) gets its text and the result is empty, not partial. Pinyin with no syllables gives an
// empty list and leaves missing untouched.
QStringList voiceClips(const QString& pinyin, const pinyin::SyllableInventory& inventory, QString* missing)
{
    QStringList out;
    for (const PinyinSyllable& s : pinyinSyllables(pinyin)) {
        const pinyin::ToneSyllable* found = inventory.find(s.toneless, s.tone);
        if (!found && s.tone == 0)
            for (int tone : {1, 2, 3, 4})
                if ((found = inventory.find(s.toneless, tone)))
                    break;
        if (!found) {
            if (missing)
                *missing = s.text;
            return {};
        }
        out.append(found->clip);
    }
    return out;
}

namespace {

// One instance serves all units of a run. checkUnit points it at that unit's figures, while its
// clip and sentence maps keep growing. Checks on repeated clips therefore compare with every unit
// checked before: in catalogue order, with the course tab before the words tab.
class Checker
{
public:
    Checker(const pinyin::SyllableInventory& inventory, QStringList& errors) : m_inventory(inventory), m_errors(errors)
    {
    }

    void checkUnit(const LessonUnit& unit, UnitFigures& figures)
    {
        m_unit = unit.unit;
        // The figures belong to the caller and are written only during this call. Both tabs add to
        // the same counts.
        m_figures = &figures;
        checkTab(unit.course, QStringLiteral("course"));
        checkTab(unit.words, QStringLiteral("words"));
    }

private:
    void error(const QString& where, const LessonItem& item, const QString& text)
    {
        m_errors.append(QStringLiteral("unit %1 %2 \"%3\": %4").arg(m_unit).arg(where, item.chinese, text));
    }

    void checkTab(const QList<LessonSection>& sections, const QString& tab)
    {
        // Role voices are compared only within one scene. Items before the first scene item of a
        // tab share one map.
        QHash<QString, QChar> voiceOfRole; // within the current scene
        for (const LessonItem* item : flatItems(sections)) {
            switch (item->kind) {
            case ItemKind::Scene:
                ++m_figures->scenes;
                voiceOfRole.clear();
                break;
            case ItemKind::Expression:
                ++m_figures->expressions;
                if (!isExpressionClip(item->clips))
                    error(tab, *item, QStringLiteral("expression clip %1 is outside c001-c472").arg(item->clips));
                checkSentence(tab, *item);
                break;
            case ItemKind::Line:
                ++m_figures->lines;
                // A line may play either a dialogue or an expression recording. Only dialogue
                // recordings carry a voice letter m, w or k, so the role check applies to them
                // alone.
                if (!isDialogueClip(item->clips) && !isExpressionClip(item->clips)) {
                    error(tab, *item, QStringLiteral("dialogue clip %1 is outside its set").arg(item->clips));
                } else if (isDialogueClip(item->clips)) {
                    const QChar voice = item->clips.at(0);
                    // Defaulting to the current voice lets a role's first line in the scene pass;
                    // after that, the role must keep the same letter.
                    const QChar known = voiceOfRole.value(item->role.chinese, voice);
                    if (known != voice)
                        error(tab, *item,
                              QStringLiteral("role %1 is read by voice %2 and by voice %3 in one scene")
                                  .arg(item->role.chinese, known, voice));
                    voiceOfRole.insert(item->role.chinese, voice);
                }
                if (item->role.chinese.isEmpty())
                    error(tab, *item, QStringLiteral("dialogue line without a role"));
                checkSentence(tab, *item);
                break;
            case ItemKind::Word:
                ++m_figures->words;
                checkSyllableClips(tab, *item);
                break;
            case ItemKind::Number:
                ++m_figures->numbers;
                checkSyllableClips(tab, *item);
                break;
            // Text and direction items are neither counted nor checked.
            case ItemKind::Text:
            case ItemKind::Direction:
                break;
            }
        }
    }

    void checkAlignment(const QString& tab, const LessonItem& item, int syllables)
    {
        // Each Chinese character counted by hanCount must match one pinyin syllable.
        const int han = hanCount(item.chinese);
        if (han != syllables)
            error(tab, item, QStringLiteral("%1 characters but %2 pinyin syllables in \"%3\"").arg(han).arg(syllables).arg(item.pinyin));
    }

    // Expressions and dialogue lines: voiceable pinyin, one recording per sentence and voice.
    void checkSentence(const QString& tab, const LessonItem& item)
    {
        QString missing;
        // Reports the first syllable that the inventory cannot voice.
        const QStringList voice = voiceClips(item.pinyin, m_inventory, &missing);
        if (!missing.isEmpty())
            error(tab, item, QStringLiteral("syllable \"%1\" is not in the syllable inventory").arg(missing));
        checkAlignment(tab, item, int(pinyinSyllables(item.pinyin).size()));

        const QString key = sentenceKey(item.chinese);
        const QString clip = item.clips;
        const auto said = m_sentenceOfClip.constFind(clip);
        // One clip must always play the same sentence. The newest sentence is stored, so a clip
        // used three times is compared with its latest use.
        if (said != m_sentenceOfClip.constEnd() && *said != key)
            error(tab, item, QStringLiteral("clip %1 already plays \"%2\"").arg(clip, *said));
        m_sentenceOfClip.insert(clip, key);

        // Once a sentence has appeared as an expression, every later item with that sentence,
        // expression or line, must play the expression's clip. A line met before the expression is
        // not checked against it.
        const auto expression = m_expressionOfSentence.constFind(key);
        if (expression != m_expressionOfSentence.constEnd()) {
            if (*expression != clip)
                error(tab, item, QStringLiteral("plays %1, but the expression's recording is %2").arg(clip, *expression));
        } else if (item.kind == ItemKind::Expression) {
            m_expressionOfSentence.insert(key, clip);
        } else if (isDialogueClip(clip)) {
            // For dialogue the key is the sentence, a tab and the voice letter. The same sentence
            // read by m and by w may have two clips, but one voice may record it only once.
            const QString voiced = key + QLatin1Char('\t') + clip.at(0);
            const auto earlier = m_lineOfSentence.constFind(voiced);
            if (earlier != m_lineOfSentence.constEnd() && *earlier != clip)
                error(tab, item, QStringLiteral("plays %1, but the same voice recorded it as %2").arg(clip, *earlier));
            m_lineOfSentence.insert(voiced, clip);
        }

        // A clip's first use anywhere in the run marks it as new in the current unit's figures.
        // These lists are what checkLessons compares with the catalogue's new clip ranges.
        if (!m_used.contains(clip)) {
            m_used.insert(clip);
            if (isExpressionClip(clip))
                m_figures->newExpressionClips.append(clip);
            else if (isDialogueClip(clip))
                m_figures->newDialogueClips.append(clip);
        }
    }

    // Word rows and numbers: one syllable clip per syllable of the bracketed pinyin.
    void checkSyllableClips(const QString& tab, const LessonItem& item)
    {
        const QList<PinyinSyllable> syllables = pinyinSyllables(item.pinyin);
        QStringList clips;
        SplitText(item.clips, QLatin1Char(';'), clips);
        checkAlignment(tab, item, int(syllables.size()));
        // With unequal counts the clips cannot be paired with syllables, so the per-syllable
        // checks are skipped.
        if (clips.size() != syllables.size()) {
            error(tab, item, QStringLiteral("%1 syllables in \"%2\" but %3 clips \"%4\"")
                                 .arg(syllables.size())
                                 .arg(item.pinyin)
                                 .arg(clips.size())
                                 .arg(item.clips));
            return;
        }
        for (qsizetype i = 0; i < syllables.size(); ++i) {
            const PinyinSyllable& s = syllables.at(i);
            // A toned syllable must play exactly the inventory's clip for that tone.
            if (s.tone > 0) {
                const pinyin::ToneSyllable* expected = m_inventory.find(s.toneless, s.tone);
                if (!expected)
                    error(tab, item, QStringLiteral("syllable \"%1\" is not in the syllable inventory").arg(s.text));
                else if (expected->clip != clips.at(i))
                    error(tab, item,
                          QStringLiteral("\"%1\" plays %2, not %3").arg(s.text, clips.at(i), expected->clip));
            } else {
                // A light-tone syllable may play any clip that the inventory lists for the same
                // toneless syllable, whatever its tone.
                const pinyin::ToneSyllable* named = m_inventory.byClip(clips.at(i));
                if (!named || named->toneless != s.toneless)
                    error(tab, item,
                          QStringLiteral("light-tone \"%1\" plays %2, which is not a clip of %3")
                              .arg(s.text, clips.at(i), s.toneless));
            }
        }
    }

    const pinyin::SyllableInventory& m_inventory;
    QStringList& m_errors;
    int m_unit = 0;
    UnitFigures* m_figures = nullptr;
    QSet<QString> m_used;
    // Maps a clip to the last sentence key it played.
    QHash<QString, QString> m_sentenceOfClip;
    // Maps a sentence key to the clip of its first expression.
    QHash<QString, QString> m_expressionOfSentence;
    QHash<QString, QString> m_lineOfSentence; // sentence + voice -> clip
};

} // namespace

// Produces one UnitFigures per catalogue row, in catalogue order. A unit missing from units, or
// one without a body, is appended without being checked and without written being set here. Units
// that exist but are not in the catalogue are reported as errors and never checked.
CheckReport checkLessons(const QMap<int, LessonUnit>& units, const pinyin::SyllableInventory& inventory)
{
    CheckReport report;
    Checker checker(inventory, report.errors);
    for (const CatalogueRow& row : catalogue()) {
        UnitFigures figures;
        figures.unit = row.unit;
        const auto found = units.constFind(row.unit);
        if (found != units.constEnd() && found->hasBody()) {
            figures.written = true;
            checker.checkUnit(*found, figures);
            // The error text gives the unit's Chinese title before the English one.
            if (found->title.english != row.englishTitle || found->title.chinese != row.chineseTitle)
                report.errors.append(QStringLiteral("unit %1: title \"%2\" / \"%3\" differs from the catalogue")
                                         .arg(row.unit)
                                         .arg(found->title.chinese, found->title.english));
            // The parameters are copies, so sorting them leaves the figures unchanged. Order does
            // not matter, but a duplicate would.
            auto sameSet = [](QStringList a, QStringList b) {
                std::sort(a.begin(), a.end());
                std::sort(b.begin(), b.end());
                return a == b;
            };
            // All five counts and both sets of new clips must agree for a unit to match. A
            // mismatch gives one summary error, with the detail in the table.
            figures.matches = figures.expressions == row.expressions && figures.scenes == row.scenes &&
                              figures.lines == row.lines && figures.words == row.words &&
                              figures.numbers == row.numbers &&
                              sameSet(figures.newExpressionClips, expandClipRanges(row.newExpressionClips)) &&
                              sameSet(figures.newDialogueClips, expandClipRanges(row.newDialogueClips));
            if (!figures.matches)
                report.errors.append(QStringLiteral("unit %1: figures differ from the catalogue (see the table)").arg(row.unit));
        }
        report.units.append(figures);
    }
    for (auto it = units.constBegin(); it != units.constEnd(); ++it)
        if (!catalogueRow(it.key()))
            report.errors.append(QStringLiteral("unit %1 is not a unit of the catalogue").arg(it.key()));
    return report;
}

QString CheckReport::table() const
{
    QString out;
    // Positive widths right-align the number columns and negative ones left-align the clip
    // columns. Columns line up while the clip texts stay within 26 and 56 characters; longer text
    // pushes the later columns right.
    auto line = [&out](const QString& unit, const QString& e, const QString& s, const QString& l, const QString& w,
                       const QString& n, const QString& ce, const QString& cd, const QString& state) {
        QString text = QStringLiteral("%1 %2 %3 %4 %5 %6  %7 %8 %9")
                           .arg(unit, 4)
                           .arg(e, 5)
                           .arg(s, 6)
                           .arg(l, 5)
                           .arg(w, 5)
                           .arg(n, 7)
                           .arg(ce, -26)
                           .arg(cd, -56)
                           .arg(state);
        // Trailing padding is removed so that no line ends in spaces.
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        out += text + QLatin1Char('\n');
    };
    line(QStringLiteral("Unit"), QStringLiteral("Expr"), QStringLiteral("Scenes"), QStringLiteral("Lines"),
         QStringLiteral("Words"), QStringLiteral("Numbers"), QStringLiteral("New expression clips"),
         QStringLiteral("New dialogue clips"), QStringLiteral("Catalogue"));
    for (const UnitFigures& f : units) {
        const CatalogueRow* row = catalogueRow(f.unit);
        // Units not written show dashes in every figure column.
        if (!f.written) {
            line(QString::number(f.unit), QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"),
                 QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"),
                 QStringLiteral("not written"));
            continue;
        }
        line(QString::number(f.unit), QString::number(f.expressions), QString::number(f.scenes),
             QString::number(f.lines), QString::number(f.words), QString::number(f.numbers),
             compressClips(f.newExpressionClips), compressClips(f.newDialogueClips),
             f.matches ? QStringLiteral("equal") : QStringLiteral("DIFFERS"));
        // A differing unit is followed by a line of the catalogue's own figures, with an empty
        // unit column, so the two can be compared column by column.
        if (!f.matches && row)
            line(QStringLiteral(""), QString::number(row->expressions), QString::number(row->scenes),
                 QString::number(row->lines), QString::number(row->words), QString::number(row->numbers),
                 row->newExpressionClips, row->newDialogueClips, QStringLiteral("(catalogue)"));
    }
    return out;
}

} // namespace zixue::lessons
