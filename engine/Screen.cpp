#include "engine/Screen.h"

#include <spdlog/spdlog.h>

namespace mf {

void Screen::SetSize(int w, int h) {
    if (w <= 0 || h <= 0) {
        spdlog::warn("screen size {}x{} refused", w, h);
        return;
    }
    width_ = w;
    height_ = h;
}

}  // namespace mf
