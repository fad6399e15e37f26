// The screen (window or headless canvas) size in pixels and the keep-awake setting.
#pragma once

namespace mf {

class Screen {
public:
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;

    static int width() { return width_; }
    static int height() { return height_; }
    static float aspect() { return height_ > 0 ? float(width_) / float(height_) : 1.0f; }
    static void SetSize(int w, int h);  // by the backend or --screen; non-positive refused
    static int sleepTimeout() { return sleepTimeout_; }
    static void SetSleepTimeout(int value) { sleepTimeout_ = value; }

private:
    static inline int width_ = 720;
    static inline int height_ = 1280;
    static inline int sleepTimeout_ = SystemSetting;
};

}  // namespace mf
