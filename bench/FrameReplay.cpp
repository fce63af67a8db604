/*
 * Redraws a recorded frame, held as plain data in a FrameDump, with direct GL calls. Load has to
 * succeed before Draw: it takes over the dump, links the programs and uploads meshes, targets and
 * textures in the dump's order, because the draw lists refer to them by index. Draw fills the
 * sun's depth map first, since the cameras sample it, then draws the cameras in order, and the UI
 * last, on top. The passes share one GL state, and some rely on what the pass before them left
 * set. The GL functions must be loaded and their context current throughout, the destructor
 * included.
 */
#include "bench/FrameReplay.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include "platform/render/gl/GlShaders.h"
#include "platform/render/gl/GlShadowMap.h"
#include "platform/render/gl/GlUiShaders.h"

namespace baseline {
namespace {

using platform::FrameDump;
using Matrix = FrameDump::Matrix;

// Put before every source, as the game's program builder does on desktop GL.
constexpr const char* kVersion = "#version 330 core\n";
// Two for position, two for texture coordinate, four for colour. The attribute layout at the end
// of Load and the vertices in DrawBackdrop follow the same count.
constexpr std::size_t kUiFloatsPerVertex = 8;
constexpr int kPictureUnit = 0;                   // the game's texture units: a mesh's texture
constexpr int kShadowUnit = 1;                    // and the sun's map
constexpr GLenum kTextureMaxAnisotropy = 0x84FE;  // EXT_texture_filter_anisotropic

/// The inverse by cofactors (the matrix is a camera's, never singular).
Matrix Inverse(const Matrix& m) {
  // Until the last loop inv holds the adjugate: signed 3x3 minors, already transposed. The
  // formulas hold for row-major and column-major storage alike, as transposing input and output
  // cancels out.
  Matrix inv{};
  inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
           m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
  inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
           m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
  inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
           m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
  inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
            m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
  inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
           m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
  inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
           m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
  inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
           m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
  inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
            m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
  inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] + m[13] * m[2] * m[7] -
           m[13] * m[3] * m[6];
  inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
           m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
  inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
            m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
  inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
            m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
  inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] - m[9] * m[2] * m[7] +
           m[9] * m[3] * m[6];
  inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] + m[8] * m[2] * m[7] -
           m[8] * m[3] * m[6];
  inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] - m[8] * m[1] * m[7] +
            m[8] * m[3] * m[5];
  inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] -
            m[8] * m[2] * m[5];
  // Reuses the four cofactors just computed, so it has to run before inv is scaled.
  const float determinant = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
  // A zero determinant gives an all-zero matrix instead of a division by zero.
  const float scale = determinant != 0 ? 1.0f / determinant : 0.0f;
  for (float& v : inv) v *= scale;
  return inv;
}

// Maps pixels to clip space with the origin at the bottom left and y up: x becomes 2x / width - 1,
// so for a width of 800, 0 goes to -1, 400 to 0 and 800 to 1. z passes through unchanged. Both
// sizes must be non-zero.
Matrix Ortho(float width, float height) {
  Matrix m{};
  m[0] = 2 / width;
  m[5] = 2 / height;
  m[10] = 1;
  m[12] = -1;
  m[13] = -1;
  m[15] = 1;
  return m;
}

}  // namespace

// Some names are deleted without a check because GL ignores the name 0. The calls still go through
// the loaded function pointers, so those must be set even if Load stopped early.
FrameReplay::~FrameReplay() {
  for (Buffers& b : meshes_) {
    gl::DeleteVertexArrays(1, &b.vao);
    gl::DeleteBuffers(1, &b.vertices);
    gl::DeleteBuffers(1, &b.indices);
  }
  gl::DeleteVertexArrays(1, &quad_.vao);
  gl::DeleteBuffers(1, &quad_.vertices);
  gl::DeleteBuffers(1, &quad_.indices);
  for (Target& t : targets_) {
    gl::DeleteFramebuffers(1, &t.framebuffer);
    gl::DeleteTextures(1, &t.color);
    gl::DeleteRenderbuffers(1, &t.depth);
  }
  if (font_) gl::DeleteTextures(1, &font_);
  for (GLuint& texture : textures_) gl::DeleteTextures(1, &texture);
  if (sunFramebuffer_) gl::DeleteFramebuffers(1, &sunFramebuffer_);
  if (sunDepth_) gl::DeleteTextures(1, &sunDepth_);
  if (uiBuffer_) gl::DeleteBuffers(1, &uiBuffer_);
  if (uiVao_) gl::DeleteVertexArrays(1, &uiVao_);
  for (const MeshProgram& mesh : mesh_) {
    if (mesh.id) gl::DeleteProgram(mesh.id);
  }
  // Each program outside mesh_ is listed by hand, so a new one has to be added here as well.
  for (GLuint id : {caster_.id, blob_.id, glow_.id, sky_.id, ui_[0].id, ui_[1].id, ui_[2].id}) {
    if (id) gl::DeleteProgram(id);
  }
}

// Stops at the first program that fails, with the log in error. Programs linked by then are
// already stored in members, so the destructor frees them.
bool FrameReplay::BuildPrograms(std::string& error) {
  namespace shaders = platform::gl_shaders;
  // GLSL wants the version line ahead of everything else, so it is joined on here and not kept in
  // the shader texts.
  auto link = [&](const char* vertex, const char* fragment) {
    return LinkProgram(std::string(kVersion) + vertex, std::string(kVersion) + fragment, error);
  };
  auto at = [](GLuint program, const char* name) { return gl::GetUniformLocation(program, name); };
  // The variant is a set of the kTextured and kShadowed bits and also the index into mesh_.
  // DrawMeshes builds the same index for each draw.
  for (int variant = 0; variant < 4; ++variant) {
    // Built as the game builds them: the variant's defines right after the version.
    const std::string defines = std::string(variant & kTextured ? "#define TEXTURED\n" : "") +
                                (variant & kShadowed ? "#define SHADOWED\n" : "");
    MeshProgram& mesh = mesh_[static_cast<std::size_t>(variant)];
    mesh.id =
        LinkProgram(kVersion + defines + shaders::kMeshVertex, kVersion + defines + shaders::kMeshFragment, error);
    if (!mesh.id) return false;
    // A uniform that a variant lacks gets location -1, and GL ignores writes to -1. That lets
    // DrawCamera and DrawMeshes treat all variants alike.
    mesh.model = at(mesh.id, "uModel");
    mesh.normal = at(mesh.id, "uNormal");
    mesh.viewProjection = at(mesh.id, "uViewProjection");
    mesh.tint = at(mesh.id, "uTint");
    mesh.towardsSun = at(mesh.id, "uTowardsSun");
    mesh.sun = at(mesh.id, "uSun");
    mesh.ambient = at(mesh.id, "uAmbient");
    mesh.eye = at(mesh.id, "uEye");
    mesh.fogColor = at(mesh.id, "uFogColor");
    mesh.fogRange = at(mesh.id, "uFogRange");
    mesh.shadowViewProjection = at(mesh.id, "uShadowViewProjection");
    mesh.shadowOffset = at(mesh.id, "uShadowOffset");
    // Uniform1i writes to the program in use, so it must be bound first. The sampler units stay
    // stored in the program and are not set again while drawing.
    gl::UseProgram(mesh.id);
    gl::Uniform1i(at(mesh.id, "uTexture"), kPictureUnit);
    gl::Uniform1i(at(mesh.id, "uShadowMap"), kShadowUnit);
  }
  // The assignment inside the condition is intended: LinkProgram returns 0 on failure.
  if (!(caster_.id = link(shaders::kShadowVertex, shaders::kShadowFragment))) return false;
  caster_.model = at(caster_.id, "uModel");
  caster_.viewProjection = at(caster_.id, "uViewProjection");
  if (!(blob_.id = link(shaders::kBlobVertex, shaders::kBlobFragment))) return false;
  blob_.model = at(blob_.id, "uModel");
  blob_.viewProjection = at(blob_.id, "uViewProjection");
  blob_.strength = at(blob_.id, "uStrength");
  blob_.eye = at(blob_.id, "uEye");
  blob_.fogRange = at(blob_.id, "uFogRange");
  if (!(glow_.id = link(shaders::kGlowVertex, shaders::kGlowFragment))) return false;
  glow_.centre = at(glow_.id, "uCentre");
  glow_.size = at(glow_.id, "uSize");
  glow_.projection = at(glow_.id, "uProjection");
  glow_.color = at(glow_.id, "uColor");
  glow_.fogRange = at(glow_.id, "uFogRange");
  if (!(sky_.id = link(shaders::kSkyVertex, shaders::kSkyFragment))) return false;
  sky_.screenToDirection = at(sky_.id, "uScreenToDirection");
  sky_.zenith = at(sky_.id, "uZenith");
  sky_.horizon = at(sky_.id, "uHorizon");
  sky_.sunColor = at(sky_.id, "uSunColor");
  sky_.towardsSun = at(sky_.id, "uTowardsSun");
  sky_.sunCos = at(sky_.id, "uSunCos");
  // The order gives UiRun::fill its meaning: 0 solid, 1 glyphs, 2 picture. DrawUi indexes ui_ with
  // it and DrawBackdrop takes entry 2 directly.
  const char* fragments[3] = {shaders::kUiSolidFragment, shaders::kUiGlyphFragment, shaders::kUiPictureFragment};
  for (std::size_t kind = 0; kind < ui_.size(); ++kind) {
    if (!(ui_[kind].id = link(shaders::kUiVertex, fragments[kind]))) return false;
    gl::UseProgram(ui_[kind].id);
    ui_[kind].projection = at(ui_[kind].id, "uProjection");
    if (kind != 0) gl::Uniform1i(at(ui_[kind].id, "uTexture"), 0);
  }
  return true;
}

// Records buffers and layout in one vertex array, so a draw only has to bind that. The index
// buffer must be bound while the vertex array is, because the array remembers the binding. A mesh
// without indices gets a count of 0 and draws nothing.
FrameReplay::Buffers FrameReplay::Upload(const FrameDump::Mesh& mesh) {
  Buffers b;
  b.indexCount = static_cast<GLsizei>(mesh.indices.size());
  gl::GenVertexArrays(1, &b.vao);
  gl::BindVertexArray(b.vao);
  gl::GenBuffers(1, &b.vertices);
  gl::BindBuffer(GL_ARRAY_BUFFER, b.vertices);
  gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(float)), mesh.vertices.data(),
                 GL_STATIC_DRAW);
  gl::GenBuffers(1, &b.indices);
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indices);
  gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
  // The stride comes from the mesh, while the attributes cover 3 + 3 + 4 + 2 = 12 floats at byte
  // offsets 0, 12, 24 and 40. A vertex must therefore hold at least 12 floats.
  const auto stride = static_cast<GLsizei>(mesh.floatsPerVertex * sizeof(float));
  const int sizes[4] = {3, 3, 4, 2};  // position, normal, colour, texture coordinate
  std::size_t offset = 0;
  for (GLuint attribute = 0; attribute < 4; ++attribute) {
    gl::EnableVertexAttribArray(attribute);
    gl::VertexAttribPointer(attribute, sizes[attribute], GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offset * sizeof(float)));
    offset += static_cast<std::size_t>(sizes[attribute]);
  }
  // Unbound so that a later index buffer binding can't end up in this mesh's array.
  gl::BindVertexArray(0);
  return b;
}

// Meant to be called once per object: meshes, targets and textures are appended, so a second
// dump's indices would point at the first one's entries. On false, error says why and the object
// must not be drawn.
bool FrameReplay::Load(FrameDump dump, std::string& error) {
  dump_ = std::move(dump);
  if (!BuildPrograms(error)) return false;
  for (const FrameDump::Mesh& mesh : dump_.meshes) meshes_.push_back(Upload(mesh));
  // The footprint of the sky, shadows and glows: the renderer's -1..1 square on x and z.
  FrameDump::Mesh quad;
  // Each corner is one 12-float vertex: position on the y = 0 plane, normal up, white, texture
  // coordinate 0. The stride is the mesh type's default floatsPerVertex, which has to match.
  for (const std::array<float, 2> corner : {std::array<float, 2>{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}) {
    quad.vertices.insert(quad.vertices.end(), {corner[0], 0, corner[1], 0, 1, 0, 1, 1, 1, 1, 0, 0});
  }
  quad.indices = {0, 1, 2, 0, 2, 3};
  quad_ = Upload(quad);
  for (const FrameDump::Target& t : dump_.targets) {
    // The entry joins targets_ before its GL names exist, so the destructor frees them even if the
    // framebuffer is refused below.
    Target& target = targets_.emplace_back();
    gl::GenTextures(1, &target.color);
    gl::BindTexture(GL_TEXTURE_2D, target.color);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // There is no mip chain here, and GL's default minifying filter would need one for the texture
    // to be usable.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::GenRenderbuffers(1, &target.depth);
    gl::BindRenderbuffer(GL_RENDERBUFFER, target.depth);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width, t.height);
    gl::GenFramebuffers(1, &target.framebuffer);
    gl::BindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color, 0);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth);
    // Checked now, because GL rejects draws into an incomplete framebuffer with nothing more than
    // an error flag.
    if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      error = "the driver refuses a " + std::to_string(t.width) + "x" + std::to_string(t.height) + " framebuffer";
      return false;
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  // The mesh textures as the game uploads them: mip-mapped, repeating, read trilinearly.
  for (const FrameDump::Texture& t : dump_.textures) {
    GLuint& texture = textures_.emplace_back();
    gl::GenTextures(1, &texture);
    gl::BindTexture(GL_TEXTURE_2D, texture);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels.data());
    // Back to GL's default, as the setting applies to all later uploads.
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl::GenerateMipmap(GL_TEXTURE_2D);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // At 1 the filter is at its default, so the extension's parameter is only touched when the
    // dump asks for more.
    if (t.anisotropy > 1.0f) gl::TexParameterf(GL_TEXTURE_2D, kTextureMaxAnisotropy, t.anisotropy);
  }
  // Without a sun map the depth texture is not created, and DrawMeshes never picks a shadowed
  // variant.
  if (dump_.sunMap.on && !MakeSunMap(error)) return false;
  // The glyph atlas: its size and sampling as the game uploads it; what the letters look like
  // costs nothing to sample.
  if (dump_.fontWidth > 0 && dump_.fontHeight > 0) {
    // The cast makes the product a size_t one, so a large atlas can't overflow int.
    const std::vector<std::uint8_t> grey(static_cast<std::size_t>(dump_.fontWidth) * dump_.fontHeight, 128);
    gl::GenTextures(1, &font_);
    gl::BindTexture(GL_TEXTURE_2D, font_);
    // The atlas has one byte per texel and no row padding. With the default alignment of 4, a
    // width of 301 would be read as 304 bytes a row, running past the end of grey.
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, dump_.fontWidth, dump_.fontHeight, 0, GL_RED, GL_UNSIGNED_BYTE,
                   grey.data());
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl::GenerateMipmap(GL_TEXTURE_2D);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  gl::BindTexture(GL_TEXTURE_2D, 0);
  // Only the names and the layout are made here. Storage comes on demand in DrawBackdrop and
  // DrawUi, and since that keeps the same buffer name, the layout recorded here stays valid.
  gl::GenVertexArrays(1, &uiVao_);
  gl::GenBuffers(1, &uiBuffer_);
  gl::BindVertexArray(uiVao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, uiBuffer_);
  const auto stride = static_cast<GLsizei>(kUiFloatsPerVertex * sizeof(float));
  const int sizes[3] = {2, 2, 4};  // position, texture coordinate, colour
  std::size_t offset = 0;
  for (GLuint attribute = 0; attribute < 3; ++attribute) {
    gl::EnableVertexAttribArray(attribute);
    gl::VertexAttribPointer(attribute, sizes[attribute], GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offset * sizeof(float)));
    offset += static_cast<std::size_t>(sizes[attribute]);
  }
  gl::BindVertexArray(0);
  // These flags are for the whole frame: if one camera has shadows or transparent meshes,
  // DrawCamera goes through that pass's state changes for the others too, even with an empty list.
  for (const FrameDump::Camera& camera : dump_.cameras) {
    anyShadows_ = anyShadows_ || !camera.shadows.empty();
    anyTransparent_ = anyTransparent_ || !camera.transparent.empty();
  }
  return true;
}

// Makes a square texture with depth only, and a framebuffer around it. Returns false with error
// filled if the driver won't take that size.
bool FrameReplay::MakeSunMap(std::string& error) {
  const int size = dump_.sunMap.size;
  gl::GenTextures(1, &sunDepth_);
  gl::BindTexture(GL_TEXTURE_2D, sunDepth_);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Sampling returns the result of a comparison instead of the depth: lit when the tested depth is
  // less than or equal to the stored one. Linear filtering then smooths the edge between lit and
  // shaded texels.
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  gl::BindTexture(GL_TEXTURE_2D, 0);
  gl::GenFramebuffers(1, &sunFramebuffer_);
  gl::BindFramebuffer(GL_FRAMEBUFFER, sunFramebuffer_);
  gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, sunDepth_, 0);
  // There is no colour attachment, and GL 3.3 counts a framebuffer as incomplete if its draw or
  // read buffer names a missing one.
  const GLenum none = GL_NONE;
  gl::DrawBuffers(1, &none);
  gl::ReadBuffer(GL_NONE);
  const bool complete = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) error = "the driver refuses a " + std::to_string(size) + "x" + std::to_string(size) + " depth map";
  return complete;
}

// Draws the casters' depth as seen from the sun. It relies on the winding and cull face that Draw
// sets beforehand.
void FrameReplay::DrawSunMap() {
  const FrameDump::SunMap& map = dump_.sunMap;
  gl::BindFramebuffer(GL_FRAMEBUFFER, sunFramebuffer_);
  gl::Viewport(0, 0, map.size, map.size);
  // Clear obeys both the scissor and the depth mask, so both are put right before it; otherwise
  // old depths could survive.
  gl::Disable(GL_SCISSOR_TEST);
  gl::Disable(GL_BLEND);
  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LESS);
  gl::DepthMask(GL_TRUE);
  gl::Clear(GL_DEPTH_BUFFER_BIT);
  gl::Enable(GL_CULL_FACE);
  gl::Enable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depths slightly away from the sun, more on steep slopes, so that lit
  // surfaces don't shade themselves.
  gl::PolygonOffset(1.5f, 2.0f);
  gl::UseProgram(caster_.id);
  gl::UniformMatrix4fv(caster_.viewProjection, 1, GL_FALSE, map.viewProjection.data());
  for (const FrameDump::SunMap::Caster& caster : map.casters) {
    const Buffers& b = meshes_[caster.mesh];
    gl::UniformMatrix4fv(caster_.model, 1, GL_FALSE, caster.model.data());
    gl::BindVertexArray(b.vao);
    gl::DrawElements(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
  }
  gl::BindVertexArray(0);
  // Left on, the offset would also shift the scene's meshes.
  gl::Disable(GL_POLYGON_OFFSET_FILL);
}

// Draws into the back buffer and leaves the swap to the caller. The count starts again at 0, so it
// covers one frame.
void FrameReplay::Draw() {
  drawCalls_ = 0;
  // Clockwise triangles face front. This has to come before the sun map, which culls as well.
  gl::FrontFace(GL_CW);
  gl::CullFace(GL_BACK);
  if (dump_.sunMap.on) DrawSunMap();
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl::Viewport(0, 0, dump_.screenWidth, dump_.screenHeight);
  // The whole screen is cleared once here, because each camera clears only its own rectangle and
  // they need not cover it all.
  gl::Disable(GL_SCISSOR_TEST);
  gl::ClearColor(0, 0, 0, 1);
  gl::DepthMask(GL_TRUE);
  gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  gl::FrontFace(GL_CW);
  gl::CullFace(GL_BACK);
  for (const FrameDump::Camera& camera : dump_.cameras) DrawCamera(camera);
  DrawUi();
}

// Used for both the opaque and the transparent list. The caller sets blending, culling and depth,
// and DrawCamera must have filled the per-camera uniforms of all variants first.
void FrameReplay::DrawMeshes(const std::vector<FrameDump::MeshDraw>& draws) {
  // No variant is -1, so the first draw always selects its program.
  int inUse = -1;
  GLuint bound = 0;
  // DrawCamera may have left the shadow unit active; binding a picture there would replace the
  // sun's map.
  gl::ActiveTexture(GL_TEXTURE0 + kPictureUnit);
  for (const FrameDump::MeshDraw& draw : draws) {
    const Buffers& b = meshes_[draw.mesh];
    const GLuint texture = draw.texture >= 0 ? textures_[static_cast<std::size_t>(draw.texture)] : 0;
    // A negative texture index means untextured. The shadowed bit needs both the draw's own flag
    // and a sun map in this frame.
    const int variant = (texture ? kTextured : 0) | (dump_.sunMap.on && draw.shadowed ? kShadowed : 0);
    const MeshProgram& mesh = mesh_[static_cast<std::size_t>(variant)];
    if (variant != inUse) {
      inUse = variant;
      gl::UseProgram(mesh.id);
    }
    // An untextured draw leaves the last texture bound. For textures 5, none, 5 the program
    // changes each time, but the texture is bound only once.
    if (texture && texture != bound) {
      bound = texture;
      gl::BindTexture(GL_TEXTURE_2D, bound);
    }
    gl::UniformMatrix4fv(mesh.model, 1, GL_FALSE, draw.model.data());
    gl::UniformMatrix4fv(mesh.normal, 1, GL_FALSE, draw.normal.data());
    gl::Uniform4f(mesh.tint, draw.tint[0], draw.tint[1], draw.tint[2], draw.tint[3]);
    gl::BindVertexArray(b.vao);
    gl::DrawElements(GL_TRIANGLES, b.indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
  }
}

void FrameReplay::DrawSky(const FrameDump::Camera& camera) {
  Matrix rotation = camera.view;
  // Elements 12 to 14 are the translation in column-major order. Without it the sky depends on
  // where the camera looks, not on where it stands.
  rotation[12] = rotation[13] = rotation[14] = 0;
  // Projection times rotation takes a world direction to the screen; the inverse goes the other
  // way.
  const Matrix screenToDirection = Inverse(Multiply(camera.projection, rotation));
  const FrameDump::Sky& sky = dump_.sky;
  // With no depth test or depth writes, whatever is drawn afterwards covers the sky.
  gl::Disable(GL_DEPTH_TEST);
  gl::DepthMask(GL_FALSE);
  gl::Disable(GL_CULL_FACE);
  gl::Disable(GL_BLEND);
  gl::UseProgram(sky_.id);
  gl::UniformMatrix4fv(sky_.screenToDirection, 1, GL_FALSE, screenToDirection.data());
  gl::Uniform3f(sky_.zenith, sky.zenith[0], sky.zenith[1], sky.zenith[2]);
  gl::Uniform3f(sky_.horizon, sky.horizon[0], sky.horizon[1], sky.horizon[2]);
  gl::Uniform3f(sky_.sunColor, sky.sun[0], sky.sun[1], sky.sun[2]);
  gl::Uniform3f(sky_.towardsSun, sky.towardsSun[0], sky.towardsSun[1], sky.towardsSun[2]);
  // Turns degrees into a cosine once per camera; 60 degrees would give 0.5.
  gl::Uniform1f(sky_.sunCos, std::cos(sky.sunDegrees * 3.14159265f / 180.0f));
  gl::BindVertexArray(quad_.vao);
  gl::DrawElements(GL_TRIANGLES, quad_.indexCount, GL_UNSIGNED_INT, nullptr);
  ++drawCalls_;
  // The opaque meshes that follow need depth writes, and DrawCamera doesn't switch them back on
  // itself.
  gl::DepthMask(GL_TRUE);
}

// Draws one camera's view back to front in kind: backdrop or sky, opaque meshes, blob shadows,
// transparent meshes, then glows. The blended passes come after the opaque ones because they mix
// with the colours already there.
void FrameReplay::DrawCamera(const FrameDump::Camera& camera) {
  // An empty view draws nothing, and this also keeps DrawBackdrop from dividing by a zero height.
  if (camera.width <= 0 || camera.height <= 0) return;
  const GLuint framebuffer = camera.target >= 0 ? targets_[static_cast<std::size_t>(camera.target)].framebuffer : 0;
  gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  gl::Viewport(camera.x, camera.y, camera.width, camera.height);
  // Clear ignores the viewport but respects the scissor, so this confines it to the camera's
  // rectangle and spares other views on the same framebuffer.
  gl::Enable(GL_SCISSOR_TEST);
  gl::Scissor(camera.x, camera.y, camera.width, camera.height);
  gl::ClearColor(camera.background[0], camera.background[1], camera.background[2], camera.background[3]);
  gl::DepthMask(GL_TRUE);
  gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  gl::Disable(GL_SCISSOR_TEST);

  const Matrix viewProjection = Multiply(camera.projection, camera.view);
  const FrameDump::Sky& sky = dump_.sky;
  // A backdrop takes precedence over the sky. With neither, the cleared background colour stays.
  if (camera.backdrop >= 0) {
    DrawBackdrop(camera);
  } else if (sky.on) {
    DrawSky(camera);
  }
  const float fogStart = sky.on ? sky.fogStart : 0.0f;
  // The scale is the inverse of the fog's length, so a start of 50 and an end of 150 give 0.01.
  // The two must differ. Without a sky both values are 0.
  const float fogScale = sky.on ? 1.0f / (sky.fogEnd - sky.fogStart) : 0.0f;
  const FrameDump::Light& light = dump_.light;

  gl::Enable(GL_DEPTH_TEST);
  gl::DepthFunc(GL_LESS);
  gl::Enable(GL_CULL_FACE);
  gl::Disable(GL_BLEND);
  const FrameDump::SunMap& map = dump_.sunMap;
  if (map.on) {
    gl::ActiveTexture(GL_TEXTURE0 + kShadowUnit);
    gl::BindTexture(GL_TEXTURE_2D, sunDepth_);
  }
  // Uniforms belong to a program, so each variant needs its own copy. They keep their values, and
  // the transparent meshes below use them again.
  for (const MeshProgram& mesh : mesh_) {
    gl::UseProgram(mesh.id);
    gl::UniformMatrix4fv(mesh.viewProjection, 1, GL_FALSE, viewProjection.data());
    gl::Uniform3f(mesh.towardsSun, light.towardsSun[0], light.towardsSun[1], light.towardsSun[2]);
    gl::Uniform3f(mesh.sun, light.sun[0], light.sun[1], light.sun[2]);
    gl::Uniform3f(mesh.ambient, light.ambient[0], light.ambient[1], light.ambient[2]);
    gl::Uniform3f(mesh.eye, camera.eye[0], camera.eye[1], camera.eye[2]);
    gl::Uniform3f(mesh.fogColor, sky.horizon[0], sky.horizon[1], sky.horizon[2]);
    gl::Uniform2f(mesh.fogRange, fogStart, fogScale);
    if (map.on) {
      gl::UniformMatrix4fv(mesh.shadowViewProjection, 1, GL_FALSE, map.viewProjection.data());
      // The constant counts texels; multiplying by the size of one converts it to the map's
      // measure.
      gl::Uniform1f(mesh.shadowOffset, map.texel * platform::GlShadowMap::kReadOffsetTexels);
    }
  }
  DrawMeshes(camera.opaque);

  gl::Disable(GL_CULL_FACE);
  // Blended surfaces are still tested against the opaque depth but write none, so they don't hide
  // one another.
  gl::DepthMask(GL_FALSE);
  gl::Enable(GL_BLEND);
  if (anyShadows_) {
    gl::DepthFunc(GL_LEQUAL);
    gl::Enable(GL_POLYGON_OFFSET_FILL);
    // The shadows lie on the ground at almost equal depth. The negative offset pulls them towards
    // the viewer so that they pass the test instead of flickering.
    gl::PolygonOffset(-1.0f, -2.0f);
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl::UseProgram(blob_.id);
    gl::UniformMatrix4fv(blob_.viewProjection, 1, GL_FALSE, viewProjection.data());
    gl::Uniform3f(blob_.eye, camera.eye[0], camera.eye[1], camera.eye[2]);
    gl::Uniform2f(blob_.fogRange, fogStart, fogScale);
    gl::BindVertexArray(quad_.vao);
    for (const FrameDump::Shadow& shadow : camera.shadows) {
      gl::UniformMatrix4fv(blob_.model, 1, GL_FALSE, shadow.model.data());
      gl::Uniform1f(blob_.strength, shadow.strength);
      gl::DrawElements(GL_TRIANGLES, quad_.indexCount, GL_UNSIGNED_INT, nullptr);
      ++drawCalls_;
    }
    gl::Disable(GL_POLYGON_OFFSET_FILL);
    gl::DepthFunc(GL_LESS);
  }
  if (anyTransparent_) {
    // Transparent meshes show only their front faces; the flat glows afterwards are drawn without
    // culling again.
    gl::Enable(GL_CULL_FACE);
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawMeshes(camera.transparent);
    gl::Disable(GL_CULL_FACE);
  }
  // Glows add their light to the picture, so their order makes no difference to the blend.
  gl::BlendFunc(GL_ONE, GL_ONE);
  gl::UseProgram(glow_.id);
  gl::UniformMatrix4fv(glow_.projection, 1, GL_FALSE, camera.projection.data());
  gl::Uniform2f(glow_.fogRange, fogStart, fogScale);
  gl::BindVertexArray(quad_.vao);
  for (const FrameDump::Glow& glow : camera.glows) {
    gl::Uniform3f(glow_.centre, glow.centre[0], glow.centre[1], glow.centre[2]);
    gl::Uniform1f(glow_.size, glow.size);
    gl::Uniform4f(glow_.color, glow.color[0], glow.color[1], glow.color[2], glow.color[3]);
    gl::DrawElements(GL_TRIANGLES, quad_.indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
  }
  gl::BindVertexArray(0);
  // The next Clear needs depth writes on, or the depth buffer would keep its old contents.
  gl::DepthMask(GL_TRUE);
  gl::Disable(GL_BLEND);
  gl::ActiveTexture(GL_TEXTURE0 + kShadowUnit);
  gl::BindTexture(GL_TEXTURE_2D, 0);
  // Leaves unit 0 active and empty, so a target just read as a backdrop is no longer bound if a
  // later camera draws into it.
  gl::ActiveTexture(GL_TEXTURE0);
  gl::BindTexture(GL_TEXTURE_2D, 0);
}

void FrameReplay::DrawBackdrop(const FrameDump::Camera& camera) {
  // Covers the viewport keeping the still's shape, as the game's backdrop does.
  const FrameDump::Target& still = dump_.targets[static_cast<std::size_t>(camera.backdrop)];
  const float viewport = static_cast<float>(camera.width) / static_cast<float>(camera.height);
  const float aspect = static_cast<float>(still.width) / static_cast<float>(still.height);
  float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
  // A view wider than the still loses the top and bottom: a 2:1 view of a 4:3 still shows v from
  // 1/6 to 5/6. Otherwise the sides are cropped: a 1:1 view of a 2:1 still shows u from 0.25 to
  // 0.75. Equal shapes show everything.
  if (viewport > aspect) {
    v0 = (1 - aspect / viewport) * 0.5f;
    v1 = 1 - v0;
  } else {
    u0 = (1 - viewport / aspect) * 0.5f;
    u1 = 1 - u0;
  }
  const float w = static_cast<float>(camera.width), h = static_cast<float>(camera.height);
  // Two triangles in viewport pixels with y up, so v0 belongs to the bottom edge. The white colour
  // leaves the picture untinted.
  const float quad[6][kUiFloatsPerVertex] = {{0, 0, u0, v0, 1, 1, 1, 1}, {0, h, u0, v1, 1, 1, 1, 1},
                                             {w, h, u1, v1, 1, 1, 1, 1}, {0, 0, u0, v0, 1, 1, 1, 1},
                                             {w, h, u1, v1, 1, 1, 1, 1}, {w, 0, u1, v0, 1, 1, 1, 1}};
  gl::Disable(GL_DEPTH_TEST);
  gl::DepthMask(GL_FALSE);
  gl::Disable(GL_CULL_FACE);
  gl::Disable(GL_BLEND);  // an opaque run
  const UiProgram& picture = ui_[2];
  gl::UseProgram(picture.id);
  // Fits this camera's viewport, not the screen. DrawUi sets its own projection on the same
  // program before it draws.
  const Matrix projection = Ortho(w, h);
  gl::UniformMatrix4fv(picture.projection, 1, GL_FALSE, projection.data());
  gl::BindVertexArray(uiVao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, uiBuffer_);
  // The capacity counts vertices and is shared with DrawUi. The quad needs six; the rest is room
  // for small UI batches.
  if (uiCapacity_ < 6) {
    uiCapacity_ = 64;
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiCapacity_ * kUiFloatsPerVertex * sizeof(float)), nullptr,
                   GL_STREAM_DRAW);
  }
  gl::BufferSubData(GL_ARRAY_BUFFER, 0, sizeof quad, quad);
  gl::ActiveTexture(GL_TEXTURE0);
  // The backdrop must not be the target this camera draws into, as GL leaves reading and writing
  // the same texture undefined.
  gl::BindTexture(GL_TEXTURE_2D, targets_[static_cast<std::size_t>(camera.backdrop)].color);
  gl::DrawArrays(GL_TRIANGLES, 0, 6);
  ++drawCalls_;
  gl::BindVertexArray(0);
  gl::DepthMask(GL_TRUE);
}

// Comes after all cameras and without a depth test, so batches and runs cover each other in list
// order.
void FrameReplay::DrawUi() {
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl::Viewport(0, 0, dump_.screenWidth, dump_.screenHeight);
  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_CULL_FACE);
  gl::Disable(GL_SCISSOR_TEST);
  gl::Enable(GL_BLEND);
  gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Mirrors GL's blend switch across runs and batches, so it is only changed when a run differs
  // from the one before.
  bool blending = true;
  const Matrix projection = Ortho(static_cast<float>(dump_.screenWidth), static_cast<float>(dump_.screenHeight));
  for (const UiProgram& program : ui_) {
    gl::UseProgram(program.id);
    gl::UniformMatrix4fv(program.projection, 1, GL_FALSE, projection.data());
  }
  for (const FrameDump::UiBatch& batch : dump_.ui) {
    gl::BindVertexArray(uiVao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, uiBuffer_);
    const std::size_t vertices = batch.vertices.size() / kUiFloatsPerVertex;
    if (vertices > uiCapacity_) {
      // Grows to twice the need, so slightly larger batches later fit without a new allocation:
      // 100 vertices reserve 200, or 6400 bytes. The old contents are lost, which is fine because
      // each batch is written in full next.
      uiCapacity_ = vertices * 2;
      gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiCapacity_ * kUiFloatsPerVertex * sizeof(float)),
                     nullptr, GL_STREAM_DRAW);
    }
    // Each batch overwrites the buffer from its start. GL keeps commands in order, so earlier
    // draws still see their own vertices.
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(batch.vertices.size() * sizeof(float)),
                      batch.vertices.data());
    gl::ActiveTexture(GL_TEXTURE0);
    const GLuint picture = batch.picture >= 0 ? targets_[static_cast<std::size_t>(batch.picture)].color : 0;
    for (const FrameDump::UiRun& run : batch.runs) {
      gl::UseProgram(ui_[run.fill].id);
      if (run.fill == 1) gl::BindTexture(GL_TEXTURE_2D, font_);
      if (run.fill == 2) gl::BindTexture(GL_TEXTURE_2D, picture);
      if (run.blend != blending) {
        if (run.blend) {
          gl::Enable(GL_BLEND);
        } else {
          gl::Disable(GL_BLEND);
        }
        blending = run.blend;
      }
      // first and count are in vertices and relative to this batch, which sits at the start of the
      // buffer.
      gl::DrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
      ++drawCalls_;
    }
    gl::BindVertexArray(0);
  }
  gl::Disable(GL_BLEND);
}

}  // namespace baseline
