/*
 * Looks up an object's local sound names in a map built from its entries and passes the matching
 * game sound to the audio service. BuildMap runs on Awake and has to run again after the entries
 * change, since playing reads only the map.
 */
#include "ui/ContentSound.h"

#include "engine/Log.h"

#include <algorithm>
#include <set>

#include "engine/GameObject.h"
#include "services/IAudio.h"

namespace mf {

void ContentSound::Awake() {
    BuildMap();
}

void ContentSound::BuildMap() {
    map_.clear();
    // emplace leaves an existing key alone, which is what makes the first of two equal names win.
    for (const Entry& e : clips) map_.emplace(e.name, e.clip);
}

const std::string* ContentSound::Mapped(const std::string& clip_name) const {
    auto it = map_.find(clip_name);
    if (it != map_.end()) return &it->second;
    if (!onlyDuringSession)
        Log::Error("ContentSound {}: no sound named \"{}\"", gameObject().name(), clip_name);
    return nullptr;
}

bool ContentSound::Play(const std::string& clip_name) {
    const std::string* s = Mapped(clip_name);
    if (s) audio_.PlaySound(*s);
    return s != nullptr;
}

void ContentSound::PlayWhile(const std::string& clip_name, std::function<bool()> whileCondition) {
    const std::string* s = Mapped(clip_name);
    // For an unknown name the condition is dropped without being called.
    if (s) audio_.PlaySoundWhile(*s, std::move(whileCondition));
}

std::vector<std::string> ContentSound::GetClipNames() const {
    std::set<std::string> names;
    // Walks the object and all its descendants with an explicit stack. It reads the entries, not
    // the map, so it also works before Awake; the set sorts the names and removes repeats.
    std::vector<const GameObject*> stack{&gameObject()};
    while (!stack.empty()) {
        const GameObject* go = stack.back();
        stack.pop_back();
        if (auto* cs = go->GetComponent<ContentSound>())
            for (const Entry& e : cs->clips) names.insert(e.clip);
        for (const Transform* k : go->transform().children()) stack.push_back(&k->gameObject());
    }
    return {names.begin(), names.end()};
}

}  // namespace mf
