#include "GameFixture.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <typeinfo>

#include "app/Controller.h"
#include "widgets/StepLayer.h"
#include "director/Director.h"
#include "resources/FileUtils.h"
#include "resources/Image.h"
#include "resources/SpriteFrameCache.h"
#include "resources/TextureCache.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "store/Settings.h"

using namespace engine;

std::string fixturePath(const std::string& relative) {
    return std::string(TOWERDEF_FIXTURES_DIR) + "/foundation/" + relative;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void GameFixture::SetUp() {
    // A writable array, because mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/towerdef-foundation-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    temp_ = pattern;
    root = temp_ / "res";
    settings = temp_ / "settings";
    fs::create_directories(root);
    fs::create_directories(settings);
    // Tests work on a copy, so writeResource can replace an xml file without touching the
    // fixtures.
    fs::copy(fixturePath("xml"), root / "xml", fs::copy_options::recursive);

    HeadlessHost::Options options;
    // A test that wants another frameSize must set it before SetUp runs.
    options.frameSize = frameSize;
    host = std::make_unique<HeadlessHost>(options);
    Controller::resetGame();
    FileUtils::instance().setResourceRoot(root.string());
    FileUtils::instance().setWritableDir(settings.string());
    Settings::instance().setDirectory(settings.string());
    // Created last, so what the setup itself logs is not counted.
    logs = std::make_unique<LogCapture>();
}

void GameFixture::TearDown() {
    logs.reset();
    host.reset();
    Controller::resetGame();
    // With an error code, a folder that cannot be deleted is left behind instead of throwing out
    // of the teardown.
    std::error_code ec;
    fs::remove_all(temp_, ec);
}

void GameFixture::writeResource(const std::string& relativePath, const std::string& text) {
    fs::path p = root / relativePath;
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

void GameFixture::writePng(const std::string& relativePath, int w, int h) {
    fs::path p = root / relativePath;
    fs::create_directories(p.parent_path());
    // Each byte is 200, alpha included, so the pixels are a partly transparent grey; 4 by 4 takes
    // 64 bytes.
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4, 200);
    // The qualifier is needed, since the plain name would find this member. A failed assert leaves
    // only this helper, and the caller carries on.
    ASSERT_TRUE(engine::writePng(p.string(), w, h, rgba.data())) << p;
}

// Every frame gets the same 1 by 1 rectangle, which fits any image. Names go into the XML
// unescaped, so they must not contain & or <.
void GameFixture::writeAtlas(const std::string& plistPath, const std::vector<std::string>& frames) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>\n";
    for (const std::string& f : frames)
        text += "<key>" + f + "</key><dict><key>frame</key><string>{{0,0},{1,1}}</string></dict>\n";
    text += "</dict></dict></plist>\n";
    writeResource(plistPath, text);
}

void GameFixture::writeScreenResources() {
    const char* images[] = {"Ex/logo.png", "Ex/Ex_logo.png", "Ex/Loading1.png", "Ex/Loading3.png",
                            "Ex/Ex_Prompt.png", "Main/Ma_background.png", "Check/Ch_map.png",
                            "Game/Ga_map2.png"};
    for (const char* f : images) writePng(f, 4, 4);
    for (int i = 1; i <= 16; ++i) writePng("Ex/Ex_Prompt" + std::to_string(i) + ".png", 4, 4);
    std::vector<std::string> atlases = {"Main/Main", "Check/Check1", "Check/Check2", "MapGame",
                                        "Game/Game1", "Game/putong", "Game/B3", "Game/Gtubiao"};
    for (int i = 1; i <= 32; ++i) atlases.push_back("Game/G" + std::to_string(i));
    for (int i = 1; i <= 10; ++i) atlases.push_back("Game/T" + std::to_string(i));
    for (int i = 1; i <= 4; ++i) atlases.push_back("Game/Theme" + std::to_string(i));
    // Each atlas is an image and a plist with the same base name. Its one frame is named after it,
    // as in "Game/G1/frame.png", so no two atlases share a frame name.
    for (const std::string& a : atlases) {
        writePng(a + ".png", 4, 4);
        writeAtlas(a + ".plist", {a + "/frame.png"});
    }
}

// The limit is simulated time, not wall time: with a step of 0.25, one second allows 4 + 1 = 5
// frames. The extra one makes up for rounding down and gives zero seconds a frame too. The
// condition is checked before each frame and once more after the last.
bool GameFixture::runUntil(const std::function<bool()>& done, double seconds) {
    const unsigned frames = unsigned(seconds / host->step()) + 1;
    for (unsigned i = 0; i < frames; ++i) {
        if (done()) return true;
        StepLayer::settle();
        host->runFrames(1);
    }
    return done();
}

std::string GameFixture::runningLayerName() const {
    Scene* scene = Director::instance().runningScene();
    if (!scene || scene->children().empty()) return {};
    // A reference is needed here: typeid then yields the layer's actual class, where a pointer
    // would yield only Node*.
    Node& layer = *scene->children().front();
    std::string name = typeid(layer).name();
    // Drop the length prefix of the mangled name of a class in the global namespace.
    size_t i = 0;
    while (i < name.size() && std::isdigit(static_cast<unsigned char>(name[i]))) ++i;
    return name.substr(i);
}

// Searching backwards from position 0 can match only at the start, so this is a prefix test, and
// an empty prefix returns every key.
std::set<std::string> GameFixture::textures(const std::string& prefix) const {
    std::set<std::string> out;
    for (const std::string& k : TextureCache::instance().keys())
        if (k.rfind(prefix, 0) == 0) out.insert(k);
    return out;
}

std::set<std::string> GameFixture::atlases(const std::string& prefix) const {
    std::set<std::string> out;
    for (const std::string& k : SpriteFrameCache::instance().loadedPlists())
        if (k.rfind(prefix, 0) == 0) out.insert(k);
    return out;
}

// Counts lines from logMark_ onwards, not occurrences: a line holding the fragment twice adds one.
size_t GameFixture::loggedSince(const std::string& fragment) const {
    const std::vector<std::string> all = logs->lines();
    size_t n = 0;
    for (size_t i = logMark_; i < all.size(); ++i) n += all[i].find(fragment) != std::string::npos;
    return n;
}
