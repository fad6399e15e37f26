// The sound names that content makes the game ask for, each with who asks: the sound of every
// unit's characterName (played when a merge or a purchase makes it), the card spin's units by
// identifier, the sounds of animation effects and of the battle's effects (Art/Effects.json). The
// names the game's own operations play are checked with the sound content itself
// (AudioAssistant::kGameSounds).
#pragma once

#include <set>
#include <string>
#include <vector>

namespace mf {

class CharacterDataManager;

class SoundReferences {
public:
    struct Reference {
        std::string sound;
        std::string by;  // who asks for it, for the error message
    };

    static std::vector<Reference> Collect(const CharacterDataManager& definitions);
    // One "file: sounds: ..." line for every referenced name that `have` lacks (each name once).
    static std::vector<std::string> Missing(const std::vector<Reference>& references,
                                            const std::set<std::string, std::less<>>& have,
                                            const std::string& file);
    // The same against the sound content under assetsDir (Audio/Sounds.json); a file that
    // cannot be read is reported by the sound content's own check.
    static std::vector<std::string> Check(const std::string& assetsDir,
                                          const CharacterDataManager& definitions);
};

}  // namespace mf
