#include "CircleFit.h"

#include <cmath>

namespace sim {

namespace {

// Gauss–Newton settles in a handful of steps from Kåsa's circle; the limit only guards against
// points that never settle.
constexpr int kMostSteps = 50;
// A step this small against the radius changes no digit that is shown.
constexpr double kSettled = 1e-13;

// Solves the symmetric 3 × 3 system m · x = rhs by elimination with the largest pivot of each
// column; false when it is singular.
bool Solve3(double m[3][3], double rhs[3], double x[3])
{
    for (int col = 0; col < 3; ++col) {
        int pivot = col;
        for (int row = col + 1; row < 3; ++row)
            if (std::fabs(m[row][col]) > std::fabs(m[pivot][col]))
                pivot = row;
        if (!(m[pivot][col] != 0))
            return false;
        if (pivot != col) {
            for (int c = 0; c < 3; ++c)
                std::swap(m[col][c], m[pivot][c]);
            std::swap(rhs[col], rhs[pivot]);
        }
        for (int row = col + 1; row < 3; ++row) {
            const double factor = m[row][col] / m[col][col];
            for (int c = col; c < 3; ++c)
                m[row][c] -= factor * m[col][c];
            rhs[row] -= factor * rhs[col];
        }
    }
    for (int row = 2; row >= 0; --row) {
        double sum = rhs[row];
        for (int c = row + 1; c < 3; ++c)
            sum -= m[row][c] * x[c];
        x[row] = sum / m[row][row];
    }
    return true;
}

std::optional<Circle> Fit(const AreaPoint* points, std::size_t count)
{
    if (count < 3)
        return std::nullopt;
    // Everything about the points' mean, so that the sums keep their digits far from the origin.
    const double n = double(count);
    double meanX = 0, meanY = 0;
    for (std::size_t i = 0; i < count; ++i) {
        meanX += points[i].x;
        meanY += points[i].y;
    }
    meanX /= n;
    meanY /= n;

    // Kåsa: the centre (a, b) and radius r that make Σ((u − a)² + (v − b)² − r²)² least, a linear
    // problem: [Suu Suv; Suv Svv] · (a, b) = ½ (Suuu + Suvv, Svvv + Svuu), r² = a² + b² + (Suu + Svv)/n.
    double suu = 0, suv = 0, svv = 0, suuu = 0, svvv = 0, suvv = 0, svuu = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double u = points[i].x - meanX;
        const double v = points[i].y - meanY;
        const double uu = u * u, vv = v * v;
        suu += uu;
        svv += vv;
        suv += u * v;
        suuu += uu * u;
        svvv += vv * v;
        suvv += u * vv;
        svuu += v * uu;
    }
    const double det = suu * svv - suv * suv;
    if (!(det > 0))
        return std::nullopt; // on one line
    const double ru = (suuu + suvv) / 2, rv = (svvv + svuu) / 2;
    double a = (ru * svv - rv * suv) / det;
    double b = (rv * suu - ru * suv) / det;
    double r = std::sqrt(a * a + b * b + (suu + svv) / n);
    if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(r))
        return std::nullopt;

    // Gauss–Newton on the distances dᵢ = |pᵢ − (a, b)| − r, whose derivatives are
    // ∂d/∂a = −(u − a)/ρ, ∂d/∂b = −(v − b)/ρ, ∂d/∂r = −1. A step that does not make Σd² smaller
    // is taken back, and the fit ends there.
    double previousSum = -1;
    double previous[3] = {a, b, r};
    for (int step = 0; step < kMostSteps; ++step) {
        // JᵀJ · Δ = −Jᵀd, with Jᵢ = (−cos φᵢ, −sin φᵢ, −1) for the direction φᵢ of pᵢ from the centre.
        double scc = 0, scs = 0, sss = 0, sc = 0, ss = 0, used = 0, dc = 0, ds = 0, d1 = 0, sum = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const double du = points[i].x - meanX - a;
            const double dv = points[i].y - meanY - b;
            const double rho = std::sqrt(du * du + dv * dv);
            if (!(rho > 0))
                continue;
            const double c = du / rho, s = dv / rho;
            const double d = rho - r;
            sum += d * d;
            scc += c * c;
            scs += c * s;
            sss += s * s;
            sc += c;
            ss += s;
            used += 1;
            dc += d * c;
            ds += d * s;
            d1 += d;
        }
        double m[3][3] = {{scc, scs, sc}, {scs, sss, ss}, {sc, ss, used}};
        double rhs[3] = {dc, ds, d1};
        if (previousSum >= 0 && !(sum < previousSum)) {
            a = previous[0], b = previous[1], r = previous[2];
            break;
        }
        previousSum = sum;
        previous[0] = a, previous[1] = b, previous[2] = r;
        double delta[3];
        if (!Solve3(m, rhs, delta))
            break;
        a += delta[0];
        b += delta[1];
        r += delta[2];
        if (std::fabs(delta[0]) + std::fabs(delta[1]) + std::fabs(delta[2]) <= kSettled * std::fabs(r))
            break;
    }
    if (!std::isfinite(a) || !std::isfinite(b) || !(r > 0) || !std::isfinite(r))
        return std::nullopt;
    return Circle{{a + meanX, b + meanY}, r};
}

} // namespace

std::optional<Circle> FitCircle(const std::vector<AreaPoint>& points)
{
    return Fit(points.data(), points.size());
}

std::optional<FittedSpan> FittedArcSpan(const TracedPath& path)
{
    const FieldArc& arc = path.fieldArc;
    if (arc.empty() || arc.lastStep >= long(path.points.size()))
        return std::nullopt;
    const std::vector<AreaPoint>& points = path.points;
    const std::size_t first = std::size_t(arc.firstStep - 1);
    // Up to the step that has turned the ray through a quarter turn: there its direction is
    // perpendicular to the first step's, or beyond.
    const double startX = points[first + 1].x - points[first].x, startY = points[first + 1].y - points[first].y;
    std::size_t last = first + 1;
    while (last < std::size_t(arc.lastStep)
           && (points[last].x - points[last - 1].x) * startX + (points[last].y - points[last - 1].y) * startY > 0)
        ++last;
    return FittedSpan{first, last};
}

std::optional<Circle> FitArc(const TracedPath& path)
{
    const std::optional<FittedSpan> span = FittedArcSpan(path);
    if (!span)
        return std::nullopt;
    return Fit(path.points.data() + span->first, span->last - span->first + 1);
}

} // namespace sim
