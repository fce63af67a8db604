#include "level/PlayFeedback.h"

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

// Above the play interface and the parking bar, below every panel.
constexpr int kFlashSortOrder = 4;

/// Strips along each edge, widest faintest: together they deepen towards the edge.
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
  constexpr std::pair<float, float> kLayers[] = {{60, 0.35f}, {130, 0.22f}, {230, 0.12f}};  // thickness, alpha
  for (const Edge& edge : kEdges) {
    const bool across = edge.anchorMin.y == edge.anchorMax.y;  // along the top or the bottom
    for (const auto& [thickness, alpha] : kLayers) {
      platform::Image& strip = ui.Backdrop(*flash.edges, "HitFlashStrip", ui.theme().colors.stop);
      strip.raycastTarget = false;
      auto* rect = strip.gameObject().GetComponent<platform::UiRect>();
      rect->anchorMin = edge.anchorMin;
      rect->anchorMax = edge.anchorMax;
      rect->pivot = across ? V2{0.5f, edge.anchorMin.y} : V2{edge.anchorMin.x, 0.5f};
      rect->sizeDelta = across ? V2{0, thickness} : V2{thickness, 0};
      flash.strips.push_back({&strip, alpha});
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
/// orientation.
void BuildSpeedReadout(platform::UiFactory& ui, GameManager& level) {
  const platform::UiTheme& theme = ui.theme();
  constexpr V2 kSize{200, 64};
  platform::Image& back = ui.RoundedPanel(*level.gamePlayCanvas, "SpeedReadout", platform::UiAnchor::BottomRight,
                                          {-300, 340}, kSize, theme.colors.ink);
  back.raycastTarget = false;
  platform::Text& label = ui.Label(back.gameObject(), "SpeedReadoutLabel", platform::UiAnchor::Centre, {0, 0}, kSize,
                                   "0 km/h", theme.type.caption, theme.colors.text);
  label.raycastTarget = false;
  back.gameObject().AddComponent<SpeedReadout>().label = &label;
}

}  // namespace

void AddPlayFeedback(platform::UiFactory& ui, GameManager& level) {
  BuildHitFlash(ui, level);
  BuildHeartBreaks(ui, level);
  AddPressedLooks(*level.gamePlayCanvas);
  BuildSpeedReadout(ui, level);
}
