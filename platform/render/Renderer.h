#pragma once

namespace platform {

class Engine;

/// What a renderer drew in its last frame, plus the frames drawn so far.
struct RenderStats {
  long long frames = 0;     ///< `Render` calls since the renderer was made
  int camerasDrawn = 0;     ///< live cameras drawn, each once
  int textureTargets = 0;   ///< of those, the ones that drew into a render texture
  int drawCalls = 0;        ///< meshes drawn, summed over the cameras
  int shadowCasters = 0;    ///< meshes drawn into the sun's shadow map (a draw each, besides `drawCalls`)
  long long triangles = 0;  ///< triangles of those meshes
  int lensFlares = 0;       ///< glows drawn (brightness above 0), summed over the cameras
};

/// Draws a frame: every live camera in depth order (each into its render texture or onto
/// the screen), then the UI. The engine calls `Render` once a frame after the late
/// updates, with how far the frame lies between the last two physics steps, so moving
/// bodies can be drawn between their poses. Drawing never changes the scene.
class Renderer {
 public:
  Renderer() = default;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;
  virtual ~Renderer() = default;

  virtual void Render(Engine& engine, float interpolationAlpha) = 0;
  /// Called once a scene is built, before its first frame: a backend does the first-use
  /// work of what the scene will draw here (uploads, targets, compiles), not in play.
  virtual void PrepareScene(Engine& /*engine*/) {}
  virtual RenderStats stats() const = 0;
};

}  // namespace platform
