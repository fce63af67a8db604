/*
 * Turns a FrameDump into a file of tagged, length-prefixed sections and back. Writing gathers each
 * section's numbers in memory, closes it under its tag and sends everything to disk at the end.
 * Reading loads the file, gives each section a Reader bounded to that section's bytes, and checks
 * the finished dump as a whole before handing it out. Sections do not name their fields, so the
 * writing and the reading side must list the same types in the same order. Draws and cameras refer
 * to meshes, textures and targets by position, which is the order of those sections in the file.
 */
#include "platform/render/FrameDumpFile.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Log.h"

namespace platform {
namespace {

// Compared whole on reading, so a file with another last digit is refused before any section is
// parsed.
constexpr std::string_view kMagic = "PKFRAME2";  // 2: textures, the sun's map, backdrops
constexpr std::size_t kTagSize = 4;

/// Numbers appended as their bytes (the machines we build for are little-endian).
class Writer {
 public:
  template <class T>
  void Put(const T& value) {
    // The value goes out as its raw bytes, which only means something for types that hold no
    // pointers to owned storage and need no constructor.
    static_assert(std::is_trivially_copyable_v<T>);
    const auto* bytes = reinterpret_cast<const char*>(&value);
    section_.insert(section_.end(), bytes, bytes + sizeof(T));
  }
  template <class T>
  void PutList(const std::vector<T>& values) {
    // The count goes first, in elements rather than bytes; GetList needs it to know where the list
    // stops. An empty list is just a zero count.
    Put(static_cast<std::uint32_t>(values.size()));
    const auto* bytes = reinterpret_cast<const char*>(values.data());
    section_.insert(section_.end(), bytes, bytes + values.size() * sizeof(T));
  }
  /// Closes the section under `tag` into the file's bytes.
  void End(std::string_view tag) {
    // The tag goes out as given, with no padding, so it must be exactly kTagSize characters or the
    // reader would take the length from the wrong place.
    out_.insert(out_.end(), tag.begin(), tag.end());
    const auto length = static_cast<std::uint32_t>(section_.size());
    const auto* bytes = reinterpret_cast<const char*>(&length);
    out_.insert(out_.end(), bytes, bytes + sizeof length);
    out_.insert(out_.end(), section_.begin(), section_.end());
    // The next section starts empty; without this it would repeat the bytes of the one before.
    section_.clear();
  }
  // Holds closed sections only: numbers put since the last End are not in it yet.
  std::vector<char>& bytes() { return out_; }

 private:
  std::vector<char> section_;
  std::vector<char> out_;
};

/// Reads one section's numbers; every read past its end leaves `ok` false.
class Reader {
 public:
  // Keeps a pointer and copies nothing, so the bytes must outlive the reader.
  Reader(const char* data, std::size_t size) : data_(data), size_(size) {}
  template <class T>
  T Get() {
    T value{};
    // A failed read gives a zeroed value and does not move on. Since ok is never set back to true
    // here, a caller can read a whole section and test it once at the end.
    if (!Take(&value, sizeof(T))) ok = false;
    return value;
  }
  template <class T>
  std::vector<T> GetList() {
    const auto count = Get<std::uint32_t>();
    std::vector<T> values;
    // Tested before the resize, so a damaged count cannot ask for a huge allocation. Dividing
    // keeps the test itself from overflowing: with 10 bytes left, 10 / 4 allows 2 floats and a
    // count of 3 is refused.
    if (!ok || count > (size_ - at_) / sizeof(T)) {
      ok = false;
      return values;
    }
    values.resize(count);
    (void)Take(values.data(), count * sizeof(T));
    return values;
  }
  std::size_t left() const { return size_ - at_; }
  bool ok = true;

 private:
  bool Take(void* out, std::size_t bytes) {
    // All or nothing: a short read copies no bytes. As at_ only grows past this test, it stays at
    // or below size_ and the subtraction cannot wrap.
    if (size_ - at_ < bytes) return false;
    if (bytes > 0) std::memcpy(out, data_ + at_, bytes);  // an empty list may have no storage
    at_ += bytes;
    return true;
  }
  const char* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// Writes draws field by field, so the file follows this list and not the struct's layout in
// memory. A field added here must also go into GetDraws and kDrawBytes.
void PutDraws(Writer& w, const std::vector<FrameDump::MeshDraw>& draws) {
  w.Put(static_cast<std::uint32_t>(draws.size()));
  for (const FrameDump::MeshDraw& draw : draws) {
    w.Put(draw.mesh);
    w.Put(draw.model);
    w.Put(draw.normal);
    w.Put(draw.tint);
    w.Put(draw.texture);
    w.Put(draw.shadowed);
  }
}

// Bytes one draw takes in the file: mesh, texture and shadowed at four bytes each, two matrices
// and a tint.
constexpr std::size_t kDrawBytes = 3 * sizeof(std::uint32_t) + 2 * sizeof(FrameDump::Matrix) + sizeof(FrameDump::Rgba);

std::vector<FrameDump::MeshDraw> GetDraws(Reader& r) {
  const auto count = r.Get<std::uint32_t>();
  std::vector<FrameDump::MeshDraw> draws;
  // The same guard as in GetList, with the size of a draw in the file: the count must fit in what
  // is left of the section before memory is set aside for it.
  if (!r.ok || count > r.left() / kDrawBytes) {
    r.ok = false;
    return draws;
  }
  draws.resize(count);
  for (FrameDump::MeshDraw& draw : draws) {
    draw.mesh = r.Get<std::uint32_t>();
    draw.model = r.Get<FrameDump::Matrix>();
    draw.normal = r.Get<FrameDump::Matrix>();
    draw.tint = r.Get<FrameDump::Rgba>();
    draw.texture = r.Get<std::int32_t>();
    draw.shadowed = r.Get<std::uint32_t>();
  }
  return draws;
}

constexpr std::int32_t kLargestSide = 16384;        // (px) of a texture, a target or the sun's map
constexpr std::uint32_t kMostFloatsPerVertex = 64;  // far above what a mesh has

/// Why the dump cannot be drawn as it stands (a draw of a mesh it lacks...), or empty.
std::string Inconsistency(const FrameDump& dump) {
  // Sides beyond any driver's limit would only make the replay ask GL for what it refuses.
  auto badSide = [](std::int32_t side) { return side <= 0 || side > kLargestSide; };
  for (const FrameDump::Mesh& mesh : dump.meshes) {
    // The lower bound comes first, so a size of 0 never reaches the remainder or the division
    // below. With 12 floats per vertex, 36 floats make 3 vertices and the indices may be 0 to 2.
    if (mesh.floatsPerVertex < 12 || mesh.floatsPerVertex > kMostFloatsPerVertex ||
        mesh.vertices.size() % mesh.floatsPerVertex != 0) {
      return "a mesh's vertex size";
    }
    const std::size_t vertices = mesh.vertices.size() / mesh.floatsPerVertex;
    for (const std::uint32_t index : mesh.indices) {
      if (index >= vertices) return "a mesh index past its vertices";
    }
  }
  for (const FrameDump::Texture& texture : dump.textures) {
    // Four bytes per pixel, so 2 by 3 pixels need exactly 24. The sides are tested first, so a
    // negative one is never converted to a huge unsigned size.
    if (badSide(texture.width) || badSide(texture.height) ||
        texture.pixels.size() != static_cast<std::size_t>(texture.width) * texture.height * 4) {
      return "a texture's pixels";
    }
  }
  const FrameDump::SunMap& map = dump.sunMap;
  // The size counts only while the map is on; the casters below are checked either way.
  if (map.on && badSide(map.size)) return "the sun map's size";
  for (const FrameDump::Target& target : dump.targets) {
    if (badSide(target.width) || badSide(target.height)) return "a target's size";
  }
  for (const FrameDump::SunMap::Caster& caster : map.casters) {
    if (caster.mesh >= dump.meshes.size()) return "a caster of a mesh not in the file";
  }
  // Made signed to match the indices compared with it. Against an unsigned count a negative index
  // would turn into a huge number and be refused; here it passes.
  const auto targets = static_cast<std::int32_t>(dump.targets.size());
  for (const FrameDump::Camera& camera : dump.cameras) {
    if (camera.target >= targets) return "a camera's target";
    if (camera.backdrop >= targets) return "a camera's backdrop";
    // Both lists of draws are held to the same rules.
    for (const auto* draws : {&camera.opaque, &camera.transparent}) {
      for (const FrameDump::MeshDraw& draw : *draws) {
        if (draw.mesh >= dump.meshes.size()) return "a draw of a mesh not in the file";
        if (draw.texture >= static_cast<std::int32_t>(dump.textures.size())) return "a draw's texture";
      }
    }
  }
  for (const FrameDump::UiBatch& batch : dump.ui) {
    if (batch.picture >= static_cast<std::int32_t>(dump.targets.size())) return "a UI picture's target";
    if (batch.vertices.size() % 8 != 0) return "a UI vertex size";
    for (const FrameDump::UiRun& run : batch.runs) {
      // A UI vertex is 8 floats, so 48 floats hold 6 vertices: a run of 3 from 3 ends at 6 and
      // passes, one of 3 from 4 is refused. The sum is made in 64 bits because in 32 it could wrap
      // round to a small number and pass.
      if (run.fill > 2 || run.first + std::uint64_t{run.count} > batch.vertices.size() / 8) return "a UI run";
    }
  }
  return {};
}

}  // namespace

// Builds all sections in memory before the file is opened. It does not run Inconsistency; only
// Read does.
std::string FrameDumpFile::Write(const std::filesystem::path& file, const FrameDump& dump) {
  Writer w;
  w.Put(dump.screenWidth);
  w.Put(dump.screenHeight);
  w.Put(dump.fontWidth);
  w.Put(dump.fontHeight);
  w.End("SCRN");
  // Written as one block, so the struct's layout in memory is the layout in the file: changing its
  // members changes the format. The same holds for targets, casters, shadows and glows.
  w.Put(dump.light);
  w.End("LITE");
  // Flags are widened to 32 bits, so their size in the file does not hang on that of a bool.
  w.Put(static_cast<std::uint32_t>(dump.sky.on));
  w.Put(dump.sky.zenith);
  w.Put(dump.sky.horizon);
  w.Put(dump.sky.sun);
  w.Put(dump.sky.towardsSun);
  w.Put(dump.sky.sunDegrees);
  w.Put(dump.sky.fogStart);
  w.Put(dump.sky.fogEnd);
  w.End("SKY_");
  // One section per mesh, in list order, since a draw names its mesh by its place in this list.
  for (const FrameDump::Mesh& mesh : dump.meshes) {
    w.Put(mesh.floatsPerVertex);
    w.PutList(mesh.vertices);
    w.PutList(mesh.indices);
    w.End("MESH");
  }
  for (const FrameDump::Texture& texture : dump.textures) {
    w.Put(texture.width);
    w.Put(texture.height);
    w.Put(texture.anisotropy);
    w.PutList(texture.pixels);
    w.End("TXTR");
  }
  w.Put(static_cast<std::uint32_t>(dump.sunMap.on));
  w.Put(dump.sunMap.size);
  w.Put(dump.sunMap.viewProjection);
  w.Put(dump.sunMap.texel);
  w.PutList(dump.sunMap.casters);
  w.End("SUNM");
  for (const FrameDump::Target& target : dump.targets) {
    w.Put(target);
    w.End("TRGT");
  }
  for (const FrameDump::Camera& camera : dump.cameras) {
    w.Put(camera.target);
    w.Put(camera.x);
    w.Put(camera.y);
    w.Put(camera.width);
    w.Put(camera.height);
    w.Put(camera.background);
    w.Put(camera.eye);
    w.Put(camera.view);
    w.Put(camera.projection);
    PutDraws(w, camera.opaque);
    w.PutList(camera.shadows);
    PutDraws(w, camera.transparent);
    w.PutList(camera.glows);
    w.Put(camera.backdrop);
    w.End("CAMR");
  }
  for (const FrameDump::UiBatch& batch : dump.ui) {
    w.Put(batch.picture);
    w.PutList(batch.vertices);
    w.Put(static_cast<std::uint32_t>(batch.runs.size()));
    for (const FrameDump::UiRun& run : batch.runs) {
      w.Put(run.fill);
      w.Put(static_cast<std::uint32_t>(run.blend));
      w.Put(run.first);
      w.Put(run.count);
    }
    w.End("UIBT");
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(kMagic.data(), static_cast<std::streamsize>(kMagic.size()));
  out.write(w.bytes().data(), static_cast<std::streamsize>(w.bytes().size()));
  // Closing flushes what is still buffered, so the one test below catches a failed open, write or
  // flush.
  out.close();
  if (!out) return "[Render] cannot write the frame to " + Log::Printable(file.string());
  return {};
}

// The dump is set only on the last step; every earlier return leaves it empty and gives an error.
FrameDumpFile::Load FrameDumpFile::Read(const std::filesystem::path& file) {
  Load load;
  const std::string name = Log::Printable(file.string());
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    load.error = "[Render] cannot read the frame file " + name;
    return load;
  }
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (bytes.size() < kMagic.size() || std::string_view(bytes.data(), kMagic.size()) != kMagic) {
    load.error = "[Render] " + name + " is not a frame written by parking --dump-frame";
    return load;
  }
  FrameDump dump;
  std::size_t at = kMagic.size();
  while (at < bytes.size()) {
    std::uint32_t length = 0;
    // Fewer than 8 bytes cannot hold a tag and a length. Leaving the loop here keeps at short of
    // the end, which the test after the loop reports.
    if (bytes.size() - at < kTagSize + sizeof length) break;
    const std::string_view tag(bytes.data() + at, kTagSize);
    // Copied out because a section may start at any offset, where reading the number in place
    // could be misaligned.
    std::memcpy(&length, bytes.data() + at + kTagSize, sizeof length);
    at += kTagSize + sizeof length;
    if (bytes.size() - at < length) {
      load.error = "[Render] " + name + " ends inside its '" + std::string(tag) + "' section";
      return load;
    }
    Reader r(bytes.data() + at, length);
    // Moves on by the stated length, whatever the branches below read, so unknown sections and
    // extra numbers at a section's end are passed over.
    at += length;
    if (tag == "SCRN") {
      dump.screenWidth = r.Get<std::int32_t>();
      dump.screenHeight = r.Get<std::int32_t>();
      dump.fontWidth = r.Get<std::int32_t>();
      dump.fontHeight = r.Get<std::int32_t>();
    } else if (tag == "LITE") {
      dump.light = r.Get<FrameDump::Light>();
    } else if (tag == "SKY_") {
      dump.sky.on = r.Get<std::uint32_t>() != 0;
      dump.sky.zenith = r.Get<FrameDump::Rgb>();
      dump.sky.horizon = r.Get<FrameDump::Rgb>();
      dump.sky.sun = r.Get<FrameDump::Rgb>();
      dump.sky.towardsSun = r.Get<FrameDump::Rgb>();
      dump.sky.sunDegrees = r.Get<float>();
      dump.sky.fogStart = r.Get<float>();
      dump.sky.fogEnd = r.Get<float>();
    } else if (tag == "MESH") {
      // Each such section adds an entry, while a second one of a single kind, such as SCRN,
      // overwrites the first.
      FrameDump::Mesh& mesh = dump.meshes.emplace_back();
      mesh.floatsPerVertex = r.Get<std::uint32_t>();
      mesh.vertices = r.GetList<float>();
      mesh.indices = r.GetList<std::uint32_t>();
    } else if (tag == "TXTR") {
      FrameDump::Texture& texture = dump.textures.emplace_back();
      texture.width = r.Get<std::int32_t>();
      texture.height = r.Get<std::int32_t>();
      texture.anisotropy = r.Get<float>();
      texture.pixels = r.GetList<std::uint8_t>();
    } else if (tag == "SUNM") {
      dump.sunMap.on = r.Get<std::uint32_t>() != 0;
      dump.sunMap.size = r.Get<std::int32_t>();
      dump.sunMap.viewProjection = r.Get<FrameDump::Matrix>();
      dump.sunMap.texel = r.Get<float>();
      dump.sunMap.casters = r.GetList<FrameDump::SunMap::Caster>();
    } else if (tag == "TRGT") {
      dump.targets.push_back(r.Get<FrameDump::Target>());
    } else if (tag == "CAMR") {
      FrameDump::Camera& camera = dump.cameras.emplace_back();
      camera.target = r.Get<std::int32_t>();
      camera.x = r.Get<std::int32_t>();
      camera.y = r.Get<std::int32_t>();
      camera.width = r.Get<std::int32_t>();
      camera.height = r.Get<std::int32_t>();
      camera.background = r.Get<FrameDump::Rgba>();
      camera.eye = r.Get<FrameDump::Rgb>();
      camera.view = r.Get<FrameDump::Matrix>();
      camera.projection = r.Get<FrameDump::Matrix>();
      camera.opaque = GetDraws(r);
      camera.shadows = r.GetList<FrameDump::Shadow>();
      camera.transparent = GetDraws(r);
      camera.glows = r.GetList<FrameDump::Glow>();
      camera.backdrop = r.Get<std::int32_t>();
    } else if (tag == "UIBT") {
      FrameDump::UiBatch& batch = dump.ui.emplace_back();
      batch.picture = r.Get<std::int32_t>();
      batch.vertices = r.GetList<float>();
      const auto runs = r.Get<std::uint32_t>();
      // Stops at the first failed read, so an overstated count adds at most one run beyond the
      // data.
      for (std::uint32_t i = 0; i < runs && r.ok; ++i) {
        FrameDump::UiRun& run = batch.runs.emplace_back();
        run.fill = r.Get<std::uint32_t>();
        run.blend = r.Get<std::uint32_t>() != 0;
        run.first = r.Get<std::uint32_t>();
        run.count = r.Get<std::uint32_t>();
      }
    }  // any other section is a pass this reader does not know: skipped
    if (!r.ok) {
      load.error = "[Render] " + name + ": its '" + std::string(tag) + "' section is shorter than its numbers";
      return load;
    }
  }
  if (at != bytes.size()) {
    load.error = "[Render] " + name + " ends inside a section's heading";
    return load;
  }
  // Left until all sections are in, because a camera's section may come before the meshes or
  // targets it names.
  if (const std::string wrong = Inconsistency(dump); !wrong.empty()) {
    load.error = "[Render] " + name + " cannot be drawn: " + wrong + " is out of range";
    return load;
  }
  load.dump = std::move(dump);
  return load;
}

}  // namespace platform
