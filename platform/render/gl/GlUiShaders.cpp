#include "platform/render/gl/GlUiShaders.h"

namespace platform::gl_shaders {

const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// One small program per kind of fill instead of one that branches: a software rasteriser
// runs both sides of a branch, so every flat rectangle would pay for two texture reads.
const char* const kUiSolidFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

const char* const kUiGlyphFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).r); }
)";

// A camera's picture is opaque whatever alpha its meshes left in it.
const char* const kUiPictureFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vec4(vColor.rgb * texture(uTexture, vUv).rgb, vColor.a); }
)";

}  // namespace platform::gl_shaders
