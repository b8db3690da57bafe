/*
 * Turns the tab-separated lines of manifest.txt into a map from picture name to size and areas,
 * filled once by the constructor and only looked up afterwards.
 */
#include "PictureAreas.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

using engine::Rect;

PictureAreas::PictureAreas(const std::string& root) {
    std::ifstream in(root + "/manifest.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::istringstream s(line);
        for (std::string f; std::getline(s, f, '\t');) fields.push_back(f);
        // Name, width and height are the least a line needs. The areas sit in the sixth field; the
        // fourth and fifth are not read.
        if (fields.size() < 3) continue;
        PictureInfo info;
        info.size = {std::strtof(fields[1].c_str(), nullptr), std::strtof(fields[2].c_str(), nullptr)};
        if (fields.size() >= 6) {
            std::istringstream areas(fields[5]);
            for (std::string one; std::getline(areas, one, ';');) {
                std::istringstream a(one);
                std::string kind;
                float x = 0, y = 0, w = 0, h = 0, k = 0;
                // "drawn 2 3 40 50" gives x 2 here, then y 3, width 40 and height 50 below.
                // "opaque" has a single number, so it must be settled before three more are asked
                // for.
                if (!(a >> kind >> x)) continue;
                if (kind == "opaque") {
                    info.opaque = x;
                    continue;
                }
                if (!(a >> y >> w >> h)) continue;
                // A text without its fifth number is dropped.
                if (kind == "text" && (a >> k)) info.text.push_back({Rect(x, y, w, h), k});
                else if (kind == "window") info.window = Rect(x, y, w, h);
                else if (kind == "drawn") info.drawn = Rect(x, y, w, h);
            }
        }
        // When a name comes twice, emplace keeps the first entry.
        pictures_.emplace(fields[0], std::move(info));
    }
}

const PictureInfo* PictureAreas::find(const std::string& name) const {
    auto it = pictures_.find(name);
    return it == pictures_.end() ? nullptr : &it->second;
}
