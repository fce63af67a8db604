/*
 * Lets a test compare the order of engine calls as text. Callbacks that are not switched off
 * append to a journal held by shared pointer, so recorders given the same journal log into one
 * sequence, and the test can still read it after a component is gone.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/gui/Gui.h"

/// Writes every lifecycle callback it gets into a shared list as "<label>.<callback>".
class Recorder : public platform::Component {
 public:
  using Journal = std::vector<std::string>;

  Recorder(std::string label, std::shared_ptr<Journal> journal)
      : label_(std::move(label)), journal_(std::move(journal)) {}

  bool recordUpdates = true;
  /// Off by default: the GUI pass calls every component twice a frame.
  bool recordGui = false;

 protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override {
    if (recordUpdates) Note("FixedUpdate");
  }
  void Update() override {
    if (recordUpdates) Note("Update");
  }
  void LateUpdate() override {
    if (recordUpdates) Note("LateUpdate");
  }
  void OnGUI() override {
    if (recordGui) Note(engine().gui().pass() == platform::Gui::Pass::Layout ? "OnGUI layout" : "OnGUI draw");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  // The pointer is used unchecked, so the constructor must be given a real journal, not null.
  void Note(const char* callback) { journal_->push_back(label_ + "." + callback); }
  std::string label_;
  std::shared_ptr<Journal> journal_;
};
