// Property-list reader: a SAX delegate that builds the value tree with an explicit stack.
#include "resources/Plist.h"

#include <cstdlib>
#include <cstring>

#include "base/Log.h"
#include "resources/FileUtils.h"
#include "resources/SaxParser.h"

namespace engine {

namespace {

// Deeper nesting is refused; no atlas nests more than three levels.
constexpr size_t kMaxDepth = 64;

// Ties a scalar element's name to the type its value gets. <true> and <false> both give Bool, so
// the value keeps the element name as its text to tell them apart.
struct ScalarTag {
    const char* name;
    PlistValue::Type type;
};
constexpr ScalarTag kScalars[] = {
    {"string", PlistValue::Type::String}, {"integer", PlistValue::Type::Integer},
    {"real", PlistValue::Type::Real},     {"true", PlistValue::Type::Bool},
    {"false", PlistValue::Type::Bool},    {"date", PlistValue::Type::Date},
    {"data", PlistValue::Type::Data},
};

// Null means the name is not a scalar. startElement relies on that to refuse unknown elements.
const ScalarTag* scalarTag(const char* name) {
    for (const ScalarTag& t : kScalars)
        if (std::strcmp(t.name, name) == 0) return &t;
    return nullptr;
}

// Containers open on stack_ at their start tag and are attached to their parent only at their end
// tag, once complete. Scalars are built wholly at the end tag, when their text is known. After the
// first error each handler returns at once, so the rest of the document is still parsed but
// changes nothing.
class PlistBuilder : public SaxDelegate {
public:
    std::optional<PlistValue> root;
    std::string error;

    void startElement(const char* name, const char** /*attrs*/) override {
        if (!error.empty()) return;
        // An element without text brings no textHandler call, so without this an empty <string>
        // would take over earlier text.
        text_.clear();
        if (std::strcmp(name, "plist") == 0) return;
        if (std::strcmp(name, "dict") == 0 || std::strcmp(name, "array") == 0) {
            // The 64th open container is still accepted; the 65th is refused.
            if (stack_.size() >= kMaxDepth) return fail("nesting too deep");
            PlistValue v;
            v.type = name[0] == 'd' ? PlistValue::Type::Dict : PlistValue::Type::Array;
            stack_.push_back(std::move(v));
            // The key this container belongs to is set aside while its own keys are read. In
            // <key>a</key><dict><key>b</key>..., "a" waits here while "b" is pending, and comes
            // back at the inner </dict>.
            keyStack_.push_back(std::move(pendingKey_));
            // Moving from an optional leaves it engaged, so without the reset the new container
            // would seem to have a key already.
            pendingKey_.reset();
            return;
        }
        if (std::strcmp(name, "key") == 0 || scalarTag(name)) return;
        fail(std::string("unknown element <") + name + ">");
    }

    void endElement(const char* name) override {
        if (!error.empty()) return;
        if (std::strcmp(name, "plist") == 0) return;
        if (std::strcmp(name, "key") == 0) {
            if (stack_.empty() || !stack_.back().isDict()) return fail("<key> outside a dictionary");
            if (pendingKey_) return fail("two keys in a row (\"" + *pendingKey_ + "\")");
            pendingKey_ = text_;
        } else if (std::strcmp(name, "dict") == 0 || std::strcmp(name, "array") == 0) {
            if (stack_.empty()) return fail("unbalanced container");
            if (pendingKey_) return fail("key \"" + *pendingKey_ + "\" without a value");
            PlistValue v = std::move(stack_.back());
            stack_.pop_back();
            // The outer key must be back before attach(), which files the finished container under
            // it.
            pendingKey_ = std::move(keyStack_.back());
            keyStack_.pop_back();
            attach(std::move(v));
        } else if (const ScalarTag* t = scalarTag(name)) {
            PlistValue v;
            v.type = t->type;
            v.text = t->type == PlistValue::Type::Bool ? std::string(name) : text_;
            attach(std::move(v));
        }
        text_.clear();
    }

    // Replacing rather than appending is enough because SaxParser delivers each run of text in one
    // call.
    void textHandler(const char* text, int length) override { text_.assign(text, size_t(length)); }

private:
    void fail(std::string why) {
        if (error.empty()) error = std::move(why);
    }

    // Files a finished value in the innermost open container, or as the root when none is open. In
    // a dictionary the key and the value are pushed together, which keeps keys and items the same
    // length.
    void attach(PlistValue v) {
        if (stack_.empty()) {
            if (root) return fail("more than one top-level value");
            root = std::move(v);
            return;
        }
        PlistValue& parent = stack_.back();
        if (parent.isDict()) {
            if (!pendingKey_) return fail("dictionary value without a key");
            parent.keys.push_back(std::move(*pendingKey_));
            pendingKey_.reset();
        }
        parent.items.push_back(std::move(v));
    }

    std::vector<PlistValue> stack_;
    // Grows and shrinks with stack_; each entry is the key that was pending outside that
    // container, empty inside an array or at the top.
    std::vector<std::optional<std::string>> keyStack_;
    std::optional<std::string> pendingKey_;
    std::string text_;
};

}  // namespace

// Linear search in file order, so the first of two equal keys wins. The pointer leads into this
// value's items and holds only while they are unchanged.
const PlistValue* PlistValue::find(const std::string& key) const {
    if (!isDict()) return nullptr;
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key) return &items[i];
    return nullptr;
}

// "0.0" and text that is no number both convert to 0 and give false; "-1" gives true. A String
// holding "true" is still false, since the type decides first.
bool PlistValue::truthy() const {
    if (type == Type::Bool) return text == "true";
    if (type == Type::Integer || type == Type::Real) return std::strtod(text.c_str(), nullptr) != 0;
    return false;
}

std::optional<PlistValue> readPlistData(const char* data, size_t size, const std::string& nameForLog) {
    SaxParser parser;
    parser.init("UTF-8");
    PlistBuilder builder;
    parser.setDelegate(&builder);
    if (!parser.parseData(data, size, nameForLog)) return std::nullopt;  // logged
    // Catches well-formed input such as an empty <plist>, which raises no error in the builder.
    if (builder.error.empty() && !builder.root) builder.error = "no value";
    if (!builder.error.empty()) {
        log("Plist: %s: %s", nameForLog.c_str(), builder.error.c_str());
        return std::nullopt;
    }
    // The explicit move matters: a member of a local is not moved on return by itself, and the
    // whole tree would be copied.
    return std::move(builder.root);
}

std::optional<PlistValue> readPlistFile(const std::string& name) {
    auto bytes = FileUtils::instance().readFile(name);
    if (!bytes) return std::nullopt;
    return readPlistData(reinterpret_cast<const char*>(bytes->data()), bytes->size(), name);
}

}  // namespace engine
