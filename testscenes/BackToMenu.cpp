#include "testscenes/BackToMenu.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/Screen.h"
#include "platform/ads/AdLayout.h"
#include "platform/ads/AdTypes.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiSkin.h"
#include "platform/gui/GuiStyle.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"

namespace {
constexpr float kEdge = 10;            // pixels from the screen's corner
constexpr float kHeightShare = 0.07f;  // of the shorter screen side
constexpr float kWidthPerHeight = 2.2f;

/// Where the button goes (GUI pixels: top-left, y down): the safe area's top-left corner,
/// or below the top banner where the banner reaches it.
platform::Rect ButtonRect(const platform::Screen& screen, float buttonHeight) {
  const float height = static_cast<float>(screen.height);
  platform::Rect button{static_cast<float>(screen.safeX) + kEdge,
                        height - static_cast<float>(screen.safeY + screen.safeHeight) + kEdge,
                        buttonHeight * kWidthPerHeight, buttonHeight};
  // The menu's banner stays up at the top; on a narrow screen it reaches this corner, so the
  // button goes below where it would be, shown or not (it never jumps under a finger).
  const platform::Rect banner =
      platform::AdLayout::BannerRect(platform::AdSize::Banner(), platform::AdPosition::Top, screen);
  const float bannerTop = height - banner.yMax();
  const bool overlaps = banner.x < button.xMax() && button.x < banner.xMax() && bannerTop < button.yMax() &&
                        button.y < bannerTop + banner.height;
  if (overlaps) button.y = bannerTop + banner.height + kEdge;
  return button;
}
}  // namespace

void BackToMenu::LoadMenu() {
  if (leaving_) return;
  leaving_ = true;
  (void)engine().LoadSceneAsync(engine().activeScene().buildIndex() - kScenesBelow);
}

void BackToMenu::Update() {
  if (engine().input().GetKeyDown(platform::Key::Escape) && !ButtonCovered()) LoadMenu();
}

bool BackToMenu::ButtonCovered() const {
  const core::Vector2 middle{button_.x + button_.width / 2,
                             static_cast<float>(engine().screen().height) - (button_.y + button_.height / 2)};
  return engine().ui().RaycastOver(platform::Gui::kSortOrder, middle) != nullptr;
}

void BackToMenu::OnGUI() {
  platform::Gui& gui = engine().gui();
  const platform::Screen& screen = engine().screen();
  platform::GuiStyle style = gui.skin().GetStyle("button");
  // Sized by the shorter side: the same button in portrait.
  const float buttonHeight = static_cast<float>(std::min(screen.width, screen.height)) * kHeightShare;
  style.fontSize = platform::Gui::RoundHalfToEven(buttonHeight * 0.45f);
  button_ = ButtonRect(screen, buttonHeight);
  if (gui.Button(button_, kLabel, style)) LoadMenu();
}
