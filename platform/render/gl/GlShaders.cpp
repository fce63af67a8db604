/*
 * Holds the GLSL text for lit meshes, a depth-only shadow pass, dark blobs, glows and the sky. The
 * two stages of a pair are tied together by varying names, so an `in` must match the `out` of its
 * vertex stage, and the mesh pair must be built with the same `SHADOWED` and `TEXTURED` defines in
 * both stages. Mesh, blob and glow share one fog formula: with a start of 20 and an end of 60,
 * `uFogRange` is (20, 0.025), and a distance of 40 gives 0.5.
 */
#include "platform/render/gl/GlShaders.h"

namespace platform::gl_shaders {

// Built in variants by `#define`s put first: TEXTURED reads the renderer's texture,
// SHADOWED the sun's shadow map. A mesh pays only for what it uses: on a software
// rasterizer each texture read costs every pixel it covers.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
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
#ifdef SHADOWED
uniform mat4 uShadowViewProjection;
uniform float uShadowOffset;  // along the normal before the map is read (world units)
out vec3 vAmbient;  // the colour under the ambient light alone
out vec3 vSunlit;   // what the sun adds where nothing shades it
out vec3 vShadow;   // where the point lies on the shadow map (0..1) and its depth there
#endif
#ifdef TEXTURED
out vec2 vUv;
#endif
#if defined(SHADOWED) || defined(TEXTURED)
out float vFog;  // applied per pixel, after the shade and the picture
#endif
out vec4 vColor;  // lit (and, where nothing is read per pixel, fogged)
void main() {
  // Lit per vertex: the meshes are flat-shaded, so a face's corners share its normal and
  // the light is the same as lighting every pixel. Only the sun's shade is read per pixel.
  vec4 color = aColor * uTint;
  vec3 normal = normalize(mat3(uNormal) * aNormal);
  float facing = max(dot(normal, uTowardsSun), 0.0);
  vec4 world = uModel * vec4(aPosition, 1.0);
  // Fog per vertex too: the meshes are small next to the fog's reach, so it reads the same.
  float fog = clamp((distance(world.xyz, uEye) - uFogRange.x) * uFogRange.y, 0.0, 1.0);
  vec3 lit = color.rgb * (uAmbient + uSun * facing);
#ifdef SHADOWED
  vAmbient = color.rgb * uAmbient;
  vSunlit = color.rgb * uSun * facing;
  // Read a little off the surface, so a face does not shade itself (acne).
  vec4 onMap = uShadowViewProjection * vec4(world.xyz + normal * uShadowOffset, 1.0);
  vShadow = onMap.xyz * 0.5 + 0.5;
#endif
#if defined(SHADOWED) || defined(TEXTURED)
  vFog = fog;
  vColor = vec4(lit, color.a);
#else
  vColor = vec4(mix(lit, uFogColor, fog), color.a);
#endif
#ifdef TEXTURED
  vUv = aUv;
#endif
  gl_Position = uViewProjection * world;
}
)";

// Without defines the incoming colour is already lit and fogged, so it passes straight through.
// With `SHADOWED`, the rgb of `vColor` is replaced by ambient plus the unshaded share of the sun:
// a map read of 0.25 keeps a quarter of `vSunlit`. The picture multiplies before the fog is mixed
// in, otherwise it would tint the fog as well.
const char* const kMeshFragment = R"(
in vec4 vColor;
#ifdef SHADOWED
in vec3 vAmbient;
in vec3 vSunlit;
in vec3 vShadow;
uniform highp sampler2DShadow uShadowMap;
#endif
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
#if defined(SHADOWED) || defined(TEXTURED)
in float vFog;
uniform vec3 uFogColor;
#endif
out vec4 fragColor;
void main() {
#if defined(SHADOWED) || defined(TEXTURED)
  vec3 light = vColor.rgb;
  float alpha = vColor.a;
#ifdef SHADOWED
  // One filtered read blends the four nearest comparisons, softening the edge over a
  // texel; outside the map nothing shades.
  vec2 inside = step(vec2(0.0), vShadow.xy) * step(vShadow.xy, vec2(1.0));
  float sunlit = mix(1.0, texture(uShadowMap, vec3(vShadow.xy, min(vShadow.z, 1.0))), inside.x * inside.y);
  light = vAmbient + vSunlit * sunlit;
#endif
#ifdef TEXTURED
  vec4 picture = texture(uTexture, vUv);
  light *= picture.rgb;
  alpha *= picture.a;
#endif
  fragColor = vec4(mix(light, uFogColor, vFog), alpha);
#else
  fragColor = vColor;
#endif
}
)";

// The sun's depth pass: where the casters lie, nothing else.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
void main() { gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0)); }
)";

// Empty because depth is written without any help from the shader, and the shadow framebuffer has
// no colour to fill. GLES still needs a fragment stage to link the program.
const char* const kShadowFragment = R"(
void main() {}
)";

// `vOffset` is taken before `uModel` is applied, so the falloff follows the shape's own units
// however far it is scaled or stretched. `vClear` is 1 before the fog starts and 0 where it is
// full.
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

// Black whose alpha carries the shade: full strength out to 0.35 from the centre, half at 0.675,
// and nothing from 1 outwards, so the corners of a square do not show.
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

// `uCentre` is in view space: only the projection is applied to it, and its length serves as the
// distance to the eye. Offsets are added along the view's x and y, so the shape faces the camera
// without a rotation. Fog is measured at the centre, which fades the whole glow evenly.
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

// The exponential alone would still be about 0.018 at a distance of 1 and leave a visible rim, so
// the smoothstep takes it to zero between 0.75 and 1. Strength and fog are multiplied into the
// colour while alpha stays 1, so fading goes towards black.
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

// The division by w undoes the projection and has to come before normalizing. The square root
// makes the gradient climb fast: a direction with y at 0.25 is already halfway to the zenith
// colour. `uTowardsSun` must have unit length for `toSun` to be a cosine comparable with
// `uSunCos`. Looking straight at the sun adds 0.45 + 0.12 + 1 times its colour, hence the final
// cap at 1.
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
