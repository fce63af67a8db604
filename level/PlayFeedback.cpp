#include "level/PlayFeedback.h"

#include <cmath>
#include <string>

#include "level/AxisButton.h"
#include "level/GameManager.h"
#include "level/HitFlash.h"
#include "level/HitIndicatorBreak.h"
#include "level/PressedLook.h"
#include "level/SpeedReadout.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiAnchor.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiTheme.h"

using platform::GameObject;
using V2 = core::Vector2;

namespace {

// Over the picture, under the play interface: the controls stay crisp through the flash.
constexpr int kFlashSortOrder = -1;
// Strips along each edge, from the edge in: together they deepen towards the edge.
constexpr int kFlashLayers = 10;
constexpr float kFlashReach = 240;       // how far in from the edge the flash reaches (reference units)
constexpr float kFlashEdgeAlpha = 0.6f;  // the flash's strength at the edge itself

void BuildHitFlash(platform::UiFactory& ui, GameManager& level) {
  GameObject& canvas = ui.Canvas("HitFlashCanvas", kFlashSortOrder);
  canvas.GetComponent<platform::Canvas>()->fitSafeArea = false;  // to the screen's very edges
  auto& flash = canvas.AddComponent<HitFlash>();
  flash.level = &level;
  flash.edges = &ui.Fill(canvas, "HitFlashEdges");
  struct Edge {
    V2 anchorMin, anchorMax;
  };
  constexpr Edge kEdges[] = {{{0, 0}, {1, 0}}, {{0, 1}, {1, 1}}, {{0, 0}, {0, 1}}, {{1, 0}, {1, 1}}};
  // Even steps of strength: each layer adds the same share of what the ones under it left.
  const float layerAlpha = 1 - std::pow(1 - kFlashEdgeAlpha, 1.0f / kFlashLayers);
  for (const Edge& edge : kEdges) {
    const bool across = edge.anchorMin.y == edge.anchorMax.y;  // along the top or the bottom
    for (int layer = 1; layer <= kFlashLayers; ++layer) {
      const float thickness = kFlashReach * static_cast<float>(layer) / kFlashLayers;
      platform::Image& strip = ui.Backdrop(*flash.edges, "HitFlashStrip", ui.theme().colors.stop);
      strip.raycastTarget = false;
      auto* rect = strip.gameObject().GetComponent<platform::UiRect>();
      rect->anchorMin = edge.anchorMin;
      rect->anchorMax = edge.anchorMax;
      rect->pivot = across ? V2{0.5f, edge.anchorMin.y} : V2{edge.anchorMin.x, 0.5f};
      rect->sizeDelta = across ? V2{0, thickness} : V2{thickness, 0};
      flash.strips.push_back({&strip, layerAlpha});
    }
  }
}

/// On each heart's spent outline: the pieces the heart breaks into.
void BuildHeartBreaks(platform::UiFactory& ui, GameManager& level) {
  for (std::size_t i = 0; i < level.hitchances.size(); ++i) {
    GameObject* heart = level.hitchances[i];
    platform::Transform* slot = heart ? heart->transform().parent() : nullptr;
    if (!slot) continue;
    const V2 size = heart->GetComponent<platform::UiRect>()->sizeDelta;
    const platform::Color live = heart->GetComponent<platform::Image>()->color;
    auto& breaks = slot->gameObject().AddComponent<HitIndicatorBreak>();
    breaks.level = &level;
    breaks.index = static_cast<int>(i);
    breaks.fadeTo = ui.theme().colors.spent;
    breaks.fadeTo.a = live.a;  // the pieces overlap: an opaque colour keeps them even
    breaks.pieces = &ui.Widget(slot->gameObject(), heart->name() + "Break", platform::UiAnchor::Centre, {0, 0}, size);
    breaks.whole =
        &ui.Icon(*breaks.pieces, heart->name() + "Whole", platform::UiAnchor::Centre, {0, 0}, size, "Heart", live);
    breaks.leftSide =
        &ui.Icon(*breaks.pieces, heart->name() + "Left", platform::UiAnchor::Centre, {0, 0}, size, "HeartLeft", live);
    breaks.rightSide =
        &ui.Icon(*breaks.pieces, heart->name() + "Right", platform::UiAnchor::Centre, {0, 0}, size, "HeartRight", live);
    breaks.pieces->SetActive(false);
  }
}

/// Every control a finger or a key holds, but the full-screen area that turns the camera.
void AddPressedLooks(GameObject& canvas) {
  auto mark = [](GameObject& control) {
    if (control.name() != "CameraRotateArea" && !control.GetComponent<PressedLook>()) {
      control.AddComponent<PressedLook>();
    }
  };
  for (auto* button : canvas.GetComponentsInChildren<platform::Button>(true)) mark(button->gameObject());
  for (auto* area : canvas.GetComponentsInChildren<platform::PointerEvents>(true)) mark(area->gameObject());
  for (auto* axis : canvas.GetComponentsInChildren<AxisButton>(true)) mark(axis->gameObject());
}

/// Above the brake pedal, left of the gear button: clear of every control in any
/// orientation. The back is drawn with the hearts and the figure with the level number,
/// so the readout adds no run of its own to the canvas's draws.
void BuildSpeedReadout(platform::UiFactory& ui, GameManager& level) {
  const platform::UiTheme& theme = ui.theme();
  constexpr V2 kSize{200, 70};  // the brake pedal's width
  constexpr V2 kAnchor = platform::UiAnchor::BottomRight;
  constexpr V2 kOffset{-300, 340};
  GameObject& canvas = *level.gamePlayCanvas;
  platform::Image& back = ui.RoundedPanel(canvas, "SpeedReadout", kAnchor, kOffset, kSize, theme.colors.ink);
  back.raycastTarget = false;
  platform::Text& label =
      ui.Label(canvas, "SpeedReadoutLabel", kAnchor, kOffset, kSize, "0 km/h", theme.type.body, theme.colors.text);
  label.raycastTarget = false;
  canvas.AddComponent<SpeedReadout>().label = &label;
  if (level.levelNoTxt) {
    const int levelNumber = level.levelNoTxt->transform().GetSiblingIndex();
    back.transform().SetSiblingIndex(levelNumber);
    label.transform().SetSiblingIndex(levelNumber + 2);
  }
}

}  // namespace

void AddPlayFeedback(platform::UiFactory& ui, GameManager& level) {
  BuildHitFlash(ui, level);
  BuildHeartBreaks(ui, level);
  AddPressedLooks(*level.gamePlayCanvas);
  BuildSpeedReadout(ui, level);
}
