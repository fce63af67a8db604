#pragma once

namespace platform::gl_shaders {

// The GLSL of the UI batch's programs (without the version line, which `GlProgram` puts
// first): one vertex stage, and a fragment stage per kind of fill. Apart from the batch so
// a plain GL program can draw the UI with exactly the game's shaders.
extern const char* const kUiVertex;
extern const char* const kUiSolidFragment;
extern const char* const kUiGlyphFragment;
extern const char* const kUiPictureFragment;

}  // namespace platform::gl_shaders
