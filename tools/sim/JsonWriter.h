// JsonWriter: builds one line of JSON. Commas and nesting are tracked for the caller;
// strings are escaped, invalid UTF-8 becomes U+FFFD, non-finite numbers become null.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class JsonWriter {
public:
    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    // Inside an object: the name of the next value.
    JsonWriter& key(std::string_view name);

    JsonWriter& value(std::string_view s);
    JsonWriter& value(const char* s) { return value(std::string_view(s)); }
    JsonWriter& value(bool b);
    JsonWriter& value(int64_t n);
    JsonWriter& value(int n) { return value(int64_t(n)); }
    JsonWriter& value(unsigned long n) { return value(int64_t(n)); }
    JsonWriter& value(double d);
    JsonWriter& value(float f);
    JsonWriter& null();

    template <class T>
    JsonWriter& array(const T* items, size_t n) {
        beginArray();
        for (size_t i = 0; i < n; ++i) value(items[i]);
        return endArray();
    }
    JsonWriter& array(const std::vector<std::string>& items);

    const std::string& str() const { return out_; }

    static std::string escape(std::string_view s);

private:
    void separate();
    JsonWriter& open(char bracket);
    JsonWriter& close(char bracket);

    std::string out_;
    std::vector<bool> first_;  // per open container: nothing written in it yet
    bool afterKey_ = false;
};
