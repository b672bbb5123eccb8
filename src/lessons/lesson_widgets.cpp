/*
 * Building blocks shared by the lesson pages: read-only text lines and clickable icons, the two
 * audio play helpers, the Write and Read action, the page frame with its popup menu and scroll
 * boxes, and the text layout routines. Write and Read judges the focused line's selection and
 * passes a single character to the writing demo. A page makes its frame first, then its popup
 * menu, then its scroll boxes, since each scroll box is handed the menu it opens. wrapSyllables
 * builds on syllablePieces, layoutLines, wrapChinese and spaceUnderPinyin to pair each pinyin line
 * with Chinese spaced under its syllables.
 */
#include "lessons/lesson_widgets.h"

#include <QLabel>

#include "services/colours.h"
#include "services/fonts.h"
#include "services/message_box.h"
#include "services/procedures.h"
#include "shell/widgets.h"
#include "writing/writing_demo_window.h"

#include <QAction>
#include <QCursor>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTabBar>
#include <QTabWidget>
#include <QTextLayout>

#include <limits>

namespace zixue::lessons {

TextLine::TextLine(const QString& objectName, const QString& text, const QFont& font, QWidget* parent)
    : QLineEdit(text, parent)
{
    setObjectName(objectName);
    setReadOnly(true);
    setFrame(false);
    setFocusPolicy(Qt::NoFocus); // taken on a left press only, so a right press keeps the selection
    setContextMenuPolicy(Qt::NoContextMenu);
    setFont(font);
    // The cursor goes to the start, so a text wider than the edit shows its beginning.
    setCursorPosition(0);
    QPalette pal = palette();
    // A transparent base lets the sheet's own colour show behind the text.
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Text, Qt::black);
    setPalette(pal);
    const QFontMetrics metrics(font);
    // The edit is sized to its text rather than laid out: an advance of 100 in a font 20 high
    // gives 108 x 22.
    resize(metrics.horizontalAdvance(text) + 8, metrics.height() + 2);
}

void TextLine::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        setFocus(Qt::MouseFocusReason);
    // Every press still reaches QLineEdit, which does the selecting.
    QLineEdit::mousePressEvent(event);
}

SpeakerIcon::SpeakerIcon(const QString& objectName, QWidget* parent) : QWidget(parent)
{
    setObjectName(objectName);
    setFixedSize(15, 15);
    setCursor(Qt::PointingHandCursor);
    setContextMenuPolicy(Qt::NoContextMenu);
}

// Drawn in the fixed 15 x 15 coordinates: a rectangle and a cone for the speaker, then two arcs
// for the sound. Arc angles are in sixteenths of a degree, so each arc runs from about -50 to +50
// degrees and opens to the right.
void SpeakerIcon::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor body(40, 70, 140);
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawRect(QRectF(1.5, 5.0, 3.0, 5.0));
    QPainterPath cone;
    cone.moveTo(4.5, 5.0);
    cone.lineTo(8.0, 1.5);
    cone.lineTo(8.0, 13.5);
    cone.lineTo(4.5, 10.0);
    cone.closeSubpath();
    p.drawPath(cone);
    QPen wave(QColor(30, 110, 200), 1.3);
    wave.setCapStyle(Qt::RoundCap);
    p.setPen(wave);
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(6.5, 4.5, 6.0, 6.0), -50 * 16, 100 * 16);
    p.drawArc(QRectF(5.0, 2.0, 9.5, 11.0), -55 * 16, 110 * 16);
}

void SpeakerIcon::mousePressEvent(QMouseEvent* event)
{
    // Only a left press arms the click. Release then emits only if it is also left and inside the
    // icon, so dragging off the icon cancels.
    m_pressed = event->button() == Qt::LeftButton;
}

void SpeakerIcon::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        emit clicked();
}

void playLessonItem(const QString& clips, const QString& folder)
{
    PlayEnabled = 1;
    PlayClips(clips, folder);
    // The flag is lowered again once PlayClips returns, unlike in playUnitOneItem.
    PlayEnabled = 0;
}

void playUnitOneItem(const QString& clips, const QString& folder)
{
    PlayEnabled = 1;
    // The flag is left at 1 after the list ends.
    PlayClips(clips, folder);
}

// Characters up to 0x20 are stripped from both ends, so "  中 " becomes "中". Then the checks run in
// order: any character below 127 gives NotChinese before the length is looked at, so "a中" is
// NotChinese and "中文" is TooLong.
SelectionVerdict judgeSelection(const QString& selection, QString* trimmed)
{
    qsizetype from = 0;
    qsizetype to = selection.size();
    while (from < to && selection.at(from).unicode() <= 0x20)
        ++from;
    while (to > from && selection.at(to - 1).unicode() <= 0x20)
        --to;
    const QString text = selection.mid(from, to - from);
    // The trimmed text is written out even when it is empty.
    if (trimmed)
        *trimmed = text;
    if (text.isEmpty())
        return SelectionVerdict::Nothing;
    for (QChar c : text)
        if (c.unicode() < 127)
            return SelectionVerdict::NotChinese;
    // Counting code points means a character outside the basic plane, held as a surrogate pair of
    // two QChars, still counts as one.
    if (text.toUcs4().size() > 1)
        return SelectionVerdict::TooLong;
    static const QString marks = QStringLiteral("\u201C\u201D\u3002\uFF0C\u3001\uFF1B\uFF1A\uFF1F\u2018\u2019\uFF01\uFF05");
    // With text a single code point, the substring test is a membership test on the listed marks.
    if (marks.contains(text))
        return SelectionVerdict::Mark;
    return SelectionVerdict::Character;
}

// At most one edit matches, since a window has one focus widget. If none of the page's edits has
// the focus, nothing happens.
void WriteAndRead(QWidget* page)
{
    for (QLineEdit* edit : page->findChildren<QLineEdit*>()) {
        // The focused edit of the window, also while the popup menu holds the keyboard.
        if (edit->window()->focusWidget() != edit || !edit->isVisible())
            continue;
        QString character;
        // An empty selection returns silently; each other rejection shows its message and stops.
        switch (judgeSelection(edit->selectedText(), &character)) {
        case SelectionVerdict::Nothing:
            return;
        case SelectionVerdict::NotChinese:
            MessageBox::information(QStringLiteral("Please select a Chinese Charater!"));
            return;
        case SelectionVerdict::TooLong:
            MessageBox::information(QStringLiteral("Only select a word!"));
            return;
        case SelectionVerdict::Mark:
            MessageBox::information(QStringLiteral("It is not a chinese character!"));
            return;
        case SelectionVerdict::Character:
            break;
        }
        // The trimmed character, not the raw selection: the demo window takes the clipboard whole.
        TTntForm_writtingdemo::showCharacter(character);
        return;
    }
}

QMenu* makePopupMenu(QWidget* page, int unit)
{
    // Parented to the page, so the menu goes when the page does.
    auto* menu = new QMenu(page);
    menu->setObjectName(QStringLiteral("PopupMenu1"));
    QString name = QStringLiteral("WriteandRead1");
    QString caption = QStringLiteral("Write and Read");
    // Units 1 and 9 get their own item name and caption; every other unit shares the default pair.
    if (unit == 1) {
        name = QStringLiteral("Wrtie1");
        caption = QStringLiteral("Wrtie and Read");
    } else if (unit == 9) {
        name = QStringLiteral("WriteandDemo1");
        caption = QStringLiteral("Write and Demo");
    }
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    // The page is both the captured pointer and the connection's context, so the connection ends
    // when the page is destroyed.
    QObject::connect(item, &QAction::triggered, page, [page] { WriteAndRead(page); });
    return menu;
}

ScrollBox* makeScrollBox(const QString& objectName, QWidget* sheet, QMenu* popup, QRect geometry)
{
    auto* box = new ScrollBox(objectName, sheet);
    box->setGeometry(geometry);
    box->setFrameShape(QFrame::NoFrame);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, kWindow);
    pal.setColor(QPalette::Window, kWindow);
    box->setPalette(pal);
    // Without auto fill the viewport would not paint the kWindow colour set above.
    box->viewport()->setAutoFillBackground(true);
    // QCursor::pos is global, as QMenu::popup expects, so the position passed with the request is
    // not needed.
    QObject::connect(box, &QWidget::customContextMenuRequested, popup, [popup] { popup->popup(QCursor::pos()); });
    return box;
}

QTabWidget* makePageFrame(QWidget* page, int unit)
{
    // Zero-padded to two digits: unit 3 gives "TntForm03".
    page->setObjectName(QStringLiteral("TntForm%1").arg(unit, 2, 10, QLatin1Char('0')));
    page->setFixedSize(592, 419);
    page->setAutoFillBackground(true);
    QPalette pal = page->palette();
    pal.setColor(QPalette::Window, kGrey244);
    page->setPalette(pal);

    auto* tabs = new PageControl(QStringLiteral("RzPageControl1"), page);
    tabs->setGeometry(0, 0, 592, 419);
    // Only units 2 and above get the coloured tab bar.
    tabs->colouredTabBar()->setColoured(unit >= 2);
    return tabs;
}

int baselineOffset(const QFont& lineFont, const QFont& font, bool edit)
{
    // A TextLine is one pixel taller than its font and centres it: its baseline lies at 1 + ascent.
    const int line = 1 + QFontMetrics(lineFont).ascent();
    // Example: a line font with ascent 17 and a label font with ascent 14 gives 1 + 17 - 14 = 4.
    // For a TextLine, whose text also sits one pixel down, it gives 3.
    return line - (edit ? 1 : 0) - QFontMetrics(font).ascent();
}

namespace {

// Marks that must not end a line. They go with the text after them in both syllablePieces and
// wrapChinese.
const QString kOpeningMarks = QStringLiteral("“‘（《〈「『【([{");

bool isHan(QChar c) { return c.script() == QChar::Script_Han; }

QString chopTrailingSpaces(QString text)
{
    // isSpace also covers non-ASCII blanks such as the full-width space.
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

// The lines Qt's text layout makes of one paragraph, without the blanks at their ends.
QStringList layoutLines(const QString& paragraph, const QFont& font, int width)
{
    QTextLayout layout(paragraph, font);
    QTextOption option;
    // Breaks at word boundaries where there are any, else anywhere, which suits Chinese, which has
    // no spaces.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    // createLine yields an invalid line once the whole paragraph is placed.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines.append(chopTrailingSpaces(paragraph.mid(line.textStart(), line.textLength())));
    }
    layout.endLayout();
    // This keeps a blank paragraph from vanishing: it still takes one empty line.
    if (lines.isEmpty())
        lines.append(QString());
    return lines;
}

// Counts letters and digits only. A line counting 1 is a single character with at most marks and
// blanks around it.
int letterCount(const QString& line)
{
    int n = 0;
    for (QChar c : line)
        if (c.isLetterOrNumber())
            ++n;
    return n;
}

// Splits a text into units (a pinyin syllable, or one Han character) each with the marks and
// blanks after it; opening marks and what precedes the first unit go with the next unit.
QStringList syllablePieces(const QString& text, bool pinyin)
{
    // Pinyin units are runs of letters, so tone-marked vowels count, but digits and apostrophes do
    // not. A Chinese unit is a single Han character.
    auto startsUnit = [pinyin](QChar c) { return pinyin ? c.isLetter() : isHan(c); };
    QStringList pieces;
    QString pending;
    qsizetype i = 0;
    // Example: pinyin "Nǐ hǎo! “Wǒ”" gives "Nǐ ", "hǎo! " and "“Wǒ”". The blank and "! " trail
    // their syllables, and the opening quote waits in pending for "Wǒ".
    while (i < text.size()) {
        if (!startsUnit(text.at(i))) {
            pending.append(text.at(i++));
            continue;
        }
        QString piece = pending;
        pending.clear();
        if (pinyin) {
            while (i < text.size() && text.at(i).isLetter())
                piece.append(text.at(i++));
        } else {
            piece.append(text.at(i++));
        }
        while (i < text.size() && !startsUnit(text.at(i)) && !kOpeningMarks.contains(text.at(i)))
            piece.append(text.at(i++));
        pieces.append(piece);
    }
    // Only opening marks can be left pending at the end. They join the last piece, and a text with
    // no unit at all becomes a single piece.
    if (!pending.isEmpty()) {
        if (pieces.isEmpty())
            pieces.append(pending);
        else
            pieces.last().append(pending);
    }
    return pieces;
}

} // namespace

QStringList wrapChinese(const QString& text, const QFont& font, int width)
{
    const QFontMetricsF metrics(font);
    // The hang allowance is half the advance of the character 0x3002 in this font.
    const qreal hang = metrics.horizontalAdvance(QChar(0x3002)) / 2;
    QStringList lines;
    // Each '\n' paragraph is wrapped on its own, and its lines are appended in order.
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QStringList part = layoutLines(paragraph, font, width);
        for (qsizetype i = 0; i + 1 < part.size(); ++i) {
            // Belt and braces: an opening mark never ends a line.
            while (part[i].size() > 1 && kOpeningMarks.contains(part[i].back())) {
                part[i + 1].prepend(part[i].back());
                part[i].chop(1);
            }
        }
        for (qsizetype i = 1; i < part.size(); ++i) {
            // Lines after an empty line are left alone.
            if (letterCount(part[i]) != 1 || part[i - 1].isEmpty())
                continue;
            // Example: width 540 and hang 8, a previous line of 530 and a lone "字。" of 16: the
            // total 546 is at most 548, so the lines are joined.
            if (metrics.horizontalAdvance(part[i - 1] + part[i]) <= width + hang) {
                part[i - 1] += part[i];
                // i steps back so the loop's ++i revisits the same index, now the next line. That
                // line is then tested against the grown line.
                part.removeAt(i--);
                continue;
            }
            // Too wide to hang: the last character before it comes down as its companion.
            qsizetype cut = part[i - 1].size() - 1;
            while (cut > 0 && !part[i - 1].at(cut).isLetterOrNumber())
                --cut;
            while (cut > 0 && kOpeningMarks.contains(part[i - 1].at(cut - 1)))
                --cut;
            // A cut at 0 would empty the previous line, so the single character is left as it is.
            if (cut <= 0)
                continue;
            part[i] = part[i - 1].mid(cut) + part[i];
            part[i - 1] = chopTrailingSpaces(part[i - 1].left(cut));
        }
        lines += part;
    }
    return lines;
}

QList<LinePair> wrapSyllables(const QString& chinese, const QString& pinyin, const QFont& chineseFont,
                              const QFont& pinyinFont, int width)
{
    const QStringList py = syllablePieces(pinyin, true);
    const QStringList zh = syllablePieces(chinese, false);
    QList<LinePair> lines;
    // The fallback pairs lines by index. QStringList::value pads the shorter list with empty
    // strings.
    if (py.size() != zh.size() || py.isEmpty()) {
        const QStringList pyLines = layoutLines(pinyin, pinyinFont, width);
        const QStringList zhLines = wrapChinese(chinese, chineseFont, width);
        for (qsizetype i = 0; i < std::max(pyLines.size(), zhLines.size()); ++i)
            lines.append({pyLines.value(i), zhLines.value(i)});
        return lines;
    }
    const QFontMetricsF pm(pinyinFont);
    const QFontMetricsF cm(chineseFont);
    auto pairOf = [&](qsizetype from, qsizetype to) {
        QString p, c;
        for (qsizetype k = from; k < to; ++k) {
            p += py.at(k);
            c += zh.at(k);
        }
        p = chopTrailingSpaces(p);
        c = chopTrailingSpaces(c);
        // The Chinese of each stretch is spaced under its own pinyin, so the spacing starts fresh
        // on every line.
        return LinePair{p, spaceUnderPinyin(c, p, chineseFont, pinyinFont)};
    };
    // The line breaking below asks for the same stretch many times; laying one out costs a shaping
    // of both texts.
    QHash<qsizetype, qreal> widths;
    auto widthOf = [&](qsizetype from, qsizetype to) {
        // Since to never exceeds n, from * (n + 1) + to is unique for every stretch.
        const qsizetype key = from * (py.size() + 1) + to;
        if (const auto it = widths.constFind(key); it != widths.constEnd())
            return *it;
        const LinePair pair = pairOf(from, to);
        // A stretch is as wide as the wider of its pinyin and its Chinese.
        const qreal w = std::max(pm.horizontalAdvance(pair.pinyin), cm.horizontalAdvance(pair.chinese));
        widths.insert(key, w);
        return w;
    };
    auto endsWithMark = [&](qsizetype k) {
        const QString piece = chopTrailingSpaces(py.at(k));
        // True for "hǎo! " and false for "Nǐ ": it is the last non-blank character that decides.
        return !piece.isEmpty() && !piece.back().isLetter();
    };
    const qsizetype n = py.size();
    // The fewest lines that hold the sentence, found greedily.
    QList<qsizetype> ends;
    for (qsizetype start = 0; start < n;) {
        qsizetype end = start + 1;
        // end starts one past start, so a piece wider than the whole width still gets a line of
        // its own.
        while (end < n && widthOf(start, end + 1) <= width)
            ++end;
        ends.append(end);
        start = end;
    }
    if (ends.size() > 1) {
        // Among the ways to fill that many lines, the one with the most even lines, breaking after
        // a mark where it can (a break inside a clause costs as much as a line 40% empty).
        const auto lineCount = ends.size();
        const qreal inside = (0.4 * width) * (0.4 * width);
        constexpr qreal kNone = std::numeric_limits<qreal>::max();
        // cost[l][j] is the best cost of placing the first j pieces on l lines, and from[l][j] is
        // where the last of those lines starts.
        QList<QList<qreal>> cost(lineCount + 1, QList<qreal>(n + 1, kNone));
        QList<QList<qsizetype>> from(lineCount + 1, QList<qsizetype>(n + 1, -1));
        cost[0][0] = 0;
        for (qsizetype l = 1; l <= lineCount; ++l) {
            for (qsizetype j = 1; j <= n; ++j) {
                // i runs backwards, so each stretch ending at j grows at its front. The search
                // stops at the first too-wide stretch of more than one piece, and i ≥ l - 1 leaves
                // every earlier line at least one piece.
                for (qsizetype i = j - 1; i >= l - 1; --i) {
                    const qreal lineWidth = widthOf(i, j);
                    if (lineWidth > width && j - i > 1)
                        break;
                    if (cost[l - 1][i] == kNone)
                        continue;
                    const qreal c = cost[l - 1][i] + (width - lineWidth) * (width - lineWidth) +
                                    (j < n && !endsWithMark(j - 1) ? inside : 0);
                    if (c < cost[l][j]) {
                        cost[l][j] = c;
                        from[l][j] = i;
                    }
                }
            }
        }
        // If no layout of exactly that many lines was found, the greedy breaks stand.
        if (cost[lineCount][n] != kNone) {
            ends.clear();
            // Walks the from table back from the last piece, collecting each line's end.
            for (qsizetype l = lineCount, j = n; l > 0; j = from[l][j], --l)
                ends.prepend(j);
        }
    }
    qsizetype start = 0;
    for (qsizetype end : ends) {
        lines.append(pairOf(start, end));
        start = end;
    }
    return lines;
}

QString spaceUnderPinyin(const QString& chinese, const QString& pinyin, const QFont& chineseFont,
                         const QFont& pinyinFont)
{
    // Widths add up run by run: measuring every prefix instead made a long lesson page take seconds
    // to open, the line breaking asking for many stretches of each sentence.
    const QFontMetricsF pm(pinyinFont);
    const QFontMetricsF cm(chineseFont);
    QList<qreal> centres;
    qreal x = 0;
    // The pinyin is cut into alternating runs of letters and non-letters, with widths adding up
    // run by run. Syllables written together with no mark between, such as "nǐhǎo", form one run
    // and so one centre.
    for (qsizetype i = 0; i < pinyin.size();) {
        const bool letters = pinyin.at(i).isLetter();
        qsizetype j = i;
        while (j < pinyin.size() && pinyin.at(j).isLetter() == letters)
            ++j;
        const qreal w = pm.horizontalAdvance(pinyin.mid(i, j - i));
        if (letters)
            centres.append(x + w / 2);
        x += w;
        i = j;
    }
    int han = 0;
    for (QChar c : chinese)
        if (c.script() == QChar::Script_Han)
            ++han;
    // A count mismatch leaves the Chinese unspaced.
    if (han != centres.size())
        return chinese;
    const qreal space = cm.horizontalAdvance(QLatin1Char(' '));
    QString out;
    qreal end = 0;
    int next = 0;
    for (QChar c : chinese) {
        const qreal w = cm.horizontalAdvance(c);
        if (c.script() == QChar::Script_Han) {
            // As many blanks as keep the text's end short of the target by less than half a blank.
            const qreal target = centres.at(next++) - w / 2;
            // Example: space 4, end 10, target 23: (23 - 10 - 2) / 4 = 2.75, giving 3 blanks and
            // an end of 22, one short of the target. When end already reaches past the target, no
            // blanks are added and the character simply follows. The space > 0 test keeps the
            // division away from a zero-width space.
            if (space > 0 && end + space / 2 <= target) {
                const qsizetype blanks = qsizetype((target - end - space / 2) / space) + 1;
                out.append(QString(blanks, QLatin1Char(' ')));
                end += blanks * space;
            }
        }
        // Non-Han characters are appended with no spacing of their own.
        out.append(c);
        end += w;
    }
    return out;
}

QLabel* makeTextLabel(const QString& objectName, const QString& text, const QFont& font, QWidget* parent, QPoint at,
                      int width)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(objectName);
    l->setFont(font);
    l->setContextMenuPolicy(Qt::NoContextMenu);
    // Plain text, so a '<' or '&' in lesson content shows as typed.
    l->setTextFormat(Qt::PlainText);
    if (width > 0) {
        l->setWordWrap(true);
        l->setFixedWidth(width);
        // With word wrap on, the height is fixed from heightForWidth at that width, so the caller
        // can add label height to its running y.
        l->setFixedHeight(l->heightForWidth(width));
    } else {
        l->adjustSize();
    }
    l->move(at);
    return l;
}

} // namespace zixue::lessons
