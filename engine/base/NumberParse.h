// Whole-text number readers for outside data (tables, the settings file, command lines).
// The text must be the number alone (a leading '+' is allowed, surrounding spaces are not),
// the locale is ignored, and only finite values inside the type's range are read; anything
// else gives nullopt. They stand in for std::from_chars, whose floating-point form the
// Android toolchain's C++ library lacks.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

std::optional<int64_t> parseInt64(std::string_view text);
std::optional<int> parseInt(std::string_view text);
std::optional<double> parseDouble(std::string_view text);
// A value outside float's range is refused, not rounded to infinity.
std::optional<float> parseFloat(std::string_view text);

}  // namespace engine
