#pragma once

#include <string>

namespace platform {

/// The shortest text that reads back as the same value, for messages about data files:
/// "-5", "0.25", "3.4e+38"; whole numbers in plain digits ("1000000", not "1e+06").
std::string NumberText(double value);

}  // namespace platform
