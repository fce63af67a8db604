#pragma once

#include <array>
#include <cstdint>
#include <string_view>

/// The outline of a car's body, read as "body.style" in data/cars.json.
enum class CarBodyStyle : std::uint8_t { Hatchback, Sedan, Coupe, Pickup, Van, Suv };

/// The names the car file uses, in the order of the enum.
inline constexpr std::array<std::string_view, 6> kCarBodyStyleNames = {"hatchback", "sedan", "coupe",
                                                                       "pickup",    "van",   "suv"};
