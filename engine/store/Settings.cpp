// Settings store. File format ("settings.txt", UTF-8 text, one value per line):
//
//   towerdef-settings 1
//   i maxLevel 3
//   f MusicVolume 0.5
//   b needNovice 1
//   s playerName Ann\sLee
//
// type letter, key, value; in keys and strings "\\" "\s" "\t" "\n" "\r" stand for
// backslash, space, tab, newline and carriage return. Anything else makes the file damaged.
#include "store/Settings.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "base/Log.h"
#include "resources/FileUtils.h"

namespace engine {

namespace {

constexpr const char* kFileName = "settings.txt";
constexpr const char* kHeader = "towerdef-settings 1";

std::unique_ptr<Settings>& slot() {
    static std::unique_ptr<Settings> p;
    return p;
}

struct Escape {
    char raw, code;
};
constexpr Escape kEscapes[] = {{'\\', '\\'}, {' ', 's'}, {'\t', 't'}, {'\n', 'n'}, {'\r', 'r'}};

std::string escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        const Escape* e = nullptr;
        for (const Escape& x : kEscapes)
            if (x.raw == c) e = &x;
        if (e) {
            out += '\\';
            out += e->code;
        } else {
            out += c;
        }
    }
    return out;
}

bool unescape(const std::string& s, std::string& out) {
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        if (++i == s.size()) return false;
        const Escape* e = nullptr;
        for (const Escape& x : kEscapes)
            if (x.code == s[i]) e = &x;
        if (!e) return false;
        out += e->raw;
    }
    return true;
}

bool parseLong(const std::string& s, long& v) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    v = std::strtol(s.c_str(), &end, 10);
    return errno == 0 && *end == '\0' && v >= INT32_MIN && v <= INT32_MAX;
}

bool parseFloat(const std::string& s, float& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    v = std::strtof(s.c_str(), &end);
    return *end == '\0';
}

bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

struct Settings::Impl {
    struct Value {
        char type;  // 'i', 'f', 'b', 's'
        std::string text;
    };
    std::mutex m;
    std::string dir;
    bool dirSet = false;
    bool loaded = false;
    std::map<std::string, Value> values;

    std::string folder() const { return dirSet ? dir : FileUtils::instance().writableDir(); }
    std::string path() const {
        std::string f = folder();
        return f.empty() ? kFileName : (f.back() == '/' ? f : f + "/") + kFileName;
    }

    // Empty on success, else the reason the text is damaged.
    std::string parse(const std::string& text, std::map<std::string, Value>& out) const;
    void load();
    void moveAside(const std::string& p, const std::string& why);
    const Value* get(const std::string& key) {
        load();
        auto it = values.find(key);
        return it == values.end() ? nullptr : &it->second;
    }
    void set(const std::string& key, char type, std::string text) {
        load();
        values[key] = Value{type, std::move(text)};
    }
    bool write(const std::string& text) const;
};

std::string Settings::Impl::parse(const std::string& text, std::map<std::string, Value>& out) const {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kHeader) return "first line is not \"" + std::string(kHeader) + "\"";
    int lineNo = 1;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty()) continue;
        size_t a = line.find(' '), b = a == std::string::npos ? a : line.find(' ', a + 1);
        std::string key, value;
        if (a != 1 || b == std::string::npos || line.find(' ', b + 1) != std::string::npos ||
            !unescape(line.substr(a + 1, b - a - 1), key) ||
            !unescape(line.substr(b + 1), value))
            return "line " + std::to_string(lineNo) + " is not \"type key value\"";
        char type = line[0];
        long l;
        float f;
        bool ok = (type == 'i' && parseLong(value, l)) || (type == 'f' && parseFloat(value, f)) ||
                  (type == 'b' && (value == "0" || value == "1")) || type == 's';
        if (!ok) return "line " + std::to_string(lineNo) + ": bad value for \"" + key + "\"";
        out[key] = Value{type, value};
    }
    return {};
}

void Settings::Impl::load() {
    if (loaded) return;
    loaded = true;
    values.clear();
    std::string p = path();
    std::ifstream in(p, std::ios::binary);
    if (!in) return;  // a fresh start
    std::stringstream ss;
    ss << in.rdbuf();
    std::map<std::string, Value> read;
    std::string why = parse(ss.str(), read);
    if (why.empty()) {
        values = std::move(read);
        return;
    }
    moveAside(p, why);
}

void Settings::Impl::moveAside(const std::string& p, const std::string& why) {
    std::string aside = p + ".damaged";
    for (int n = 1; exists(aside); ++n) aside = p + ".damaged." + std::to_string(n);
    if (std::rename(p.c_str(), aside.c_str()) == 0)
        log("Settings: %s is damaged (%s); kept as %s, using defaults", p.c_str(), why.c_str(), aside.c_str());
    else
        log("Settings: %s is damaged (%s) and could not be moved aside; using defaults", p.c_str(), why.c_str());
}

bool Settings::Impl::write(const std::string& text) const {
    std::string p = path(), tmp = p + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("Settings: %s: cannot create (%s)", tmp.c_str(), std::strerror(errno));
        return false;
    }
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    bool ok = done == text.size() && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), p.c_str()) != 0) {
        log("Settings: %s: write failed (%s)", p.c_str(), std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename itself is durable only once the folder is synced.
    std::string f = folder();
    int dfd = ::open(f.empty() ? "." : f.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

Settings::Settings() : impl_(std::make_unique<Impl>()) {}
Settings::~Settings() = default;

Settings& Settings::instance() {
    if (!slot()) slot() = std::make_unique<Settings>();
    return *slot();
}

void Settings::reset() { slot() = std::make_unique<Settings>(); }

void Settings::setDirectory(const std::string& dir) {
    std::lock_guard<std::mutex> lock(impl_->m);
    impl_->dir = dir;
    impl_->dirSet = true;
    impl_->loaded = false;
}

const std::string& Settings::directory() const {
    std::lock_guard<std::mutex> lock(impl_->m);
    return impl_->dirSet ? impl_->dir : FileUtils::instance().writableDir();
}

int Settings::getInt(const std::string& key, int def) {
    std::lock_guard<std::mutex> lock(impl_->m);
    const Impl::Value* v = impl_->get(key);
    if (!v) return def;
    long l;
    float f;
    if (parseLong(v->text, l)) return int(l);
    return parseFloat(v->text, f) ? int(f) : def;
}

float Settings::getFloat(const std::string& key, float def) {
    std::lock_guard<std::mutex> lock(impl_->m);
    const Impl::Value* v = impl_->get(key);
    float f;
    return v && parseFloat(v->text, f) ? f : def;
}

bool Settings::getBool(const std::string& key, bool def) {
    std::lock_guard<std::mutex> lock(impl_->m);
    const Impl::Value* v = impl_->get(key);
    float f;
    return v && parseFloat(v->text, f) ? f != 0 : def;
}

std::string Settings::getString(const std::string& key, const std::string& def) {
    std::lock_guard<std::mutex> lock(impl_->m);
    const Impl::Value* v = impl_->get(key);
    return v ? v->text : def;
}

void Settings::setInt(const std::string& key, int v) {
    std::lock_guard<std::mutex> lock(impl_->m);
    impl_->set(key, 'i', std::to_string(v));
}

void Settings::setFloat(const std::string& key, float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", double(v));
    std::lock_guard<std::mutex> lock(impl_->m);
    impl_->set(key, 'f', buf);
}

void Settings::setBool(const std::string& key, bool v) {
    std::lock_guard<std::mutex> lock(impl_->m);
    impl_->set(key, 'b', v ? "1" : "0");
}

void Settings::setString(const std::string& key, const std::string& v) {
    std::lock_guard<std::mutex> lock(impl_->m);
    impl_->set(key, 's', v);
}

bool Settings::hasKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(impl_->m);
    return impl_->get(key) != nullptr;
}

std::vector<std::string> Settings::keys() {
    std::lock_guard<std::mutex> lock(impl_->m);
    impl_->load();
    std::vector<std::string> out;
    for (const auto& kv : impl_->values) out.push_back(kv.first);
    return out;
}

bool Settings::flush() {
    std::lock_guard<std::mutex> lock(impl_->m);
    impl_->load();
    std::string text = std::string(kHeader) + "\n";
    for (const auto& [key, v] : impl_->values)
        text += std::string(1, v.type) + " " + escape(key) + " " + escape(v.text) + "\n";
    return impl_->write(text);
}

void Settings::reload() {
    std::lock_guard<std::mutex> lock(impl_->m);
    impl_->loaded = false;
}

}  // namespace engine
