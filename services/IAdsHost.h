#pragma once

// What the advertising manager needs from the running game: the player's level and developer
// counter, the scaled game clock its pacing counts in, a sound, and covering the game while a
// full-screen advertisement shows. Pausing mutes the audio for this run only: the player's
// music and sound settings in the store are never touched, so a kill during an advertisement
// loses nothing.

#include <string_view>

namespace mf {

class IAdsHost {
public:
    virtual ~IAdsHost() = default;
    virtual int PlayingLevel() const = 0;
    // The store counter `cheatAds` (read only in developer builds).
    virtual int CheatAds() const = 0;
    // Game seconds (they stand still while the time scale is 0).
    virtual double GameTime() const = 0;
    // Time scale 0 and the audio silent, without saving anything.
    virtual void PauseForAd() = 0;
    // Time scale back (0 while a pausing popup is open) and the audio as the settings say.
    virtual void ResumeAfterAd() = 0;
    virtual void PlaySound(std::string_view name) = 0;
};

}  // namespace mf
