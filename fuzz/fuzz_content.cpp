// libFuzzer target: the content readers over arbitrary text. An input is a content key on its
// first line ("Skeletons/A", "Managers/GridCreator" ...) and the file's text after it (seeded
// with every shipped content file, see scripts/fuzz-smoke). Whatever the text, each reader must
// end in its data or in errors naming the file: an exception of any other kind, a crash, a hang
// or a runaway allocation is a fault.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/GridCreator.h"
#include "characters/CharacterDataManager.h"
#include "characters/CharacterTemplates.h"
#include "core/Content.h"
#include "core/SpriteManager.h"
#include "engine/AssetError.h"
#include "engine/JsonReader.h"
#include "engine/Log.h"
#include "engine/audio/SoundSynth.h"
#include "engine/render/VectorArt.h"
#include "engine/skeleton/SkeletonJson.h"
#include "player/User.h"
#include "ui/AudioAssistant.h"
#include "ui/BattleArt.h"

namespace {

using nlohmann::json;

// The readers that take a folder get a scratch one holding only the file under test (kept for
// the whole run, removed at exit).
const std::filesystem::path& Scratch() {
    static const std::filesystem::path* dir = [] {
        auto* d = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                            ("mf_fuzz_content_" + std::to_string(::getpid())));
        std::filesystem::create_directories(*d / "Audio");
        std::filesystem::create_directories(*d / "Art");
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(Scratch(), ec);
        });
        return d;
    }();
    return *dir;
}

void WriteScratch(const char* rel, std::string_view text) {
    std::ofstream(Scratch() / rel, std::ios::binary)
        .write(text.data(), std::streamsize(text.size()));
}

void Run(std::string_view key, std::string_view text) {
    const std::string file = std::string(key) + ".json";
    if (key == "Audio/Sounds") {
        WriteScratch("Audio/Sounds.json", text);
        std::string error;
        (void)mf::AudioAssistant::ValidateContent(Scratch().string(), &error);
        return;
    }
    if (key == "Art/Maps") {
        WriteScratch("Art/Maps.json", text);
        std::string error;
        (void)mf::BattleArt::ValidateMaps(Scratch().string(), &error);
        return;
    }
    try {
        if (key.starts_with("Skeletons/")) {
            (void)mf::SkeletonJson::ParseText(std::string(text), file);
            return;
        }
        const mf::JsonReader r = mf::JsonReader::Parse(text, file);
        std::vector<std::string> errors;
        if (key == "Managers/GridCreator") {
            (void)mf::GridCreator::FromJson(r.json(), file, errors);
        } else if (key == "Battle/CharacterTemplates") {
            (void)mf::CharacterTemplates::FromJson(r.json(), file, errors);
        } else if (key == "Managers/CharacterDataManager") {
            (void)mf::CharacterDataManager::FromJson(r, &errors);
        } else if (key == "Managers/User") {
            (void)mf::User::ParseDefaultItems(r);
        } else if (key == "Managers/SpriteManager") {
            (void)mf::SpriteManager::Read(r);
        } else if (key.starts_with("Content/")) {
            (void)mf::Content::Validate(std::vector<mf::JsonReader>{r});
        } else {
            // Any other key: the pieces other files embed (vector art, tones, music).
            std::string error;
            float length = 0;
            (void)mf::VectorArt::FromJson(r.json(), file, &error);
            (void)mf::SoundSynth::ParseTones(r.json(), file, &error);
            (void)mf::SoundSynth::ParseMusic(r.json(), file, &error, &length);
        }
    } catch (const mf::AssetError&) {
        // A content error naming the file: what broken content must give.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        mf::Log::Init("off");
        return true;
    }();
    (void)quiet;
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    const auto eol = in.find('\n');
    if (eol == std::string_view::npos || eol > 64) return 0;
    Run(in.substr(0, eol), in.substr(eol + 1));
    return 0;
}
