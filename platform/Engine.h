#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Event.h"
#include "core/Prefab.h"
#include "core/Quaternion.h"
#include "core/Vector3.h"
#include "platform/Clock.h"
#include "platform/DelayedCalls.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Ref.h"
#include "platform/RoutineRunner.h"
#include "platform/Scene.h"
#include "platform/SceneTable.h"
#include "platform/Screen.h"
#include "platform/Tweens.h"

namespace platform {

class AdNetwork;
class AudioDevice;
class Collider;
class Collision;
class DeviceServices;
class EventSystem;
class Gui;
class Input;
class InputSource;
class KeyValueStore;
class PhysicsWorld;
class Renderer;
class RenderWorld;
class VirtualInput;

/// What an engine is made of. Anything left empty gets its headless twin: an in-memory
/// store, no input source, silent audio, no drawing, recorded device calls. The physics
/// world is always the engine's own (Bullet runs headless).
struct EngineConfig {
  // Out of line: the services are only declared here.
  EngineConfig();
  EngineConfig(EngineConfig&&) noexcept;
  EngineConfig& operator=(EngineConfig&&) noexcept;
  ~EngineConfig();

  SceneTable scenes;
  std::unique_ptr<KeyValueStore> store;
  std::unique_ptr<InputSource> inputSource;
  std::unique_ptr<AudioDevice> audio;
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<DeviceServices> device;
  /// The ad network; empty: the stand-in network with its default settings.
  std::unique_ptr<AdNetwork> ads;
  Screen screen;
  /// Seed of the game's random numbers (headless runs keep this fixed value).
  std::uint64_t randomSeed = 0x5eed5eedULL;
};

/// Handle of an asynchronous scene load; done at the frame boundary that replaces the scene.
struct SceneLoad {
  int buildIndex = 0;
  bool isDone = false;
  bool failed = false;
};

/// The engine: owns every scene object, runs the frame and holds the services.
///
/// One main thread. Each frame (`RunFrame`):
/// 1. the clock advances; input is polled (touches, pointer, keys, axes, tilt), the UI
///    handles the pointer (presses, releases, clicks, drags), then `onInputHandled` is raised;
///    then the ad network's step: its overlays update and its queued events are raised (so
///    a close pressed on an ad this frame is reported this frame);
/// 2. physics steps, as many fixed steps as the game time owes (capped per frame): pending
///    starts, every live component's `FixedUpdate`, the world steps, then collision begin
///    and trigger enter are dispatched;
/// 3. pending starts, then every live component's `Update`;
/// 4. due delayed calls, then timed routines, then tweens;
/// 5. every live component's `LateUpdate`;
/// 6. the GUI pass: every live component's `OnGUI`, once for layout, once for input and
///    drawing (see `Gui`); then drawing: 3D cameras in order, then the canvases, the GUI
///    over them, and the canvases sorted above `Gui::kSortOrder` (the ad overlays) on
///    top; then the audio update;
/// 7. objects whose removal was requested are removed; then a pending scene load
///    replaces the active scene (objects kept across loads survive it).
class Engine {
 public:
  explicit Engine(EngineConfig config = EngineConfig());
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  /// The running engine, for the game's few static operations (the coin wallet, the
  /// static events). Null when none runs.
  static Engine* Current();

  // Services.
  Clock& time() { return clock_; }
  Input& input() { return *input_; }
  VirtualInput& virtualInput() { return *virtualInput_; }
  EventSystem& ui() { return *ui_; }
  /// The immediate-mode GUI, for `OnGUI`.
  Gui& gui() { return *gui_; }
  KeyValueStore& store() { return *store_; }
  AudioDevice& audio() { return *audio_; }
  Renderer& renderer() { return *renderer_; }
  RenderWorld& renderWorld() { return *renderWorld_; }
  DeviceServices& device() { return *device_; }
  AdNetwork& ads() { return *ads_; }
  PhysicsWorld& physics() { return *physics_; }
  Tweens& tweens() { return tweens_; }
  DelayedCalls& delayedCalls() { return delayedCalls_; }
  RoutineRunner& routines() { return routines_; }
  SceneTable& sceneTable() { return scenes_; }
  Screen& screen() { return screen_; }
  Random& random() { return random_; }
  /// Replaces a service (for the desktop runner and tests); the old one is returned.
  std::unique_ptr<Renderer> SetRenderer(std::unique_ptr<Renderer> renderer);
  std::unique_ptr<AudioDevice> SetAudio(std::unique_ptr<AudioDevice> audio);

  /// Raised at the end of the input phase of every frame, after the UI has handled the
  /// pointer: drivers that act like a player (the autopilot, a replay) press their pedals
  /// here, at the same point of the frame as a finger would.
  core::Event<> onInputHandled;

  // Objects.
  /// A new empty object in the active scene (under `parent` when given). Outside a build
  /// it is live at once.
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  /// A copy of a template at a world position and rotation. Every component of the copy is
  /// created and enabled before this returns (unless inside an enclosing build).
  GameObject& Instantiate(const core::Prefab& prefab, const core::Vector3& position, const core::Quaternion& rotation,
                          Transform* parent = nullptr);
  /// Requests removal at the end of the frame (with the object's children).
  void Destroy(GameObject& object);
  void Destroy(Component& component);
  /// Keeps a root object (and its children) alive across scene loads.
  void DontDestroyOnLoad(GameObject& object);
  /// First active object with this tag / name, searching every loaded scene.
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  GameObject* Find(std::string_view name) const;
  template <class T>
  T* FindObjectOfType() const {
    for (const auto& object : objects_) {
      if (object->IsDestroying() || !object->activeInHierarchy()) continue;
      if (T* found = object->GetComponent<T>()) return found;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> found;
    for (const auto& object : objects_) {
      if (object->IsDestroying() || !object->activeInHierarchy()) continue;
      for (T* match : object->GetComponents<T>()) found.push_back(match);
    }
    return found;
  }
  std::size_t objectCount() const { return objects_.size(); }
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

  /// While a build scope is open (scene builders, template recipes), components wait;
  /// when the outermost scope closes they are all created, then enabled, in order.
  class BuildScope {
   public:
    explicit BuildScope(Engine& engine);
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
    ~BuildScope();

   private:
    Engine& engine_;
  };

  // Scenes.
  const Scene& activeScene() const { return *activeScene_; }
  /// Asks for the scene with this build index to replace the active one at the end of the
  /// frame. An index missing from the scene table is refused with a log line.
  std::shared_ptr<const SceneLoad> LoadSceneAsync(int buildIndex);
  bool HasPendingLoad() const { return !pendingLoads_.empty(); }

  // The loop.
  /// One frame; headless engines advance real time by a fixed 1/60 s.
  void RunFrame();
  void RunFrame(double realDeltaSeconds);
  void RunFrames(int count);
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  static constexpr double kHeadlessFrameSeconds = 1.0 / 60.0;

  /// Contact callbacks, for the physics world: components are called back only through
  /// the engine.
  static void SendCollisionEnter(Component& component, const Collision& collision);
  static void SendTriggerEnter(Component& component, Collider& other);

 private:
  friend class Component;
  friend class GameObject;

  // Lifecycle bookkeeping.
  void Register(Component& component);
  void RefreshLive(Component& component);
  void RefreshHierarchy(GameObject& object);
  void RunPendingStarts();
  void RunGuiPass();
  template <class Callback>
  void ForEachLive(Callback&& callback);
  void ActivatePending();
  void MarkDestroying(GameObject& object);
  void ProcessDestroys();
  void TearDown(GameObject& object);
  void TearDown(Component& component);
  void RemoveDestroyed();
  void ProcessSceneLoad();
  void TearDownWhere(const Scene* scene);
  void UnloadActiveScene();
  void DestroyEverything();

  Clock clock_;
  SceneTable scenes_;
  Screen screen_;
  Random random_;
  std::unique_ptr<KeyValueStore> store_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<VirtualInput> virtualInput_;
  std::unique_ptr<AudioDevice> audio_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<RenderWorld> renderWorld_;
  std::unique_ptr<DeviceServices> device_;
  std::unique_ptr<AdNetwork> ads_;
  std::unique_ptr<PhysicsWorld> physics_;
  DelayedCalls delayedCalls_;
  RoutineRunner routines_;
  Tweens tweens_{clock_};
  std::unique_ptr<EventSystem> ui_;
  std::unique_ptr<Gui> gui_;

  std::unique_ptr<Scene> activeScene_;
  std::unique_ptr<Scene> keptScene_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;  // creation order; null once removed
  std::vector<Ref<Component>> startQueue_;
  std::vector<Ref<Component>> pendingActivation_;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  std::deque<std::shared_ptr<SceneLoad>> pendingLoads_;
  int buildDepth_ = 0;
  bool quitRequested_ = false;
  bool removedSomething_ = false;
};

}  // namespace platform
