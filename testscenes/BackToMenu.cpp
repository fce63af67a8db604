#include "testscenes/BackToMenu.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiSkin.h"
#include "platform/gui/GuiStyle.h"
#include "platform/input/Input.h"

namespace {
constexpr float kEdge = 10;            // pixels from the screen's corner
constexpr float kHeightShare = 0.07f;  // of the shorter screen side
constexpr float kWidthPerHeight = 2.2f;
}  // namespace

void BackToMenu::LoadMenu() {
  if (leaving_) return;
  leaving_ = true;
  (void)engine().LoadSceneAsync(engine().activeScene().buildIndex() - kScenesBelow);
}

void BackToMenu::Update() {
  if (engine().input().GetKeyDown(platform::Key::Escape)) LoadMenu();
}

void BackToMenu::OnGUI() {
  platform::Gui& gui = engine().gui();
  const platform::Screen& screen = engine().screen();
  platform::GuiStyle style = gui.skin().GetStyle("button");
  // Sized by the shorter side: the same button in portrait, clear of a banner at the top.
  const float buttonHeight = static_cast<float>(std::min(screen.width, screen.height)) * kHeightShare;
  style.fontSize = platform::Gui::RoundHalfToEven(buttonHeight * 0.45f);
  if (gui.Button({kEdge, kEdge, buttonHeight * kWidthPerHeight, buttonHeight}, kLabel, style)) LoadMenu();
}
