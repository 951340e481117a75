// One step of the particles: forces, a neighbour grid, the liquids' pressure relaxation and the
// grains' hard contacts (both on positions), the world's colliders pushing particles out and
// taking their impulses back, then the contacts game code hears about.
//
// Everything runs in a fixed order over arrays, so the same scene gives the same bytes.
#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/runtime.h"
#include "particles_internal.h"

namespace engine::particles_detail {

namespace {

constexpr float kMaxSpeed = 25;       // m/s: beyond this a particle would skip through thin pins
constexpr float kEnterMargin = 0.1f;  // of the radii: how near two circles must come to touch
constexpr float kStayMargin = 0.35f;  // … and how far they may part and still touch
constexpr int kGrainIterations = 3;
constexpr int kBodyIterations = 4;
constexpr float kMaxDepenetration = 1;  // m/s at which old overlaps between grains are eased out
constexpr float kMaxPush = 0.1f;        // of a rest distance, per neighbour and step
constexpr float kSupportBias = 0.2f;    // how much of an overlap a carried body is pushed out per step
constexpr float kSlop = 0.005f;         // overlap left alone, so resting contacts do not jitter

inline float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

}  // namespace

// Distance from a point to a piece: > 0 outside, < 0 inside; normal points out of the piece.
static float PieceDistance(const ShapePiece& p, const std::vector<Vec2>& verts,
                           const std::vector<Vec2>& normals, Vec2 at, Vec2& normal, Vec2& closest) {
    switch (p.kind) {
        case ShapePiece::Circle: {
            const Vec2 d = at - p.center;
            const float len = d.Magnitude();
            normal = len > 1e-6f ? d / len : Vec2{0, 1};
            closest = p.center + normal * p.radius;
            return len - p.radius;
        }
        case ShapePiece::Segment: {
            const Vec2 a = verts[size_t(p.first)], b = verts[size_t(p.first + 1)];
            const Vec2 e = b - a;
            const float ee = e.SqrMagnitude();
            float t = ee > 0 ? Vec2::Dot(at - a, e) / ee : 0;
            t = std::clamp(t, 0.0f, 1.0f);
            closest = a + e * t;
            const Vec2 d = at - closest;
            const float len = d.Magnitude();
            if (len > 1e-6f) {
                normal = d / len;
            } else {
                normal = normals[size_t(p.first)];
            }
            return len;
        }
        case ShapePiece::Polygon:
        default: {
            // The face the point lies farthest out of decides, as in Box2D's circle test.
            float best = -1e30f;
            int face = 0;
            for (int k = 0; k < p.count; ++k) {
                const float s = Vec2::Dot(normals[size_t(p.first + k)], at - verts[size_t(p.first + k)]);
                if (s > best) best = s, face = k;
            }
            const Vec2 v1 = verts[size_t(p.first + face)];
            const Vec2 v2 = verts[size_t(p.first + (face + 1) % p.count)];
            if (best <= 0) {
                normal = normals[size_t(p.first + face)];
                closest = at - normal * best;
                return best;
            }
            const float u1 = Vec2::Dot(at - v1, v2 - v1);
            const float u2 = Vec2::Dot(at - v2, v1 - v2);
            if (u1 <= 0 || u2 <= 0) {
                const Vec2 corner = u1 <= 0 ? v1 : v2;
                const Vec2 d = at - corner;
                const float len = d.Magnitude();
                normal = len > 1e-6f ? d / len : normals[size_t(p.first + face)];
                closest = corner;
                return len;
            }
            normal = normals[size_t(p.first + face)];
            closest = at - normal * best;
            return best;
        }
    }
}

// Where the segment from a to b first enters the piece, as a fraction; false when it does not.
static bool PieceSweep(const ShapePiece& p, const std::vector<Vec2>& verts, const std::vector<Vec2>& normals,
                       Vec2 a, Vec2 b, float& t, Vec2& normal) {
    const Vec2 d = b - a;
    switch (p.kind) {
        case ShapePiece::Circle: {
            const Vec2 m = a - p.center;
            const float bq = Vec2::Dot(m, d), c = m.SqrMagnitude() - p.radius * p.radius;
            const float aa = d.SqrMagnitude();
            if (c <= 0 || aa < 1e-12f) return false;  // starts inside: the push out handles it
            const float disc = bq * bq - aa * c;
            if (disc < 0) return false;
            t = (-bq - std::sqrt(disc)) / aa;
            if (t < 0 || t > 1) return false;
            normal = (m + d * t).Normalized();
            return true;
        }
        case ShapePiece::Segment: {
            const Vec2 s0 = verts[size_t(p.first)], s1 = verts[size_t(p.first + 1)];
            const Vec2 e = s1 - s0;
            const float den = Cross(d, e);
            if (std::fabs(den) < 1e-12f) return false;
            const float ta = Cross(s0 - a, e) / den, tb = Cross(s0 - a, d) / den;
            if (ta < 0 || ta > 1 || tb < 0 || tb > 1) return false;
            t = ta;
            normal = normals[size_t(p.first)];
            if (Vec2::Dot(normal, d) > 0) normal = -normal;
            return true;
        }
        case ShapePiece::Polygon:
        default: {
            float lo = 0, hi = 1;
            int enter = -1;
            for (int k = 0; k < p.count; ++k) {
                const Vec2 n = normals[size_t(p.first + k)];
                const float num = Vec2::Dot(n, verts[size_t(p.first + k)] - a);
                const float den = Vec2::Dot(n, d);
                if (den == 0) {
                    if (num < 0) return false;
                } else if (den < 0 && num < 0) {
                    const float s = num / den;
                    if (s > lo) lo = s, enter = k;
                } else if (den > 0 && num < 0) {
                    return false;  // moving away from a face it is already outside of
                } else if (den > 0) {
                    hi = std::min(hi, num / den);
                }
                if (lo > hi) return false;
            }
            if (enter < 0) return false;
            t = lo;
            normal = normals[size_t(p.first + enter)];
            return true;
        }
    }
}

// ---- the colliders of the world ---------------------------------------------------------------

void Solver::GatherShapes() {
    shapes.clear();
    pieces.clear();
    verts.clear();
    normals.clear();
    if (!physics || x.empty()) return;
    float lx = x[0], hx = x[0], ly = y[0], hy = y[0], reach = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        lx = std::min(lx, x[i]), hx = std::max(hx, x[i]);
        ly = std::min(ly, y[i]), hy = std::max(hy, y[i]);
        reach = std::max({reach, radius[i], triggerRadius[i]});
    }
    const float margin = reach * (1 + kStayMargin) + kMaxSpeed * stepDt + 0.05f;
    const Vec2 center{(lx + hx) * 0.5f, (ly + hy) * 0.5f};
    const Vec2 size{hx - lx + 2 * margin, hy - ly + 2 * margin};
    std::vector<Collider2D*> found =
        physics->OverlapBoxAll(center, size, 0, LayerMask{0xFFFFFFFFu}, QueryTriggers::Collide);
    // In the order the world's broad phase keeps them, which is the same in every run of a scene;
    // a collider keeps its serial while it stays near the particles.
    nextShapeSerials.clear();
    for (Collider2D* c : found) {
        const uint64_t packed = Pack(c->Id());
        auto known = shapeSerials.find(packed);
        const uint64_t serial = known != shapeSerials.end() ? known->second : ++nextSerial;
        nextShapeSerials[packed] = serial;
        const Transform& t = c->GetTransform();
        const Vec3 o = t.TransformPoint({0, 0, 0});
        const Vec2 ex = (t.TransformPoint({1, 0, 0}) - o).XY(), ey = (t.TransformPoint({0, 1, 0}) - o).XY();
        const float sx = ex.Magnitude(), sy = ey.Magnitude();
        if (!(sx > 1e-6f) || !(sy > 1e-6f)) continue;
        const Vec2 ux = ex / sx, uy = ey / sy;
        const Vec2 origin = o.XY();
        auto place = [&](Vec2 p) { return origin + ux * p.x + uy * p.y; };
        scratchParts.clear();
        c->BuildShape({sx, sy}, scratchParts);
        if (scratchParts.empty()) continue;

        ShapeBody sb;
        sb.collider = c;
        sb.id = c->Id();
        sb.serial = serial;
        sb.layer = c->GetGameObject().Layer();
        sb.trigger = c->IsTrigger();
        sb.friction = c->Friction();
        sb.bounciness = c->Bounciness();
        sb.body = c->AttachedRigidbody();
        if (Rigidbody2D* rb = sb.body) {
            sb.center = rb->WorldCenterOfMass();
            sb.velocity = rb->Velocity();
            sb.spin = rb->AngularVelocity() * kDeg2Rad;
            if (rb->BodyType() == RigidbodyType2D::Dynamic && rb->Simulated()) {
                sb.dynamic = true;
                sb.invMass = 1.0f / std::max(rb->Mass(), 1e-6f);
                const float inertia = rb->Inertia();
                sb.invInertia = inertia > 1e-9f && !rb->FreezeRotation() ? 1.0f / inertia : 0.0f;
                // What the particles meet is the body as its next step begins, gravity taken.
                sb.velocity += physics->Gravity() * (rb->GravityScale() * stepDt);
            }
            if (rb->BodyType() == RigidbodyType2D::Static) sb.velocity = {}, sb.spin = 0;
        }
        const int index = int(shapes.size());
        shapes.push_back(sb);

        for (const ShapePart& part : scratchParts) {
            ShapePiece piece;
            piece.shape = index;
            if (part.kind == ShapePart::Kind::Circle) {
                piece.kind = ShapePiece::Circle;
                piece.center = place(part.center);
                piece.radius = part.radius;
                piece.lo = piece.center - Vec2{part.radius, part.radius};
                piece.hi = piece.center + Vec2{part.radius, part.radius};
                pieces.push_back(piece);
            } else if (part.kind == ShapePart::Kind::Polygon) {
                if (part.points.size() < 3) continue;
                piece.kind = ShapePiece::Polygon;
                piece.first = int(verts.size());
                piece.count = int(part.points.size());
                float area = 0;
                for (size_t k = 0; k < part.points.size(); ++k) {
                    verts.push_back(place(part.points[k]));
                }
                for (int k = 0; k < piece.count; ++k)
                    area += Cross(verts[size_t(piece.first + k)],
                                  verts[size_t(piece.first + (k + 1) % piece.count)]);
                // Mirrored colliders turn their corners the other way round.
                if (area < 0) std::reverse(verts.begin() + piece.first, verts.end());
                piece.lo = piece.hi = verts[size_t(piece.first)];
                for (int k = 0; k < piece.count; ++k) {
                    const Vec2 a = verts[size_t(piece.first + k)];
                    const Vec2 b = verts[size_t(piece.first + (k + 1) % piece.count)];
                    normals.resize(verts.size());
                    normals[size_t(piece.first + k)] = Vec2{b.y - a.y, a.x - b.x}.Normalized();
                    piece.lo = {std::min(piece.lo.x, a.x), std::min(piece.lo.y, a.y)};
                    piece.hi = {std::max(piece.hi.x, a.x), std::max(piece.hi.y, a.y)};
                }
                pieces.push_back(piece);
            } else {
                for (size_t k = 0; k + 1 < part.points.size(); ++k) {
                    piece.kind = ShapePiece::Segment;
                    piece.first = int(verts.size());
                    piece.count = 2;
                    const Vec2 a = place(part.points[k]), b = place(part.points[k + 1]);
                    verts.push_back(a);
                    verts.push_back(b);
                    normals.resize(verts.size());
                    normals[size_t(piece.first)] = Vec2{b.y - a.y, a.x - b.x}.Normalized();
                    piece.lo = {std::min(a.x, b.x), std::min(a.y, b.y)};
                    piece.hi = {std::max(a.x, b.x), std::max(a.y, b.y)};
                    pieces.push_back(piece);
                }
            }
        }
    }
    normals.resize(verts.size());
    shapeSerials.swap(nextShapeSerials);
}

// ---- forces and the grid ----------------------------------------------------------------------

void Solver::Integrate(float dt) {
    const Vec2 g = physics ? physics->Gravity() : Vec2{0, -9.81f};
    const size_t n = x.size();
    ivx.resize(n);
    ivy.resize(n);
    grain.resize(n);
    grains = 0;
    for (size_t i = 0; i < n; ++i) {
        grain[i] = materials[materialOf[i]].m.kind == ParticleMaterial::Kind::Grain ? 1 : 0;
        grains += grain[i];
        px[i] = x[i];
        py[i] = y[i];
        if (!moving[i]) {
            vx[i] = vy[i] = fx[i] = fy[i] = 0;
            ivx[i] = ivy[i] = 0;
            continue;
        }
        float ux = vx[i] + dt * (g.x * gravity[i] + fx[i] * invMass[i]);
        float uy = vy[i] + dt * (g.y * gravity[i] + fy[i] * invMass[i]);
        fx[i] = fy[i] = 0;
        const float k = 1.0f / (1.0f + dt * damping[i]);
        ux *= k, uy *= k;
        const float speed2 = ux * ux + uy * uy;
        if (speed2 > kMaxSpeed * kMaxSpeed) {
            const float s = kMaxSpeed / std::sqrt(speed2);
            ux *= s, uy *= s;
        }
        vx[i] = ivx[i] = ux;
        vy[i] = ivy[i] = uy;
        x[i] += ux * dt;
        y[i] += uy * dt;
    }
}

void Solver::BuildGrid() {
    const size_t n = x.size();
    float reach = 0, lx = x[0], hx = x[0], ly = y[0], hy = y[0];
    float maxR = 0, maxT = 0;
    for (size_t i = 0; i < n; ++i) {
        const MaterialData& m = materials[materialOf[i]];
        if (m.m.kind == ParticleMaterial::Kind::Liquid)
            reach = std::max(reach, m.m.reach * m.m.spacing * 2 * radius[i]);
        maxR = std::max(maxR, radius[i]);
        maxT = std::max(maxT, triggerRadius[i]);
        lx = std::min(lx, x[i]), hx = std::max(hx, x[i]);
        ly = std::min(ly, y[i]), hy = std::max(hy, y[i]);
    }
    reach = std::max({reach, 2 * maxR * (1 + kStayMargin), (maxT + maxR) * (1 + kStayMargin)});
    cell = std::max(reach, 1e-3f);
    // A particle flung far away must not make the grid huge: the cells grow instead.
    const double maxCells = 4.0 * double(n) + 4096;
    const double area = double(hx - lx + cell) * double(hy - ly + cell);
    if (area / (double(cell) * cell) > maxCells) cell = float(std::sqrt(area / maxCells)) * 1.01f;
    originX = lx - 0.5f * cell;
    originY = ly - 0.5f * cell;
    columns = int((hx - originX) / cell) + 1;
    rows = int((hy - originY) / cell) + 1;
    const size_t cells = size_t(columns) * size_t(rows);
    cellStart.assign(cells + 1, 0);
    cellOf.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const int cx = std::clamp(int((x[i] - originX) / cell), 0, columns - 1);
        const int cy = std::clamp(int((y[i] - originY) / cell), 0, rows - 1);
        cellOf[i] = cy * columns + cx;
        ++cellStart[size_t(cellOf[i]) + 1];
    }
    for (size_t c = 0; c < cells; ++c) cellStart[c + 1] += cellStart[c];
    sortedSlot.resize(n);
    std::vector<int>& fill = nbList;  // borrowed as the cursor per cell until the neighbours are made
    fill.assign(cellStart.begin(), cellStart.end() - 1);
    for (size_t i = 0; i < n; ++i) sortedSlot[size_t(fill[size_t(cellOf[i])]++)] = int(i);

    // The colliders' pieces, listed in every cell with particles that they reach into.
    const float margin = (std::max(maxR, maxT)) * (1 + kStayMargin) + 1e-3f;
    pieceCellStart.assign(cells + 1, 0);
    pieceList.clear();
    // The cells a piece reaches into (with the particles' reach), clamped to the grid.
    auto cellsOf = [&](const ShapePiece& p, int& c0, int& c1, int& r0, int& r1) {
        if (p.hi.x + margin < originX || p.lo.x - margin > originX + float(columns) * cell ||
            p.hi.y + margin < originY || p.lo.y - margin > originY + float(rows) * cell)
            return false;
        c0 = std::clamp(int((p.lo.x - margin - originX) / cell), 0, columns - 1);
        c1 = std::clamp(int((p.hi.x + margin - originX) / cell), 0, columns - 1);
        r0 = std::clamp(int((p.lo.y - margin - originY) / cell), 0, rows - 1);
        r1 = std::clamp(int((p.hi.y + margin - originY) / cell), 0, rows - 1);
        return true;
    };
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t k = 0; k < pieces.size(); ++k) {
            int c0, c1, r0, r1;
            if (!cellsOf(pieces[k], c0, c1, r0, r1)) continue;
            for (int r = r0; r <= r1; ++r)
                for (int c = c0; c <= c1; ++c) {
                    const size_t at = size_t(r * columns + c);
                    if (cellStart[at + 1] == cellStart[at]) continue;
                    if (pass == 0)
                        ++pieceCellStart[at + 1];
                    else
                        pieceList[size_t(fill[at]++)] = int(k);
                }
        }
        if (pass == 0) {
            for (size_t c = 0; c < cells; ++c) pieceCellStart[c + 1] += pieceCellStart[c];
            pieceList.resize(size_t(pieceCellStart[cells]));
            fill.assign(pieceCellStart.begin(), pieceCellStart.end() - 1);
        }
    }
}

void Solver::BuildNeighbours() {
    const size_t n = x.size();
    // Positions in grid order, so the candidates of a row of three cells lie side by side.
    sx.resize(n);
    sy.resize(n);
    for (size_t k = 0; k < n; ++k) {
        sx[k] = x[size_t(sortedSlot[k])];
        sy[k] = y[size_t(sortedSlot[k])];
    }
    nbStart.assign(n + 1, 0);
    if (nbList.size() < n * 16) nbList.resize(n * 16);
    const float reach2 = cell * cell;
    const float* X = sx.data();
    const float* Y = sy.data();
    const float* R = radius.data();
    const int* slotOf = sortedSlot.data();
    const int* start = cellStart.data();
    size_t used = 0;
    for (size_t k = 0; k < n; ++k) {
        nbStart[k] = int(used);
        const size_t i = size_t(slotOf[k]);
        const int c = cellOf[i];
        const int cx = c % columns, cy = c / columns;
        const int c0 = std::max(cx - 1, 0), c1 = std::min(cx + 1, columns - 1);
        const float xi = X[k], yi = Y[k], ri = R[i];
        int covered = 0;
        for (int ry = std::max(cy - 1, 0); ry <= std::min(cy + 1, rows - 1); ++ry) {
            const int from = start[ry * columns + c0], to = start[ry * columns + c1 + 1];
            if (used + size_t(to - from) > nbList.size())
                nbList.resize(nbList.size() * 2 + size_t(to - from));
            int* out = nbList.data();
            // Without branches: every candidate is written, and kept only when near.
            for (int m = from; m < to; ++m) {
                const float dx = X[m] - xi, dy = Y[m] - yi;
                const int j = slotOf[m];
                const int keep = (dx * dx + dy * dy < reach2) & (size_t(m) != k);
                out[used] = j;
                used += size_t(keep);
                const float rr = ri + R[size_t(j)];
                covered |= keep & (dy > 0.5f * rr) & (dx * dx < rr * rr);
            }
        }
        exposed[i] = covered ? 0 : 1;
    }
    nbStart[n] = int(used);
    stats.neighbourPairs = int(used / 2);
}

// ---- the particles among themselves -----------------------------------------------------------

void Solver::Relax(float dt) {
    const float dt2 = dt * dt;
    const size_t n = x.size();
    float* X = x.data();
    float* Y = y.data();
    const float* R = radius.data();
    const float* W = invMass.data();
    const uint8_t* G = grain.data();
    const int* slotOf = sortedSlot.data();
    const int* list = nbList.data();
    struct Near {
        int j;
        float nx, ny, q, rest;
    };
    // Liquids: the pressure and the near pressure of the neighbours (double density relaxation),
    // Gauss-Seidel in grid order. A particle's neighbours keep still while its own two passes run,
    // so the second reuses the geometry of the first.
    for (size_t k = 0; k < n; ++k) {
        const size_t i = size_t(slotOf[k]);
        if (G[i]) continue;
        const MaterialData& md = materials[materialOf[i]];
        const float reachK = md.m.reach * md.m.spacing, restK = md.m.spacing;
        const float xi = X[i], yi = Y[i], ri = R[i];
        const int from = nbStart[k], to = nbStart[k + 1];
        if (scratch.size() < size_t(to - from) * 5) scratch.resize(size_t(to - from) * 5 + 64);
        Near* near = reinterpret_cast<Near*>(scratch.data());
        int count = 0;
        float rho = 0, nearRho = 0;
        for (int e = from; e < to; ++e) {
            const int j = list[e];
            const float sum = ri + R[j];
            const float h = reachK * sum;
            const float dx = X[j] - xi, dy = Y[j] - yi;
            const float d2 = dx * dx + dy * dy;
            if (d2 >= h * h || d2 < 1e-14f) continue;
            const float d = std::sqrt(d2);
            const float q = 1 - d / h;
            rho += q * q;
            nearRho += q * q * q;
            near[count++] = {j, dx / d, dy / d, q, restK * sum};
        }
        float pressure = md.m.stiffness * (rho - md.restDensity);
        if (!md.m.cohesive) pressure = std::max(pressure, 0.0f);
        const float nearPressure = md.m.nearStiffness * nearRho;
        const float wi = W[i];
        float dxi = 0, dyi = 0;
        for (int c = 0; c < count; ++c) {
            const Near& nb = near[c];
            const size_t j = size_t(nb.j);
            const float wj = W[j];
            const float w = wi + wj;
            if (w <= 0) continue;
            float p = pressure * nb.q;
            // Only liquids pull each other together; a stone or a wall of dead water is only pushed.
            if (G[j]) p = std::max(p, 0.0f);
            // In rest distances, so a liquid behaves the same at any particle size; bounded, so a
            // squeezed crowd spreads out over a few steps instead of bursting.
            const float push =
                std::clamp(dt2 * (p + nearPressure * nb.q * nb.q), -kMaxPush, kMaxPush) * nb.rest;
            const float ox = push * nb.nx, oy = push * nb.ny;
            const float sj = wj / w, si = wi / w;
            X[j] += ox * sj;
            Y[j] += oy * sj;
            dxi -= ox * si;
            dyi -= oy * si;
        }
        X[i] += dxi;
        Y[i] += dyi;
    }

    // Grains: hard circles against every neighbour, a few rounds, with friction on the way.
    if (grains == 0) return;
    const uint8_t* S = supported.data();  // as the last step left them
    grainPairs.clear();
    for (size_t k = 0; k < n; ++k) {
        const int i = slotOf[k];
        for (int e = nbStart[k]; e < nbStart[k + 1]; ++e) {
            const int j = list[e];
            if ((G[i] || G[j]) && i < j) grainPairs.push_back({i, j});
        }
    }
    for (int round = 0; round < kGrainIterations; ++round) {
        for (const auto& [a, b] : grainPairs) {
            const size_t i = size_t(a), j = size_t(b);
            const float rr = R[i] + R[j];
            const float dx = X[j] - X[i], dy = Y[j] - Y[i];
            const float d2 = dx * dx + dy * dy;
            if (d2 >= rr * rr) continue;
            float wi = W[i], wj = W[j];
            // A carried grain does not give way to what lies on it, so a pile stands in one pass
            // from the bottom up rather than settling into itself.
            if (S[i] && dy > 0.3f * rr) wi = 0;
            if (S[j] && -dy > 0.3f * rr) wj = 0;
            const float w = wi + wj;
            if (w <= 0) continue;
            const float d = std::sqrt(d2);
            const float nx = d > 1e-7f ? dx / d : 0, ny = d > 1e-7f ? dy / d : 1;
            // An overlap the pair already had when the step began (a stone set down on another)
            // is eased out at a walking pace instead of flinging them apart; what this step's
            // motion pressed in goes at once.
            const float bx = px[j] - px[i], by = py[j] - py[i];
            const float before = rr - std::sqrt(bx * bx + by * by);
            const float allowed = std::max(before - kMaxDepenetration * dt, 0.0f);
            const float depth = rr - allowed - d;
            if (depth <= 0) continue;
            const float si = wi / w, sj = wj / w;
            X[i] -= nx * depth * si;
            Y[i] -= ny * depth * si;
            X[j] += nx * depth * sj;
            Y[j] += ny * depth * sj;
            // Friction: take away the sliding of one over the other this step, up to what the
            // overlap allows.
            const float mu =
                std::max(materials[materialOf[i]].m.friction, materials[materialOf[j]].m.friction);
            const float rx = (X[j] - px[j]) - (X[i] - px[i]), ry = (Y[j] - py[j]) - (Y[i] - py[i]);
            const float along = rx * -ny + ry * nx;
            const float limit = mu * depth;
            const float slide = std::clamp(along, -limit, limit);
            X[i] += -ny * slide * si;
            Y[i] += nx * slide * si;
            X[j] -= -ny * slide * sj;
            Y[j] -= nx * slide * sj;
        }
    }
}

// ---- the colliders of the world against the particles ----------------------------------------

void Solver::CollideShapes() {
    hits.clear();
    found.clear();
    const size_t n = x.size();
    uint32_t masks[kLayerCount];
    for (int l = 0; l < kLayerCount; ++l) masks[l] = physics ? physics->GetLayerCollisionMask(l).value : ~0u;
    for (size_t k = 0; k < n; ++k) {
        const size_t i = size_t(sortedSlot[k]);
        const size_t c = size_t(cellOf[i]);
        const int from = pieceCellStart[c], to = pieceCellStart[c + 1];
        if (from == to) continue;
        const uint32_t mask = masks[layerOf[i]];
        const float r = radius[i];
        // A fast particle is stopped where its path first meets a piece.
        if (moving[i]) {
            const Vec2 a{px[i], py[i]}, b{x[i], y[i]};
            if ((b - a).SqrMagnitude() > r * r * 0.25f) {
                float best = 2;
                Vec2 bestNormal;
                for (int e = from; e < to; ++e) {
                    const ShapePiece& p = pieces[size_t(pieceList[size_t(e)])];
                    const ShapeBody& s = shapes[size_t(p.shape)];
                    if (s.trigger || !((mask >> s.layer) & 1u)) continue;
                    float t;
                    Vec2 nrm;
                    if (PieceSweep(p, verts, normals, a, b, t, nrm) && t < best) best = t, bestNormal = nrm;
                }
                if (best <= 1) {
                    const Vec2 at = a + (b - a) * best + bestNormal * (r * 0.5f);
                    x[i] = at.x, y[i] = at.y;
                }
            }
        }
        int lastShape = -1;
        // Moving bodies first, then what does not move: whatever the bodies push, the walls and
        // floors still hold in.
        for (int round = 0; round < 2; ++round)
            for (int e = from; e < to; ++e) {
                const int pieceIndex = pieceList[size_t(e)];
                if (shapes[size_t(pieces[size_t(pieceIndex)].shape)].dynamic != (round == 0)) continue;
                const ShapePiece& p = pieces[size_t(pieceIndex)];
                const ShapeBody& s = shapes[size_t(p.shape)];
                if (!((mask >> s.layer) & 1u)) continue;
                const Vec2 at{x[i], y[i]};
                Vec2 normal, closest;
                const float d = PieceDistance(p, verts, normals, at, normal, closest);
                const float reach = std::max(r, triggerRadius[i]) * (1 + kStayMargin);
                if (d >= reach) continue;
                // A grain the ground carries is not pushed into the ground by what lies on it: the
                // body gives way instead (below, in the coupling).
                const bool carrying = supported[i] && s.dynamic && grain[i];
                if (!s.trigger && d < r && moving[i] && !carrying) {
                    const float depth = r - d;
                    x[i] += normal.x * depth;
                    y[i] += normal.y * depth;
                    hits.push_back({int(i), p.shape, pieceIndex, normal, closest, depth, {ivx[i], ivy[i]}});
                } else if (!s.trigger && d < r) {
                    hits.push_back({int(i), p.shape, pieceIndex, normal, closest, 0, {0, 0}});
                }
                if (p.shape == lastShape) continue;  // one report per collider
                // What game code hears: the solid circle against the collider, and the trigger area.
                auto report = [&](ParticleCollider2D* mine, float rad, bool trigger) {
                    if (!mine || d >= rad * (1 + kStayMargin)) return;
                    Found f;
                    const uint64_t ia = mine->serial, ib = s.serial;
                    const bool mineFirst = ia < ib;
                    f.key = mineFirst ? PairKey{ia, ib} : PairKey{ib, ia};
                    f.idA = mineFirst ? mine->Id() : s.id;
                    f.idB = mineFirst ? s.id : mine->Id();
                    f.trigger = trigger;
                    f.entering = d < rad * (1 + kEnterMargin);
                    f.colliderA = mineFirst ? static_cast<Collider2D*>(mine) : s.collider;
                    f.colliderB = mineFirst ? s.collider : static_cast<Collider2D*>(mine);
                    f.point = closest;
                    const Vec2 fromMine = -normal;  // from the particle toward the collider
                    f.normal = mineFirst ? fromMine : normal;
                    f.separation = d - rad;
                    const Vec2 vp{ivx[i], ivy[i]};
                    const Vec2 vs = s.velocity + Vec2{-s.spin * (closest.y - s.center.y),
                                                      s.spin * (closest.x - s.center.x)};
                    f.velocityA = mineFirst ? vp : vs;
                    f.velocityB = mineFirst ? vs : vp;
                    found.push_back(f);
                    lastShape = p.shape;
                };
                if (s.trigger)
                    report(solids[i], r, true);
                else
                    report(solids[i], r, false);
                if (!s.trigger) report(triggers[i], triggerRadius[i], true);
            }
    }
    stats.shapeContacts = int(hits.size());
}

void Solver::FinishVelocities(float dt) {
    const float inv = 1.0f / dt;
    const size_t n = x.size();
    for (size_t i = 0; i < n; ++i) {
        if (!moving[i]) continue;
        vx[i] = (x[i] - px[i]) * inv;
        vy[i] = (y[i] - py[i]) * inv;
    }
    // Viscosity: each liquid particle takes on some of its neighbours' mean motion.
    const float* X = x.data();
    const float* Y = y.data();
    const float* R = radius.data();
    const uint8_t* G = grain.data();
    float* VX = vx.data();
    float* VY = vy.data();
    for (size_t k = 0; k < n; ++k) {
        const size_t i = size_t(sortedSlot[k]);
        if (!moving[i] || G[i]) continue;
        const MaterialData& md = materials[materialOf[i]];
        if (md.m.viscosity <= 0) continue;
        const float reachK = md.m.reach * md.m.spacing;
        float sw = 0, sumx = 0, sumy = 0;
        for (int e = nbStart[k]; e < nbStart[k + 1]; ++e) {
            const size_t j = size_t(nbList[size_t(e)]);
            if (G[j]) continue;
            const float h = reachK * (R[i] + R[j]);
            const float dx = X[j] - X[i], dy = Y[j] - Y[i];
            const float w = 1 - (dx * dx + dy * dy) / (h * h);
            if (w <= 0) continue;
            sw += w;
            sumx += w * (VX[j] - VX[i]);
            sumy += w * (VY[j] - VY[i]);
        }
        if (sw <= 0) continue;
        const float k2 = std::min(md.m.viscosity, 1.0f) / std::max(sw, 1.0f);
        VX[i] += sumx * k2;
        VY[i] += sumy * k2;
    }
}

void Solver::CoupleBodies(float dt) {
    const size_t n = x.size();
    const float inv = 1.0f / dt;
    // Which grains are carried: on a collider that does not give way, or on a carried grain.
    std::fill(supported.begin(), supported.end(), 0);
    for (const ShapeHit& h : hits) {
        const ShapeBody& s = shapes[size_t(h.shape)];
        if (!s.dynamic && h.normal.y > 0.3f) supported[size_t(h.slot)] = 1;
    }
    for (size_t i = 0; i < n; ++i)
        if (!moving[i]) supported[i] = 1;
    for (int pass = 0; pass < 2 && grains > 0; ++pass)
        for (size_t k = 0; k < n; ++k) {
            const size_t i = size_t(sortedSlot[k]);
            if (supported[i] || !grain[i]) continue;
            for (int e = nbStart[k]; e < nbStart[k + 1]; ++e) {
                const size_t j = size_t(nbList[size_t(e)]);
                if (!supported[j] || !grain[j]) continue;
                const float rr = (radius[i] + radius[j]) * (1 + kEnterMargin);
                const float dx = x[i] - x[j], dy = y[i] - y[j];
                if (dy > 0.3f * rr && dx * dx + dy * dy < rr * rr) {
                    supported[i] = 1;
                    break;
                }
            }
        }

    // Sequential impulses over the contacts, a few rounds with accumulated (never pulling)
    // impulses, so a body resting on many particles settles evenly instead of by the first one
    // met.
    for (ShapeHit& h : hits) {
        h.jn = h.jt = 0;
        const size_t i = size_t(h.slot);
        // Against a body, a grain the ground carries does not give way; against the ground
        // itself it is an ordinary particle (and slides to a stop on it).
        h.carried = !moving[i] || (supported[i] && grain[i] && shapes[size_t(h.shape)].dynamic);
        // The overlap a carried grain still has with the body, pushed out a little each step.
        if (h.carried && shapes[size_t(h.shape)].dynamic) {
            Vec2 nrm, closest;
            const float d =
                PieceDistance(pieces[size_t(h.piece)], verts, normals, {x[i], y[i]}, nrm, closest);
            h.bias = kSupportBias * std::max(radius[i] - d - kSlop, 0.0f) * inv;
        }
    }
    for (int round = 0; round < kBodyIterations; ++round)
        for (ShapeHit& h : hits) {
            ShapeBody& s = shapes[size_t(h.shape)];
            const size_t i = size_t(h.slot);
            const float wp = h.carried ? 0.0f : invMass[i];
            const Vec2 rA = h.point - s.center;
            const float rn = Cross(rA, h.normal);
            const float wb = s.dynamic ? s.invMass + s.invInertia * rn * rn : 0.0f;
            if (wp + wb <= 0) continue;
            float push = 0;
            if (round == 0 && wp > 0 && s.dynamic) {
                // The particle was pushed out of the body: the body takes that push back.
                push = mass[i] * std::min(h.depth, radius[i]) * inv;
            }
            const float spin = s.spin + s.dw;
            const Vec2 vb = s.velocity + s.dv + Vec2{-spin * rA.y, spin * rA.x};  // as the next step starts
            Vec2 v{vx[i], vy[i]};
            const float vn = Vec2::Dot(v - vb, h.normal);
            const float target = wp > 0 ? 0.0f : h.bias;
            const float total = std::max(h.jn + (target - vn) / (wp + wb), 0.0f);
            const float jn = total - h.jn;
            h.jn = total;
            v += h.normal * (jn * wp);
            // Friction along the surface, up to what the push allows.
            const Vec2 tangent{-h.normal.y, h.normal.x};
            const float vt = Vec2::Dot(v - vb, tangent);
            const float rt = Cross(rA, tangent);
            const float wbt = s.dynamic ? s.invMass + s.invInertia * rt * rt : 0.0f;
            float jt = 0;
            if (wp + wbt > 0) {
                const float mu = std::sqrt(std::max(materials[materialOf[i]].m.friction, 0.0f) *
                                           std::max(s.friction, 0.0f));
                const float pushed = h.jn + (wp > 0 ? mass[i] * std::max(h.depth, 0.0f) * inv : 0.0f);
                const float limit = mu * pushed;
                const float totalT = std::clamp(h.jt - vt / (wp + wbt), -limit, limit);
                jt = totalT - h.jt;
                h.jt = totalT;
                v += tangent * (jt * wp);
            }
            if (wp > 0) {
                vx[i] = v.x;
                vy[i] = v.y;
            }
            if (s.dynamic) {
                const Vec2 impulse = h.normal * -(jn + push) + tangent * -jt;
                s.dv += impulse * s.invMass;
                s.dw += Cross(rA, impulse) * s.invInertia;
                s.touched = true;
            }
        }
    // Given to the bodies just before Box2D's next step (see ApplyImpulses): between steps a body
    // at rest on particles reads still, as on any floor.
    for (ShapeBody& s : shapes) {
        if (!s.touched || !s.body) continue;
        pending.push_back({Ref<Rigidbody2D>(s.body), s.invMass > 0 ? s.dv / s.invMass : Vec2{},
                           s.invInertia > 0 ? s.dw / s.invInertia : 0.0f});
    }
}

void Solver::ApplyImpulses() {
    for (const Pending& p : pending)
        if (Rigidbody2D* rb = p.body.Get()) {
            rb->AddForce(p.linear, ForceMode2D::Impulse);
            if (p.angular != 0) rb->AddTorque(p.angular, ForceMode2D::Impulse);
        }
    pending.clear();
}

// ---- what game code hears ---------------------------------------------------------------------

void Solver::FindContacts() {
    const size_t n = x.size();
    uint32_t masks[kLayerCount];
    for (int l = 0; l < kLayerCount; ++l) masks[l] = physics ? physics->GetLayerCollisionMask(l).value : ~0u;
    for (size_t k = 0; k < n; ++k) {
        const size_t i = size_t(sortedSlot[k]);
        ParticleCollider2D* solidI = solids[i];
        ParticleCollider2D* trigI = triggers[i];
        if (!solidI && !trigI) continue;
        for (int e = nbStart[k]; e < nbStart[k + 1]; ++e) {
            const size_t j = size_t(nbList[size_t(e)]);
            ParticleCollider2D* solidJ = solids[j];
            if (!solidJ) continue;
            if (groupOf[i] == groupOf[j] && !sameTagReported[groupOf[i]]) continue;
            if (!((masks[layerOf[i]] >> layerOf[j]) & 1u)) continue;
            const float dx = x[j] - x[i], dy = y[j] - y[i];
            const float d = std::sqrt(dx * dx + dy * dy);
            auto add = [&](ParticleCollider2D* mine, float reach, bool trigger) {
                if (d >= reach * (1 + kStayMargin)) return;
                Found f;
                const uint64_t ia = mine->serial, ib = solidJ->serial;
                const bool mineFirst = ia < ib;
                f.key = mineFirst ? PairKey{ia, ib} : PairKey{ib, ia};
                f.idA = mineFirst ? mine->Id() : solidJ->Id();
                f.idB = mineFirst ? solidJ->Id() : mine->Id();
                f.trigger = trigger;
                f.entering = d < reach * (1 + kEnterMargin);
                f.colliderA = mineFirst ? static_cast<Collider2D*>(mine) : solidJ;
                f.colliderB = mineFirst ? static_cast<Collider2D*>(solidJ) : mine;
                const Vec2 toJ = d > 1e-7f ? Vec2{dx / d, dy / d} : Vec2{0, 1};
                f.normal = mineFirst ? toJ : -toJ;
                f.point = Vec2{x[i], y[i]} +
                          toJ * (radius[i] * (d > 0 ? std::min(1.0f, d / (radius[i] + radius[j])) : 0));
                f.separation = d - reach;
                const Vec2 vi{ivx[i], ivy[i]}, vj{ivx[j], ivy[j]};
                f.velocityA = mineFirst ? vi : vj;
                f.velocityB = mineFirst ? vj : vi;
                found.push_back(f);
            };
            // Solid pairs once (from the lower slot); a trigger area against every solid neighbour.
            if (solidI && i < j) add(solidI, radius[i] + radius[j], false);
            if (trigI) add(trigI, triggerRadius[i] + radius[j], true);
        }
    }
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.key < b.key; });
    // One entry per pair (a collider may be met through several of its pieces).
    size_t w = 0;
    for (size_t r = 0; r < found.size(); ++r) {
        if (w > 0 && found[w - 1].key == found[r].key) {
            found[w - 1].entering = found[w - 1].entering || found[r].entering;
            continue;
        }
        found[w++] = found[r];
    }
    found.resize(w);

    // Against the pairs already touching: enters, stays and exits.
    std::vector<Touch> next;
    next.reserve(found.size());
    size_t a = 0, b = 0;
    while (a < touching.size() || b < found.size()) {
        if (a < touching.size() && touching[a].gone) {
            // Its exit went out when a side left: a pair met again this step begins anew.
            ++a;
        } else if (b >= found.size() || (a < touching.size() && touching[a].key < found[b].key)) {
            Event e;
            e.enter = false;
            e.data.key = touching[a].key;
            e.data.trigger = touching[a].trigger;
            e.data.idA = touching[a].a;
            e.data.idB = touching[a].b;
            e.data.colliderA = dynamic_cast<Collider2D*>(Object::Find(touching[a].a));
            e.data.colliderB = dynamic_cast<Collider2D*>(Object::Find(touching[a].b));
            events.push_back(e);
            ++a;
        } else if (a >= touching.size() || found[b].key < touching[a].key) {
            if (found[b].entering) {
                events.push_back({true, found[b]});
                next.push_back({found[b].key, found[b].idA, found[b].idB, found[b].trigger});
            }
            ++b;
        } else {
            next.push_back(touching[a]);
            ++a, ++b;
        }
    }
    touching.swap(next);
    touchIndex.clear();
    goneTouches = 0;
    // Exits first, then enters, each in key order.
    std::stable_partition(events.begin(), events.end(), [](const Event& e) { return !e.enter; });
    stats.reportedContacts = int(touching.size());
}

void Solver::Step(float dt) {
    // A world without particles has no pairs left either: each leaving particle took its own.
    if (x.empty()) return;
    const auto t0 = std::chrono::steady_clock::now();
    stepDt = dt;
    events.clear();
    ReadTransforms();
    GatherShapes();
    Integrate(dt);
    BuildGrid();
    BuildNeighbours();
    Relax(dt);
    CollideShapes();
    FinishVelocities(dt);
    CoupleBodies(dt);
    FindContacts();
    WriteTransforms();
    stats.particles = Count();
    stats.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    Deliver();
}

}  // namespace engine::particles_detail
