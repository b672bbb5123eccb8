/*
 * Test fixture for the writing tests. It builds SQL that fills wordstroke with synthetic
 * horizontal-bar strokes for four characters, and adds reading, clip, stroke-name and dictionary
 * rows. Its helpers sample a Picture to tell which bars are painted. PauseProbe replaces the
 * painter's pause hook so a test can count pauses and act inside them. A probe's destructor clears
 * the hook even when a probe made later installed its own, so tests should keep one probe alive at
 * a time.
 */
#pragma once

#include "strokes/painter.h"
#include "strokes/picture.h"

#include <QCoreApplication>
#include <QString>
#include <functional>

namespace zixue::test {

// Stroke i of every fixture character is a horizontal bar at rows 20 + 40i .. 29 + 40i, x 30..220,
// revealed left to right: 191 columns, so 191 / 64 / 32 pauses a pass at step 1 / 3 / 6.
inline QString bar(int i)
{
    // The first four points are the bar's corners in outline order. For i = 1 that is rows 60 and
    // 69: (30,60), (220,60), (220,69), (30,69).
    return QStringLiteral("30,%1;220,%1;220,%2;30,%2}30,%1,220,%2,1").arg(20 + 40 * i).arg(29 + 40 * i);
}

// Emits one INSERT per stroke, numbered from 1, with stroke n drawn by bar(n - 1), so stroke k of
// every character lies on the same rows. Character and stroke text are spliced in as they are, so
// they must hold no single quote.
inline QString strokesOf(const QString& character, int count)
{
    QString sql;
    for (int i = 0; i < count; ++i)
        sql += QStringLiteral("INSERT INTO wordstroke VALUES('%1',%2,'%3');\n")
                   .arg(character)
                   .arg(i + 1)
                   .arg(bar(i));
    return sql;
}

// Fully painted bar: its colour; untouched: white; partly painted: -2. Samples off the guide lines.
inline int barColour(const Picture& picture, int i)
{
    const int top = 20 + 40 * i;
    // -1 means no sample has been read yet; the first sample that is read sets the bar's colour.
    int colour = -1;
    // Only the bar's top and bottom rows are sampled, 28 columns each (30, 37, … 219), which is
    // enough to tell full from partial painting.
    for (int y : {top, top + 9}) {
        for (int x = 30; x <= 220; x += 7) {
            // Skips points on or next to the guide lines: column 125, the diagonal x == y and the
            // anti-diagonal x + y = 249/250. For bar 2 (top 100), x = 100 lies on the diagonal and
            // x = 149 on the anti-diagonal, so both are skipped.
            if (x == 125 || x == y || x + y == 250 || x + y == 249 || x == y + 1 || x + 1 == y)
                continue;
            const int c = picture.pixel(x, y);
            // The first sample that differs from the rest returns -2 at once; a bar counts as
            // painted only when every sample matches.
            if (colour == -1)
                colour = c;
            else if (c != colour)
                return -2;
        }
    }
    return colour;
}

inline int paintedBars(const Picture& picture)
{
    int n = 0;
    // Five bars are checked, one more than the four strokes of the largest fixture character, so
    // bar 4 stays white in every fixture picture.
    for (int i = 0; i < 5; ++i)
        n += barColour(picture, i) == int(clBlack) ? 1 : 0;
    return n;
}

// Built once at static initialisation. 和 and 大 have several wordpy readings each, but only dà and
// hé have wordpf clips. wordstrokename also lists characters that have no wordstroke rows (土, 王,
// 人, 六, 主).
inline const QString kWritingFixture = strokesOf("三", 3) + strokesOf("十", 2) + strokesOf("和", 4) +
                                       strokesOf("大", 3) +
                                       "INSERT INTO wordpy VALUES('和','hé');\n"
                                       "INSERT INTO wordpy VALUES('和','hè');\n"
                                       "INSERT INTO wordpy VALUES('和','huó');\n"
                                       "INSERT INTO wordpy VALUES('和','huò');\n"
                                       "INSERT INTO wordpy VALUES('和','hú');\n"
                                       "INSERT INTO wordpy VALUES('和','he');\n"
                                       "INSERT INTO wordpy VALUES('大','dà');\n"
                                       "INSERT INTO wordpy VALUES('大','dài');\n"
                                       "INSERT INTO wordpy VALUES('三','sān');\n"
                                       "INSERT INTO wordpf VALUES('dà','p0201');\n"
                                       "INSERT INTO wordpf VALUES('dà','p0202');\n"
                                       "INSERT INTO wordpf VALUES('hé','p0301');\n"
                                       "INSERT INTO wordstrokename VALUES('大','bde',3);\n"
                                       "INSERT INTO wordstrokename VALUES('十','bc',2);\n"
                                       "INSERT INTO wordstrokename VALUES('三','bbb',3);\n"
                                       "INSERT INTO wordstrokename VALUES('土','bcb',3);\n"
                                       "INSERT INTO wordstrokename VALUES('王','bbcb',4);\n"
                                       "INSERT INTO wordstrokename VALUES('人','de',2);\n"
                                       "INSERT INTO wordstrokename VALUES('六','abde',4);\n"
                                       "INSERT INTO wordstrokename VALUES('主','abbcb',5);\n"
                                       "INSERT INTO wordstrokename VALUES('和','dbcdacvb',8);\n"
                                       "INSERT INTO zidian VALUES(1,'大','dà','big','Y');\n"
                                       "INSERT INTO zidian VALUES(2,'大学','dà xué','university','');\n"
                                       "INSERT INTO zidian VALUES(3,'大人','dà ren','adult','Y');\n"
                                       "INSERT INTO zidian VALUES(4,'和平','hé píng','peace','Y');\n";

// Replaces the painter's pause: counts it, runs f (a "handler inside the pause"), then lets events flow.
struct PauseProbe
{
    // f receives the pause's 1-based count. When dispatch is true, processEvents runs inside the
    // pause, so queued events are handled re-entrantly while the painter is paused.
    explicit PauseProbe(std::function<void(int)> f = {}, bool dispatch = false)
    {
        // The hook captures this, so the probe must stay at the same address and outlive every
        // pause it observes; the destructor removes the hook.
        setPauseHook([this, f, dispatch](int) {
            // Incremented before f runs, so the first pause calls f(1).
            ++count;
            if (f)
                f(count);
            if (dispatch)
                QCoreApplication::processEvents();
        });
    }
    ~PauseProbe() { setPauseHook({}); }
    int count = 0;
};

} // namespace zixue::test
