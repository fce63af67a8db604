#pragma once

class AudioManager;
namespace platform {
class AudioSource;
class Engine;
class GameObject;
}  // namespace platform

/// Which loop a scene's music source plays.
enum class SceneMusic { Menu, Play };

/// A scene's sounds: its bank and its music source.
struct SceneAudio {
  /// Entries "click", "coins", "unlock" and "fail".
  AudioManager* bank = nullptr;
  /// The scene's loop, playing from the scene's start at the stored "music" volume.
  platform::AudioSource* music = nullptr;
};

/// Adds the scene's sound bank and music source (objects "SoundBank" and "Music").
SceneAudio AddSceneAudio(platform::Engine& engine, SceneMusic music);

/// Makes every button under `root` (hidden ones too) play "click" when it is clicked.
/// Buttons added under `root` later are not reached: call it once the screen is built.
void AddButtonClicks(platform::GameObject& root, AudioManager& bank);
