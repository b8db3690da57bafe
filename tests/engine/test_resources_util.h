// Helpers of the resource tests: a fresh engine resource state, a scratch folder that
// removes itself, and the fixture folder.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "audio/Audio.h"
#include "resources/FileUtils.h"
#include "resources/SpriteFrameCache.h"
#include "resources/TextureCache.h"
#include "store/Settings.h"

namespace restest {

inline std::string fixtures() { return std::string(TOWERDEF_FIXTURES_DIR) + "/engine/res"; }

class ScratchDir {
public:
    ScratchDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "towerdef-res-XXXXXX").string();
        path_ = ::mkdtemp(tmpl.data());
    }
    ~ScratchDir() { std::filesystem::remove_all(path_); }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& text) const {
        std::filesystem::create_directories(std::filesystem::path(file(name)).parent_path());
        std::ofstream(file(name), std::ios::binary) << text;
    }

private:
    std::string path_;
};

inline void resetResources() {
    engine::SpriteFrameCache::reset();
    engine::TextureCache::reset();
    engine::FileUtils::reset();
    engine::Settings::reset();
    engine::Audio::reset();
}

// Fresh resource services around each test, the fixtures as the resource root.
class ResourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetResources();
        engine::FileUtils::instance().setResourceRoot(fixtures());
    }
    void TearDown() override { resetResources(); }
};

inline std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace restest
