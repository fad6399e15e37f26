#include "engine/render/Tessellator.h"

#include <algorithm>
#include <cmath>

namespace mf {

namespace {
constexpr float kPi = 3.14159265358979f;

Vec2f Normalized(Vec2f v) {
    float l = v.magnitude();
    return l > 1e-6f ? v * (1.0f / l) : Vec2f{0, 0};
}
float Cross(Vec2f a, Vec2f b) {
    return a.x * b.y - a.y * b.x;
}
// The colour of a soft edge's outer rim: the same colour, wholly transparent.
Rgba8 Faded(Rgba8 c) {
    c.a = 0;
    return c;
}
}  // namespace

int Tessellator::Add(Vec2f p, Rgba8 c) {
    v_.push_back({p.x, p.y, c});
    return int(v_.size()) - 1;
}

int Tessellator::CircleSegments(float r) {
    // Enough corners that no chord strays more than about 0.3 px from the true circle: n sides
    // miss it by r (1 - cos(pi / n)), close to (pi / n)^2 r / 2.
    if (!(r > 0)) return 10;
    return std::clamp(int(std::ceil(4.1f * std::sqrt(r))), 10, 96);
}

float Tessellator::SignedArea(std::span<const Vec2f> p) {
    float a = 0;
    for (size_t i = 0, n = p.size(); i < n; ++i) a += Cross(p[i], p[(i + 1) % n]);
    return a * 0.5f;
}

bool Tessellator::IsConvex(std::span<const Vec2f> p) {
    size_t n = p.size();
    if (n < 4) return true;
    int sign = 0;
    for (size_t i = 0; i < n; ++i) {
        float c = Cross(p[(i + 1) % n] - p[i], p[(i + 2) % n] - p[(i + 1) % n]);
        if (std::fabs(c) < 1e-6f) continue;
        int s = c > 0 ? 1 : -1;
        if (sign == 0)
            sign = s;
        else if (s != sign)
            return false;
    }
    return true;
}

std::vector<int> Tessellator::Triangulate(std::span<const Vec2f> p) {
    std::vector<int> out;
    int n = int(p.size());
    if (n < 3) return out;
    std::vector<int> idx(n);
    for (int i = 0; i < n; ++i) idx[i] = i;
    float orient = SignedArea(p) >= 0 ? 1.0f : -1.0f;
    auto inside = [&](Vec2f q, Vec2f a, Vec2f b, Vec2f c) {
        float d1 = Cross(b - a, q - a) * orient, d2 = Cross(c - b, q - b) * orient,
              d3 = Cross(a - c, q - c) * orient;
        return d1 > 0 && d2 > 0 && d3 > 0;
    };
    int guard = 0;
    while (idx.size() > 3 && guard < n * n) {
        ++guard;
        bool clipped = false;
        int m = int(idx.size());
        for (int k = 0; k < m; ++k) {
            int ia = idx[(k + m - 1) % m], ib = idx[k], ic = idx[(k + 1) % m];
            Vec2f a = p[ia], b = p[ib], c = p[ic];
            if (Cross(b - a, c - b) * orient <= 0) continue;  // reflex or flat
            bool ear = true;
            for (int j : idx) {
                if (j == ia || j == ib || j == ic) continue;
                if (inside(p[j], a, b, c)) {
                    ear = false;
                    break;
                }
            }
            if (!ear) continue;
            out.insert(out.end(), {ia, ib, ic});
            idx.erase(idx.begin() + k);
            clipped = true;
            break;
        }
        if (!clipped) {
            // Degenerate remainder (self-touching input): drop a flat vertex and go on.
            idx.erase(idx.begin());
        }
    }
    if (idx.size() == 3) out.insert(out.end(), {idx[0], idx[1], idx[2]});
    return out;
}

void Tessellator::Mitres(std::span<const Vec2f> p, bool closed, std::vector<Vec2f>& out) {
    const size_t n = p.size();
    out.assign(n, Vec2f{0, 0});
    if (n < 2) return;
    // Left normal of each edge (edge k runs from point k to point k + 1).
    thread_local std::vector<Vec2f> normals;
    normals.resize(n);
    for (size_t k = 0; k < n; ++k) {
        Vec2f e = Normalized(p[(k + 1) % n] - p[k]);
        normals[k] = {-e.y, e.x};
    }
    for (size_t i = 0; i < n; ++i) {
        const bool hasIn = closed || i > 0, hasOut = closed || i + 1 < n;
        const Vec2f nIn = normals[(i + n - 1) % n], nOut = normals[i];
        if (!hasIn || !hasOut) {
            out[i] = hasIn ? nIn : nOut;
            continue;
        }
        Vec2f nm = Normalized(nIn + nOut);
        if (nm.x == 0 && nm.y == 0) {  // the outline turns straight back
            out[i] = nIn;
            continue;
        }
        float cosHalf = nm.x * nOut.x + nm.y * nOut.y;
        out[i] = nm * (1.0f / std::max(cosHalf, 0.35f));
    }
}

void Tessellator::FeatherRing(std::span<const Vec2f> p, int first, Rgba8 color) {
    if (feather <= 0) return;
    const size_t n = p.size();
    // Outward is to the right of a counter-clockwise outline (in a y-up sense, area > 0).
    const float out = SignedArea(p) >= 0 ? -feather : feather;
    const Rgba8 clear = Faded(color);
    thread_local std::vector<Vec2f> mitres;
    Mitres(p, true, mitres);
    const int outerFirst = int(v_.size());
    for (size_t i = 0; i < n; ++i) Add(p[i] + mitres[i] * out, clear);
    for (size_t i = 0; i < n; ++i) {
        int a = first + int(i), b = first + int((i + 1) % n);
        int oa = outerFirst + int(i), ob = outerFirst + int((i + 1) % n);
        i_.insert(i_.end(), {a, b, ob, a, ob, oa});
    }
}

void Tessellator::FillPolygon(std::span<const Vec2f> p, Color color) {
    if (p.size() < 3 || color.a <= 0) return;
    int first = int(v_.size());
    const Rgba8 rgba = ToRgba8(color);
    for (Vec2f q : p) Add(q, rgba);
    if (IsConvex(p)) {
        // A strip zigzagging down both sides from the topmost vertex: each triangle spans a
        // band of rows, where a fan would cross every row of the shape once per triangle (a
        // software rasteriser pays per row).
        int n = int(p.size()), top = 0;
        for (int k = 1; k < n; ++k)
            if (p[k].y < p[top].y) top = k;
        // Vertex order top, top+1, top-1, top+2, top-2, ...; every three in a row a triangle.
        auto at = [&](int k) { return first + ((k % n) + n) % n; };
        int prev2 = at(top), prev1 = at(top + 1), l = top - 1, r = top + 2;
        for (int made = 0; made < n - 2; ++made) {
            int next = made % 2 == 0 ? at(l--) : at(r++);
            i_.insert(i_.end(), {prev2, prev1, next});
            prev2 = prev1;
            prev1 = next;
        }
    } else {
        for (int k : Triangulate(p)) i_.push_back(first + k);
    }
    FeatherRing(p, first, rgba);
}

void Tessellator::FillCircle(Vec2f c, float r, Color color) {
    if (r <= 0 || color.a <= 0) return;
    int n = CircleSegments(r);
    thread_local std::vector<Vec2f> pts;
    pts.resize(size_t(n));
    for (int k = 0; k < n; ++k) {
        float t = 2 * kPi * float(k) / float(n);
        pts[k] = {c.x + r * std::cos(t), c.y + r * std::sin(t)};
    }
    FillPolygon(pts, color);
}

void Tessellator::Line(Vec2f p0, Vec2f p1, float width, Color color) {
    Vec2f d = Normalized(p1 - p0);
    if (d.x == 0 && d.y == 0) return;
    if (width < 1.0f) {  // thinner than a pixel: draw one pixel wide, fainter
        color = WithAlpha(color, std::max(width, 0.1f));
        width = 1.0f;
    }
    float hw = width * 0.5f;
    Vec2f nrm{-d.y, d.x};
    const Rgba8 solid = ToRgba8(color), clear = Faded(solid);
    int a = Add(p0 + nrm * hw, solid), b = Add(p1 + nrm * hw, solid);
    int c = Add(p1 - nrm * hw, solid), e = Add(p0 - nrm * hw, solid);
    i_.insert(i_.end(), {a, b, c, a, c, e});
    if (feather <= 0) return;
    float fo = hw + feather;
    int oa = Add(p0 + nrm * fo, clear), ob = Add(p1 + nrm * fo, clear);
    int oc = Add(p1 - nrm * fo, clear), oe = Add(p0 - nrm * fo, clear);
    i_.insert(i_.end(), {oa, ob, b, oa, b, a, e, c, oc, e, oc, oe});
}

void Tessellator::Polyline(std::span<const Vec2f> points, float width, Color color, bool closed) {
    // One joined strip: each corner is mitred, so the stroke has no gaps where it turns and a
    // see-through stroke never blends twice over itself at a joint.
    thread_local std::vector<Vec2f> p, offset;
    p.clear();
    for (Vec2f q : points) {
        if (!p.empty()) {
            Vec2f d = q - p.back();
            if (d.x * d.x + d.y * d.y < 1e-6f) continue;
        }
        p.push_back(q);
    }
    if (closed && p.size() > 2) {
        Vec2f d = p.back() - p.front();
        if (d.x * d.x + d.y * d.y < 1e-6f) p.pop_back();
    }
    const size_t n = p.size();
    if (n < 2) return;
    if (closed && n < 3) closed = false;
    if (width < 1.0f) {  // thinner than a pixel: draw one pixel wide, fainter
        color = WithAlpha(color, std::max(width, 0.1f));
        width = 1.0f;
    }
    const float hw = width * 0.5f;
    Mitres(p, closed, offset);
    const Rgba8 solid = ToRgba8(color), clear = Faded(solid);
    const bool soft = feather > 0;
    // Four vertices a point: the stroke's two sides, then (when soft) their faded outer edges.
    const int first = int(v_.size());
    const int per = soft ? 4 : 2;
    for (size_t i = 0; i < n; ++i) {
        Add(p[i] + offset[i] * hw, solid);
        Add(p[i] - offset[i] * hw, solid);
        if (soft) {
            Add(p[i] + offset[i] * (hw + feather), clear);
            Add(p[i] - offset[i] * (hw + feather), clear);
        }
    }
    const size_t segments = closed ? n : n - 1;
    for (size_t s = 0; s < segments; ++s) {
        int a = first + per * int(s), b = first + per * int((s + 1) % n);
        i_.insert(i_.end(), {a, b, b + 1, a, b + 1, a + 1});
        if (soft)
            i_.insert(i_.end(),
                      {a + 2, b + 2, b, a + 2, b, a, a + 1, b + 1, b + 3, a + 1, b + 3, a + 3});
    }
}

}  // namespace mf
