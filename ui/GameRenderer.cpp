/*
 * Builds a frame in two stages: Record fills a draw list from the active and persistent scenes,
 * then Render flushes it to the backend with one transform for the world and another for the
 * canvas.
 */
#include "ui/GameRenderer.h"

#include "board/BattleWorldHost.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/render/OrthoCamera.h"
#include "engine/render/Renderer2D.h"
#include "engine/ui/UiCanvas.h"
#include "ui/BaseScene.h"
#include "ui/BattleArt.h"

namespace mf {

namespace {
// Reused from frame to frame, one per thread; Record clears it first, so nothing carries over.
thread_local DrawList tList;
}

ScreenLayout GameRenderer::LayoutFor(IRenderBackend& b) {
    ScreenLayout layout;
    layout.Set(Screen::width(), Screen::height(), b.PixelWidth(), b.PixelHeight());
    return layout;
}

void GameRenderer::Record(DrawList& list, float dt) {
    list.Clear();
    Scene* scene = SceneManager::active();
    // Battle art is recorded ahead of the scene renderers, and only when the scene holds a
    // BattleWorldHost.
    if (BaseScene::InBattleScene() && scene)
        if (const auto* host = scene->FindObjectOfType<BattleWorldHost>())
            BattleArt::Instance().Draw(list, dt, host->effects, host->hpBars, host->numbers);
    if (scene) Renderer2D::DrawScene(*scene, list);
    Renderer2D::DrawScene(SceneManager::persistent(), list);
    if (scene)
        UiCanvas::DrawScene(*scene, list);
    else
        UiCanvas::DrawScene(SceneManager::persistent(), list);
}

void GameRenderer::Render(IRenderBackend& backend) {
    ScreenLayout layout = LayoutFor(backend);
    // Set before Record, which draws the canvases.
    UiCanvas::SetCanvasSize(layout.CanvasWidth(), layout.CanvasHeight());
    Record(tList, BattleArt::GameTimeStep());
    OrthoCamera cam;
    // Without a main camera, cam keeps its default centre and height, and the frame is still
    // flushed.
    if (Camera* c = Camera::main()) {
        Vec3 p = c->gameObject().transform().position();
        cam.center = {p.x, p.y};
        cam.halfHeight = c->orthographicSize;
    }
    tList.Flush(backend, cam.WorldToPixel(layout.Viewport()), layout.CanvasToPixel(),
                HexColor(0x1B2A49), layout.Viewport());
}

}  // namespace mf
