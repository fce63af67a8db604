/*
 * Finds the pixel at a widget's centre and queues pointer or touch events there on the scripted
 * source, with complete clicks and taps built from those queued halves.
 */
#include "platform/testing/UiTestDriver.h"

#include <memory>

#include "platform/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/ui/UiLayout.h"

namespace platform {

UiTestDriver::UiTestDriver(Engine& engine) : engine_(engine) {
  // The cast gives null for another kind of source or for none. The replacement is then owned by
  // the input, and this class keeps only a raw pointer to it.
  source_ = dynamic_cast<ScriptedInputSource*>(engine.input().source());
  if (!source_) {
    auto scripted = std::make_unique<ScriptedInputSource>();
    source_ = scripted.get();
    engine.input().SetSource(std::move(scripted));
  }
}

core::Vector2 UiTestDriver::CenterOf(const GameObject& widget) { return UiFrameOf(widget).rect.center(); }

void UiTestDriver::PointerDownOn(const GameObject& widget) { source_->PointerDown(CenterOf(widget)); }
// The centre is worked out again here, so a widget that moved since the press is released at its
// new place.
void UiTestDriver::PointerUpOn(const GameObject& widget) { source_->PointerUp(CenterOf(widget)); }
void UiTestDriver::TouchBeginOn(int finger, const GameObject& widget) { source_->TouchBegin(finger, CenterOf(widget)); }
void UiTestDriver::TouchEndOn(int finger, const GameObject& widget) { source_->TouchEnd(finger, CenterOf(widget)); }

void UiTestDriver::Click(const GameObject& widget) {
  PointerDownOn(widget);
  engine_.RunFrame();
  PointerUpOn(widget);
  engine_.RunFrame();
}

void UiTestDriver::Tap(int finger, const GameObject& widget) {
  TouchBeginOn(finger, widget);
  engine_.RunFrame();
  TouchEndOn(finger, widget);
  engine_.RunFrame();
}

}  // namespace platform
