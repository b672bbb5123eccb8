#pragma once

// What both drawing-pad tests draw with: 中 as a learner draws it, strokes sent as mouse moves,
// and pictures of the pad when ZIXUE_SCREENSHOTS names a folder.
#include <QList>
#include <QPoint>
#include <QTest>
#include <QWidget>

namespace zixue::test {

// 中 on the 250 x 250 canvas: a little smaller and off centre.
inline const QList<QList<QPoint>> kZhong = {
    {{60, 80}, {64, 90}, {70, 120}, {75, 140}},
    {{68, 78}, {120, 74}, {180, 68}, {186, 76}, {176, 110}},
    {{80, 134}, {130, 128}, {184, 124}},
    {{124, 24}, {124, 80}, {124, 160}, {123, 215}},
};

inline void drawStroke(QWidget* canvas, const QList<QPoint>& points)
{
    QTest::mousePress(canvas, Qt::LeftButton, {}, points.first());
    for (qsizetype i = 1; i < points.size(); ++i) {
        // Points in between, as a real pen move sends them.
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(canvas, points[i - 1] + (points[i] - points[i - 1]) * step / 4);
    }
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, points.last());
}

inline void saveShot(QWidget* w, const char* name)
{
    const QString folder = qEnvironmentVariable("ZIXUE_SCREENSHOTS");
    if (!folder.isEmpty())
        w->grab().save(folder + QLatin1Char('/') + QLatin1String(name));
}

} // namespace zixue::test
