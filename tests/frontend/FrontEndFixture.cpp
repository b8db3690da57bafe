/*
 * Runs the real game on a headless host so that tests can play it by touch. launch() builds the
 * host, the settings folder and the app, then steps frames until the main menu takes input;
 * shutDown() undoes this. Waiting goes through runUntil() and frames(), so game time passes only
 * when a test asks for it. Touch helpers look pictures up on the running scene and feed the host
 * at their centres.
 */
#include "FrontEndFixture.h"

#include <cxxabi.h>

#include <cstdlib>

#include "app/Controller.h"
#include "screens/MainScene.h"
#include "widgets/StepLayer.h"
#include "audio/Audio.h"
#include "director/Director.h"
#include "resources/FileUtils.h"
#include "scene/Node.h"
#include "store/Settings.h"

using namespace engine;

void FrontEnd::launch(Size frame) {
    // A test may launch again at another frame size, so the previous run is taken down first.
    shutDown();
    // mkdtemp writes the unique name over the X's, hence a writable array.
    char pattern[] = "/tmp/towerdef-frontend-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    settings = pattern;
    HeadlessHost::Options options;
    options.frameSize = frame;
    options.wallClock = [] { return int64_t(20240601); };
    host = std::make_unique<HeadlessHost>(options);
    Controller::resetGame();
    FileUtils::instance().setResourceRoot(TOWERDEF_SOURCE_DIR "/Resources");
    FileUtils::instance().setWritableDir(settings.string());
    Settings::instance().setDirectory(settings.string());
    logs = std::make_unique<LogCapture>();
    app = std::make_unique<AppDelegate>();
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    data = GameData::sharedDate();
    toMainMenu();
}

void FrontEnd::shutDown() {
    // The host doubles as the "launched" mark, which makes a second call harmless.
    if (!host) return;
    app.reset();
    logs.reset();
    host.reset();
    Controller::resetGame();
    std::error_code ec;
    std::filesystem::remove_all(settings, ec);
}

void FrontEnd::TearDown() { shutDown(); }

bool FrontEnd::runUntil(const std::function<bool()>& done, double seconds) {
    // The cast rounds down and the 1 makes up for it: 2 seconds at a 0.25 step gives 9 frames.
    const unsigned n = unsigned(seconds / host->step()) + 1;
    for (unsigned i = 0; i < n; ++i) {
        if (done()) return true;
        frames(1);
    }
    // The last frame run may be the one that fulfils the condition.
    return done();
}

void FrontEnd::frames(unsigned n) {
    for (unsigned i = 0; i < n; ++i) {
        StepLayer::settle();
        host->runFrames(1);
    }
}

std::string FrontEnd::screen() const {
    Scene* s = Director::instance().runningScene();
    if (!s || s->children().empty()) return {};
    Node& layer = *s->children().front();
    int status = 0;
    // The demangled name is malloc'ed, so it is copied and then freed; on failure the raw name
    // serves.
    char* plain = abi::__cxa_demangle(typeid(layer).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : typeid(layer).name();
    std::free(plain);
    return name;
}

bool FrontEnd::waitForScreen(const std::string& layerClass, double seconds) {
    return runUntil([&] { return screen() == layerClass; }, seconds);
}

void FrontEnd::toMainMenu() {
    ASSERT_TRUE(waitForScreen("MainScene")) << "at " << screen();
    ASSERT_TRUE(runUntil([&] { return layer<MainScene>() && layer<MainScene>()->panelArrived; }, 2));
    // Drops the effects recorded so far, so a test sees only its own.
    effects();
}

void FrontEnd::toLevelMap() {
    data->needNovice = false;
    tapOn("Main/Ma_play.png");
    ASSERT_TRUE(waitForScreen("CheckMapScene")) << "at " << screen();
    frames(1);
    effects();
}

std::vector<FoundSprite> FrontEnd::find(const std::string& picture) const {
    return findSprites(Director::instance().runningScene(), picture,
                       Rect({0, 0}, Director::instance().frameSize()));
}

Vec2 FrontEnd::centreOf(const std::string& picture, size_t n) const {
    std::vector<FoundSprite> found = find(picture);
    if (found.size() <= n) {
        // This failure doesn't stop the test: a tapOn() then touches (-1, -1).
        ADD_FAILURE() << "no visible sprite number " << n << " shows " << picture << " on " << screen();
        return {-1, -1};
    }
    return {found[n].rect.midX(), found[n].rect.midY()};
}

void FrontEnd::tap(Vec2 p) {
    down(p);
    frames(1);
    up(p);
    frames(1);
}

void FrontEnd::drag(Vec2 from, Vec2 to, int steps) {
    down(from);
    for (int i = 1; i <= steps; ++i) {
        // Measured from the start each time, so rounding doesn't add up; with 4 steps the second
        // is halfway.
        move(from + (to - from) * (float(i) / float(steps)));
        frames(1);
    }
    up(to);
    frames(1);
}

std::vector<std::string> FrontEnd::effects() {
    RecordingAudio* audio = Audio::recording();
    return audio ? audio->takePlayedEffects() : std::vector<std::string>();
}
