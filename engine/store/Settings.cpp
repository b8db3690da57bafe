// Settings store. File format ("settings.txt", UTF-8 text, one value per line):
//
//   towerdef-settings 2
//   i maxLevel 3
//   f MusicVolume 0.5
//   b needNovice 1
//   s playerName Ann\sLee
//   end 4
//
// type letter, key, value, one space apart; in keys and strings "\\" "\s" "\t" "\n" "\r"
// stand for backslash, space, tab, newline and carriage return, and "\e" alone for the empty
// text. The last line counts the lines between it and the header: a file cut short exactly
// at a line's end would otherwise read as whole. A file of format 1 (written before the end
// line) has none, and is read as it always was; its first line tells it apart. A byte-order
// mark, CR line ends and spaces around a line are accepted; any other line is bad and only
// that line is lost.
#include "store/Settings.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "base/BadDataLog.h"
#include "base/Log.h"
#include "base/NumberParse.h"
#include "resources/FileUtils.h"
#include "store/SaveWriter.h"

namespace engine {

namespace {

constexpr const char* kFileName = "settings.txt";
constexpr std::string_view kHeader = "towerdef-settings 2";
constexpr std::string_view kHeaderBeforeEndLine = "towerdef-settings 1";
constexpr std::string_view kEndWord = "end";
constexpr std::string_view kBom = "\xEF\xBB\xBF";

std::unique_ptr<Settings>& slot() {
    static std::unique_ptr<Settings> p;
    return p;
}

struct Escape {
    char raw, code;
};
constexpr Escape kEscapes[] = {{'\\', '\\'}, {' ', 's'}, {'\t', 't'}, {'\n', 'n'}, {'\r', 'r'}};

// Appends `s` escaped to `out`: runs of plain characters at once.
void appendEscaped(std::string& out, const std::string& s) {
    if (s.empty()) {
        out += "\\e";
        return;
    }
    size_t plain = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const Escape* e = nullptr;
        for (const Escape& x : kEscapes)
            if (x.raw == s[i]) e = &x;
        if (!e) continue;
        out.append(s, plain, i - plain);
        out += '\\';
        out += e->code;
        plain = i + 1;
    }
    out.append(s, plain, std::string::npos);
}

bool unescape(std::string_view s, std::string& out) {
    out.clear();
    if (s == "\\e") return true;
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

std::string_view trimmed(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

std::vector<std::string_view> splitOnSpaces(std::string_view line) {
    std::vector<std::string_view> out;
    for (size_t at = 0;;) {
        size_t sp = line.find(' ', at);
        out.push_back(line.substr(at, sp == std::string_view::npos ? sp : sp - at));
        if (sp == std::string_view::npos) return out;
        at = sp + 1;
    }
}

// Empty when `text` is a good value of `type`, else why not.
const char* badValue(char type, std::string_view text) {
    switch (type) {
        case 'i': return parseInt(text) ? nullptr : "not a whole number in int range";
        case 'f': return parseFloat(text) ? nullptr : "not a finite number in float range";
        case 'b': return text == "0" || text == "1" ? nullptr : "not 0 or 1";
        case 's': return nullptr;
        default: return "unknown type";
    }
}

bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

struct FileRead {
    enum Outcome { kMissing, kFailed, kRead, kTooLarge } outcome;
    std::string text;  // at most kMaxFileBytes
    std::string why;   // for kFailed
    long long size = 0;
};

FileRead readFile(const std::string& path) {
    // Non-blocking, so that a pipe in the file's place cannot hang the start.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return {FileRead::kMissing, {}, {}};
        return {FileRead::kFailed, {}, std::strerror(errno)};
    }
    FileRead r{FileRead::kRead, {}, {}};
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        r = {FileRead::kFailed, {}, std::strerror(errno)};
    } else if (!S_ISREG(st.st_mode)) {
        r = {FileRead::kFailed, {}, "not a regular file"};
    } else {
        r.size = st.st_size;
        // Never more than one byte past the limit, however large the file says it is.
        const size_t most = Settings::kMaxFileBytes + 1;
        r.text.reserve(std::min<size_t>(size_t(std::max<off_t>(st.st_size, 0)) + 1, most));
        char buf[16384];
        while (r.text.size() < most) {
            ssize_t n = ::read(fd, buf, std::min(sizeof buf, most - r.text.size()));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                r = {FileRead::kFailed, {}, std::strerror(errno)};
                break;
            }
            if (n == 0) break;
            r.text.append(buf, size_t(n));
        }
        if (r.outcome == FileRead::kRead && r.text.size() > Settings::kMaxFileBytes) {
            r.outcome = FileRead::kTooLarge;
            r.text.resize(Settings::kMaxFileBytes);
        }
    }
    ::close(fd);
    return r;
}

}  // namespace

struct Settings::Impl {
    struct Value {
        char type;  // 'i', 'f', 'b', 's'
        std::string text;
    };
    // Whether this store may read and write its file.
    enum class Access { kOpen, kNoFolder, kUnreadable };

    std::mutex m;  // guards everything here; the writer has its own
    std::string dir;
    bool dirSet = false;
    bool loaded = false;
    Access access = Access::kOpen;
    bool refusalLogged = false;
    bool dirty = false;        // a save was asked for since the last hand-over
    bool refusedSave = false;  // a save was refused since the last sync
    std::map<std::string, Value> values;
    SaveWriter writer;

    std::string folder() const { return dirSet ? dir : FileUtils::instance().writableDir(); }
    static std::string pathIn(const std::string& f) {
        return f.empty() || f.back() == '/' ? f + kFileName : f + "/" + kFileName;
    }
    std::string path() const { return pathIn(folder()); }
    // The same, made again only when the folder changes: every kill saves.
    const std::string& savePath() {
        const std::string& f = dirSet ? dir : FileUtils::instance().writableDir();
        if (f != savedFolder || savedPath.empty()) {
            savedFolder = f;
            savedPath = pathIn(f);
        }
        return savedPath;
    }
    std::string savedFolder, savedPath;
    // The text of the last save handed over, back from the writer; kept for its room.
    std::string saveText;
    // The file as this read found it, for a copy the game may still ask for.
    FileRead readText{FileRead::kMissing, {}, {}};
    bool keptAside = false;

    void load();
    size_t parse(std::string_view text, bool cutShort, const std::string& p);
    // `why` names what the game found wrong; null for the bad lines counted here.
    void keepAside(const std::string& p, const FileRead& file, size_t badLines, const char* why = nullptr);
    bool mayWrite();
    // The text of the save asked for into `text`, if there is one the store may write.
    bool takeSave(std::string& text);
    void serialise(std::string& text) const;

    const Value* get(const std::string& key) {
        load();
        auto it = values.find(key);
        return it == values.end() ? nullptr : &it->second;
    }
    void set(const std::string& key, char type, std::string text) {
        load();
        values[key] = Value{type, std::move(text)};
    }
};

void Settings::Impl::load() {
    if (loaded) return;
    loaded = true;
    values.clear();
    access = Access::kOpen;
    refusalLogged = false;
    readText = FileRead{FileRead::kMissing, {}, {}};
    keptAside = false;
    if (folder().empty()) {
        access = Access::kNoFolder;
        log("Settings: no folder is set yet; nothing is read or saved until one is");
        return;
    }
    const std::string p = path();
    FileRead file = readFile(p);
    switch (file.outcome) {
        case FileRead::kMissing: return;  // a fresh start
        case FileRead::kFailed:
            access = Access::kUnreadable;
            log("Settings: %s cannot be read (%s); playing on defaults, and the file is never "
                "saved over", p.c_str(), file.why.c_str());
            return;
        case FileRead::kRead:
        case FileRead::kTooLarge: break;
    }
    const bool cutShort = file.outcome == FileRead::kTooLarge;
    const size_t badLines = parse(file.text, cutShort, p);
    if (badLines > 0 || cutShort) keepAside(p, file, badLines);
    readText = std::move(file);
}

// Reads every good line into `values`; returns how many lines were bad.
size_t Settings::Impl::parse(std::string_view text, bool cutShort, const std::string& p) {
    BadDataLog bad("Settings: " + p);
    if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
    bool endLineDue = false;  // format 2: the file is whole only with its end line
    size_t lineNo = 0, counted = 0, endAt = 0;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) {
            if (cutShort) break;  // the cut ran through this line
            end = text.size();
        }
        std::string_view line = trimmed(text.substr(at, end - at));
        at = end + 1;
        if (++lineNo == 1) {
            endLineDue = line == kHeader;
            if (endLineDue || line == kHeaderBeforeEndLine) continue;
            bad.report("Settings: %s line 1: not \"%s\"", p.c_str(), kHeader.data());
        }
        if (line.empty()) continue;
        std::vector<std::string_view> f = splitOnSpaces(line);
        if (endAt) {
            bad.report("Settings: %s line %zu: after the end line", p.c_str(), lineNo);
            continue;
        }
        if (endLineDue && f[0] == kEndWord) {
            endAt = lineNo;
            std::optional<int> n = f.size() == 2 ? parseInt(f[1]) : std::nullopt;
            if (!n) bad.report("Settings: %s line %zu: not \"end COUNT\"", p.c_str(), lineNo);
            else if (*n < 0 || size_t(*n) != counted)
                bad.report("Settings: %s line %zu: the end line counts %d lines, the file holds %zu", p.c_str(),
                           lineNo, *n, counted);
            continue;
        }
        ++counted;
        // "s key" is a string that was written empty and lost its trailing space.
        if (f.size() == 2 && f[0] == "s") f.push_back({});
        std::string key, value;
        const char* why = nullptr;
        if (f.size() != 3 || f[0].size() != 1) why = "not \"type key value\"";
        else if (!unescape(f[1], key)) why = "bad escape in the key";
        else if (!unescape(f[2], value)) why = "bad escape in the value";
        else why = badValue(f[0][0], value);
        if (why) {
            if (lineNo > 1)  // a first line that is neither header nor value was named above
                bad.report("Settings: %s line %zu: %s%s%s", p.c_str(), lineNo, why, key.empty() ? "" : " for ",
                       key.c_str());
            continue;
        }
        values[key] = Value{f[0][0], std::move(value)};
    }
    if (lineNo == 0) bad.report("Settings: %s is empty", p.c_str());
    else if (endLineDue && !endAt) bad.report("Settings: %s is cut short: no end line after line %zu", p.c_str(), lineNo);
    return bad.count();
}

void Settings::Impl::keepAside(const std::string& p, const FileRead& file, size_t badLines, const char* why) {
    std::string aside = p + ".damaged";
    for (int n = 1; exists(aside); ++n) aside = p + ".damaged." + std::to_string(n);
    // A file too large to copy cheaply is moved instead; the good lines are saved back.
    const bool kept = file.outcome == FileRead::kTooLarge ? std::rename(p.c_str(), aside.c_str()) == 0
                                                          : writeFileDurably(aside, file.text);
    const char* keptAs = kept ? "a copy is kept as" : "could not keep a copy as";
    if (file.outcome == FileRead::kTooLarge)
        log("Settings: %s is damaged: %lld bytes, far more than a settings file holds; %s %s, "
            "%zu keys read from its first %zu bytes", p.c_str(), file.size, kept ? "moved to" : "could not move it to",
            aside.c_str(), values.size(), kMaxFileBytes);
    else if (why)
        log("Settings: %s is damaged: %s; %s %s", p.c_str(), why, keptAs, aside.c_str());
    else
        log("Settings: %s is damaged (%zu bad line%s); %s %s, %zu keys read, defaults for the rest",
            p.c_str(), badLines, badLines == 1 ? "" : "s", keptAs, aside.c_str(), values.size());
    keptAside = true;
    dirty = true;  // the repaired file replaces the damaged one at the next hand-over
}

bool Settings::Impl::mayWrite() {
    load();
    if (access == Access::kOpen) return true;
    if (refusalLogged) return false;
    if (access == Access::kNoFolder) log("Settings: not saved: no folder is set");
    else log("Settings: not saved: %s could not be read at start", path().c_str());
    refusalLogged = true;
    return false;
}

void Settings::Impl::serialise(std::string& text) const {
    text.assign(kHeader);
    text += '\n';
    for (const auto& [key, v] : values) {
        text += v.type;
        text += ' ';
        appendEscaped(text, key);
        text += ' ';
        appendEscaped(text, v.text);
        text += '\n';
    }
    text += kEndWord;
    text += ' ';
    text += std::to_string(values.size());
    text += '\n';
}

bool Settings::Impl::takeSave(std::string& text) {
    if (!dirty) return false;
    dirty = false;
    if (!mayWrite()) {
        refusedSave = true;
        return false;
    }
    serialise(text);
    if (text.size() > kMaxFileBytes) {
        log("Settings: %s: the values take %zu bytes, more than a settings file may hold; not saved",
            path().c_str(), text.size());
        refusedSave = true;
        return false;
    }
    return true;
}

Settings::Settings() : impl_(std::make_unique<Impl>()) {}
Settings::~Settings() { sync(); }

Settings& Settings::instance() {
    if (!slot()) slot() = std::make_unique<Settings>();
    return *slot();
}

void Settings::reset() {
    slot().reset();
    slot() = std::make_unique<Settings>();
}

void Settings::endFrame() {
    if (!slot()) return;
    Impl& d = *slot()->impl_;
    std::lock_guard<std::mutex> lock(d.m);
    // The text goes to the writer, which hands back the room of an older one.
    if (d.takeSave(d.saveText)) d.writer.post(d.savePath(), d.saveText);
}

void Settings::setDirectory(const std::string& dir) {
    sync();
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
    if (std::optional<int> i = parseInt(v->text)) return *i;
    std::optional<double> d = parseDouble(v->text);
    if (d && *d > -2147483649.0 && *d < 2147483648.0) return int(*d);
    if (d) log("Settings: \"%s\" = %s is out of int range; using %d", key.c_str(), v->text.c_str(), def);
    return def;
}

float Settings::getFloat(const std::string& key, float def) {
    std::lock_guard<std::mutex> lock(impl_->m);
    const Impl::Value* v = impl_->get(key);
    std::optional<float> f = v ? parseFloat(v->text) : std::nullopt;
    return f ? *f : def;
}

bool Settings::getBool(const std::string& key, bool def) {
    std::lock_guard<std::mutex> lock(impl_->m);
    const Impl::Value* v = impl_->get(key);
    std::optional<double> d = v ? parseDouble(v->text) : std::nullopt;
    return d ? *d != 0 : def;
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
    // Infinity and NaN would not read back; they are not values a store can keep.
    if (!parseFloat(buf)) {
        log("Settings: \"%s\" = %s is not a finite number; not stored", key.c_str(), buf);
        return;
    }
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

std::optional<bool> Settings::findBool(const std::string& key) {
    std::lock_guard<std::mutex> lock(impl_->m);
    const Impl::Value* v = impl_->get(key);
    if (!v || v->type == 's') return std::nullopt;
    std::optional<double> d = parseDouble(v->text);
    if (d && (*d == 0 || *d == 1)) return *d != 0;
    return std::nullopt;
}

void Settings::keepDamagedCopy(const std::string& why) {
    std::lock_guard<std::mutex> lock(impl_->m);
    Impl& d = *impl_;
    d.load();
    if (d.keptAside || d.readText.outcome != FileRead::kRead) return;
    d.keepAside(d.path(), d.readText, 0, why.c_str());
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
    if (!impl_->mayWrite()) return false;
    impl_->dirty = true;
    return true;
}

bool Settings::sync() {
    // Held throughout, so that no newer save can be handed over while this one is written.
    std::lock_guard<std::mutex> lock(impl_->m);
    bool ok = true;
    // The caller waits anyway: the save is written here rather than handed to the writer.
    if (impl_->takeSave(impl_->saveText)) ok = impl_->writer.writeNow(impl_->savePath(), impl_->saveText);
    ok = impl_->writer.wait() && ok && !impl_->refusedSave;
    impl_->refusedSave = false;
    return ok;
}

void Settings::reload() {
    sync();
    std::lock_guard<std::mutex> lock(impl_->m);
    impl_->loaded = false;
}

}  // namespace engine
