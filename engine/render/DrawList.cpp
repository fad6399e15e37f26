/*
 * Records shapes and text during a frame, then sorts them and sends them to a backend as triangles
 * and text calls. Each recording call captures the current transform, alpha, clip, space, layer
 * and order in an item, so later changes of state affect only later items. Points go into one
 * shared array already moved by the local transform, and an item refers to its run there. Flush
 * applies the world or screen transform, builds triangles with Tessellator and leaves the
 * recording as it is; Clear starts the next one.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Tessellator.h"

namespace mf {

namespace {
constexpr float kPi = 3.14159265358979f;
}

void DrawList::Clear() {
    items_.clear();
    points_.clear();
    texts_.clear();
    clips_.clear();
    // The drawing state is reset along with the items, so a push without its pop or a clip left
    // set does not carry over into the next recording.
    stack_.clear();
    space_ = DrawSpace::World;
    layer_ = order_ = 0;
    xf_ = Affine2{};
    alpha_ = 1;
    clip_ = -1;
}

void DrawList::PushTransform(const Affine2& local) {
    stack_.push_back(xf_);
    // The new transform is applied to points first and the outer one after it, so nested pushes
    // place a child within its parent.
    xf_ = xf_ * local;
}

void DrawList::PopTransform() {
    if (stack_.empty()) return;
    xf_ = stack_.back();
    stack_.pop_back();
}

void DrawList::SetClip(std::optional<UiRect> clip) {
    if (!clip) {
        clip_ = -1;
        return;
    }
    // A new clip replaces the previous one and is not intersected with it. Old entries must stay
    // in the list, since recorded items refer to them by index.
    clips_.push_back(*clip);
    clip_ = int(clips_.size()) - 1;
}

void DrawList::AddShape(Kind k, std::span<const Vec2f> local, float width, Color c) {
    Color col = WithAlpha(c, alpha_);
    // Invisible shapes are dropped here and cost nothing in the flush.
    if (col.a <= 0) return;
    // Both the sequence number and the first point index are taken before anything is appended.
    // The sequence number later settles ties, so shapes of equal layer and order are drawn in the
    // order of their calls.
    Item it{k,
            space_,
            layer_,
            order_,
            std::uint32_t(items_.size()),
            col,
            std::uint32_t(points_.size()),
            std::uint32_t(local.size()),
            width,
            -1,
            clip_};
    for (Vec2f p : local) points_.push_back(xf_.Apply(p));
    items_.push_back(it);
}

void DrawList::Rect(float x, float y, float w, float h, Color c) {
    Vec2f p[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    AddShape(Kind::Fill, p, 0, c);
}

void DrawList::RoundRect(float x, float y, float w, float h, float r, Color c) {
    // The radius is at most half the shorter side, so the corners cannot overlap: a 10 by 4 box
    // asked for 5 gets 2.
    r = std::min({r, w * 0.5f, h * 0.5f});
    if (r <= 0) return Rect(x, y, w, h, c);
    constexpr int kSeg = 6;
    Vec2f pts[4 * (kSeg + 1)];
    const Vec2f centres[4] = {
        {x + w - r, y + r}, {x + w - r, y + h - r}, {x + r, y + h - r}, {x + r, y + r}};
    int n = 0;
    for (int corner = 0; corner < 4; ++corner) {
        // The quarter arcs start at -90, 0, 90 and 180 degrees, matching the order of centres, so
        // the 28 points run once around the outline without crossing.
        float start = -90.0f + 90.0f * float(corner);
        for (int s = 0; s <= kSeg; ++s) {
            float t = (start + 90.0f * float(s) / kSeg) * kPi / 180.0f;
            pts[n++] = {centres[corner].x + r * std::cos(t), centres[corner].y + r * std::sin(t)};
        }
    }
    AddShape(Kind::Fill, std::span<const Vec2f>(pts, n), 0, c);
}

void DrawList::Circle(Vec2f center, float radius, Color c) {
    // Only the centre is stored and the radius takes the transform's mean scale, so a circle stays
    // round under uneven scaling: scales of 4 and 1 double the radius. Ellipse sends outline
    // points instead and does follow stretch and rotation.
    AddShape(Kind::Circle, std::span<const Vec2f>(&center, 1), radius * xf_.UniformScale(), c);
}

void DrawList::Ellipse(Vec2f center, float rx, float ry, Color c) {
    constexpr int kSeg = 32;
    Vec2f pts[kSeg];
    for (int k = 0; k < kSeg; ++k) {
        float t = 2 * kPi * float(k) / kSeg;
        pts[k] = {center.x + rx * std::cos(t), center.y + ry * std::sin(t)};
    }
    AddShape(Kind::Fill, pts, 0, c);
}

void DrawList::Polygon(std::span<const Vec2f> points, Color c) {
    if (points.size() >= 3) AddShape(Kind::Fill, points, 0, c);
}

void DrawList::Line(Vec2f a, Vec2f b, float width, Color c) {
    Vec2f p[2] = {a, b};
    AddShape(Kind::Line, p, width * xf_.UniformScale(), c);
}

void DrawList::Polyline(std::span<const Vec2f> points, float width, Color c, bool closed) {
    if (points.size() >= 2)
        AddShape(closed ? Kind::ClosedPolyline : Kind::Polyline, points, width * xf_.UniformScale(),
                 c);
}

void DrawList::Text(Vec2f pos, float size, std::vector<TextRun> runs, TextAlign align, bool bold,
                    bool outline, float maxWidth, bool wrap) {
    if (alpha_ <= 0 || runs.empty()) return;
    TextDraw td;
    td.runs = std::move(runs);
    // The local scale is applied now, while the transform is known; Flush multiplies by the world
    // or screen scale.
    td.sizePx = size * xf_.UniformScale();  // in space units until the flush
    td.bold = bold;
    td.align = align;
    td.outline = outline;
    td.alpha = alpha_;
    td.maxWidth = std::max(0.0f, maxWidth) * xf_.UniformScale();
    td.wrap = wrap;
    texts_.push_back(std::move(td));
    Item it{Kind::Text,
            space_,
            layer_,
            order_,
            std::uint32_t(items_.size()),
            Color{},
            std::uint32_t(points_.size()),
            1,
            0,
            int(texts_.size()) - 1,
            clip_};
    // A text item has a single point, its anchor, and its index in texts_ leads to the rest.
    // Colours are in the runs, so the item's own colour is unused.
    points_.push_back(xf_.Apply(pos));
    items_.push_back(it);
}

void DrawList::Text(Vec2f pos, float size, std::string text, Color c, TextAlign align, bool bold,
                    bool outline, float maxWidth, bool wrap) {
    std::vector<TextRun> runs;
    runs.push_back({std::move(text), c});
    Text(pos, size, std::move(runs), align, bold, outline, maxWidth, wrap);
}

namespace {
float LineWidth(IRenderBackend& backend, const TextDraw& td, float size) {
    float w = 0;
    for (const auto& run : td.runs) w += backend.MeasureText(run.text, size, td.bold);
    return w;
}

// The line's drawn width at a size: its glyphs and, when outlined, the outline on both sides
// (as the backends draw it).
float DrawnWidth(IRenderBackend& backend, const TextDraw& td, float size) {
    const float rim = td.outline ? 2.0f * float(TextDraw::OutlinePx(size)) : 0.0f;
    return LineWidth(backend, td, size) + rim;
}

// Lowers the size of a line wider than its room: by the ratio first, then a pixel at a time
// (glyph widths do not scale exactly with the size), never below one pixel.
void FitTextWidth(IRenderBackend& backend, TextDraw& td) {
    float w = DrawnWidth(backend, td, td.sizePx);
    if (w <= td.maxWidth) return;
    float size = std::floor(td.sizePx * td.maxWidth / w);
    for (int k = 0; k < 8 && size > 1 && DrawnWidth(backend, td, size) > td.maxWidth; ++k)
        size -= 1;
    td.sizePx = std::max(1.0f, size);
}

// Breaks a line wider than its room at its blanks: as many words on each line as fit, the
// words keeping their colours, the lines a line height apart around the line's middle.
std::vector<TextDraw> WrapTextLine(IRenderBackend& backend, const TextDraw& td) {
    if (DrawnWidth(backend, td, td.sizePx) <= td.maxWidth) return {td};
    struct Word {
        std::string text;
        Color color;
        bool blankBefore;
    };
    std::vector<Word> words;
    bool blank = false;
    for (const TextRun& run : td.runs)
        for (size_t i = 0; i < run.text.size();) {
            if (run.text[i] == ' ') {
                blank = true;
                ++i;
                continue;
            }
            size_t j = std::min(run.text.find(' ', i), run.text.size());
            // Blanks before the first word are dropped and a row of blanks counts as one. The flag
            // outlives the end of a run, so a blank closing one run still separates it from the
            // next run's first word.
            words.push_back({run.text.substr(i, j - i), run.color, blank && !words.empty()});
            blank = false;
            i = j;
        }
    auto append = [](std::vector<TextRun>& runs, const Word& w, bool withBlank) {
        std::string piece = (withBlank ? " " : "") + w.text;
        // Neighbouring words of one colour share a run, so the backend measures and draws them as
        // one piece.
        if (!runs.empty() && runs.back().color == w.color)
            runs.back().text += piece;
        else
            runs.push_back({std::move(piece), w.color});
    };
    TextDraw probe = td;
    std::vector<std::vector<TextRun>> lines(1);
    for (const Word& w : words) {
        // Each word is tried on a copy of the current line, which is measured whole and becomes
        // the line if it fits.
        probe.runs = lines.back();
        append(probe.runs, w, w.blankBefore && !lines.back().empty());
        // A first word is accepted even if it is too wide, otherwise an empty line would be left
        // behind; Flush then shrinks that line with FitTextWidth.
        if (!lines.back().empty() && DrawnWidth(backend, probe, td.sizePx) > td.maxWidth) {
            lines.emplace_back();
            append(lines.back(), w, false);
        } else {
            lines.back() = std::move(probe.runs);
        }
    }
    const float lineH = td.sizePx * 1.2f;
    std::vector<TextDraw> out;
    for (size_t k = 0; k < lines.size(); ++k) {
        TextDraw t = td;
        t.runs = std::move(lines[k]);
        // Centres the block on the original y: at size 20 lines are 24 apart, so two lines sit at
        // -12 and +12, three at -24, 0 and +24.
        t.y = td.y + (float(k) - float(lines.size() - 1) * 0.5f) * lineH;
        out.push_back(std::move(t));
    }
    return out;
}

// Whether points grown by margin pixels lie wholly outside the target.
bool Offscreen(const std::vector<Vec2f>& pts, float margin, float w, float h) {
    if (pts.empty()) return true;
    float x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
    for (Vec2f p : pts)
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y),
        y1 = std::max(y1, p.y);
    // Tests the bounding box only, so a shape can be kept although no part of it is visible, but
    // one that reaches the target is not dropped.
    return x1 + margin < 0 || y1 + margin < 0 || x0 - margin > w || y0 - margin > h;
}

// Drops outline points the eye cannot miss: those closer than about a pixel to the last one kept,
// and those that stray less than a fifth of a pixel from the straight line past them. A small
// round shape needs far fewer corners than its authored curve has.
std::vector<Vec2f>& Simplified(std::vector<Vec2f>& pts) {
    // Works in place: the write position never passes the read position, so the points still to be
    // tested are unchanged.
    if (pts.size() <= 6) return pts;
    constexpr float kFlat = 0.2f;
    const size_t n = pts.size();
    size_t kept = 1;
    size_t lastKept = 0;  // index into the input of pts[kept - 1]
    for (size_t k = 1; k < n; ++k) {
        Vec2f d = pts[k] - pts[kept - 1];
        if (d.x * d.x + d.y * d.y < 1.5f) continue;
        // Can the points from lastKept + 1 to k all go, the outline running straight on to the
        // next one? Only while every one of them stays within kFlat of that line.
        if (k + 1 < n) {
            Vec2f a = pts[kept - 1], b = pts[k + 1], ab = b - a;
            float len2 = ab.x * ab.x + ab.y * ab.y;
            bool flat = len2 > 1e-6f;
            for (size_t j = lastKept + 1; flat && j <= k; ++j) {
                Vec2f q = pts[j] - a;
                float cross = ab.x * q.y - ab.y * q.x;
                flat = cross * cross <= kFlat * kFlat * len2;
            }
            if (flat) continue;
        }
        pts[kept++] = pts[k];
        lastKept = k;
    }
    // The outline closes on itself, so points at the end that nearly touch the first one go too,
    // down to a minimum of three.
    while (kept > 3) {
        Vec2f d = pts[kept - 1] - pts[0];
        if (d.x * d.x + d.y * d.y >= 1.5f) break;
        --kept;
    }
    if (kept >= 3) pts.resize(kept);
    return pts;
}
}  // namespace

void DrawList::Flush(IRenderBackend& backend, const Affine2& world, const Affine2& screen,
                     Color clear, PixelRect vp) {
    // Lifts any clip still set, so that clearing and the background reach the whole target.
    backend.SetClip(nullptr);
    verts_.clear();
    idx_.clear();
    const bool fullView = vp.x <= 0 && vp.y <= 0 && vp.x + vp.w >= backend.PixelWidth() &&
                          vp.y + vp.h >= backend.PixelHeight();
    if (fullView && clear.a >= 1.0f) {
        backend.Clear(clear);  // no letterbox: the clear colour is the whole frame's background
    } else {
        backend.Clear(Color(0, 0, 0));
        Tessellator t(verts_, idx_);
        t.feather = 0;
        Vec2f r[4] = {{float(vp.x), float(vp.y)},
                      {float(vp.x + vp.w), float(vp.y)},
                      {float(vp.x + vp.w), float(vp.y + vp.h)},
                      {float(vp.x), float(vp.y + vp.h)}};
        // Only queued here: it leads the first geometry batch and so lies beneath everything else.
        t.FillPolygon(r, clear);
    }

    order_buf_.resize(items_.size());
    for (std::uint32_t k = 0; k < items_.size(); ++k) order_buf_[k] = k;
    // Sorts indices and leaves the items in place. std::sort does not keep equal elements in
    // order, but seq differs for each item, so the result is fully determined.
    std::sort(order_buf_.begin(), order_buf_.end(), [this](std::uint32_t a, std::uint32_t b) {
        const Item &x = items_[a], &y = items_[b];
        if (x.space != y.space) return x.space < y.space;
        if (x.layer != y.layer) return x.layer < y.layer;
        if (x.order != y.order) return x.order < y.order;
        return x.seq < y.seq;
    });

    int activeClip = -1;
    // Must run before any clip change or text call: triangles still waiting would otherwise be
    // drawn under the wrong clip or on top of later text.
    auto flushGeometry = [&] {
        if (!idx_.empty()) backend.Geometry(verts_, idx_);
        verts_.clear();
        idx_.clear();
    };
    auto pixelClip = [&](int clip) {
        const UiRect& c = clips_[clip];
        Vec2f a = screen.Apply({c.x, c.y}), b = screen.Apply({c.x + c.w, c.y + c.h});
        // Rounds outward so that partly covered pixels stay inside: an edge pair of 10.3 and 20.2
        // becomes 10 to 21, a width of 11. Taking min and max first allows for a transform that
        // flips an axis.
        PixelRect r{int(std::floor(std::min(a.x, b.x))), int(std::floor(std::min(a.y, b.y))), 0, 0};
        r.w = int(std::ceil(std::max(a.x, b.x))) - r.x;
        r.h = int(std::ceil(std::max(a.y, b.y))) - r.y;
        return r;
    };

    Tessellator tess(verts_, idx_);
    for (std::uint32_t k : order_buf_) {
        const Item& it = items_[k];
        // Clips are screen rectangles, so world items are drawn without one even if it was set
        // when they were recorded.
        int clip = it.space == DrawSpace::Screen ? it.clip : -1;
        if (clip != activeClip) {
            flushGeometry();
            if (clip < 0) {
                backend.SetClip(nullptr);
            } else {
                PixelRect r = pixelClip(clip);
                backend.SetClip(&r);
            }
            activeClip = clip;
        }
        const Affine2& xf = it.space == DrawSpace::World ? world : screen;
        float scale = xf.UniformScale();
        scratch_.resize(it.count);
        for (std::uint32_t p = 0; p < it.count; ++p) scratch_[p] = xf.Apply(points_[it.first + p]);
        // Text is exempt because its single point says nothing of its extent. A circle's margin is
        // its radius; the others use half the line width plus 2 pixels, which for fills is just
        // the 2.
        if (it.kind != Kind::Text &&
            Offscreen(scratch_,
                      it.kind == Kind::Circle ? it.width * scale : it.width * scale * 0.5f + 2,
                      float(backend.PixelWidth()), float(backend.PixelHeight())))
            continue;
        switch (it.kind) {
            case Kind::Fill:
                // Thinning changes only the scratch copy, which is refilled for each item.
                tess.FillPolygon(Simplified(scratch_), it.color);
                break;
            case Kind::Circle:
                tess.FillCircle(scratch_[0], it.width * scale, it.color);
                break;
            case Kind::Line:
                tess.Line(scratch_[0], scratch_[1], it.width * scale, it.color);
                break;
            case Kind::Polyline:
            case Kind::ClosedPolyline:
                tess.Polyline(scratch_, it.width * scale, it.color,
                              it.kind == Kind::ClosedPolyline);
                break;
            case Kind::Text: {
                flushGeometry();
                // A copy, so the recorded text keeps its space units and another Flush at a
                // different scale starts from the same values.
                TextDraw td = texts_[it.text];
                td.x = scratch_[0].x;
                td.y = scratch_[0].y;
                td.sizePx *= scale;
                td.maxWidth *= scale;
                // A maxWidth of 0 means no limit: the text is neither wrapped nor shrunk.
                if (td.maxWidth > 0 && td.wrap) {
                    for (TextDraw& line : WrapTextLine(backend, td)) {
                        FitTextWidth(backend, line);
                        if (line.sizePx >= 1.0f) backend.Text(line);
                    }
                    break;
                }
                if (td.maxWidth > 0) FitTextWidth(backend, td);
                // Text below one pixel is skipped. FitTextWidth never returns less than one, so
                // this drops text that the transform made too small.
                if (td.sizePx >= 1.0f) backend.Text(td);
                break;
            }
        }
        // Keep batches bounded so one call never grows without limit.
        if (idx_.size() > 60000) flushGeometry();
    }
    flushGeometry();
    // The bars lie outside the viewport and must not be cut by the last item's clip.
    if (activeClip >= 0) backend.SetClip(nullptr);

    // Letterbox bars.
    Tessellator bars(verts_, idx_);
    bars.feather = 0;
    float W = float(backend.PixelWidth()), H = float(backend.PixelHeight());
    // Drawn last to cover shapes that spill out of the viewport. With a 1440 by 1080 viewport at x
    // = 240 in a 1920 by 1080 target, the side bars span 0 to 240 and 1680 to 1920, while the top
    // and bottom ones have no height and are skipped.
    auto bar = [&](float x0, float y0, float x1, float y1) {
        if (x1 <= x0 || y1 <= y0) return;
        Vec2f r[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        bars.FillPolygon(r, Color(0, 0, 0));
    };
    bar(0, 0, float(vp.x), H);
    bar(float(vp.x + vp.w), 0, W, H);
    bar(float(vp.x), 0, float(vp.x + vp.w), float(vp.y));
    bar(float(vp.x), float(vp.y + vp.h), float(vp.x + vp.w), H);
    flushGeometry();
}

}  // namespace mf
