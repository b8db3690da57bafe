// XML property lists (the atlas format of texture packers): a tree of dictionaries,
// arrays and scalars. Dictionaries keep their keys in file order.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

struct PlistValue {
    enum class Type { String, Integer, Real, Bool, Date, Data, Dict, Array };

    Type type = Type::String;
    std::string text;                 // scalars: the element's text; Bool: "true"/"false"
    std::vector<std::string> keys;    // Dict: keys, parallel to items
    std::vector<PlistValue> items;    // Dict values or Array elements

    bool isDict() const { return type == Type::Dict; }
    bool isArray() const { return type == Type::Array; }
    bool isString() const { return type == Type::String; }
    // Dict lookup; null when absent or not a dictionary.
    const PlistValue* find(const std::string& key) const;
    // Bool true, or a number other than 0.
    bool truthy() const;
};

// Resolves `name` through FileUtils. nullopt (with one log line naming the file and the
// reason) when the file is missing, not well-formed, or not a property list.
std::optional<PlistValue> readPlistFile(const std::string& name);
std::optional<PlistValue> readPlistData(const char* data, size_t size, const std::string& nameForLog);

}  // namespace engine
