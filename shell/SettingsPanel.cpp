/*
 * Builds the settings window: three steering options, a music slider, two saved switches and a
 * close button. The Settings component is made before the widgets it serves, because the option
 * and slider listeners capture a reference to it; its pointers and lists are then filled in as the
 * widgets are made. The two switches bypass it: each button carries its own SettingSwitch, which
 * reads and writes the store itself. Nothing here marks a chosen option or gives the slider a
 * value; that is left to Settings.
 */
#include "shell/SettingsPanel.h"

#include <string>

#include "core/Quaternion.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SpriteShapes.h"
#include "platform/ui/UiAnchor.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiRect.h"
#include "shell/SettingSwitch.h"
#include "shell/Settings.h"

using platform::Color;
using platform::GameObject;
using V2 = core::Vector2;

namespace {

constexpr V2 kCentre = platform::UiAnchor::Centre;
constexpr V2 kWindowSize{900, 640};
constexpr float kOptionSide = 170;     // (reference units)
// Puts the option centres at -280, 0 and 280. With rings 198 wide, 82 units stay free between
// neighbours.
constexpr float kOptionSpacing = 280;  // between option centres (reference units)
constexpr float kOptionsY = 45;        // (reference units, from the window's middle)
// Added on both sides of the face (170 + 2 * 14 = 198) and to the theme's button radius, so the
// ring's corners follow the face's.
constexpr float kRingWidth = 14;       // (reference units)

/// The picture on option `index`'s face.
void DrawOption(platform::UiFactory& ui, GameObject& face, int index) {
  const Color light = ui.theme().colors.light;
  switch (index) {
    case 0:  // left and right buttons
      // One arrow sprite serves both sides, turned a quarter turn either way. Centres at -45 and
      // 45 leave 10 units between the 80-wide pictures.
      for (float side : {-1.0f, 1.0f}) {
        platform::Image& arrow =
            ui.Icon(face, side < 0 ? "LeftArrow" : "RightArrow", kCentre, {side * 45, 0}, {80, 80}, "Arrow", light);
        arrow.transform().SetLocalRotation(core::Quaternion::Euler(0, 0, side < 0 ? 90.0f : -90.0f));
      }
      break;
    case 1:
      ui.Icon(face, "Wheel", kCentre, {0, 0}, {140, 140}, "SteeringWheel", light);
      break;
    default: {  // a phone leaning over
      const core::Quaternion lean = core::Quaternion::Euler(0, 0, -25.0f);
      platform::Image& phone = ui.RoundedPanel(face, "Phone", kCentre, {0, 0}, {76, 136}, light, 14);
      // Kept out of hit testing, as is the screen below, so a press on the picture lands on the
      // option's button.
      phone.raycastTarget = false;
      phone.transform().SetLocalRotation(lean);
      // Drawn after the phone so it lies on top, with the same centre and lean, which keeps its
      // border even: (76 - 58) / 2 = 9 at the sides, (136 - 104) / 2 = 16 at the ends.
      platform::Image& screen =
          ui.RoundedPanel(face, "PhoneScreen", kCentre, {0, 0}, {58, 104}, ui.theme().colors.ink, 6);
      screen.raycastTarget = false;
      screen.transform().SetLocalRotation(lean);
      break;
    }
  }
}

/// A captioned on/off switch for `key`, centred at `at`: a pill that turns green with its
/// knob at the right when on.
void AddSwitch(platform::UiFactory& ui, GameObject& window, const std::string& name, const std::string& caption,
               const ProgressKeys::IntKey& key, V2 at) {
  const platform::UiTheme& theme = ui.theme();
  constexpr V2 kSwitchSize{130, 66};
  // The caption's box ends at at.x + 60 and the pill begins at at.x + 140 - 65 = at.x + 75, which
  // leaves a gap of 15.
  ui.Label(window, name + "Label", kCentre, {at.x - 70, at.y}, {260, 66}, caption, theme.type.caption,
           theme.colors.text, platform::TextAnchor::MiddleRight);
  platform::Button& button =
      ui.TextButton(window, name, kCentre, {at.x + 140, at.y}, kSwitchSize, "", theme.colors.neutral);
  platform::Image& knob =
      ui.RoundedPanel(button.gameObject(), name + "Knob", kCentre, {0, 0}, {50, 50}, theme.colors.light, 25);
  knob.raycastTarget = false;
  auto& toggle = button.gameObject().AddComponent<SettingSwitch>();
  toggle.key = key;
  // The track is the button's own image, so the pill itself takes the on or off colour.
  toggle.track = button.gameObject().GetComponent<platform::Image>();
  toggle.knob = &knob.transform();
  // (130 - 66) / 2 = 32. The knob is 50 wide, so at either end its edge reaches 32 + 25 = 57 of
  // 65, the same margin of 8 it has above and below.
  toggle.knobTravel = (kSwitchSize.x - kSwitchSize.y) / 2;
  toggle.onColor = theme.colors.go;
  toggle.offColor = theme.colors.neutral;
  button.onClick.AddListener([&toggle] { toggle.Toggle(); });
  // The key, track and knob are set only after AddComponent, so the stored state has to be drawn
  // once more now that they are known.
  toggle.Show();
}

}  // namespace

GameObject& BuildSettingsPanel(platform::UiFactory& ui, GameObject& canvas, platform::AudioSource* music,
                               std::function<void()> onClose) {
  const platform::UiTheme& theme = ui.theme();
  const platform::UiTheme::Palette& colors = theme.colors;
  GameObject& window = ui.Window(canvas, "SettingsWindow", kWindowSize, "SETTINGS");
  auto& settings = canvas.engine().CreateObject("Settings").AddComponent<Settings>();
  settings.audioSource = music;

  ui.Label(window, "ControlsLabel", kCentre, {0, kOptionsY + kOptionSide / 2 + 35}, {kWindowSize.x, 50}, "STEERING",
           theme.type.caption, colors.text);
  // The captions, the cases in DrawOption and the number handed to SelectControls share one index;
  // reordering the options means changing all of them together.
  const char* captions[] = {"BUTTONS", "WHEEL", "TILT"};
  for (int i = 0; i < 3; ++i) {
    const std::string name = "ControlOption" + std::to_string(i);
    const V2 at{kOptionSpacing * static_cast<float>(i - 1), kOptionsY};
    // The ring is drawn first, behind the face it surrounds.
    platform::Image& ring = ui.RoundedPanel(window, name + "Mark", kCentre, at,
                                            {kOptionSide + 2 * kRingWidth, kOptionSide + 2 * kRingWidth},
                                            colors.caution, theme.buttonRadius + kRingWidth);
    ring.raycastTarget = false;
    // The index is captured by value, so each button keeps its own number after the loop moves on;
    // settings is captured by reference and must live as long as the button can be pressed.
    platform::Button& option = ui.TextButton(window, name, kCentre, at, {kOptionSide, kOptionSide}, "", colors.neutral,
                                             [&settings, i] { settings.SelectControls(i); });
    DrawOption(ui, option.gameObject(), i);
    // Over the picture, dimming it while another option is chosen; presses reach the button.
    platform::Image& cover = ui.RoundedPanel(option.gameObject(), name + "Cover", kCentre, {0, 0},
                                             {kOptionSide, kOptionSide}, Color{0.05f, 0.06f, 0.08f, 0.6f});
    cover.raycastTarget = false;
    ui.Label(window, name + "Label", kCentre, {at.x, at.y - kOptionSide / 2 - 35}, {kOptionSpacing, 50}, captions[i],
             theme.type.caption, colors.text);
    // Each pass adds one entry to both lists, so entry i of either belongs to option i.
    settings.controlDisabledObj.push_back(&cover.gameObject());
    settings.controlsObj.push_back(&ring.gameObject());
  }

  // The music slider: a track, the part up to the value filled, a round handle at it.
  constexpr float kMusicY = -165;
  ui.Label(window, "MusicLabel", kCentre, {-300, kMusicY}, {220, 70}, "MUSIC", theme.type.body, colors.text,
           platform::TextAnchor::MiddleLeft);
  platform::Image& track =
      ui.RoundedPanel(window, "MusicSlider", kCentre, {90, kMusicY}, {520, 36}, colors.neutral, theme.barRadius);
  auto& slider = track.gameObject().AddComponent<platform::Slider>();
  GameObject& fill = ui.Fill(track.gameObject(), "MusicSliderFill");
  platform::Image& fillImage = fill.AddComponent<platform::Image>();
  fillImage.color = colors.go;
  // Repeats the track's size and radius so the fill's rounded ends match the track's; change the
  // two together.
  fillImage.sprite = platform::SpriteShapes::RoundedRect(theme.barRadius, {520, 36});
  fillImage.raycastTarget = false;
  slider.fillRect = fill.GetComponent<platform::UiRect>();
  platform::Image& handle =
      ui.RoundedPanel(track.gameObject(), "MusicSliderHandle", kCentre, {0, 0}, {64, 64}, colors.light, 31);
  // Presses on the handle go through to the track, the object that holds the slider.
  handle.raycastTarget = false;
  slider.handleRect = handle.gameObject().GetComponent<platform::UiRect>();
  // The event's float is ignored because SetMusic reads the value from the slider. Both captures
  // refer to the components, not to locals of this function, so they stay valid after it returns
  // for as long as the components exist.
  slider.onValueChanged.AddListener([&settings, &slider](float) { settings.SetMusic(slider); });
  settings.slider = &slider;

  // The reversing aids, each on its own key, read live by the rear view.
  constexpr float kAidsY = -260;
  // A switch spans from at.x - 200 to at.x + 205, so this one covers -430 to -25 and the next 0 to
  // 405, both inside the window's half width of 450.
  AddSwitch(ui, window, "SensorsSwitch", "SENSORS", ProgressKeys::ParkingSensors, {-230, kAidsY});
  AddSwitch(ui, window, "GuideLinesSwitch", "GUIDE LINES", ProgressKeys::GuideLines, {200, kAidsY});

  ui.IconButton(window, "SettingsClose", platform::UiAnchor::TopRight, {-20, -20}, {90, 90}, "Close", colors.stop,
                std::move(onClose));
  return window;
}
