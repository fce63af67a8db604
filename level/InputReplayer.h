#pragma once

#include <cstddef>
#include <memory>

#include "level/InputRecording.h"
#include "platform/Component.h"

/// Plays a recording back in the play scene through the same path a player's input takes:
/// the level controller's pedal and gear relays and the virtual axes, each at the frame it
/// was recorded in, in the input phase of that frame.
class InputReplayer : public platform::Component {
 public:
  std::shared_ptr<const InputRecording> recording;
  /// Frames the run took before the play scene was asked for (the ads' start-up); the
  /// recording's frames count from there.
  long long framesBefore = 0;

  bool finished() const { return recording && next_ >= recording->inputs.size(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Apply();
  std::size_t next_ = 0;
};
