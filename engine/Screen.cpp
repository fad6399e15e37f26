/*
 * Changes width and height together, so a refused size leaves both untouched.
 */
#include "engine/Screen.h"

#include "engine/Log.h"

namespace mf {

void Screen::SetSize(int w, int h) {
    if (w <= 0 || h <= 0) {
        Log::Warn("screen size {}x{} refused", w, h);
        return;
    }
    width_ = w;
    height_ = h;
}

}  // namespace mf
