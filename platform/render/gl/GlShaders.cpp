#include "platform/render/gl/GlShaders.h"

namespace platform::gl_shaders {

const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uNormal;
uniform mat4 uViewProjection;
uniform vec4 uTint;
uniform vec3 uTowardsSun;
uniform vec3 uSun;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFogRange;  // start, 1 / (end - start); 0 for both: no fog
out vec4 vColor;
void main() {
  // Lit per vertex: the meshes are flat-shaded, so a face's corners share its normal and
  // the picture is the same as lighting every pixel, for far less work per pixel.
  vec4 color = aColor * uTint;
  float facing = max(dot(normalize(mat3(uNormal) * aNormal), uTowardsSun), 0.0);
  vec4 world = uModel * vec4(aPosition, 1.0);
  // Fog per vertex too: the meshes are small next to the fog's reach, so it reads the same.
  float fog = clamp((distance(world.xyz, uEye) - uFogRange.x) * uFogRange.y, 0.0, 1.0);
  vColor = vec4(mix(color.rgb * (uAmbient + uSun * facing), uFogColor, fog), color.a);
  gl_Position = uViewProjection * world;
}
)";

const char* const kMeshFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

const char* const kBlobVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform vec3 uEye;
uniform vec2 uFogRange;
out vec2 vOffset;
out float vClear;
void main() {
  vOffset = aPosition.xz;
  vec4 world = uModel * vec4(aPosition, 1.0);
  vClear = 1.0 - clamp((distance(world.xyz, uEye) - uFogRange.x) * uFogRange.y, 0.0, 1.0);
  gl_Position = uViewProjection * world;
}
)";

const char* const kBlobFragment = R"(
in vec2 vOffset;
in float vClear;
uniform float uStrength;
out vec4 fragColor;
void main() {
  float d = length(vOffset);
  fragColor = vec4(0.0, 0.0, 0.0, uStrength * vClear * (1.0 - smoothstep(0.35, 1.0, d)));
}
)";

const char* const kGlowVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform vec3 uCentre;
uniform float uSize;
uniform mat4 uProjection;
uniform vec2 uFogRange;
out vec2 vOffset;
out float vClear;
void main() {
  vOffset = aPosition.xz;
  vClear = 1.0 - clamp((length(uCentre) - uFogRange.x) * uFogRange.y, 0.0, 1.0);
  gl_Position = uProjection * vec4(uCentre + vec3(aPosition.x, aPosition.z, 0.0) * uSize, 1.0);
}
)";

const char* const kGlowFragment = R"(
in vec2 vOffset;
in float vClear;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
  float d = length(vOffset);
  float glow = exp(-d * d * 4.0) * (1.0 - smoothstep(0.75, 1.0, d));
  fragColor = vec4(uColor.rgb * (glow * uColor.a * vClear), 1.0);
}
)";

// The sky behind everything: one screen-filling quad whose corners carry their view
// directions, so the gradient and the sun turn with the camera.
const char* const kSkyVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uScreenToDirection;  // inverse of projection times the view's rotation
out vec4 vDirection;
void main() {
  vec4 corner = vec4(aPosition.x, aPosition.z, 0.999, 1.0);
  vDirection = uScreenToDirection * corner;
  gl_Position = corner;
}
)";

const char* const kSkyFragment = R"(
in vec4 vDirection;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uSunColor;
uniform vec3 uTowardsSun;
uniform float uSunCos;  // cosine of the disc's angular radius
out vec4 fragColor;
void main() {
  vec3 direction = normalize(vDirection.xyz / vDirection.w);
  // Pale at eye level, deepening quickly above it; below the horizon it stays the
  // horizon colour, so the fog and the sky meet without a seam.
  float up = clamp(direction.y, 0.0, 1.0);
  vec3 color = mix(uHorizon, uZenith, sqrt(up));
  float toSun = dot(direction, uTowardsSun);
  float disc = smoothstep(uSunCos - 0.0004, uSunCos + 0.0004, toSun);
  float glow = pow(max(toSun, 0.0), 48.0) * 0.45 + pow(max(toSun, 0.0), 6.0) * 0.12;
  color += uSunColor * (glow + disc);
  fragColor = vec4(min(color, vec3(1.0)), 1.0);
}
)";

}  // namespace platform::gl_shaders
