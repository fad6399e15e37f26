// Gives one object's sounds short local names ("hit", "step") mapped to the audio assistant's
// sound names, so a template can be re-voiced in data.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace mf {

class ContentSound : public Component {
public:
    struct Entry {
        std::string name;  // the object's own name for it
        std::string clip;  // the audio assistant's sound name
    };
    std::vector<Entry> clips;
    bool onlyDuringSession = false;

    void Awake() override;
    // Rebuilds the name map (the first entry of a name wins).
    void BuildMap();
    // Plays the mapped sound; returns its length, or 0. An unknown name plays nothing (with
    // onlyDuringSession unset it is also logged: the object was authored without it).
    float Play(const std::string& clip_name);
    void PlayWhile(const std::string& clip_name, std::function<bool()> whileCondition);
    // The sorted, distinct sound names this object and its children offer.
    std::vector<std::string> GetClipNames() const;

private:
    const std::string* Mapped(const std::string& clip_name) const;
    std::map<std::string, std::string> map_;
};

}  // namespace mf
