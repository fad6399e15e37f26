// Developer builds only (CMake option MF_CHEATS): registers the cheat popup that the HUD's cheat
// button opens and gives its options the scene loader and the bonus-level screen. A build
// without the option compiles none of this and links no cheat code.

#ifdef MF_CHEATS

#include "app/AppExtension.h"
#include "cheats/PopupCheat.h"
#include "engine/SceneManager.h"
#include "ui/Loader.h"
#include "ui/PopupManager.h"

namespace mf {

MF_APP_EXTENSION(CheatPanel, 210) {
    host.OnBoot([](GameHost&) {
        PopupManager::RegisterType<PopupCheat>(PopupID::PopupCheat);
        DebugOptions& o = PopupCheat::Options();
        o.loadScene = [](std::string_view scene) {
            if (Loader* l = Loader::Instance())
                l->LoadScene(std::string(scene));
            else
                SceneManager::LoadScene(scene);
        };
        o.openBonusLevel = [] {
            if (!PopupManager::HasTemplate(PopupID::PopupBonusLevel)) return false;
            if (auto* m = PopupManager::Instance()) m->OpenPopup(PopupID::PopupBonusLevel);
            return true;
        };
    });
}

}  // namespace mf

#endif
