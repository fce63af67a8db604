#pragma once

namespace platform::gl_shaders {

// The GLSL of every program the renderer builds (without the version line, which
// `GlProgram` puts first for desktop GL or GLES). Kept apart from the renderer so a plain
// GL program can draw with exactly the game's shaders.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kBlobVertex;
extern const char* const kBlobFragment;
extern const char* const kGlowVertex;
extern const char* const kGlowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;

}  // namespace platform::gl_shaders
