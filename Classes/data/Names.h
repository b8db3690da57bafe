// Names: the game's picture and sound names that carry a number ("Object/G%d/G%d_1.png").
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// `format` with up to three int fields filled in.
inline std::string formatName(const char* format, int a, int b = 0, int c = 0) {
    char buf[96];
    std::snprintf(buf, sizeof buf, format, a, b, c);
    return buf;
}

// The same for a name that is only looked up (a sprite frame's): it lives in place, so a
// unit's spawn or turn makes no string on the heap.
struct LookupName {
    char text[64];
    operator std::string_view() const { return text; }
};

inline LookupName lookupName(const char* format, int a, int b = 0, int c = 0) {
    LookupName n;
    std::snprintf(n.text, sizeof n.text, format, a, b, c);
    return n;
}
