#include "Portfolio.h"

#include <cstdio>
#include <sstream>

std::string PlayResult::line() const {
    const std::string list = portfolio::joined(types, ',');
    char text[160];
    std::snprintf(text, sizeof text, " %d %d %d %d %d %d %d %.1f ", won ? 1 : 0, stars, score, gold, homeHp, timeLeft,
                  waves, playTime);
    return "play " + strategy + " " + pace + " " + set + text + (list.empty() ? "-" : list);
}

std::optional<PlayResult> PlayResult::parse(const std::string& line) {
    std::istringstream in(line);
    std::string word, list;
    PlayResult r;
    int won = 0;
    if (!(in >> word) || word != "play") return std::nullopt;
    if (!(in >> r.strategy >> r.pace >> r.set >> won >> r.stars >> r.score >> r.gold >> r.homeHp >> r.timeLeft >>
          r.waves >> r.playTime >> list))
        return std::nullopt;
    r.won = won != 0;
    if (list != "-") {
        std::istringstream types(list);
        std::string t;
        while (std::getline(types, t, ',')) {
            if (t.empty() || t.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
            r.types.push_back(std::stoi(t));
        }
    }
    return r;
}

namespace portfolio {

std::string joined(const std::vector<int>& types, char separator) {
    std::string s;
    for (int t : types) {
        if (!s.empty()) s += separator;
        s += std::to_string(t);
    }
    return s;
}

double shareLost(const std::vector<PlayResult>& plays) {
    if (plays.empty()) return 0;
    int lost = 0;
    for (const PlayResult& p : plays) lost += !p.won;
    return double(lost) / double(plays.size());
}

const PlayResult* bestWin(const std::vector<PlayResult>& plays) {
    const PlayResult* best = nullptr;
    for (const PlayResult& p : plays)
        if (p.won && (!best || p.score > best->score)) best = &p;
    return best;
}

}  // namespace portfolio
