#pragma once

namespace platform {

/// Who an immediate-mode control is from one frame to the next: the component drawing it,
/// the window it is in (-1: none) and its place among that component's controls there.
/// A control keeps its id while the calls before it stay the same.
struct GuiControlId {
  const void* owner = nullptr;
  int window = -1;
  int ordinal = -1;

  constexpr bool valid() const { return ordinal >= 0; }
  constexpr bool operator==(const GuiControlId&) const = default;
};

}  // namespace platform
