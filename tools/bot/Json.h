// Json: one parsed JSON value (the simulator's dump and find lines). A missing key or index
// reads as null, and a null reads as 0, false or "" wherever a value is asked of it, so the
// bot's code can walk a dump without checking every step.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Json {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    Json() = default;
    // The value of `text`, or nothing when it is not one well-formed JSON value.
    static std::optional<Json> parse(std::string_view text);

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isArray() const { return kind_ == Kind::Array; }
    bool isObject() const { return kind_ == Kind::Object; }

    bool boolean() const { return kind_ == Kind::Bool ? bool_ : kind_ == Kind::Number && number_ != 0; }
    double number() const { return kind_ == Kind::Number ? number_ : 0; }
    int integer() const { return int(number()); }
    float real() const { return float(number()); }
    const std::string& str() const;

    // Arrays: the number of items; objects: of keys; anything else 0.
    size_t size() const;
    const Json& operator[](size_t index) const;
    const Json& operator[](std::string_view key) const;
    const Json& operator[](const char* key) const { return (*this)[std::string_view(key)]; }
    bool has(std::string_view key) const;
    const std::vector<Json>& items() const;
    const std::map<std::string, Json, std::less<>>& members() const;

private:
    friend class JsonParser;
    Kind kind_ = Kind::Null;
    bool bool_ = false;
    double number_ = 0;
    std::string string_;
    std::shared_ptr<std::vector<Json>> items_;
    std::shared_ptr<std::map<std::string, Json, std::less<>>> members_;
};
