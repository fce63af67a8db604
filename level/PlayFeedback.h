#pragma once

class GameManager;
namespace platform {
class UiFactory;
}

/// What the play interface shows back to the player, added once the play canvas is built:
/// the red edge flash and the breaking heart of a barrier hit, the pressed look of every
/// held control, and the speed readout by the pedals.
void AddPlayFeedback(platform::UiFactory& ui, GameManager& level);
