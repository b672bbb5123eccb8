/*
 * Turns a stroke's path string into a small pixel polygon and maps median points into the same
 * picture. flattenPath reads one sub-path of absolute M, L, Q and C commands ending in an optional
 * Z, maps each coordinate through the Transform and flattens curves by adaptive subdivision.
 * simplifyRing thins that ring with Douglas–Peucker recursion, and toPixels rounds it and drops
 * repeated points. strokeOutline chains the three and returns nullopt with a reason in error when
 * any step fails.
 */
#include "outline.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace zixue::hanziku {

Transform Transform::makeMeAHanzi(int size)
{
    // With size 250, k ≈ 0.244 and dy ≈ 219.7; the negative sy flips the source's upward y, so
    // that y 900 lands on row 0 and y -124 lands on row 250.
    const double k = size / 1024.0;
    return {k, -k, 0.0, 900.0 * k};
}

Transform Transform::then(const Transform& second) const
{
    return {second.sx * sx, second.sy * sy, second.sx * dx + second.dx, second.sy * dy + second.dy};
}

namespace {

double distanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    // A zero-length segment has no direction, so the distance is taken to its one point, which
    // also avoids dividing by zero.
    if (len2 <= 0.0)
        return std::hypot(p.x() - a.x(), p.y() - a.y());
    double t = QPointF::dotProduct(p - a, ab) / len2;
    // Clamping keeps the foot of the perpendicular on the segment: for a=(0,0), b=(10,0) and
    // p=(15,3), t=1.5 becomes 1 and the distance is about 5.83.
    t = std::clamp(t, 0.0, 1.0);
    const QPointF q = a + t * ab;
    return std::hypot(p.x() - q.x(), p.y() - q.y());
}

// Adaptive subdivision: a Bezier whose control points lie within tolerance of its chord is flat.
void flattenCubic(QList<QPointF>& out, QPointF p0, QPointF p1, QPointF p2, QPointF p3, double tolerance, int depth)
{
    // Only the end point is appended because the start is already in out; the depth cap ends the
    // recursion even if the flatness test never passes.
    if (depth > 16 || (distanceToSegment(p1, p0, p3) <= tolerance && distanceToSegment(p2, p0, p3) <= tolerance)) {
        out.append(p3);
        return;
    }
    // This is a de Casteljau split at t=0.5; the first half recurses first, so the points stay in
    // drawing order.
    const QPointF p01 = (p0 + p1) / 2, p12 = (p1 + p2) / 2, p23 = (p2 + p3) / 2;
    const QPointF p012 = (p01 + p12) / 2, p123 = (p12 + p23) / 2;
    const QPointF mid = (p012 + p123) / 2;
    flattenCubic(out, p0, p01, p012, mid, tolerance, depth + 1);
    flattenCubic(out, mid, p123, p23, p3, tolerance, depth + 1);
}

void simplifyRange(const QList<QPointF>& pts, qsizetype first, qsizetype last, double tolerance, QList<bool>& keep)
{
    if (last <= first + 1)
        return;
    double worst = -1.0;
    qsizetype at = first;
    for (qsizetype i = first + 1; i < last; ++i) {
        const double d = distanceToSegment(pts[i], pts[first], pts[last]);
        if (d > worst) {
            worst = d;
            at = i;
        }
    }
    // The farthest interior point is kept only when it strays beyond tolerance, and both sides are
    // then checked again; otherwise the interior points stay dropped.
    if (worst > tolerance) {
        keep[at] = true;
        simplifyRange(pts, first, at, tolerance, keep);
        simplifyRange(pts, at, last, tolerance, keep);
    }
}

} // namespace

std::optional<QList<QPointF>> flattenPath(const QString& path, const Transform& transform, double tolerance,
                                          QString* error)
{
    // Only the matches are kept, so commas and spaces vanish and "10-5" reads as two numbers.
    static const QRegularExpression token(QStringLiteral(R"([A-Za-z]|[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)"));
    QStringList tokens;
    for (auto it = token.globalMatch(path); it.hasNext();)
        tokens.append(it.next().captured());
    auto fail = [&](const QString& why) -> std::optional<QList<QPointF>> {
        if (error)
            *error = why;
        return std::nullopt;
    };

    QList<QPointF> out;
    QPointF current;
    qsizetype i = 0;
    QChar command;
    auto number = [&](double& v) {
        if (i >= tokens.size())
            return false;
        bool ok = false;
        v = tokens[i].toDouble(&ok);
        if (ok)
            ++i;
        return ok;
    };
    auto point = [&](QPointF& p) {
        double x = 0, y = 0;
        if (!number(x) || !number(y))
            return false;
        p = transform.map({x, y});
        return true;
    };
    bool closed = false;
    while (i < tokens.size()) {
        // A number without a letter repeats the previous command, as SVG allows; after M that
        // command is L.
        if (tokens[i].at(0).isLetter())
            command = tokens[i++].at(0);
        else if (command.isNull())
            return fail(QStringLiteral("path does not start with a command"));
        QPointF a, b, c;
        switch (command.unicode()) {
        case 'M':
            if (!out.isEmpty())
                return fail(QStringLiteral("more than one sub-path"));
            if (!point(a))
                return fail(QStringLiteral("bad M"));
            out.append(a);
            current = a;
            command = QLatin1Char('L'); // further pairs are line-tos
            break;
        case 'L':
            if (!point(a))
                return fail(QStringLiteral("bad L"));
            out.append(a);
            current = a;
            break;
        case 'Q':
            if (!point(a) || !point(b))
                return fail(QStringLiteral("bad Q"));
            // A quadratic as the equivalent cubic.
            flattenCubic(out, current, current + 2.0 / 3.0 * (a - current), b + 2.0 / 3.0 * (a - b), b, tolerance, 0);
            current = b;
            break;
        case 'C':
            if (!point(a) || !point(b) || !point(c))
                return fail(QStringLiteral("bad C"));
            flattenCubic(out, current, a, b, c, tolerance, 0);
            current = c;
            break;
        case 'Z':
        case 'z':
            closed = true;
            command = QChar();
            break;
        // Lower-case relative commands other than z, and the H, V, S, T and A commands, all end up
        // here.
        default:
            return fail(QStringLiteral("unsupported path command %1").arg(command));
        }
        if (closed && i < tokens.size())
            return fail(QStringLiteral("data after Z"));
    }
    if (out.size() < 3)
        return fail(QStringLiteral("path has fewer than three points"));
    // The closing point repeats the first, so it is dropped and the closing edge stays implicit.
    if (out.size() > 1 && out.first() == out.last())
        out.removeLast();
    return out;
}

QList<QPointF> simplifyPolyline(const QList<QPointF>& points, double tolerance)
{
    if (points.size() < 3)
        return points;
    QList<bool> keep(points.size(), false);
    keep.first() = keep.last() = true;
    simplifyRange(points, 0, points.size() - 1, tolerance, keep);
    QList<QPointF> out;
    for (qsizetype i = 0; i < points.size(); ++i)
        if (keep[i])
            out.append(points[i]);
    return out;
}

QList<QPointF> simplifyRing(const QList<QPointF>& ring, double tolerance)
{
    if (ring.size() < 4)
        return ring;
    // Split at the point farthest from the first, so both halves are open polylines.
    qsizetype far = 0;
    double best = -1.0;
    for (qsizetype i = 1; i < ring.size(); ++i) {
        const double d = std::hypot(ring[i].x() - ring[0].x(), ring[i].y() - ring[0].y());
        if (d > best) {
            best = d;
            far = i;
        }
    }
    QList<QPointF> first = ring.mid(0, far + 1);
    QList<QPointF> second = ring.mid(far);
    second.append(ring[0]);
    QList<QPointF> out = simplifyPolyline(first, tolerance);
    const QList<QPointF> back = simplifyPolyline(second, tolerance);
    // Both ends of back are already in out: with six points and far = 3, second is 3,4,5,0, so
    // only 4 and 5 can come from back.
    out.append(back.mid(1, back.size() - 2));
    return out;
}

QList<QPoint> toPixels(const QList<QPointF>& points)
{
    QList<QPoint> out;
    out.reserve(points.size());
    for (const QPointF& p : points) {
        const QPoint q(int(std::lround(p.x())), int(std::lround(p.y())));
        if (out.isEmpty() || out.last() != q)
            out.append(q);
    }
    // Rounding can make the last pixels equal the first; they are dropped so that the ring does
    // not close twice.
    while (out.size() > 1 && out.first() == out.last())
        out.removeLast();
    return out;
}

std::optional<QList<QPoint>> strokeOutline(const QString& path, const Transform& transform, QString* error)
{
    const auto flat = flattenPath(path, transform, 0.5, error);
    if (!flat)
        return std::nullopt;
    QList<QPoint> pixels = toPixels(simplifyRing(*flat, 0.5));
    if (pixels.size() < 3) {
        if (error)
            *error = QStringLiteral("outline collapses to fewer than three pixels");
        return std::nullopt;
    }
    return pixels;
}

QList<QPointF> mapMedian(const QList<QPointF>& median, const Transform& transform)
{
    QList<QPointF> out;
    out.reserve(median.size());
    // The order is kept and nothing is simplified, so the first point is still where the stroke
    // starts.
    for (const QPointF& p : median)
        out.append(transform.map(p));
    return out;
}

} // namespace zixue::hanziku
