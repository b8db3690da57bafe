/*
 * Builds the JSON text by appending to a single string. Keys, values and opening brackets first go
 * through separate(), which decides on a comma from two pieces of state: whether a key was just
 * written, and a stack with one "still empty" flag per open container. The caller has to balance
 * begin and end calls and give a key before each value in an object.
 */
#include "JsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// Length of the valid UTF-8 sequence at s[i], or 0 if it is not one.
size_t utf8Length(std::string_view s, size_t i) {
    auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length: 0xC3 >> 5 is 6, so two bytes. A stray
    // continuation byte matches none and gives 0.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    // Keeps the lead byte's payload bits; each further byte adds six. C3 A9 gives 3, then (3 << 6)
    // | 0x29 = 0xE9.
    uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (size_t k = 1; k < n; ++k) {
        auto cc = static_cast<unsigned char>(s[i + k]);
        if ((cc >> 6) != 0x2) return 0;
        cp = (cp << 6) | (cc & 0x3F);
    }
    constexpr uint32_t kMinForLength[] = {0, 0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms, values past Unicode's end and surrogates. C0 AF decodes to 0x2F,
    // below the two-byte minimum 0x80.
    if (cp < kMinForLength[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

std::string JsonWriter::escape(std::string_view s) {
    std::string out = "\"";
    for (size_t i = 0; i < s.size();) {
        char c = s[i];
        size_t n = utf8Length(s, i);
        if (n == 0) {
            out += "\\ufffd";
            // Skips just one byte, so a valid character right after a bad byte is kept.
            ++i;
            continue;
        }
        if (n > 1) {
            out.append(s.substr(i, n));
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", unsigned(static_cast<unsigned char>(c)));
            out += buf;
        } else {
            out += c;
        }
        i += n;
    }
    return out + "\"";
}

void JsonWriter::separate() {
    // A value right after its key takes no comma, and the flag is used up.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (first_.empty()) return;
    if (!first_.back()) out_ += ',';
    first_.back() = false;
}

JsonWriter& JsonWriter::open(char bracket) {
    // Must come before the push, since the comma belongs to the enclosing container.
    separate();
    out_ += bracket;
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::close(char bracket) {
    out_ += bracket;
    // Uncovers the parent's flag, which open() already set to false, so the next sibling gets a
    // comma.
    first_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::beginObject() { return open('{'); }
JsonWriter& JsonWriter::endObject() { return close('}'); }
JsonWriter& JsonWriter::beginArray() { return open('['); }
JsonWriter& JsonWriter::endArray() { return close(']'); }

JsonWriter& JsonWriter::key(std::string_view name) {
    separate();
    out_ += escape(name);
    out_ += ':';
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::value(std::string_view s) {
    separate();
    out_ += escape(s);
    return *this;
}

JsonWriter& JsonWriter::value(bool b) {
    separate();
    out_ += b ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::value(int64_t n) {
    separate();
    out_ += std::to_string(n);
    return *this;
}

// Shortest text that reads back as the same number, so 0.7f prints as 0.7.
template <class F>
static void appendNumber(std::string& out, F x) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, x);
    out.append(buf, r.ptr);
}

JsonWriter& JsonWriter::value(double d) {
    // Tested before separate(), because null() calls it itself; a second call would put a comma
    // between key and value.
    if (!std::isfinite(d)) return null();
    separate();
    appendNumber(out_, d);
    return *this;
}

// Widening 0.7f to double first would print 0.699999988079071.
JsonWriter& JsonWriter::value(float f) {
    if (!std::isfinite(f)) return null();
    separate();
    appendNumber(out_, f);
    return *this;
}

JsonWriter& JsonWriter::null() {
    separate();
    out_ += "null";
    return *this;
}

JsonWriter& JsonWriter::array(const std::vector<std::string>& items) {
    beginArray();
    for (const auto& s : items) value(std::string_view(s));
    return endArray();
}
