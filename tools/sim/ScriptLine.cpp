/*
 * Splits a script line into words in one pass and keeps the text after the command as it was
 * written. Number arguments go to the engine's parsers.
 */
#include "ScriptLine.h"

#include "base/NumberParse.h"
#include <cmath>

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

std::optional<ScriptLine> ScriptLine::parse(std::string_view line) {
    ScriptLine out;
    bool atWordStart = true;
    size_t commandEnd = std::string_view::npos;
    std::string word;
    // An empty word is skipped, so a run of blanks makes no empty arguments. The first word also
    // fixes where `rest` begins.
    auto endWord = [&](size_t at) {
        if (word.empty()) return;
        if (out.command.empty()) {
            out.command = word;
            commandEnd = at;
        } else {
            out.args.push_back(word);
        }
        word.clear();
    };
    size_t end = line.size();
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (isBlank(c)) {
            endWord(i);
            atWordStart = true;
            continue;
        }
        // Only at the start of a word: "shot a#1.png # first" keeps "a#1.png" as `rest`.
        if (atWordStart && c == '#') {
            end = i;
            break;
        }
        atWordStart = false;
        word += c;
    }
    // The last word may have no blank after it to end it.
    endWord(end);
    if (out.command.empty()) return std::nullopt;
    out.rest = std::string(trim(line.substr(commandEnd, end - commandEnd)));
    return out;
}

std::optional<int64_t> parseInteger(std::string_view s) { return engine::parseInt64(s); }

// Plain decimals only: script numbers are frame counts, seconds and pixels.
std::optional<double> parseNumber(std::string_view s) {
    // Turns down 1e3, for example.
    if (s.find_first_of("eE") != std::string_view::npos) return std::nullopt;
    return engine::parseDouble(s);
}
