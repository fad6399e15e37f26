#include "engine/render/TriangleRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace mf {

namespace {
inline void Blend(std::uint8_t* d, int r, int g, int b, int a) {
    if (a >= 255) {
        d[0] = std::uint8_t(r), d[1] = std::uint8_t(g), d[2] = std::uint8_t(b), d[3] = 255;
        return;
    }
    if (a <= 0) return;
    // x / 255 as (x + 1 + (x >> 8)) >> 8: exact for the products of two bytes.
    auto div = [](int x) { return (x + 1 + (x >> 8)) >> 8; };
    int ia = 255 - a;
    d[0] = std::uint8_t(div(r * a + d[0] * ia));
    d[1] = std::uint8_t(div(g * a + d[1] * ia));
    d[2] = std::uint8_t(div(b * a + d[2] * ia));
    d[3] = std::uint8_t(std::min(255, a + div(d[3] * ia)));
}

// Whole-number rounding up of a row or run bound already clamped to a small range (the libm
// call costs more than the rest of a thin triangle's row).
inline int CeilSmall(float t) {
    int i = int(t);
    return float(i) < t ? i + 1 : i;
}

// How a run of pixels is coloured: one opaque colour, one see-through colour, one colour fading
// in alpha alone (a soft edge), or colours changing along planes. Planes give each channel at
// (x, y) as base + dx (x - ox) + dy (y - oy), 0.5 added for rounding.
struct Paint {
    enum Mode { Opaque, Flat, Fade, Mixed } mode = Opaque;
    Rgba8 c;
    float ox = 0, oy = 0;
    float base[4] = {}, dx[4] = {}, dy[4] = {};

    // The plane through three vertices (area: twice their signed area, not zero).
    void SetPlanes(const DrawVertex& t, const DrawVertex& m, const DrawVertex& o, float area) {
        const Rgba8 ct = t.color, cm = m.color, co = o.color;
        c = ct;
        if (ct == cm && ct == co) {
            mode = ct.a == 255 ? Opaque : Flat;
            return;
        }
        mode = ct.r == cm.r && ct.r == co.r && ct.g == cm.g && ct.g == co.g && ct.b == cm.b &&
                       ct.b == co.b
                   ? Fade
                   : Mixed;
        ox = t.x, oy = t.y;
        const float inv = 1.0f / area;
        const float tv[4] = {float(ct.r), float(ct.g), float(ct.b), float(ct.a)};
        const float mv[4] = {float(cm.r), float(cm.g), float(cm.b), float(cm.a)};
        const float ov[4] = {float(co.r), float(co.g), float(co.b), float(co.a)};
        for (int k = mode == Fade ? 3 : 0; k < 4; ++k) {
            float dm = mv[k] - tv[k], d_o = ov[k] - tv[k];
            dx[k] = (dm * (o.y - t.y) - d_o * (m.y - t.y)) * inv;
            dy[k] = (d_o * (m.x - t.x) - dm * (o.x - t.x)) * inv;
            base[k] = tv[k] + 0.5f;
        }
    }
    // Whether the planes give vertex q its own colour (within a step of rounding).
    bool Fits(const DrawVertex& q) const {
        if (mode == Opaque || mode == Flat) return q.color == c;
        if (mode == Fade && (q.color.r != c.r || q.color.g != c.g || q.color.b != c.b))
            return false;
        const float got[4] = {float(q.color.r), float(q.color.g), float(q.color.b),
                              float(q.color.a)};
        for (int k = mode == Fade ? 3 : 0; k < 4; ++k) {
            float want = base[k] - 0.5f + dx[k] * (q.x - ox) + dy[k] * (q.y - oy);
            if (std::fabs(want - got[k]) > 1.0f) return false;
        }
        return true;
    }

    // Pixels xs..xe of the row whose centre is at height py, starting at d.
    [[gnu::always_inline]] inline void Run(std::uint8_t* d, int xs, int xe, float py) const {
        if (mode == Opaque) {
            std::uint32_t word;
            const std::uint8_t bytes[4] = {c.r, c.g, c.b, 255};
            std::memcpy(&word, bytes, 4);
            for (int x = xs; x <= xe; ++x, d += 4) std::memcpy(d, &word, 4);
            return;
        }
        if (mode == Flat) {
            // Two channels per multiply: (R, B) and (G, A) in the halves of one word.
            const std::uint32_t al = c.a, ia = 255 - al;
            const std::uint32_t srcRB = (c.r * al) | ((c.b * al) << 16),
                                srcGA = (c.g * al) | ((255 * al) << 16);
            auto div255 = [](std::uint32_t x) {
                return ((x + ((x >> 8) & 0x00FF00FFu) + 0x00010001u) >> 8) & 0x00FF00FFu;
            };
            for (int x = xs; x <= xe; ++x, d += 4) {
                std::uint32_t p;
                std::memcpy(&p, d, 4);
                std::uint32_t rb = div255((p & 0x00FF00FFu) * ia + srcRB);
                std::uint32_t ga = div255(((p >> 8) & 0x00FF00FFu) * ia + srcGA);
                p = rb | (ga << 8);
                std::memcpy(d, &p, 4);
            }
            return;
        }
        const float fx = float(xs) + 0.5f - ox, fy = py - oy;
        if (mode == Fade) {
            float sa = base[3] + dx[3] * fx + dy[3] * fy;
            for (int x = xs; x <= xe; ++x, d += 4, sa += dx[3])
                Blend(d, c.r, c.g, c.b, std::clamp(int(sa), 0, 255));
            return;
        }
        float sr = base[0] + dx[0] * fx + dy[0] * fy, sg = base[1] + dx[1] * fx + dy[1] * fy;
        float sb = base[2] + dx[2] * fx + dy[2] * fy, sa = base[3] + dx[3] * fx + dy[3] * fy;
        for (int x = xs; x <= xe; ++x, d += 4, sr += dx[0], sg += dx[1], sb += dx[2], sa += dx[3])
            Blend(d, std::clamp(int(sr), 0, 255), std::clamp(int(sg), 0, 255),
                  std::clamp(int(sb), 0, 255), std::clamp(int(sa), 0, 255));
    }
};

// An edge worked out from its upper end, as every triangle and quad sharing it does, so they all
// find the same x on every row.
struct Edge {
    float ux, uy, slope;
    int rowFrom, rowTo;  // rows whose pixel centre lies in [upper y, lower y)
    float At(float py) const { return ux + (py - uy) * slope; }
};

float Cross(float ax, float ay, float bx, float by) {
    return ax * by - ay * bx;
}
}  // namespace

TriangleRasterizer::TriangleRasterizer(std::uint8_t* pixels, int width, int height, int pitch)
    : px_(pixels), w_(width), h_(height), pitch_(pitch), clip_{0, 0, width, height} {}

void TriangleRasterizer::SetClip(const PixelRect* r) {
    if (!r) {
        clip_ = {0, 0, w_, h_};
        return;
    }
    int x0 = std::clamp(r->x, 0, w_), y0 = std::clamp(r->y, 0, h_);
    int x1 = std::clamp(r->x + std::max(r->w, 0), 0, w_),
        y1 = std::clamp(r->y + std::max(r->h, 0), 0, h_);
    clip_ = {x0, y0, x1 - x0, y1 - y0};
}

void TriangleRasterizer::Fill(const std::vector<DrawVertex>& v, const std::vector<int>& idx) {
    const int n = int(v.size());
    auto valid = [n](int i) { return i >= 0 && i < n; };
    for (size_t k = 0; k + 2 < idx.size(); k += 3) {
        int i0 = idx[k], i1 = idx[k + 1], i2 = idx[k + 2];
        if (!valid(i0) || !valid(i1) || !valid(i2)) continue;
        // Two triangles (p, q, r) (p, r, s) that make one quad, as soft edges and strokes come:
        // drawn as one shape when it is convex and one set of colour planes covers it, which
        // halves the rows a thin strip costs.
        if (k + 5 < idx.size() && idx[k + 3] == i0 && idx[k + 4] == i2 && valid(idx[k + 5]) &&
            Quad(v[size_t(i0)], v[size_t(i1)], v[size_t(i2)], v[size_t(idx[k + 5])])) {
            k += 3;
            continue;
        }
        Triangle(v[size_t(i0)], v[size_t(i1)], v[size_t(i2)]);
    }
}

void TriangleRasterizer::Triangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c) {
    if (a.color.a == 0 && b.color.a == 0 && c.color.a == 0) return;
    // Scanlines from the top vertex down: the long edge top -> bottom on one side, the two short
    // edges through the middle vertex on the other.
    const DrawVertex* v[3] = {&a, &b, &c};
    if (v[1]->y < v[0]->y) std::swap(v[0], v[1]);
    if (v[2]->y < v[1]->y) std::swap(v[1], v[2]);
    if (v[1]->y < v[0]->y) std::swap(v[0], v[1]);
    const DrawVertex &t = *v[0], &m = *v[1], &o = *v[2];
    // Twice the signed area; positive when the middle vertex lies right of the long edge. Not a
    // finite number unless every coordinate is one.
    const float area = (m.x - t.x) * (o.y - t.y) - (m.y - t.y) * (o.x - t.x);
    if (!(std::fabs(area) > 1e-6f) || !std::isfinite(area)) return;

    // Rows whose pixel centre lies in [top, bottom): a row shared by two triangles along a
    // horizontal edge goes to the lower one only.
    const float clipY0 = float(clip_.y), clipY1 = float(clip_.y + clip_.h);
    const int y0 = CeilSmall(std::clamp(t.y - 0.5f, clipY0, clipY1));
    const int y1 = CeilSmall(std::clamp(o.y - 0.5f, clipY0, clipY1));  // exclusive
    if (y0 >= y1) return;

    // Each edge's x is worked out from its upper end, so two triangles sharing an edge find the
    // same x on every row, and a pixel centre on it belongs to the triangle on its right only.
    const float slopeLong = (o.x - t.x) / (o.y - t.y);
    const float slopeUp = m.y > t.y ? (m.x - t.x) / (m.y - t.y) : 0.0f;
    const float slopeDown = o.y > m.y ? (o.x - m.x) / (o.y - m.y) : 0.0f;
    const bool longOnLeft = area > 0;
    const float clipX0 = float(clip_.x) - 1.0f, clipX1 = float(clip_.x + clip_.w) + 1.0f;
    const int lastX = clip_.x + clip_.w - 1;

    Paint paint;
    paint.SetPlanes(t, m, o, area);

    // Rows above the middle vertex's (pixel centre above it) follow the upper short edge, the
    // rest the lower one; (sx, sy) is the short edge's upper end.
    const int yLower = std::max(y0, CeilSmall(std::clamp(m.y - 0.5f, clipY0, clipY1)));
    float sx = t.x, sy = t.y, slopeShort = slopeUp;
    for (int y = y0; y < y1; ++y) {
        if (y == yLower) sx = m.x, sy = m.y, slopeShort = slopeDown;
        const float py = float(y) + 0.5f;
        const float xLong = t.x + (py - t.y) * slopeLong;
        const float xShort = sx + (py - sy) * slopeShort;
        const float xl = longOnLeft ? xLong : xShort, xr = longOnLeft ? xShort : xLong;
        // Pixel centres x + 0.5 in [xl, xr).
        const int xs = std::max(clip_.x, CeilSmall(std::clamp(xl - 0.5f, clipX0, clipX1)));
        const int xe = std::min(lastX, CeilSmall(std::clamp(xr - 0.5f, clipX0, clipX1)) - 1);
        if (xs > xe) continue;
        paint.Run(px_ + size_t(y) * size_t(pitch_) + size_t(xs) * 4, xs, xe, py);
    }
}

bool TriangleRasterizer::Quad(const DrawVertex& p, const DrawVertex& q, const DrawVertex& r,
                              const DrawVertex& s) {
    const DrawVertex* v[4] = {&p, &q, &r, &s};
    // Strictly convex, turning the same way at every corner (otherwise: two triangles).
    float turn[4];
    for (int k = 0; k < 4; ++k) {
        const DrawVertex &a = *v[k], &b = *v[(k + 1) % 4], &c = *v[(k + 2) % 4];
        turn[k] = Cross(b.x - a.x, b.y - a.y, c.x - b.x, c.y - b.y);
    }
    const bool ccw = turn[0] > 1e-6f;
    for (float t : turn)
        if (!std::isfinite(t) || (ccw ? !(t > 1e-6f) : !(t < -1e-6f))) return false;
    if (p.color.a == 0 && q.color.a == 0 && r.color.a == 0 && s.color.a == 0) return true;
    Paint paint;
    paint.SetPlanes(p, q, r, Cross(q.x - p.x, q.y - p.y, r.x - p.x, r.y - p.y));
    if (!paint.Fits(s)) return false;

    const float clipY0 = float(clip_.y), clipY1 = float(clip_.y + clip_.h);
    auto rowOf = [&](float y) { return CeilSmall(std::clamp(y - 0.5f, clipY0, clipY1)); };
    Edge edges[4];
    int count = 0;
    float top = p.y, bottom = p.y;
    for (int k = 0; k < 4; ++k) {
        const DrawVertex *u = v[k], *l = v[(k + 1) % 4];
        top = std::min(top, u->y), bottom = std::max(bottom, u->y);
        if (u->y == l->y) continue;  // level: no row's centre lies on it alone
        if (l->y < u->y) std::swap(u, l);
        edges[count++] = {u->x, u->y, (l->x - u->x) / (l->y - u->y), rowOf(u->y), rowOf(l->y)};
    }
    const int y0 = rowOf(top), y1 = rowOf(bottom);
    const float clipX0 = float(clip_.x) - 1.0f, clipX1 = float(clip_.x + clip_.w) + 1.0f;
    const int lastX = clip_.x + clip_.w - 1;
    for (int y = y0; y < y1; ++y) {
        const float py = float(y) + 0.5f;
        // A convex outline crosses each row twice: the two edges whose rows hold this one.
        float xl = 0, xr = 0;
        int found = 0;
        for (int k = 0; k < count; ++k) {
            const Edge& e = edges[k];
            if (y < e.rowFrom || y >= e.rowTo) continue;
            float x = e.At(py);
            if (found++ == 0) {
                xl = xr = x;
            } else {
                xl = std::min(xl, x), xr = std::max(xr, x);
            }
        }
        if (found < 2) continue;
        const int xs = std::max(clip_.x, CeilSmall(std::clamp(xl - 0.5f, clipX0, clipX1)));
        const int xe = std::min(lastX, CeilSmall(std::clamp(xr - 0.5f, clipX0, clipX1)) - 1);
        if (xs > xe) continue;
        paint.Run(px_ + size_t(y) * size_t(pitch_) + size_t(xs) * 4, xs, xe, py);
    }
    return true;
}

}  // namespace mf
