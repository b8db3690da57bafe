/*
 * Checks the characters of a text first, then lets a stream in the classic locale convert it. The
 * narrower readers go through the wider ones, int through int64 and float through double, and add
 * their own range test.
 */
#include "base/NumberParse.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>
#include <string>

namespace engine {
namespace {

// The stream parsers skip leading spaces and accept some spellings we do not want (a bare
// "+", hexadecimal on some libraries); this is the shape we read.
bool looksNumeric(std::string_view t, bool allowFraction) {
    size_t i = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
    // A '+' after the leading sign is refused here, since the loop below would let it pass when
    // fractions are allowed.
    if (i < t.size() && t[i] == '+') return false;
    bool digits = false;
    for (; i < t.size(); ++i) {
        char c = t[i];
        if (std::isdigit(static_cast<unsigned char>(c))) digits = true;
        else if (!allowFraction || !(c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-')) return false;
    }
    return digits;
}

template <class T>
std::optional<T> streamParse(std::string_view text) {
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    T v{};
    in >> v;
    // The whole text must be used up: for "1-2" the stream reads 1 and stops at '-', so the result
    // is nullopt.
    if (in.fail() || in.peek() != std::char_traits<char>::eof()) return std::nullopt;
    return v;
}

}  // namespace

std::optional<int64_t> parseInt64(std::string_view text) {
    if (!looksNumeric(text, false)) return std::nullopt;
    return streamParse<long long>(text);
}

std::optional<int> parseInt(std::string_view text) {
    std::optional<int64_t> v = parseInt64(text);
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*v);
}

std::optional<double> parseDouble(std::string_view text) {
    if (!looksNumeric(text, true)) return std::nullopt;
    std::optional<double> v = streamParse<double>(text);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

std::optional<float> parseFloat(std::string_view text) {
    std::optional<double> v = parseDouble(text);
    // Tested while still a double: 1e39 is finite there but beyond float's range.
    if (!v || std::fabs(*v) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(*v);
}

}  // namespace engine
