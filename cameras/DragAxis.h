#pragma once

#include <string_view>

namespace platform {
class Input;
}

/// The named pointer axis as moved by the pointer that holds a camera's rotate area.
///
/// For a finger (id 0 and up), "Mouse X" and "Mouse Y" carry that finger's own movement at
/// the axes' scale (`Input::kPointerAxisPerPixel`), and 0 once it has lifted: the axes
/// themselves follow the first finger down, which may be a thumb on the wheel. The mouse id
/// (`PointerEventData::kMousePointerId`) and any other axis name read the axis as it is.
float DragAxis(const platform::Input& input, std::string_view axis, int pointerId);
