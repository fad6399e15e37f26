/*
 * Puts together the splash and battle scenes and hands the scene and popup managers the factories
 * they need. Register runs first and stores lambdas under scene names and popup ids; the build
 * functions run later, when one of those lambdas is called. Both scene builders go through
 * AddPopupLayers, so each scene gets a popup manager and coin-flight overlay of its own. The
 * lambdas hold the context, the stores and the user by reference, so these must outlive the
 * registrations.
 */
#include "ui/GameScenes.h"

#include "board/BattleSceneSetup.h"
#include "board/BattleWorldHost.h"
#include "board/GameManager.h"
#include "board/GridCreator.h"
#include "board/UnitPurchase.h"
#include "characters/BattleWorld.h"
#include "characters/CardSkillLauncher.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "player/PlayerStores.h"
#include "player/User.h"
#include "player/UserData.h"
#include "player/UserSkill.h"
#include "ui/AudioAssistant.h"
#include "ui/BattleArt.h"
#include "ui/EffectArt.h"
#include "ui/FxClaimItem.h"
#include "ui/GameScene.h"
#include "ui/Loader.h"
#include "ui/PopupBonusLevel.h"
#include "ui/PopupCard.h"
#include "ui/PopupChallengeMode.h"
#include "ui/PopupCollection.h"
#include "ui/PopupConQua.h"
#include "ui/PopupEvolve.h"
#include "ui/PopupEvovleDone.h"
#include "ui/PopupHero.h"
#include "ui/PopupManager.h"
#include "ui/PopupNewCharacter.h"
#include "ui/PopupNewMap.h"
#include "ui/PopupNotice.h"
#include "ui/PopupSpin.h"
#include "ui/PopupSpinCard.h"
#include "ui/PopupUnlockSkill.h"
#include "ui/PopupUpLevelHero.h"
#include "ui/SplashScene.h"
#include "ui/TutorialManager.h"
#include "ui/UiFactory.h"

namespace mf {

// Sorting order 20 puts popups above the battle HUD, whose canvas uses 0.
void GameScenes::AddPopupLayers(Scene& scene, GameContext& context) {
    GameObject* pm = UiFactory::Canvas(scene, "PopupManager", 20);
    auto* m = pm->AddComponent<PopupManager>();
    m->context = &context;
    m->preInstantsPopups = {PopupID::PopupNotice};
    FxClaimItem::Create(scene);
}

void GameScenes::BuildSplash(Scene& scene, GameContext& context, const SplashScene::Steps& steps) {
    AddPopupLayers(scene, context);
    // The start-up's question (the consent popup) shows over the loading overlay.
    if (PopupManager* pm = PopupManager::Instance())
        if (auto* canvas = pm->gameObject().GetComponent<UiCanvas>()) canvas->sortingOrder = 110;
    // Made after the popup layers, so the popup manager is already in the scene when the splash
    // component is created with its steps.
    GameObject* go = scene.CreateGameObject("SplashScene");
    go->AddComponent<SplashScene>(context, steps);
}

void GameScenes::BuildBattle(Scene& scene, GameContext& context, PlayerStores& stores) {
    // The battle art is reached through a shared instance and not owned by the scene, so it is
    // reset before the HUD and board of this match are built.
    BattleArt::Instance().Reset();
    // The scene's own object first: its start runs before the match controller's.
    GameObject* hud = UiFactory::Canvas(scene, "GameScene", 0);
    auto* gs = hud->AddComponent<GameScene>(context);
    // Set before BuildHud, so the store is already in place while the widgets are made. It points
    // into stores and is not owned by the scene.
    gs->collection = &stores.collection;
    gs->BuildHud();
    AddPopupLayers(scene, context);
    // The tutorial's canvas sorts above the popups and the reward overlay.
    GameObject* tut = UiFactory::Canvas(scene, "TutorialManager", TutorialManager::SortingOrder);
    tut->AddComponent<TutorialManager>(context, stores.shop)->Build();
    // Must come before the loop below, which finds only the hosts that already exist in the scene.
    BattleSceneSetup::Build(scene, context);
    // Skeletons with a seasonal skin wear the theme of the build.
    // The effects that sound when emitted (a hit's spark) get their sounds from the effect data.
    for (BattleWorldHost* w : scene.FindObjectsOfType<BattleWorldHost>()) {
        // The scene's clean-up at the end of a match takes the battle's characters with it
        // (the scene raises it again as it goes, when the host may already be gone).
        gs->Reset.AddListener(ListenerKey(w), [host = Ref<BattleWorldHost>(w)] {
            // The key is made from the host's pointer, so several hosts each keep a listener of
            // their own.
            if (BattleWorldHost* h = host.Get()) h->Wipe();
        });
        w->world.theme = BaseScene::theme;
        // Effects with an empty sound list are left out. One with a lifetime of 0.5 and two sounds
        // adds a single template holding its id, 0.5 and both sounds.
        for (const auto& [id, fx] : EffectArt::Instance().All())
            if (!fx.sounds.empty()) w->effects.templates.push_back({id, {fx.lifetime, fx.sounds}});
    }
}

// These popups need the user when they are made, so they are registered with a factory lambda
// instead of RegisterType, which passes no such argument.
void GameScenes::RegisterHeroScreens(User& user) {
    PopupManager::RegisterTemplate(PopupID::PopupHero, [&user](GameObject& parent) {
        return PopupManager::MakeOf<PopupHero>(parent, PopupID::PopupHero, user);
    });
    PopupManager::RegisterTemplate(PopupID::PopupUpLevelHero, [&user](GameObject& parent) {
        return PopupManager::MakeOf<PopupUpLevelHero>(parent, PopupID::PopupUpLevelHero, user);
    });
    PopupManager::RegisterTemplate(PopupID::PopupEvolve, [&user](GameObject& parent) {
        return PopupManager::MakeOf<PopupEvolve>(parent, PopupID::PopupEvolve, user);
    });
    PopupManager::RegisterTemplate(PopupID::PopupEvovleDone, [&user](GameObject& parent) {
        return PopupManager::MakeOf<PopupEvovleDone>(parent, PopupID::PopupEvovleDone, user);
    });
}

void GameScenes::Register(const std::string& assetsDir, GameContext& context,
                          SplashScene::Steps steps, PlayerStores& stores) {
    PopupManager::RegisterType<PopupNotice>(PopupID::PopupNotice);
    PopupManager::RegisterType<PopupSpin>(PopupID::PopupSpin);
    PopupManager::RegisterType<PopupSpinCard>(PopupID::PopupSpinCard);
    PopupManager::RegisterType<PopupCard>(PopupID::PopupCard);
    PopupManager::RegisterType<PopupUnlockSkill>(PopupID::PopupUnlockSkill);
    PopupManager::RegisterType<PopupNewCharacter>(PopupID::PopupNewCharacter);
    PopupManager::RegisterType<PopupConQua>(PopupID::PopupConQua);
    PopupManager::RegisterType<PopupNewMap>(PopupID::PopupNewMap);
    User& user = User::Instance();
    // The collection is taken from stores when the popup is made, not at registration.
    PopupManager::RegisterTemplate(PopupID::PopupCollection, [&stores](GameObject& parent) {
        return PopupManager::MakeOf<PopupCollection>(parent, PopupID::PopupCollection,
                                                     stores.collection);
    });
    PopupManager::RegisterTemplate(PopupID::PopupChallengeMode,
                                   [&stores, &user](GameObject& parent) {
                                       return PopupManager::MakeOf<PopupChallengeMode>(
                                           parent, PopupID::PopupChallengeMode, stores.shop, user);
                                   });
    PopupManager::RegisterTemplate(PopupID::PopupBonusLevel, [&user](GameObject& parent) {
        return PopupManager::MakeOf<PopupBonusLevel>(parent, PopupID::PopupBonusLevel, user);
    });
    RegisterHeroScreens(user);
    // steps is captured by value because the parameter ends with this call, while the scene may be
    // built long after it.
    SceneManager::Register("SplashScene",
                           [&context, steps](Scene& scene) { BuildSplash(scene, context, steps); });
    SceneManager::Register(
        "GameScene", [&context, &stores](Scene& scene) { BuildBattle(scene, context, stores); });
    UiCanvas::SetSharedScene(&SceneManager::persistent());
    Scene& keep = SceneManager::persistent();
    // A second call keeps the existing audio object and does not load the content again.
    if (!AudioAssistant::main) {
        GameObject* a = keep.CreateGameObject("AudioAssistant");
        auto* audio = a->AddComponent<AudioAssistant>();
        std::string err;
        // A failed load is only logged: the audio object stays and start-up goes on.
        if (!audio->LoadContent(assetsDir, &err)) Log::Error("{}", err);
    }
    Loader::Create();
}

}  // namespace mf
