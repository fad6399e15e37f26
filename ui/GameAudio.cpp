/*
 * Forwards each audio request to the current AudioAssistant, looked up anew on every call, so a
 * request made while none exists is dropped.
 */
#include "ui/GameAudio.h"

#include <string>
#include <utility>

#include "engine/Log.h"
#include "ui/AudioAssistant.h"

namespace mf {

// May return null, so each caller tests the result. warned_ is never reset: the error is logged
// once per GameAudio, even if an assistant appears and goes away later.
AudioAssistant* GameAudio::Assistant() {
    if (!AudioAssistant::main && !warned_) {
        warned_ = true;
        Log::Error("no audio assistant is running: sounds are lost");
    }
    return AudioAssistant::main;
}

void GameAudio::Start() {
    if (AudioAssistant* a = Assistant()) a->Init();
}

void GameAudio::PlaySound(std::string_view name) {
    if (AudioAssistant* a = Assistant()) a->PlaySound(name);
}

void GameAudio::PlaySoundWhile(std::string_view name, std::function<bool()> whileCondition) {
    // With no assistant, whileCondition is discarded without being called.
    if (AudioAssistant* a = Assistant()) a->PlaySoundWhile(name, std::move(whileCondition));
}

void GameAudio::PlayMusic(std::string_view name) {
    if (AudioAssistant* a = Assistant()) a->PlayMusic(std::string(name));
}

void GameAudio::StopMusic() {
    if (AudioAssistant* a = Assistant()) a->StopMusic();
}

void GameAudio::SetMusicVolume(float volume) {
    if (AudioAssistant* a = Assistant()) a->SetMusicVolume(volume);
}

void GameAudio::SetSoundVolume(float volume) {
    if (AudioAssistant* a = Assistant()) a->SetSoundVolume(volume);
}

}  // namespace mf
