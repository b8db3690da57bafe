// Plot: the difficulty curve of the campaign as a PNG: one mark per level (a circle for a
// defence level, a square for a boss level, a triangle for an attack level) joined in
// campaign order over bands for the four themes, with an earlier curve in grey beneath
// when one is given. Drawn into plain pixels with a small digit font; no library needed
// beyond the PNG writer.
#pragma once

#include <string>
#include <vector>

class Plot {
public:
    struct Mark {
        double value;  // 0..1; above 1: not won, drawn over the top line
        char kind;     // 'd' defence, 'b' boss, 'a' attack
    };
    // `now` and `before` hold one mark per level in campaign order (`before` may be empty).
    static bool write(const std::string& path, const std::vector<Mark>& now, const std::vector<Mark>& before);
};
