/*
 * Turns JSON text into a tree of values and answers lookups on it without failing. Parsing is one
 * pass with a single shared position: each value is told by its first character, and arrays and
 * objects call back for what they hold, one depth further in. A false from a reader travels
 * straight up, and the half-filled tree is dropped. The lookups return references, either into the
 * tree or to constant empty values when the kind, key or index does not fit.
 */
#include "Json.h"

#include <charconv>
#include <cstdlib>
#include <optional>

#include "base/NumberParse.h"

namespace {

// The accessors return references, so a miss needs an object that outlives the call; these
// constants are it.
const Json kNull;
const std::string kEmpty;
const std::vector<Json> kNoItems;
const std::map<std::string, Json, std::less<>> kNoMembers;

// Deep enough for any dump; a deeper text is refused rather than overflowing the stack.
constexpr int kMaxDepth = 64;

// The lead byte carries the length and the top bits, each following byte six more: U+00E9 becomes
// C3 A9, and U+20AC becomes E2 82 AC.
void appendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

}  // namespace

// A recursive-descent reader over one text; every function returns false on bad input.
class JsonParser {
public:
    explicit JsonParser(std::string_view text) : text_(text) {}

    bool document(Json& out) {
        if (!value(out, 0)) return false;
        // Only space may follow the value, so "1 2" is refused as a whole.
        skipSpace();
        return pos_ == text_.size();
    }

private:
    bool value(Json& out, int depth) {
        // The outermost value has depth 0, so 65 nested arrays still parse and the 66th opening
        // bracket is refused.
        if (depth > kMaxDepth) return false;
        skipSpace();
        if (pos_ >= text_.size()) return false;
        switch (text_[pos_]) {
            case '{': return object(out, depth);
            case '[': return array(out, depth);
            case '"': out.kind_ = Json::Kind::String; return string(out.string_);
            case 't': return word("true", out, Json::Kind::Bool, true);
            case 'f': return word("false", out, Json::Kind::Bool, false);
            case 'n': return word("null", out, Json::Kind::Null, false);
            default: return number(out);
        }
    }

    bool word(std::string_view w, Json& out, Json::Kind kind, bool b) {
        // What follows the word is left to the caller: in "truex" it finds the x where a comma, a
        // bracket or the end must be, and refuses.
        if (text_.substr(pos_, w.size()) != w) return false;
        pos_ += w.size();
        out.kind_ = kind;
        out.bool_ = b;
        return true;
    }

    bool number(Json& out) {
        size_t end = pos_;
        while (end < text_.size() && std::string_view("+-.0123456789eE").find(text_[end]) != std::string_view::npos)
            ++end;
        if (end == pos_ || text_[pos_] == '+') return false;
        const std::optional<double> v = readDouble(text_.substr(pos_, end - pos_));
        if (!v) return false;
        pos_ = end;
        out.kind_ = Json::Kind::Number;
        out.number_ = *v;
        return true;
    }

    // libc++ (the ARM builds) has no floating-point std::from_chars; the engine's reader is slower.
    static std::optional<double> readDouble(std::string_view t) {
#if defined(__cpp_lib_to_chars)
        double v = 0;
        auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        // The reading must use up the whole run: "1-2" stops before the minus and is refused, as
        // is a value too large for a double, such as 1e999.
        if (ec != std::errc() || ptr != t.data() + t.size()) return std::nullopt;
        return v;
#else
        return engine::parseDouble(t);
#endif
    }

    bool hex4(unsigned& code) {
        if (pos_ + 4 > text_.size()) return false;
        code = 0;
        for (int i = 0; i < 4; ++i) {
            char c = text_[pos_++];
            code <<= 4;
            if (c >= '0' && c <= '9') code |= unsigned(c - '0');
            else if (c >= 'a' && c <= 'f') code |= unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') code |= unsigned(c - 'A' + 10);
            else return false;
        }
        return true;
    }

    bool escape(std::string& out) {
        if (pos_ >= text_.size()) return false;
        char c = text_[pos_++];
        // The two tables pair up by position: n is at index 5 of kFrom, and kTo has the line feed
        // there.
        static constexpr std::string_view kFrom = "\"\\/bfnrt", kTo = "\"\\/\b\f\n\r\t";
        if (size_t k = kFrom.find(c); k != std::string_view::npos) {
            out += kTo[k];
            return true;
        }
        if (c != 'u') return false;
        unsigned code = 0;
        if (!hex4(code)) return false;
        // A character above U+FFFF comes as two escapes with ten bits each: D83D gives 3D and DE00
        // gives 200, so 10000 + F400 + 200 = 1F600 (all hex).
        if (code >= 0xD800 && code < 0xDC00 && text_.substr(pos_, 2) == "\\u") {
            pos_ += 2;
            unsigned low = 0;
            if (!hex4(low) || low < 0xDC00 || low >= 0xE000) return false;
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        appendUtf8(out, code);
        return true;
    }

    bool string(std::string& out) {
        ++pos_;  // the opening quote
        while (pos_ < text_.size()) {
            char c = text_[pos_++];
            if (c == '"') return true;
            if (c == '\\') {
                if (!escape(out)) return false;
            } else if (static_cast<unsigned char>(c) < 0x20) {
                // The cast above matters where char is signed: without it, UTF-8 bytes from 0x80
                // up would be negative and refused here as control characters.
                return false;
            } else {
                out += c;
            }
        }
        return false;
    }

    bool array(Json& out, int depth) {
        ++pos_;
        out.kind_ = Json::Kind::Array;
        // Made even for an empty array, since the accessors follow the pointer on the kind alone.
        out.items_ = std::make_shared<std::vector<Json>>();
        skipSpace();
        if (peek(']')) return ++pos_, true;
        for (;;) {
            // The item is filled in place; deeper arrays grow vectors of their own, so the
            // reference holds. After a comma a value must follow, so "[1,]" is refused.
            out.items_->emplace_back();
            if (!value(out.items_->back(), depth + 1)) return false;
            skipSpace();
            if (peek(']')) return ++pos_, true;
            if (!peek(',')) return false;
            ++pos_;
        }
    }

    bool object(Json& out, int depth) {
        ++pos_;
        out.kind_ = Json::Kind::Object;
        out.members_ = std::make_shared<std::map<std::string, Json, std::less<>>>();
        skipSpace();
        if (peek('}')) return ++pos_, true;
        for (;;) {
            skipSpace();
            std::string key;
            if (!peek('"') || !string(key)) return false;
            skipSpace();
            if (!peek(':')) return false;
            ++pos_;
            // A repeated key keeps its last value: {"a":1,"a":2} reads as 2. The map sorts by key,
            // so the order of the text is lost.
            Json item;
            if (!value(item, depth + 1)) return false;
            (*out.members_)[std::move(key)] = std::move(item);
            skipSpace();
            if (peek('}')) return ++pos_, true;
            if (!peek(',')) return false;
            ++pos_;
        }
    }

    bool peek(char c) const { return pos_ < text_.size() && text_[pos_] == c; }
    void skipSpace() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\n' || text_[pos_] == '\r' ||
                                       text_[pos_] == '\t'))
            ++pos_;
    }

    std::string_view text_;
    size_t pos_ = 0;
};

std::optional<Json> Json::parse(std::string_view text) {
    Json out;
    if (!JsonParser(text).document(out)) return std::nullopt;
    return out;
}

const std::string& Json::str() const { return kind_ == Kind::String ? string_ : kEmpty; }

size_t Json::size() const {
    if (kind_ == Kind::Array) return items_->size();
    if (kind_ == Kind::Object) return members_->size();
    return 0;
}

const Json& Json::operator[](size_t index) const {
    return kind_ == Kind::Array && index < items_->size() ? (*items_)[index] : kNull;
}

const Json& Json::operator[](std::string_view key) const {
    if (kind_ != Kind::Object) return kNull;
    auto it = members_->find(key);
    return it == members_->end() ? kNull : it->second;
}

// Tells a key that holds null from one that is missing, which operator[] does not.
bool Json::has(std::string_view key) const { return kind_ == Kind::Object && members_->count(key) != 0; }

const std::vector<Json>& Json::items() const { return kind_ == Kind::Array ? *items_ : kNoItems; }

const std::map<std::string, Json, std::less<>>& Json::members() const {
    return kind_ == Kind::Object ? *members_ : kNoMembers;
}
