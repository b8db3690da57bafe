// Code point arithmetic of UTF-8 and UTF-16; the fallbacks are in the header.
#include "base/Unicode.h"

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kLastCodePoint = 0x10FFFF;

// Surrogates are halves of a UTF-16 pair, not characters, so no conversion here passes one on as a
// code point.
bool isSurrogate(char32_t cp) { return cp >= 0xD800 && cp <= 0xDFFF; }

// Lead byte -> number of continuation bytes and the smallest code point that needs them
// (shorter forms are overlong). 0 continuation bytes: not a lead byte of a longer form.
struct Lead {
    int extra;
    char32_t minimum;
};

// C0 and C1 could only begin overlong forms, and F5 upwards would pass U+10FFFF, so they get 0
// like ASCII and stray continuation bytes.
Lead leadOf(unsigned char byte) {
    if (byte >= 0xC2 && byte <= 0xDF) return {1, 0x80};
    if (byte >= 0xE0 && byte <= 0xEF) return {2, 0x800};
    if (byte >= 0xF0 && byte <= 0xF4) return {3, 0x10000};
    return {0, 0};
}

}  // namespace

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const Lead lead = leadOf(byte);
        // The mask keeps the lead's payload bits: for E2, extra is 2, the mask 0x0F and cp starts
        // as 2; 82 and AC then make it 0x82 and 0x20AC.
        char32_t cp = byte & (0x3F >> lead.extra);
        // The last continuation byte must lie inside the text, so a sequence cut off at the end is
        // never read past it.
        bool ok = lead.extra > 0 && i + size_t(lead.extra) < text.size();
        for (int k = 1; ok && k <= lead.extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + size_t(k)]);
            ok = (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3F);
        }
        // Well-placed continuation bytes are not enough: E0 80 80 falls below the minimum, F4 90
        // 80 80 gives 0x110000, and ED A0 80 gives the surrogate D800.
        ok = ok && cp >= lead.minimum && cp <= kLastCodePoint && !isSurrogate(cp);
        out.push_back(ok ? cp : char32_t(byte));
        // After a failure only one byte is consumed, so the next one gets its own chance: E2 41
        // gives U+00E2, then 'A'. ASCII takes this path too.
        i += ok ? size_t(lead.extra) + 1 : 1;
    }
    return out;
}

std::string encodeUtf8(std::u32string_view codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (char32_t cp : codePoints) {
        if (cp > kLastCodePoint || isSurrogate(cp)) cp = kReplacement;
        if (cp < 0x80) {
            out.push_back(char(cp));
        } else if (cp < 0x800) {
            out.push_back(char(0xC0 | (cp >> 6)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(char(0xE0 | (cp >> 12)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (cp >> 18)));
            out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

std::u16string toUtf16(std::u32string_view codePoints) {
    std::u16string out;
    out.reserve(codePoints.size());
    for (char32_t cp : codePoints) {
        if (cp > kLastCodePoint || isSurrogate(cp)) cp = kReplacement;
        if (cp < 0x10000) {
            out.push_back(char16_t(cp));
        } else {
            // The 20 bits left are split in two halves: U+1F600 leaves 0xF600, whose top bits 0x3D
            // give D83D and low bits 0x200 give DE00.
            cp -= 0x10000;
            out.push_back(char16_t(0xD800 + (cp >> 10)));
            out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
        }
    }
    return out;
}

std::u32string fromUtf16(std::u16string_view units) {
    std::u32string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        const char32_t unit = units[i];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool pairs = high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF;
        if (pairs) {
            // The inner ++i consumes the low half and the loop's own ++i then moves past the pair.
            out.push_back(0x10000 + ((unit - 0xD800) << 10) + (char32_t(units[++i]) - 0xDC00));
        } else {
            out.push_back(isSurrogate(unit) ? kReplacement : unit);
        }
    }
    return out;
}

}  // namespace engine
