#pragma once

// A battle scene's interface layers for the tests of the scene flow, popups and HUD: a popup
// manager and the coin-flight overlay in a scene named "GameScene", a fresh player store in a
// temporary folder, an in-memory preference store and an advertisement service the test
// controls. Popups of the test's own kinds are registered under identifiers no screen uses.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/GameEvent.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiClipAnimator.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "player/DataPersistent.h"
#include "player/User.h"
#include "services/IAdsService.h"
#include "services/NullServices.h"
#include "tests/TestDataFolder.h"
#include "ui/BaseScene.h"
#include "ui/FxClaimItem.h"
#include "ui/GameScene.h"
#include "ui/PopupManager.h"
#include "ui/PopupNotice.h"
#include "ui/UiFactory.h"

namespace mf::test {

// A plain popup with a close animation; pausing or not.
class TestPopup : public Popup {
public:
    int shows = 0;
    void Build() override { AddPanel(300, 200, "Test"); }
    void OnShow() override {
        ++shows;
        Popup::OnShow();
    }
};
class PausingPopup : public TestPopup {
public:
    void Build() override {
        TestPopup::Build();
        isPause = true;
    }
};

// Identifiers of the test popups (values a screen of this game never uses).
constexpr PopupID kPausing = PopupID(1);
constexpr PopupID kPlain = PopupID(2);

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = FreshTestDataFolder("ui_tests");
        Prefs::Install(&prefs_);
        Time::Reset();
        User::SetInstance(std::make_unique<User>());
        User::Instance().Init();
        ads = std::make_shared<NullAdsService>();
        PopupManager::RegisterType<PopupNotice>(PopupID::PopupNotice);
        PopupManager::RegisterType<PausingPopup>(kPausing);
        PopupManager::RegisterType<TestPopup>(kPlain);
        BaseScene::currentSceneName = SceneName::GameScene;
        UiCanvas::SetCanvasSize(540, 960);
        GameObject* pm = UiFactory::Canvas(scene, "PopupManager", 20);
        manager = pm->AddComponent<PopupManager>();
        ctx = services.Context();
        ctx.ads = ads.get();
        ctx.screens = &screens;
        manager->context = &ctx;
        fx = FxClaimItem::Create(scene);
    }

    void TearDown() override {
        GameEvent::ClearDelegates();
        Prefs::Install(nullptr);
        Time::Reset();
    }

    // Builds the HUD in this scene (the battle scene's own object).
    GameScene& Hud() {
        GameObject* go = UiFactory::Canvas(scene, "GameScene", 0);
        GameScene* gs = go->AddComponent<GameScene>(ctx);
        gs->BuildHud();
        return *gs;
    }

    void Frames(int n = 1) { Engine::Tick(scene, n); }
    void Seconds(double s) { Frames(int(s * 60.0 + 0.5)); }
    template <class T = Popup>
    T* Get(PopupID id) {
        return dynamic_cast<T*>(manager->GetPopup(id));
    }
    bool Shown(PopupID id) { return manager->IsPopupActive(id); }

    Prefs prefs_;
    std::filesystem::path dir_;
    std::shared_ptr<NullAdsService> ads;
    // The popups' services: silent, with the fixture's advertisement service.
    NullServices services;
    RecordingScreens screens;
    GameContext ctx;
    Scene scene{"GameScene"};
    PopupManager* manager = nullptr;
    FxClaimItem* fx = nullptr;
};

}  // namespace mf::test
