// Command-line parsing: each flag is a row of a table, flags with a value take the next word.
#include "DesktopOptions.h"

#include <charconv>
#include <functional>
#include <string_view>

namespace engine {
namespace {

constexpr int kMaxSide = 16384;

// The whole text must be digits of a number in range. "12a" stops early, "" and "+5" do not parse,
// and a number too big for int gives an error code, so all of them yield nullopt.
std::optional<int> parseSide(std::string_view text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > kMaxSide)
        return std::nullopt;
    return value;
}

using Setter = std::function<bool(DesktopOptions&, const std::string&)>;

// One row of the table. A setter returns false to refuse its value, which parse() turns into the
// error text; a flag without a value gets an empty string.
struct Flag {
    const char* name;
    bool takesValue;
    Setter set;
};

const Flag kFlags[] = {
    {"--size", true, [](DesktopOptions& o, const std::string& v) {
         auto s = parseFrameSize(v);
         if (s) o.frameSize = *s;
         return bool(s);
     }},
    {"--resources", true, [](DesktopOptions& o, const std::string& v) {
         o.resources = v;
         return !v.empty();
     }},
    {"--demo", false, [](DesktopOptions& o, const std::string&) {
         o.demo = true;
         return true;
     }},
    {"--frames", true, [](DesktopOptions& o, const std::string& v) {
         // Zero is refused because in the options it means no limit. "-1" fails as well, since
         // from_chars takes no minus sign for unsigned types.
         unsigned long n = 0;
         auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
         o.frames = n;
         return ec == std::errc() && end == v.data() + v.size() && n > 0;
     }},
    {"--shot", true, [](DesktopOptions& o, const std::string& v) {
         o.shot = v;
         return !v.empty();
     }},
    {"--record", true, [](DesktopOptions& o, const std::string& v) {
         o.record = v;
         return !v.empty();
     }},
};

// Matches whole words only, so "--size=1280x720" is unknown while "--size 1280x720" works.
const Flag* findFlag(const std::string& name) {
    for (const Flag& f : kFlags)
        if (name == f.name) return &f;
    return nullptr;
}

}  // namespace

std::optional<Size> parseFrameSize(const std::string& text) {
    // Splits at the first lower-case x. In "10x20x30" the second part is "20x30", which parseSide
    // refuses.
    const size_t x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    auto w = parseSide(std::string_view(text).substr(0, x));
    // For "1280x" the start equals the length, which substr allows; the empty part is then
    // refused.
    auto h = parseSide(std::string_view(text).substr(x + 1));
    if (!w || !h) return std::nullopt;
    return Size(float(*w), float(*h));
}

std::optional<DesktopOptions> DesktopOptions::parse(const std::vector<std::string>& args,
                                                    std::string& error) {
    DesktopOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const Flag* flag = findFlag(args[i]);
        if (!flag) {
            error = "unknown option '" + args[i] + "'";
            return std::nullopt;
        }
        // Must precede the ++i below, which would otherwise read past the last argument.
        if (flag->takesValue && i + 1 >= args.size()) {
            error = std::string(flag->name) + " needs a value";
            return std::nullopt;
        }
        const std::string value = flag->takesValue ? args[++i] : std::string();
        // Flags apply in order, so a repeated one overwrites the earlier value. On failure the
        // half-filled options are dropped.
        if (!flag->set(options, value)) {
            error = "bad value '" + value + "' for " + flag->name;
            return std::nullopt;
        }
    }
    return options;
}

const char* DesktopOptions::usage() {
    return "usage: towerdef [--size WxH] [--resources DIR] [--demo] [--frames N] "
           "[--shot FILE.png] [--record FILE]";
}

}  // namespace engine
