#include "shell/LevelGridScreen.h"

#include <string>

#include "core/LevelPrefabs.h"
#include "core/Quaternion.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiAnchor.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiTheme.h"
#include "progression/ButtonScript.h"
#include "progression/LevelManager.h"
#include "shell/MainMenuManager.h"
#include "shell/MenuPage.h"

using platform::Color;
using platform::GameObject;
using platform::UiFactory;
using V2 = core::Vector2;

namespace {

constexpr V2 kCentre = platform::UiAnchor::Centre;
constexpr int kColumns = 6;
constexpr int kRows = 3;
/// Distance between the buttons' centres; 6 of them fit the 1080 units of a portrait
/// screen's width (reference units).
constexpr float kPitch = 170;
/// A level button's side (reference units).
constexpr float kButtonSide = 150;
/// How far the face sits inside the current level's ring (reference units).
constexpr float kRingWidth = 10;

/// Turns a button's icon (its first child) to point the arrow sideways.
void TurnIcon(GameObject& button, float degrees) {
  button.transform().GetChild(0)->SetLocalRotation(core::Quaternion::Euler(0, 0, degrees));
}

/// One level button: its own image is the ring that marks the current level; the face,
/// the lock overlay (a grey cover with the lock) and the number sit inside it.
GameObject& LevelButton(UiFactory& ui, GameObject& grid, int slot) {
  const platform::UiTheme& theme = ui.theme();
  const std::string name = (slot < 9 ? "LevelButton0" : "LevelButton") + std::to_string(slot + 1);
  const float column = static_cast<float>(slot % kColumns) - (kColumns - 1) * 0.5f;
  const float row = static_cast<float>(slot / kColumns) - (kRows - 1) * 0.5f;
  const V2 side{kButtonSide, kButtonSide};
  platform::Image& ring =
      ui.RoundedPanel(grid, name, kCentre, {column * kPitch, -row * kPitch}, side, theme.colors.caution);
  GameObject& object = ring.gameObject();
  auto& button = object.AddComponent<platform::Button>();

  const V2 inner{kButtonSide - 2 * kRingWidth, kButtonSide - 2 * kRingWidth};
  // The face takes the presses whether or not the ring shows.
  ui.RoundedPanel(object, name + "Face", kCentre, {0, 0}, inner, theme.colors.action);
  GameObject& lock = ui.RoundedPanel(object, name + "Lock", kCentre, {0, 0}, inner, theme.colors.neutral).gameObject();
  ui.Icon(lock, name + "LockIcon", kCentre, {0, -34}, {48, 48}, "Lock", theme.colors.light);

  auto& script = object.AddComponent<ButtonScript>();
  script.button = &button;
  script.lockImage = &lock;
  script.levelnoTxt =
      &ui.Label(object, name + "Label", kCentre, {0, 14}, {inner.x, 70}, "", theme.type.title, theme.colors.text);
  return object;
}

}  // namespace

void BuildLevelGrid(UiFactory& ui, MainMenuManager& menu, const core::LevelPrefabs& levels) {
  const platform::UiTheme& theme = ui.theme();
  GameObject& canvas = menu_page::Page(ui, "LevelCanvas", 3);
  menu.levelCanvas = &canvas;

  menu_page::Heading(ui, canvas, "SELECT LEVEL");

  // The manager sits on the grid itself, so it refreshes every time the canvas shows.
  GameObject& grid = ui.Widget(canvas, "LevelGrid", kCentre, {0, 30}, {kColumns * kPitch, kRows * kPitch});
  auto& manager = grid.AddComponent<LevelManager>();
  manager.levelsScriptableObj = &levels;
  for (int slot = 0; slot < kColumns * kRows; ++slot) manager.buttons.push_back(&LevelButton(ui, grid, slot));

  manager.previouBtn = &ui.TextButton(
                              canvas, "LevelPrevious", kCentre, {-150, -330}, {260, 110}, "PREV", theme.colors.neutral,
                              [&manager] { manager.PreviousClick(); }, "Arrow")
                            .gameObject();
  TurnIcon(*manager.previouBtn, 90);
  manager.nextBtn = &ui.TextButton(
                           canvas, "LevelNext", kCentre, {150, -330}, {260, 110}, "NEXT", theme.colors.neutral,
                           [&manager] { manager.NexTClick(); }, "Arrow")
                         .gameObject();
  TurnIcon(*manager.nextBtn, -90);

  menu_page::BackButton(ui, canvas, "LevelBack", [&menu] { menu.HideLevelCanvas(); });
  canvas.SetActive(false);
}
