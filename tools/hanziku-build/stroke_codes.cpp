#include "stroke_codes.h"

#include "outline.h"

#include <cmath>
#include <numbers>

namespace zixue::hanziku {

namespace {

double angleOf(const QPointF& v) { return std::atan2(v.y(), v.x()) * 180.0 / std::numbers::pi; }

double turnBetween(const QPointF& a, const QPointF& b)
{
    double t = std::abs(angleOf(b) - angleOf(a));
    return t > 180.0 ? 360.0 - t : t;
}

} // namespace

double largestTurn(const QList<QPointF>& line)
{
    // Short first and last segments are the brush's entry and exit ticks, not turns of the stroke.
    QList<double> lengths;
    double total = 0.0;
    for (qsizetype i = 1; i < line.size(); ++i) {
        lengths.append(std::hypot(line[i].x() - line[i - 1].x(), line[i].y() - line[i - 1].y()));
        total += lengths.last();
    }
    qsizetype first = 0, last = lengths.size() - 1;
    if (last - first >= 2 && lengths[first] < 0.15 * total)
        ++first;
    if (last - first >= 2 && lengths[last] < 0.15 * total)
        --last;
    double best = 0.0;
    for (qsizetype s = first; s < last; ++s)
        best = std::max(best, turnBetween(line[s + 1] - line[s], line[s + 2] - line[s + 1]));
    return best;
}

std::optional<QChar> strokeLetter(QChar c, const StrokeShape& shape)
{
    // Its letters in the order 横 竖 撇 点 点 捺 提 撇点 竖提 横折提 弯钩 竖钩 竖弯钩 横斜钩 横折钩
    // 竖折折钩 横折 撇折 横折折撇, then the grouped ones.
    static const QString from = QStringLiteral("jfskdlimhptguorzcnaeyvxq");
    static const QString to = QStringLiteral("bcdaaefghijklposvxynmuzr");
    const qsizetype at = from.indexOf(c);
    if (at >= 0)
        return to.at(at);
    if (c == QLatin1Char('b')) // 竖折 has a corner, 竖弯 a curve
        return largestTurn(shape.median) >= 55.0 ? QLatin1Char('w') : QLatin1Char('t');
    if (c == QLatin1Char('w')) // 乃's stroke is wide, 阝's ear is tall
        return shape.box.height() > 0 && shape.box.width() / shape.box.height() >= 0.57 ? QLatin1Char('r')
                                                                                        : QLatin1Char('q');
    return std::nullopt;
}

std::optional<QString> strokeCode(const QString& code, const QList<StrokeShape>& shapes, QString* error)
{
    QString out;
    for (qsizetype i = 0; i < code.size(); ++i) {
        std::optional<QChar> letter;
        if (i < shapes.size())
            letter = strokeLetter(code.at(i), shapes[i]);
        else if (code.at(i) == QLatin1Char('b'))
            letter = QLatin1Char('w');
        else if (code.at(i) == QLatin1Char('w'))
            letter = QLatin1Char('q');
        else
            letter = strokeLetter(code.at(i), {});
        if (!letter) {
            if (error)
                *error = QStringLiteral("unknown stroke letter '%1'").arg(code.at(i));
            return std::nullopt;
        }
        out += *letter;
    }
    return out;
}

QString StrokeClassifier::shapeKey(const StrokeShape& shape)
{
    // Directions in eight sectors of the corners that survive a simplification relative to the
    // stroke's size, then whether the stroke is short, middling or long.
    double length = 0.0;
    for (qsizetype i = 1; i < shape.median.size(); ++i)
        length += std::hypot(shape.median[i].x() - shape.median[i - 1].x(), shape.median[i].y() - shape.median[i - 1].y());
    const QList<QPointF> corners = simplifyPolyline(shape.median, std::max(2.0, 0.08 * length));
    QString key;
    for (qsizetype i = 1; i < corners.size(); ++i) {
        const QPointF d = corners[i] - corners[i - 1];
        if (std::hypot(d.x(), d.y()) < 0.05 * length)
            continue; // entry and exit ticks
        const int sector = int(std::lround((angleOf(d) + 360.0) / 45.0)) % 8;
        const QChar c = QLatin1Char(char('0' + sector));
        if (key.isEmpty() || key.back() != c)
            key += c;
    }
    key += length < 30.0 ? QLatin1Char('s') : length < 90.0 ? QLatin1Char('m') : QLatin1Char('l');
    return key;
}

void StrokeClassifier::learn(const StrokeShape& shape, QChar letter) { ++m_counts[shapeKey(shape)][letter]; }

std::optional<QChar> StrokeClassifier::classify(const StrokeShape& shape) const
{
    const auto it = m_counts.constFind(shapeKey(shape));
    if (it == m_counts.constEnd())
        return std::nullopt;
    int total = 0, best = 0;
    QChar letter;
    for (auto c = it->constBegin(); c != it->constEnd(); ++c) {
        total += c.value();
        if (c.value() > best || (c.value() == best && c.key() < letter)) {
            best = c.value();
            letter = c.key();
        }
    }
    if (total < kMinimumSeen || best < kMinimumShare * total)
        return std::nullopt;
    return letter;
}

std::optional<QString> StrokeClassifier::classify(const QList<StrokeShape>& shapes) const
{
    QString code;
    for (const StrokeShape& s : shapes) {
        const auto letter = classify(s);
        if (!letter)
            return std::nullopt;
        code += *letter;
    }
    return code;
}

} // namespace zixue::hanziku
