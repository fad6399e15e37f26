#include "ui/Theme_UI.h"

#include "engine/GameObject.h"
#include "ui/BaseScene.h"
#include "ui/SplashScene.h"

namespace mf {

void Theme_UI::OnEnable() {
    // In the splash scene the build's own theme becomes the global one.
    if (BaseScene::currentSceneName == SceneName::SplashScene)
        if (auto* s = dynamic_cast<SplashScene*>(BaseScene::current)) BaseScene::theme = s->_theme;
    for (const ThemeItems& items : themeObjectsList)
        for (GameObject* go : items.listObjects)
            if (go) go->SetActive(items.theme == BaseScene::theme);
}

void Theme_UI::SetActive(bool on) {
    gameObject().SetActive(on);
}

}  // namespace mf
