#pragma once

#include <functional>
#include <memory>

#include "platform/Ref.h"
#include "platform/Screen.h"
#include "platform/ads/AdCreative.h"
#include "platform/ads/AdTypes.h"

namespace platform {

class Engine;
class GameObject;

/// One banner on the screen: a plain creative built in points (one point is
/// `AdLayout::Density` pixels) and scaled onto its pixel rectangle from `AdLayout`, so it
/// sits exactly where the game keeps room for it. Only its own rectangle takes presses.
class AdBannerWidget {
 public:
  /// `id` names its object: "AdBanner" followed by it.
  AdBannerWidget(Engine& engine, int id) : engine_(engine), id_(id) {}
  AdBannerWidget(const AdBannerWidget&) = delete;
  AdBannerWidget& operator=(const AdBannerWidget&) = delete;
  ~AdBannerWidget();

  /// Shows it on `canvas` with this creative at this place; rebuilt only when what it shows
  /// changed.
  void Show(GameObject& canvas, AdSize size, AdPosition position, const AdCreative& creative,
            std::function<void()> onClicked);
  void Hide();
  bool visible() const { return visible_; }
  /// Puts it back on `canvas` when the engine removed it, and on its place when the screen
  /// changed since it was placed.
  void Refresh(GameObject& canvas);

  /// The banner's object, or null (for tests and the screen's own checks).
  GameObject* object() const;

 private:
  void Build(GameObject& canvas);
  void Place();

  Engine& engine_;
  int id_;
  AdSize size_;
  AdPosition position_ = AdPosition::Top;
  AdCreative creative_;
  // Shared with the button's listener, so a click reads the latest one.
  std::shared_ptr<std::function<void()>> onClicked_ = std::make_shared<std::function<void()>>();
  bool visible_ = false;
  Ref<GameObject> object_;
  Screen placedOn_;
  bool placed_ = false;
};

}  // namespace platform
