/*
 * Owns the scene objects and the services around them, and drives both one frame at a time.
 * RunFrame feeds time and input in, runs physics steps, updates, timers, late updates and drawing,
 * then handles removals and at most one scene load. New components pass through Register and
 * RefreshLive, which decide when Awake, OnEnable and OnDisable fire; Start waits in a queue that
 * is emptied before the next fixed or frame update. Destroying something marks it at once but
 * leaves its teardown and freeing to the end of the frame, so the update passes can walk the
 * component list by plain pointer.
 */
#include "platform/Engine.h"

#include <algorithm>

#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/ObjectTemplate.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/overlays/AdOverlays.h"
#include "platform/ads/standin/StandInAdNetwork.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/HeadlessDeviceServices.h"
#include "platform/gui/Gui.h"
#include "platform/input/Input.h"
#include "platform/input/InputSource.h"
#include "platform/input/VirtualInput.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"
#include "platform/store/MemoryKeyValueStore.h"
#include "platform/ui/EventSystem.h"

namespace platform {
namespace {
// The engine constructed last, until that engine is destroyed.
Engine* g_current = nullptr;
}

Engine* Engine::Current() { return g_current; }

// Defaulted in this file, where the store, device and renderer types are complete, as their smart
// pointers need for destruction.
EngineConfig::EngineConfig() = default;
EngineConfig::EngineConfig(EngineConfig&&) noexcept = default;
EngineConfig& EngineConfig::operator=(EngineConfig&&) noexcept = default;
EngineConfig::~EngineConfig() = default;

namespace {
// Callers loop over these handles instead of the object's own list, because a callback may change
// that list and invalidate its iterators.
std::vector<Ref<Component>> HandlesOf(const std::vector<std::unique_ptr<Component>>& components) {
  std::vector<Ref<Component>> handles;
  handles.reserve(components.size());
  for (const auto& component : components) handles.emplace_back(component.get());
  return handles;
}
}  // namespace

Engine::Engine(EngineConfig config)
    : scenes_(std::move(config.scenes)),
      screen_(config.screen),
      random_(config.randomSeed),
      store_(std::move(config.store)),
      input_(std::make_unique<Input>()),
      virtualInput_(std::make_unique<VirtualInput>()),
      audio_(std::move(config.audio)),
      renderer_(std::move(config.renderer)),
      renderWorld_(std::make_unique<RenderWorld>()),
      device_(std::move(config.device)),
      ads_(std::move(config.ads)),
      physics_(std::make_unique<PhysicsWorld>()),
      activeScene_(std::make_unique<Scene>(Scene::kNoSceneIndex, "Untitled")),
      keptScene_(std::make_unique<Scene>(Scene::kKeptIndex, "KeptAcrossLoads")) {
  if (!store_) store_ = std::make_unique<MemoryKeyValueStore>();
  if (config.inputSource) input_->SetSource(std::move(config.inputSource));
  if (!audio_) audio_ = std::make_unique<NullAudioDevice>();
  if (!renderer_) renderer_ = std::make_unique<NullRenderer>();
  if (!device_) device_ = std::make_unique<HeadlessDeviceServices>();
  if (!ads_) ads_ = std::make_unique<StandInAdNetwork>();
  device_->SetQuitHandler([this] { RequestQuit(); });
  // The event system, the GUI and the ad overlays take the engine itself, so they are built in the
  // body, once the members above exist.
  ui_ = std::make_unique<EventSystem>(*this);
  gui_ = std::make_unique<Gui>(*this);
  // The network's banners and full-screen ads are widgets above every canvas.
  if (!ads_->hasPresenter()) ads_->SetPresenter(std::make_unique<AdOverlays>(*this));
  g_current = this;
}

Engine::~Engine() {
  // No ad event may reach a component that is on its way out.
  if (ads_) ads_->Shutdown();
  DestroyEverything();
  routines_.DestroyAll();
  tweens_.Clear();
  // A newer engine may have taken the pointer since; destroying an older one must not clear it.
  if (g_current == this) g_current = nullptr;
}

// Hands the previous renderer back to the caller, who then owns it. Passing null installs a
// NullRenderer, so RunFrame can draw through the pointer unchecked.
std::unique_ptr<Renderer> Engine::SetRenderer(std::unique_ptr<Renderer> renderer) {
  std::swap(renderer_, renderer);
  if (!renderer_) renderer_ = std::make_unique<NullRenderer>();
  return renderer;
}

std::unique_ptr<AudioDevice> Engine::SetAudio(std::unique_ptr<AudioDevice> audio) {
  std::swap(audio_, audio);
  if (!audio_) audio_ = std::make_unique<NullAudioDevice>();
  return audio;
}

// ---------------------------------------------------------------------------------------
// Objects

GameObject& Engine::CreateObject(std::string name, Transform* parent) {
  // A child joins its parent's scene, which may be the kept one; a root joins the active scene and
  // goes when that is unloaded.
  Scene& scene = parent ? parent->gameObject().scene() : *activeScene_;
  objects_.push_back(std::make_unique<GameObject>(*this, scene, std::move(name)));
  // The vector holds pointers, so this reference stays valid when later creations make it grow.
  GameObject& object = *objects_.back();
  if (parent) object.transform().SetParent(parent, false);
  return object;
}

GameObject& Engine::Instantiate(const core::Prefab& prefab, const core::Vector3& position,
                                const core::Quaternion& rotation, Transform* parent) {
  const auto* recipe = dynamic_cast<const ObjectTemplate*>(&prefab);
  // Holds back Awake and OnEnable until the copy is complete and placed. The scope closes as this
  // method returns, so the caller gets an object whose callbacks have run, unless an outer build
  // is still open; then they wait for that one.
  BuildScope build(*this);
  GameObject& root = CreateObject(prefab.Name(), parent);
  root.transform().SetPositionAndRotation(position, rotation);
  if (recipe) {
    recipe->Build(root);
  } else {
    Log::Error("[Scene] '" + prefab.Name() + "' is not an engine template; made an empty object instead");
  }
  return root;
}

void Engine::Destroy(GameObject& object) {
  if (object.destroying_) return;
  // The whole subtree is marked now, so finds and update passes skip it for the rest of the frame.
  // Only the top object is queued, since TearDown walks down to the children: removing a parent
  // with two children adds one entry.
  MarkDestroying(object);
  destroyQueue_.emplace_back(object);
}

void Engine::MarkDestroying(GameObject& object) {
  object.destroying_ = true;
  for (Transform* child : object.transform().children()) MarkDestroying(child->gameObject());
}

void Engine::Destroy(Component& component) {
  if (component.destroying_) return;
  componentDestroyQueue_.emplace_back(component);
  // Marked after queuing: a handle to it must still resolve at the end of the frame.
  component.destroying_ = true;
}

void Engine::DontDestroyOnLoad(GameObject& object) {
  if (object.transform().parent()) {
    Log::Warning("[Scene] only root objects can be kept across scene loads; '" + object.name() + "' has a parent");
    return;
  }
  // Unloading tears down objects of the active scene only, so moving to the kept scene is what
  // spares this one.
  object.MoveToScene(*keptScene_);
}

// Searches in creation order, so the oldest active match wins; inactive objects and those being
// removed are not found.
GameObject* Engine::FindWithTag(std::string_view tag) const {
  for (const auto& object : objects_) {
    if (!object->destroying_ && object->CompareTag(tag) && object->activeInHierarchy()) return object.get();
  }
  return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> found;
  for (const auto& object : objects_) {
    if (!object->destroying_ && object->CompareTag(tag) && object->activeInHierarchy()) found.push_back(object.get());
  }
  return found;
}

GameObject* Engine::Find(std::string_view name) const {
  for (const auto& object : objects_) {
    if (!object->destroying_ && object->name() == name && object->activeInHierarchy()) return object.get();
  }
  return nullptr;
}

// ---------------------------------------------------------------------------------------
// Lifecycle

Engine::BuildScope::BuildScope(Engine& engine) : engine_(engine) { ++engine_.buildDepth_; }

Engine::BuildScope::~BuildScope() {
  // With nested builds only the outermost one activates. A template copied inside a scene builder
  // takes the depth from 1 to 2 and back to 1, and its components wait for the scene to finish.
  if (--engine_.buildDepth_ == 0) engine_.ActivatePending();
}

void Engine::Register(Component& component) {
  components_.push_back(&component);
  if (buildDepth_ > 0) {
    component.pendingActivation_ = true;
    pendingActivation_.emplace_back(component);
  } else {
    // Outside a build, Awake and OnEnable can run right here, before Register returns.
    RefreshLive(component);
  }
}

void Engine::ActivatePending() {
  // Taken out first: creation callbacks may build more objects.
  while (!pendingActivation_.empty()) {
    std::vector<Ref<Component>> batch;
    batch.swap(pendingActivation_);
    // Flags are cleared for the whole batch before any callback. RefreshLive ignores a component
    // still flagged, so otherwise an Awake that switches a later sibling on or off would have no
    // effect at that moment.
    for (const Ref<Component>& ref : batch) {
      if (Component* component = ref.get()) component->pendingActivation_ = false;
    }
    for (const Ref<Component>& ref : batch) {
      if (Component* component = ref.get()) RefreshLive(*component);
    }
  }
}

// Brings a component in line with its enabled flag and its object's active state, firing just the
// callbacks that the change calls for. Calling it again with nothing changed fires none, so
// callers need not track what has already run.
void Engine::RefreshLive(Component& component) {
  if (component.pendingActivation_ || component.destroying_) return;
  GameObject& object = component.gameObject();
  if (object.destroying_) return;
  bool objectActive = object.activeInHierarchy();
  if (objectActive && !component.awoken_) {
    component.awoken_ = true;
    component.Awake();
    // Awake may have disabled the component or hidden its object.
    if (component.destroying_ || object.destroying_) return;
    objectActive = object.activeInHierarchy();
  }
  const bool shouldLive = objectActive && component.enabled_;
  if (shouldLive && !component.live_) {
    // Set before OnEnable, so a nested refresh from inside the callback does not enable it a
    // second time.
    component.live_ = true;
    if (!component.started_ && !component.startQueued_) {
      // Queued on first going live and not twice at once. If it is switched off before its turn,
      // RunPendingStarts drops it with the flag cleared, and the next enabling queues it again.
      component.startQueued_ = true;
      startQueue_.emplace_back(component);
    }
    component.OnEnable();
  } else if (!shouldLive && component.live_) {
    component.live_ = false;
    component.OnDisable();
  }
  // Routines stop when their object goes inactive; delayed calls carry on.
  if (!objectActive) routines_.StopAll(component);
}

void Engine::RefreshHierarchy(GameObject& object) {
  // Copied: callbacks may add components or children.
  const std::vector<Ref<Component>> components = HandlesOf(object.components_);
  // An object's own components are refreshed before its children, so a parent's callbacks come
  // first.
  for (const auto& ref : components) {
    if (Component* component = ref.get()) RefreshLive(*component);
  }
  std::vector<Ref<GameObject>> children;
  for (Transform* child : object.transform().children()) children.emplace_back(child->gameObject());
  for (const auto& child : children) {
    if (GameObject* live = child.get()) RefreshHierarchy(*live);
  }
}

void Engine::RunPendingStarts() {
  // Index loop: a Start may create components that start in this same pass.
  for (std::size_t i = 0; i < startQueue_.size(); ++i) {
    // The pointer is taken out before Start is called, because Start may grow the queue and move
    // its entries.
    Component* component = startQueue_[i].get();
    if (!component) continue;
    component->startQueued_ = false;
    if (component->started_ || !component->live_ || component->destroying_ || component->gameObject().destroying_)
      continue;
    // Set before the call, so a component that is switched off and on within its own Start is not
    // queued again.
    component->started_ = true;
    component->Start();
  }
  startQueue_.clear();
}

template <class Callback>
void Engine::ForEachLive(Callback&& callback) {
  // Components added during the pass wait for the next one (they have not started).
  const std::size_t count = components_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* component = components_[i];
    // Checked at each component's turn, not up front: one that an earlier callback disabled or
    // destroyed in this same pass is skipped.
    if (!component || !component->live_ || !component->started_ || component->destroying_ ||
        component->gameObject().destroying_) {
      continue;
    }
    callback(*component);
  }
}

void Engine::RunGuiPass() {
  gui_->BeginFrame();
  // Both passes visit components in the same order; the owner is set before each OnGUI so that
  // controls are keyed to the component drawing them.
  for (const Gui::Pass pass : {Gui::Pass::Layout, Gui::Pass::Draw}) {
    gui_->BeginPass(pass);
    ForEachLive([this](Component& c) {
      gui_->SetOwner(&c);
      c.OnGUI();
    });
    gui_->EndPass();
  }
  gui_->EndFrame();
}

// Component's callbacks are protected and open to Engine as a friend; this and SendTriggerEnter
// let other platform code deliver contacts.
void Engine::SendCollisionEnter(Component& component, const Collision& collision) {
  component.OnCollisionEnter(collision);
}

void Engine::SendTriggerEnter(Component& component, Collider& other) { component.OnTriggerEnter(other); }

// ---------------------------------------------------------------------------------------
// Removal

void Engine::TearDown(Component& component) {
  component.destroying_ = true;
  // Clearing each flag before its callback makes a repeated teardown harmless: a child destroyed
  // on its own and again through its parent gets OnDisable and OnDestroy once.
  if (component.live_) {
    component.live_ = false;
    component.OnDisable();
  }
  // A component whose object was never active has not had Awake, so it gets no OnDestroy either.
  if (component.awoken_) {
    component.awoken_ = false;
    component.OnDestroy();
  }
  // Done after the callbacks, so routines and delayed calls they started are dropped too.
  routines_.StopAll(component);
  delayedCalls_.CancelAll(component);
}

void Engine::TearDown(GameObject& object) {
  object.destroying_ = true;
  // Both lists taken first: an OnDisable may add components to the object.
  const std::vector<Ref<Component>> components = HandlesOf(object.components_);
  // All live components are disabled before the first OnDestroy, so no OnDestroy runs while a
  // sibling from this list is still live. The loop below then finds live_ cleared and goes
  // straight to OnDestroy.
  for (const auto& ref : Component::LiveComponentsOf(object)) {
    if (Component* component = ref.get(); component && component->live_) {
      component->live_ = false;
      component->OnDisable();
    }
  }
  for (const auto& ref : components) {
    if (Component* component = ref.get()) TearDown(*component);
  }
  std::vector<Ref<GameObject>> children;
  for (Transform* child : object.transform().children()) children.emplace_back(child->gameObject());
  for (const auto& child : children) {
    if (GameObject* live = child.get()) TearDown(*live);
  }
  removedSomething_ = true;
}

void Engine::ProcessDestroys() {
  // Callbacks of removed objects may ask for more removals; loop until quiet.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    // The queue is swapped out so that requests made during teardown land in a fresh one for the
    // next round. Memory is freed after the last round, by RemoveDestroyed.
    std::vector<Ref<Component>> components;
    components.swap(componentDestroyQueue_);
    for (const auto& ref : components) {
      if (Component* component = ref.get()) {
        TearDown(*component);
        removedSomething_ = true;
      }
    }
    std::vector<Ref<GameObject>> objects;
    objects.swap(destroyQueue_);
    for (const auto& ref : objects) {
      if (GameObject* object = ref.get()) TearDown(*object);
    }
  }
  RemoveDestroyed();
}

void Engine::RemoveDestroyed() {
  if (!removedSomething_) return;
  removedSomething_ = false;
  // Every component on its way out has been torn down and marked by now; drop them from
  // the update list before anything is freed. The GUI keys its controls by component
  // address, so it lets go of theirs before the address can be reused.
  if (gui_) {
    for (const Component* c : components_) {
      if (c && c->destroying_) gui_->Forget(c);
    }
  }
  components_.erase(
      std::remove_if(components_.begin(), components_.end(), [](const Component* c) { return !c || c->destroying_; }),
      components_.end());
  for (auto& object : objects_) {
    if (object->destroying_) {
      // Links to parent and children are cut before anything is freed, so the order in which the
      // objects are freed below does not matter.
      object->transform().DetachFromParent();
      for (Transform* child : object->transform().children_) child->parent_ = nullptr;
      object->transform().children_.clear();
      continue;
    }
    auto& list = object->components_;
    // A surviving object loses just its removed components; a destroyed one takes all of its own
    // along.
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& c) { return c->destroying_; }), list.end());
  }
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](const auto& o) { return o->destroying_; }),
                 objects_.end());
  // Must follow the freeing, which is what makes the owners' handles come up empty.
  delayedCalls_.DropOrphans();
}

// ---------------------------------------------------------------------------------------
// Scenes

std::shared_ptr<const SceneLoad> Engine::LoadSceneAsync(int buildIndex) {
  auto load = std::make_shared<SceneLoad>();
  load->buildIndex = buildIndex;
  if (!scenes_.Has(buildIndex)) {
    Log::Error("[Scene] no scene with build index " + std::to_string(buildIndex) + " (the table has " +
               std::to_string(scenes_.size()) + "); the load is ignored");
    // A bad index is reported as done and failed at once, so a caller polling isDone does not wait
    // forever.
    load->failed = true;
    load->isDone = true;
    return load;
  }
  // Loads run in request order, one per frame end. With two requested in the same frame, the first
  // scene is built and lives for one frame before the second replaces it.
  pendingLoads_.push_back(load);
  return load;
}

// Tears down the objects of one scene, or of all scenes when null. Roots go first, taking their
// children with them; the second loop catches what is left, such as children added during
// teardown.
void Engine::TearDownWhere(const Scene* scene) {
  // Index loops: teardown callbacks may create objects (which go with the scene too).
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    GameObject& object = *objects_[i];
    if ((!scene || &object.scene() == scene) && !object.transform().parent() && !object.destroying_) TearDown(object);
  }
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    GameObject& object = *objects_[i];
    if ((!scene || &object.scene() == scene) && !object.destroying_) TearDown(object);
  }
}

void Engine::UnloadActiveScene() {
  TearDownWhere(activeScene_.get());
  ProcessDestroys();
}

// Runs at the end of the frame, outside every update pass, so the component list can be rebuilt
// freely.
void Engine::ProcessSceneLoad() {
  if (pendingLoads_.empty()) return;
  std::shared_ptr<SceneLoad> load = pendingLoads_.front();
  pendingLoads_.pop_front();
  UnloadActiveScene();
  // Drops start entries of components just freed, keeping those of kept objects that have yet to
  // start.
  startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(), [](const auto& r) { return !r; }),
                    startQueue_.end());
  // The old scene record stays alive until its objects are gone.
  activeScene_ = std::make_unique<Scene>(load->buildIndex, scenes_.NameOf(load->buildIndex));
  {
    BuildScope build(*this);
    // The builder runs inside the scope, so no Awake sees a half-built scene.
    scenes_.BuilderOf(load->buildIndex)(*this);
  }
  // Comes after the scope has closed, so objects made by Awake and OnEnable are there to be
  // prepared. Start has not run yet; it waits for the next frame.
  renderer_->PrepareScene(*this);
  load->isDone = true;
}

void Engine::DestroyEverything() {
  TearDownWhere(nullptr);
  // Everything has been torn down by now, so requests queued by the last callbacks have nothing
  // left to do.
  destroyQueue_.clear();
  componentDestroyQueue_.clear();
  removedSomething_ = true;
  RemoveDestroyed();
  // Anything created by the last callbacks goes without further callbacks.
  objects_.clear();
  components_.clear();
}

// ---------------------------------------------------------------------------------------
// The frame

void Engine::RunFrame() { RunFrame(kHeadlessFrameSeconds); }

void Engine::RunFrames(int count) {
  for (int i = 0; i < count; ++i) RunFrame();
}

void Engine::RunFrame(double realDeltaSeconds) {
  // 1. Time and input.
  clock_.BeginFrame(realDeltaSeconds);
  input_->BeginFrame(screen_);
  ui_->Process();
  onInputHandled.Raise();
  // Delivered on real time, so ad events still arrive while the time scale is 0.
  if (ads_) ads_->DeliverQueuedEvents(clock_.realtimeSinceStartup());

  // 2. Physics steps.
  while (clock_.BeginFixedStep()) {
    // Repeated for each step, so a component created in one step starts before its first
    // FixedUpdate in the next.
    RunPendingStarts();
    ForEachLive([](Component& c) { c.FixedUpdate(); });
    physics_->Step(clock_.fixedDeltaTime());
    // Contacts go out after the world has moved but before the step ends, so their callbacks still
    // read the step's time.
    physics_->DispatchContacts();
    clock_.EndFixedStep();
  }

  // 3. Per-frame updates.
  RunPendingStarts();
  // Runs even in frames with no physics step, which happens when frames are shorter than the step
  // or time is stopped.
  ForEachLive([](Component& c) { c.Update(); });

  // 4. Timers.
  delayedCalls_.RunDue(clock_.frameTime());
  routines_.ResumeDue(clock_);
  tweens_.Update();

  // 5. Late updates.
  ForEachLive([](Component& c) { c.LateUpdate(); });

  // 6. The GUI, drawing and sound.
  RunGuiPass();
  renderer_->Render(*this, clock_.interpolationAlpha());
  // Gets the real frame length, neither capped nor scaled, so slow motion does not slow the audio
  // device's clock.
  audio_->Update(realDeltaSeconds);

  // 7. Removals, then a pending scene load.
  ProcessDestroys();
  // Comes after the removals, so objects destroyed this frame are gone before the scene changes.
  ProcessSceneLoad();
}

}  // namespace platform
