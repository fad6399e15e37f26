// Gives one object's sounds short local names ("hit", "step") mapped to the game's sound names,
// so a template can be re-voiced in data. It plays them through the audio it is made with.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace mf {

class IAudio;

class ContentSound : public Component {
public:
    explicit ContentSound(IAudio& audio) : audio_(audio) {}

    struct Entry {
        std::string name;  // the object's own name for it
        std::string clip;  // the game's sound name
    };
    std::vector<Entry> clips;
    bool onlyDuringSession = false;

    void Awake() override;
    // Rebuilds the name map (the first entry of a name wins).
    void BuildMap();
    // Plays the mapped sound; false when the name is unknown and nothing plays (with
    // onlyDuringSession unset it is also logged: the object was authored without it).
    bool Play(const std::string& clip_name);
    void PlayWhile(const std::string& clip_name, std::function<bool()> whileCondition);
    // The sorted, distinct sound names this object and its children offer.
    std::vector<std::string> GetClipNames() const;

private:
    const std::string* Mapped(const std::string& clip_name) const;
    IAudio& audio_;
    std::map<std::string, std::string> map_;
};

}  // namespace mf
