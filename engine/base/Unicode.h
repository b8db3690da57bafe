// Unicode: the text conversions the engine needs where outside text meets it (label text,
// the Java side's UTF-16 strings). Bad input never fails: a byte that is not part of a
// well-formed UTF-8 sequence stands for itself (Latin-1), and what UTF-16 or UTF-8 cannot
// carry becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace engine {

std::u32string decodeUtf8(std::string_view text);
std::string encodeUtf8(std::u32string_view codePoints);
std::u16string toUtf16(std::u32string_view codePoints);
std::u32string fromUtf16(std::u16string_view units);

}  // namespace engine
