// ScriptLine: one line of a simulator script split into a command word and its arguments.
// Blank lines and lines whose first word starts with '#' are empty; a word starting with
// '#' ends the line. `rest` is everything after the command word, trimmed, for commands
// that take a path (spaces and all, never interpreted).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ScriptLine {
    std::string command;
    std::vector<std::string> args;
    std::string rest;

    static std::optional<ScriptLine> parse(std::string_view line);
};

// Whole-word number parsing; nullopt for anything else (trailing text, overflow, nan).
std::optional<int64_t> parseInteger(std::string_view s);
std::optional<double> parseNumber(std::string_view s);
