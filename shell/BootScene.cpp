/*
 * Assembles the boot screen and wires its loader. The canvas, the loading bar and the two service
 * objects are made first, because LoadScene is then handed pointers to them. The screen itself
 * does no loading; the LoadScene component on the canvas holds what it needs for that.
 */
#include "shell/BootScene.h"

#include "ads/AdCoordinatorObject.h"
#include "ads/AdSettings.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiAnchor.h"
#include "platform/ui/UiFactory.h"
#include "shell/LoadScene.h"
#include "shell/MobileQuality.h"

using platform::GameObject;
using V2 = core::Vector2;

namespace {

constexpr V2 kCentre = platform::UiAnchor::Centre;

// The bar is as wide as a portrait screen's 1080 reference units allow with a margin, so
// the one layout serves both orientations.
constexpr V2 kBarSize{860, 44};
// 20 units more than the bar each way, which leaves an even rim of 10 on all four sides, as both
// share one centre.
constexpr V2 kBarBackSize{880, 64};
constexpr float kBarY = -200;

}  // namespace

const AdSettings& ShippedAdSettings() {
  // A function-local static is initialised on the first call only, so later calls skip the file
  // and the returned reference stays valid while the program runs.
  static const AdSettings settings = AdSettingsFile::LoadShipped().settings;
  return settings;
}

void BuildBootScene(platform::Engine& engine, const GameCatalogues& /*catalogues*/) {
  platform::UiFactory ui(engine);
  const platform::UiTheme& theme = ui.theme();
  const platform::UiTheme::Palette& colors = theme.colors;

  GameObject& canvas = ui.Canvas("BootCanvas", 0);
  canvas.GetComponent<platform::Canvas>()->fitSafeArea = false;  // the page reaches the screen's edges
  ui.Backdrop(canvas, "BootBackdrop", colors.screen);
  ui.Icon(canvas, "Logo", kCentre, {0, 300}, {180, 180}, "SteeringWheel", colors.caution);
  ui.Label(canvas, "Title", kCentre, {0, 110}, {1040, 160}, "CAR PARKING", theme.type.display, colors.text);
  ui.RoundedPanel(canvas, "LoadingBarBack", kCentre, {0, kBarY}, kBarBackSize, colors.ink, theme.barRadius);
  platform::Image& bar = ui.Panel(canvas, "LoadingBar", kCentre, {0, kBarY}, kBarSize, colors.go);
  bar.type = platform::ImageType::Filled;
  // The bar starts empty; the Filled type set above makes the fill amount govern how much of it is
  // drawn.
  bar.SetFillAmount(0);
  ui.Label(canvas, "LoadingLabel", kCentre, {0, kBarY - 80}, {860, 70}, "LOADING...", theme.type.body, colors.light);

  GameObject& ads = CreateAdCoordinatorObject(engine, ShippedAdSettings());
  GameObject& quality = engine.CreateObject("DeviceQuality");
  quality.AddComponent<MobileQuality>();
  // Left inactive for LoadScene to switch on through deviceQualityObj.
  quality.SetActive(false);

  auto& loader = canvas.AddComponent<LoadScene>();
  loader.googleADController = &ads;
  loader.deviceQualityObj = &quality;
  loader.loadingBar = &bar;
}
