#pragma once

#include <QIcon>
#include <QWidget>
#include <functional>

namespace zixue {

class HoverButton;

// The objectNames a caller gives the block: letter buttons are prefix + letter ("RzBitBtn_" + "a").
struct StrokeButtonNames
{
    QString letterPrefix;
    QString wildcard;
    QString startNew;
    QString clearLast;
};

// The stroke-sequence buttons: 26 picture buttons (a..z) in five columns, "?" beside z, and below
// them "Start New Word" and "Clear Last Stroke". Each button only reports its press.
class StrokeButtons final : public QWidget
{
    Q_OBJECT
public:
    StrokeButtons(const StrokeButtonNames& names, QWidget* parent);

    // Hovering lights a button only while the gate allows it (no gate: always).
    void setHoverGate(const std::function<bool()>& gate);
    const QList<HoverButton*>& buttons() const { return m_buttons; }

    // The stroke picture of a letter: a black stroke on a light ground, drawn at any size.
    static QIcon strokeIcon(QChar letter);
    // The stroke letters in button order.
    static QString letters();

signals:
    void letter(QChar letter);
    void wildcard();
    void startNew();
    void clearLast();

private:
    QList<HoverButton*> m_buttons;
};

} // namespace zixue
