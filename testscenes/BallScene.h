#pragma once

namespace platform {
class Engine;
}

/// The pickup ball scene: a walled floor, the ball with its arrow pad, four spinning
/// pickups, a camera above and behind the ball, and the way back to the menu.
void BuildBallScene(platform::Engine& engine);
