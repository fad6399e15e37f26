// Opens the game's fonts (DejaVu Sans from the Debian fonts package) once per pixel size for
// SDL2_ttf; shared by the window renderer and the offscreen screenshot renderer.
#pragma once

#include <map>
#include <string>
#include <tuple>

struct _TTF_Font;

namespace mf {

class SdlFontCache {
public:
    static SdlFontCache& Instance();
    ~SdlFontCache();

    // nullptr when no font file could be opened (then text is skipped, with one warning).
    _TTF_Font* Get(int sizePx, bool bold, int outlinePx = 0);
    static std::string FontPath(bool bold);

private:
    SdlFontCache() = default;
    bool init_ = false, failed_ = false;
    std::map<std::tuple<int, bool, int>, _TTF_Font*> fonts_;
};

}  // namespace mf
