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

// Top-left fill rule: a pixel centre exactly on an edge belongs to the triangle only for top
// and left edges, so neighbours sharing an edge never blend twice.
inline bool TopLeft(float ex, float ey) {
    return ey < 0 || (ey == 0 && ex > 0);
}

// Whole-number rounding of a run bound already clamped to a small range (the libm calls cost
// more than the rest of a thin triangle's row). c == t tells an exact hit on an edge.
inline int CeilSmall(float t) {
    int i = int(t);
    return float(i) < t ? i + 1 : i;
}
inline int FloorSmall(float t) {
    int i = int(t);
    return float(i) > t ? i - 1 : i;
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
    for (size_t k = 0; k + 2 < idx.size(); k += 3) {
        int i0 = idx[k], i1 = idx[k + 1], i2 = idx[k + 2];
        if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= n || i1 >= n || i2 >= n) continue;
        Triangle(v[size_t(i0)], v[size_t(i1)], v[size_t(i2)]);
    }
}

void TriangleRasterizer::Triangle(const DrawVertex& a0, const DrawVertex& b0,
                                  const DrawVertex& c0) {
    const DrawVertex *a = &a0, *b = &b0, *c = &c0;
    float area = (b->x - a->x) * (c->y - a->y) - (b->y - a->y) * (c->x - a->x);
    if (!(std::fabs(area) > 1e-6f)) return;
    if (area < 0) std::swap(b, c), area = -area;  // counter-clockwise in y-down pixels
    if (a->color.a == 0 && b->color.a == 0 && c->color.a == 0) return;

    float minX = std::min({a->x, b->x, c->x}), maxX = std::max({a->x, b->x, c->x});
    float minY = std::min({a->y, b->y, c->y}), maxY = std::max({a->y, b->y, c->y});
    int x0 = std::max(clip_.x, int(std::floor(minX))),
        x1 = std::min(clip_.x + clip_.w - 1, int(std::ceil(maxX)));
    int y0 = std::max(clip_.y, int(std::floor(minY))),
        y1 = std::min(clip_.y + clip_.h - 1, int(std::ceil(maxY)));
    if (x0 > x1 || y0 > y1) return;

    // Edge functions E(p) = (q1 - q0) x (p - q0), positive inside; one per edge, opposite a vertex.
    struct Edge {
        float ex, ey, ox, oy;
        bool tl;
        float At(float px, float py) const { return ex * (py - oy) - ey * (px - ox); }
    };
    Edge e0{c->x - b->x, c->y - b->y, b->x, b->y, false};  // opposite a
    Edge e1{a->x - c->x, a->y - c->y, c->x, c->y, false};  // opposite b
    Edge e2{b->x - a->x, b->y - a->y, a->x, a->y, false};  // opposite c
    for (Edge* e : {&e0, &e1, &e2}) e->tl = TopLeft(e->ex, e->ey);

    const bool uniform = a->color.r == b->color.r && a->color.r == c->color.r &&
                         a->color.g == b->color.g && a->color.g == c->color.g &&
                         a->color.b == b->color.b && a->color.b == c->color.b &&
                         a->color.a == b->color.a && a->color.a == c->color.a;
    const float inv = 1.0f / area;
    const Rgba8 ca = a->color, cb = b->color, cc = c->color;
    const float d0 = -e0.ey, d1 = -e1.ey, d2 = -e2.ey;  // E changes by -ey per pixel in x
    const float dd[3] = {d0, d1, d2};
    float invd[3];
    for (int k = 0; k < 3; ++k) invd[k] = dd[k] != 0 ? 1.0f / dd[k] : 0.0f;
    const bool tl[3] = {e0.tl, e1.tl, e2.tl};
    const float fx0 = float(x0) + 0.5f;
    const float stepR = (d0 * ca.r + d1 * cb.r + d2 * cc.r) * inv,
                stepG = (d0 * ca.g + d1 * cb.g + d2 * cc.g) * inv;
    const float stepB = (d0 * ca.b + d1 * cb.b + d2 * cc.b) * inv,
                stepA = (d0 * ca.a + d1 * cb.a + d2 * cc.a) * inv;
    // Edges that bound the run of a row on the left (E rises with x), on the right (E falls),
    // or cover it all or nothing (E constant along a row).
    int left[3], right[3], flat[3], nl = 0, nr = 0, nf = 0;
    for (int k = 0; k < 3; ++k) {
        if (dd[k] > 0)
            left[nl++] = k;
        else if (dd[k] < 0)
            right[nr++] = k;
        else
            flat[nf++] = k;
    }
    for (int y = y0; y <= y1; ++y) {
        float py = float(y) + 0.5f;
        const float rw[3] = {e0.At(fx0, py), e1.At(fx0, py), e2.At(fx0, py)};
        // The run of pixel centres inside all three edges: E + d t > 0 (or = 0 on a top or
        // left edge), solved for t per edge.
        // Bounds beyond the box change nothing, so t is first held within [-1, span + 1]; a
        // bound that is not a number (a near-zero step) leaves the run as it is.
        const int span = x1 - x0;
        const float lo = -1.0f, hi = float(span + 1);
        int tmin = 0, tmax = span;
        bool empty = false;
        for (int i = 0; i < nl; ++i) {
            int k = left[i];
            float t = -rw[k] * invd[k];
            t = t > hi ? hi : (t >= lo ? t : lo);
            int c = CeilSmall(t);
            tmin = std::max(tmin, float(c) == t && !tl[k] ? c + 1 : c);
        }
        for (int i = 0; i < nr; ++i) {
            int k = right[i];
            float t = -rw[k] * invd[k];
            t = t < lo ? lo : (t <= hi ? t : hi);
            int f = FloorSmall(t);
            tmax = std::min(tmax, float(f) == t && !tl[k] ? f - 1 : f);
        }
        for (int i = 0; i < nf; ++i) {
            int k = flat[i];
            empty = empty || rw[k] < 0 || (rw[k] == 0 && !tl[k]);
        }
        if (empty || tmin > tmax) continue;
        int xs = x0 + tmin, xe = x0 + tmax;
        const float r0 = rw[0], r1 = rw[1], r2 = rw[2];
        std::uint8_t* d = px_ + size_t(y) * size_t(pitch_) + size_t(xs) * 4;
        if (uniform && ca.a == 255) {
            std::uint32_t word;
            std::uint8_t bytes[4] = {ca.r, ca.g, ca.b, 255};
            std::memcpy(&word, bytes, 4);
            for (int x = xs; x <= xe; ++x, d += 4) std::memcpy(d, &word, 4);
            continue;
        }
        if (uniform) {
            // Two channels per multiply: (R, B) and (G, A) in the halves of one word.
            const std::uint32_t a = ca.a, ia = 255 - a;
            const std::uint32_t srcRB = (ca.r * a) | ((ca.b * a) << 16),
                                srcGA = (ca.g * a) | ((255 * a) << 16);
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
            continue;
        }
        // Colours are linear along the row: start values and per-pixel steps (0.5 added for
        // rounding on conversion).
        float t = float(xs - x0);
        float w0 = (r0 + d0 * t) * inv, w1 = (r1 + d1 * t) * inv, w2 = (r2 + d2 * t) * inv;
        float sr = w0 * ca.r + w1 * cb.r + w2 * cc.r + 0.5f,
              sg = w0 * ca.g + w1 * cb.g + w2 * cc.g + 0.5f;
        float sb = w0 * ca.b + w1 * cb.b + w2 * cc.b + 0.5f,
              sa = w0 * ca.a + w1 * cb.a + w2 * cc.a + 0.5f;
        for (int x = xs; x <= xe; ++x, d += 4, sr += stepR, sg += stepG, sb += stepB, sa += stepA)
            Blend(d, std::clamp(int(sr), 0, 255), std::clamp(int(sg), 0, 255),
                  std::clamp(int(sb), 0, 255), std::clamp(int(sa), 0, 255));
    }
}

}  // namespace mf
