#pragma once

#include <functional>

#include "core/Vector2.h"
#include "platform/Color.h"
#include "platform/GameObject.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/testing/TestWorld.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiRect.h"

/// A screen as the play scene lays it out for a camera that turns by drags: a clear area
/// over the whole screen that tells the camera when a finger goes down and up on it, and a
/// pedal on top of it that answers presses of its own.
struct RotateAreaRig {
  platform::GameObject* area = nullptr;
  platform::GameObject* pedal = nullptr;

  RotateAreaRig(platform::Engine& engine, std::function<void()> down, std::function<void()> up) {
    platform::UiFactory ui(engine);
    platform::GameObject& canvas = ui.Canvas("Controls", 0);
    area = &ui.Fill(canvas, "CameraRotateArea");
    area->AddComponent<platform::Image>().color = platform::Color::clear();
    auto& events = area->AddComponent<platform::PointerEvents>();
    events.onPointerDown.AddListener(std::move(down));
    events.onPointerUp.AddListener(std::move(up));
    pedal = &ui.Panel(canvas, "Pedal", {0.9f, 0.2f}, {0, 0}, {200, 200}, platform::Color::white()).gameObject();
    pedal->AddComponent<platform::PointerEvents>();
  }
};

/// One finger on the screen, moved a frame at a time.
class Finger {
 public:
  Finger(platform::TestWorld& world, core::Vector2 at) : world_(world), at_(at) {}

  void Down() {
    world_.input().TouchBegin(0, at_);
    world_.RunFrame();
  }
  /// Moves by `step` pixels and runs the frame that sees it.
  void Move(core::Vector2 step) {
    at_ = at_ + step;
    world_.input().TouchMove(0, at_);
    world_.RunFrame();
  }
  void Lift() {
    world_.input().TouchEnd(0, at_);
    world_.RunFrame();
  }

 private:
  platform::TestWorld& world_;
  core::Vector2 at_;
};
