// Names: the game's picture and sound names that carry a number ("Object/G%d/G%d_1.png").
#pragma once

#include <cstdio>
#include <string>

// `format` with up to three int fields filled in.
inline std::string formatName(const char* format, int a, int b = 0, int c = 0) {
    char buf[96];
    std::snprintf(buf, sizeof buf, format, a, b, c);
    return buf;
}
