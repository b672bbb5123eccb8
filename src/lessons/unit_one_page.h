#pragma once

#include <QList>
#include <QPoint>
#include <QWidget>

class QMenu;

namespace zixue::lessons {

// A basic stroke of unit one: a 25 x 25 picture, drawn from the stroke's shape, that plays its name.
class StrokePicture final : public QWidget
{
    Q_OBJECT
public:
    StrokePicture(const QString& objectName, QList<QPointF> shape, QWidget* parent);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QList<QPointF> m_shape;
    bool m_pressed = false;
};

// Unit one, "The Basic Knowledge of Chinese": one tab of pinyin letters, tones, strokes, stroke order
// and words. Its clickable items leave PlayEnabled raised.
class TTntForm01 final : public QWidget
{
    Q_OBJECT
public:
    explicit TTntForm01(QWidget* parent = nullptr);

private:
    QMenu* m_popup;
};

} // namespace zixue::lessons
