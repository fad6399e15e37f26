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

    const Rgba8 ct = t.color, cm = m.color, co = o.color;
    const bool uniform = ct == cm && ct == co;
    // A soft edge fades one colour out: only its alpha changes across the triangle.
    const bool fade = !uniform && ct.r == cm.r && ct.r == co.r && ct.g == cm.g && ct.g == co.g &&
                      ct.b == cm.b && ct.b == co.b;
    // Colour planes: value at the top vertex and steps per pixel in x and in y (alpha alone for
    // a fade).
    float dx[4] = {}, dy[4] = {}, base[4] = {};
    if (!uniform) {
        const float inv = 1.0f / area;
        const float tv[4] = {float(ct.r), float(ct.g), float(ct.b), float(ct.a)};
        const float mv[4] = {float(cm.r), float(cm.g), float(cm.b), float(cm.a)};
        const float ov[4] = {float(co.r), float(co.g), float(co.b), float(co.a)};
        for (int k = fade ? 3 : 0; k < 4; ++k) {
            float dm = mv[k] - tv[k], d_o = ov[k] - tv[k];
            dx[k] = (dm * (o.y - t.y) - d_o * (m.y - t.y)) * inv;
            dy[k] = (d_o * (m.x - t.x) - dm * (o.x - t.x)) * inv;
            base[k] = tv[k] + 0.5f;  // 0.5 rounds on conversion
        }
    }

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
        std::uint8_t* d = px_ + size_t(y) * size_t(pitch_) + size_t(xs) * 4;
        if (uniform && ct.a == 255) {
            std::uint32_t word;
            const std::uint8_t bytes[4] = {ct.r, ct.g, ct.b, 255};
            std::memcpy(&word, bytes, 4);
            for (int x = xs; x <= xe; ++x, d += 4) std::memcpy(d, &word, 4);
            continue;
        }
        if (uniform) {
            // Two channels per multiply: (R, B) and (G, A) in the halves of one word.
            const std::uint32_t al = ct.a, ia = 255 - al;
            const std::uint32_t srcRB = (ct.r * al) | ((ct.b * al) << 16),
                                srcGA = (ct.g * al) | ((255 * al) << 16);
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
        const float fx = float(xs) + 0.5f - t.x, fy = py - t.y;
        if (fade) {
            float sa = base[3] + dx[3] * fx + dy[3] * fy;
            for (int x = xs; x <= xe; ++x, d += 4, sa += dx[3])
                Blend(d, ct.r, ct.g, ct.b, std::clamp(int(sa), 0, 255));
            continue;
        }
        float sr = base[0] + dx[0] * fx + dy[0] * fy, sg = base[1] + dx[1] * fx + dy[1] * fy;
        float sb = base[2] + dx[2] * fx + dy[2] * fy, sa = base[3] + dx[3] * fx + dy[3] * fy;
        for (int x = xs; x <= xe; ++x, d += 4, sr += dx[0], sg += dx[1], sb += dx[2], sa += dx[3])
            Blend(d, std::clamp(int(sr), 0, 255), std::clamp(int(sg), 0, 255),
                  std::clamp(int(sb), 0, 255), std::clamp(int(sa), 0, 255));
    }
}

}  // namespace mf
