/*
 * Expands one function list twice, to define null pointers and to fill them by name; a flag and a
 * counter record which context they came from.
 */
#include "platform/render/gl/GlApi.h"

namespace platform::gl {

#define PARKING_GL_DEFINE(type, name) type name = nullptr;
PARKING_GL_FUNCTIONS(PARKING_GL_DEFINE)
#undef PARKING_GL_DEFINE

namespace {
bool loaded = false;
unsigned generation = 0;
}  // namespace

bool Load(ProcLookup lookup, std::string& missing) {
  // A failed load thus leaves Loaded() false and the generation unchanged, though some pointers
  // are already overwritten.
  loaded = false;
#define PARKING_GL_LOAD(type, name)                  \
  name = reinterpret_cast<type>(lookup("gl" #name)); \
  if (!name) {                                       \
    missing = "gl" #name;                            \
    return false;                                    \
  }
  PARKING_GL_FUNCTIONS(PARKING_GL_LOAD)
#undef PARKING_GL_LOAD
  loaded = true;
  ++generation;
  return true;
}

void Unload() { loaded = false; }
bool Loaded() { return loaded; }
unsigned Generation() { return generation; }

}  // namespace platform::gl
