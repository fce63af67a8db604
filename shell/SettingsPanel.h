#pragma once

#include <functional>

namespace platform {
class AudioSource;
class GameObject;
class UiFactory;
}  // namespace platform

/// Builds the settings window on `canvas`, in the theme: the three steering options in the
/// order the car reads "controlType" (0 left and right buttons, 1 the wheel, 2 tilt), each
/// a button with a cover while not chosen and a ring round it when chosen; the music slider
/// driving `music` (may be null); and a close button that calls `onClose`.
///
/// The `Settings` component sits on an object of its own ("Settings") that is live from
/// the scene's start, so the stored volume and scheme apply at once, not when the window
/// first opens. Returns the window ("SettingsWindow"), centred on the screen.
platform::GameObject& BuildSettingsPanel(platform::UiFactory& ui, platform::GameObject& canvas,
                                         platform::AudioSource* music, std::function<void()> onClose);
