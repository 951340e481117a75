// Shapes the solver can take: polygons split into convex pieces of at most 8 corners, and each
// piece made safe.
#include <algorithm>
#include <cmath>
#include <vector>

#include "physics_internal.h"

namespace engine::physics_detail {

namespace {

using Poly = std::vector<int>;

double Cross(Vec2 o, Vec2 a, Vec2 b) {
    return double(a.x - o.x) * double(b.y - o.y) - double(a.y - o.y) * double(b.x - o.x);
}

double SignedArea(const std::vector<Vec2>& p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2& u = p[i];
        const Vec2& v = p[(i + 1) % p.size()];
        a += double(u.x) * v.y - double(v.x) * u.y;
    }
    return a * 0.5;
}

bool Convex(const Poly& poly, const std::vector<Vec2>& pts) {
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i)
        if (Cross(pts[poly[(i + n - 1) % n]], pts[poly[i]], pts[poly[(i + 1) % n]]) < -1e-9) return false;
    return true;
}

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Ear clipping of a counter-clockwise simple polygon.
std::vector<Poly> Triangulate(const std::vector<Vec2>& pts) {
    std::vector<Poly> tris;
    Poly left(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) left[i] = static_cast<int>(i);
    size_t guard = 0;
    while (left.size() > 3 && guard < pts.size() * pts.size()) {
        ++guard;
        const size_t n = left.size();
        bool clipped = false;
        for (size_t i = 0; i < n; ++i) {
            int a = left[(i + n - 1) % n], b = left[i], c = left[(i + 1) % n];
            if (Cross(pts[a], pts[b], pts[c]) <= 0) continue;  // a reflex (or flat) corner is no ear
            bool empty = true;
            for (int k : left)
                if (k != a && k != b && k != c && InTriangle(pts[k], pts[a], pts[b], pts[c])) {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            tris.push_back({a, b, c});
            left.erase(left.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        // A polygon that crosses itself has no ear left: drop its flattest corner and go on.
        if (!clipped) {
            size_t worst = 0;
            double best = 1e300;
            for (size_t i = 0; i < n; ++i) {
                double c = std::fabs(Cross(pts[left[(i + n - 1) % n]], pts[left[i]], pts[left[(i + 1) % n]]));
                if (c < best) best = c, worst = i;
            }
            left.erase(left.begin() + static_cast<long>(worst));
        }
    }
    if (left.size() == 3 && Cross(pts[left[0]], pts[left[1]], pts[left[2]]) > 0) tris.push_back(left);
    return tris;
}

bool Merge(const Poly& a, const Poly& b, Poly& out) {
    const size_t n = a.size(), m = b.size();
    for (size_t i = 0; i < n; ++i) {
        int a0 = a[i], a1 = a[(i + 1) % n];
        for (size_t j = 0; j < m; ++j) {
            if (b[j] != a1 || b[(j + 1) % m] != a0) continue;
            out.clear();
            for (size_t k = 0; k < n; ++k) out.push_back(a[(i + 1 + k) % n]);
            for (size_t k = 2; k < m; ++k) out.push_back(b[(j + k) % m]);
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<std::vector<Vec2>> ConvexPieces(const std::vector<Vec2>& polygon) {
    std::vector<Vec2> pts;
    for (Vec2 p : polygon) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        if (!pts.empty() && (p - pts.back()).SqrMagnitude() < 1e-10f) continue;
        pts.push_back(p);
    }
    while (pts.size() > 1 && (pts.front() - pts.back()).SqrMagnitude() < 1e-10f) pts.pop_back();
    if (pts.size() < 3) return {};
    if (SignedArea(pts) < 0) std::reverse(pts.begin(), pts.end());

    Poly all(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) all[i] = static_cast<int>(i);
    std::vector<Poly> pieces;
    if (Convex(all, pts)) {
        // A fan from the first corner: pieces of up to 8 corners that share their edges.
        if (pts.size() <= 8) {
            pieces.push_back(all);
        } else {
            for (size_t start = 1; start + 1 < pts.size(); start += 6) {
                Poly p{0};
                for (size_t k = start; k < std::min(start + 7, pts.size()); ++k)
                    p.push_back(static_cast<int>(k));
                if (p.size() >= 3) pieces.push_back(p);
            }
        }
    } else {
        pieces = Triangulate(pts);
        // Greedy joining of neighbours while the union stays convex and small enough.
        bool joined = true;
        while (joined) {
            joined = false;
            for (size_t i = 0; i < pieces.size() && !joined; ++i)
                for (size_t j = i + 1; j < pieces.size() && !joined; ++j) {
                    Poly u;
                    if (!Merge(pieces[i], pieces[j], u) || u.size() > 8 || !Convex(u, pts)) continue;
                    pieces[i] = std::move(u);
                    pieces.erase(pieces.begin() + static_cast<long>(j));
                    joined = true;
                }
        }
    }
    std::vector<std::vector<Vec2>> out;
    for (const Poly& p : pieces) {
        std::vector<Vec2> v;
        for (int k : p) v.push_back(pts[k]);
        out.push_back(std::move(v));
    }
    return out;
}

std::vector<b2Vec2> SafeHull(const std::vector<b2Vec2>& in) {
    const float weld = 0.5f * b2_linearSlop;
    std::vector<b2Vec2> pts;
    for (const b2Vec2& p : in) {
        bool dup = false;
        for (const b2Vec2& q : pts)
            if (b2DistanceSquared(p, q) < weld * weld) dup = true;
        if (!dup && std::isfinite(p.x) && std::isfinite(p.y)) pts.push_back(p);
    }
    if (pts.size() < 3) return {};
    std::sort(pts.begin(), pts.end(),
              [](const b2Vec2& a, const b2Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // A corner within welding distance of the line through its neighbours is no corner: kept, it
    // sends Box2D's own hull search round in circles (it asserts on a ninth corner).
    auto turns = [weld](const b2Vec2& o, const b2Vec2& a, const b2Vec2& b) {
        return b2Cross(a - o, b - o) > weld * std::sqrt(b2DistanceSquared(o, b));
    };
    std::vector<b2Vec2> hull(pts.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && !turns(hull[k - 2], hull[k - 1], pts[i])) --k;
        hull[k++] = pts[i];
    }
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && !turns(hull[k - 2], hull[k - 1], pts[i - 1])) --k;
        hull[k++] = pts[i - 1];
    }
    hull.resize(k > 0 ? k - 1 : 0);
    if (hull.size() < 3 || hull.size() > b2_maxPolygonVertices) return {};
    float area = 0;
    for (size_t i = 0; i < hull.size(); ++i) area += b2Cross(hull[i], hull[(i + 1) % hull.size()]);
    // Thinner than a few millimetres the solver cannot hold it (and Box2D asserts on it).
    if (area * 0.5f < 1e-5f) return {};
    return hull;
}

}  // namespace engine::physics_detail
