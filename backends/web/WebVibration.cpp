/*
 * Looks up a fixed pattern for the kind of buzz and, in an Emscripten build, passes its three
 * numbers to the page's mfVibrate hook if one is set.
 */
#include "backends/web/WebVibration.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace mf {

WebVibration::Pattern WebVibration::PatternOf(Kind kind) {
    switch (kind) {
        case Kind::Light:
            return {15, 0, 0};
        case Kind::Medium:
            return {35, 0, 0};
        case Kind::Heavy:
            return {60, 40, 90};
    }
    // Reached only by a value that matches no case; all zeros means no buzz.
    return {0, 0, 0};
}

void WebVibration::Vibrate(Kind kind) {
    const Pattern p = PatternOf(kind);
#ifdef __EMSCRIPTEN__
    EM_ASM(
        {
            if (Module.mfVibrate) Module.mfVibrate([ $0, $1, $2 ]);
        },
        p[0], p[1], p[2]);
#else
    (void)p;
#endif
}

}  // namespace mf
