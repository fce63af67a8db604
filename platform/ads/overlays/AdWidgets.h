#pragma once

#include <string>

#include "core/Vector2.h"
#include "platform/Color.h"
#include "platform/Ref.h"

namespace platform {

class Button;
class Engine;
class GameObject;
class UiFactory;
struct AdCreative;

/// The pieces the ad overlays share: the "Ad" tag, the round close button, the creative's
/// mark, and the handling of widgets the engine may remove under them.
class AdWidgets {
 public:
  /// Sort orders above every canvas of the game (its highest is 20).
  static constexpr int kBannerSortOrder = 30000;
  static constexpr int kFullScreenSortOrder = 30010;
  static constexpr int kFormSortOrder = 30020;

  /// A canvas under `root` (kept across loads with it).
  static GameObject& Canvas(Engine& engine, GameObject& root, const std::string& name, int sortOrder, bool fitSafeArea);

  /// Makes a backdrop answer presses itself, so they end there and `EventSystem::
  /// PressTargetAt` names it (a press on a plain image finds no one to answer it).
  static void TakePresses(GameObject& backdrop);

  /// The theme's modal window on `canvas`; it and its backdrop take the presses.
  static GameObject& Window(UiFactory& ui, GameObject& canvas, const std::string& name, core::Vector2 size,
                            const std::string& title);

  /// The object exists and is not on its way out.
  static bool Alive(const Ref<GameObject>& object);
  /// Takes the object off the screen at once (its removal waits for the frame's end) and
  /// forgets it.
  static void Remove(Engine& engine, Ref<GameObject>& object);

  /// Dark ink on a light colour, white on a dark one.
  static Color InkOn(Color background);
  /// The colour a little lighter (above 0) or darker (below 0), by `amount` of the way.
  static Color Tint(Color color, float amount);

  /// The small yellow "Ad" badge every ad carries.
  static GameObject& Tag(UiFactory& ui, GameObject& parent, core::Vector2 anchor, core::Vector2 offset,
                         core::Vector2 size);
  /// A round button with a cross.
  static Button& CloseButton(UiFactory& ui, GameObject& parent, const std::string& name, core::Vector2 anchor,
                             core::Vector2 offset, float side);
  /// The advertiser's mark: a rounded square in the accent colour with the name's initial.
  static GameObject& Mark(UiFactory& ui, GameObject& parent, const std::string& name, const AdCreative& creative,
                          core::Vector2 anchor, core::Vector2 offset, float side);
  /// A pill in the accent colour with the call to action.
  static GameObject& CallToAction(UiFactory& ui, GameObject& parent, const AdCreative& creative, core::Vector2 anchor,
                                  core::Vector2 offset, core::Vector2 size);

  /// Presses `button` as a finger would when it is within reach: shown, in use and not
  /// covered by anything. False when it could not be pressed.
  static bool PressLikeAFinger(Engine& engine, Button* button);
};

}  // namespace platform
