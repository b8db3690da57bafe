// Test support for the game's foundation: a fresh engine on the headless host, a fresh game
// (GameData, Controller, screen statics), a temporary settings folder and a temporary
// resource root holding the fixture tables and tiny stand-ins for every image and atlas the
// logo and loading screens name.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/Log.h"
#include "resources/Image.h"
#include "HeadlessHost.h"

namespace fs = std::filesystem;

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes `text` to root/relativePath (folders created).
    void writeResource(const std::string& relativePath, const std::string& text);
    // A w x h opaque PNG at root/relativePath.
    void writePng(const std::string& relativePath, int w, int h);
    // An atlas plist naming `frames`, each a 1 x 1 rectangle of its texture.
    void writeAtlas(const std::string& plistPath, const std::vector<std::string>& frames);
    // Every image, atlas and table the logo and loading screens use.
    void writeScreenResources();

    // Log lines since the last markLog() (the capture itself keeps every line).
    void markLog() { logMark_ = logs->lines().size(); }
    size_t loggedSince(const std::string& fragment) const;

    // Runs frames until `done` holds or `seconds` of game time passed; true if it held.
    bool runUntil(const std::function<bool()>& done, double seconds);
    // The class of the running scene's first layer, e.g. "LogoScene" (empty if none).
    std::string runningLayerName() const;
    // Texture-cache keys and registered plists under `prefix`.
    std::set<std::string> textures(const std::string& prefix) const;
    std::set<std::string> atlases(const std::string& prefix) const;

    std::unique_ptr<engine::HeadlessHost> host;
    std::unique_ptr<engine::LogCapture> logs;
    fs::path root;      // resource root
    fs::path settings;  // settings folder
    engine::Size frameSize{1136, 800};

private:
    fs::path temp_;
    size_t logMark_ = 0;
};

std::string fixturePath(const std::string& relative);
std::string readText(const std::string& path);
