// Test support for the front-end screens: the real game on the headless host with the real
// resources, a fresh progress store in a temporary folder, launched through the logo, and
// helpers that touch what a player sees by the name of its picture.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "base/Log.h"
#include "scene/Scene.h"
#include "data/GameData.h"
#include "HeadlessHost.h"
#include "scene/SpriteFinder.h"

class FrontEnd : public ::testing::Test {
protected:
    void SetUp() override { launch({1136, 800}); }
    void TearDown() override;

    // A fresh engine, game and store at this frame size, run up to the main menu's input.
    void launch(engine::Size frame);

    // Runs frames (letting background work finish first, as a fast device would) until
    // `done` holds or `seconds` of game time passed; true if it held.
    bool runUntil(const std::function<bool()>& done, double seconds);
    void frames(unsigned n);
    // The class of the running scene's first layer ("MainScene"), empty if none.
    std::string screen() const;
    bool waitForScreen(const std::string& layerClass, double seconds = 6);
    template <class T>
    T* layer() const {
        engine::Scene* s = engine::Director::instance().runningScene();
        return s && !s->children().empty() ? dynamic_cast<T*>(s->children().front()) : nullptr;
    }

    // The main menu with its panel arrived; the level map (through Play with the guided
    // first play done).
    void toMainMenu();
    void toLevelMap();

    // What a player sees of a picture on the running scene, topmost first.
    std::vector<engine::FoundSprite> find(const std::string& picture) const;
    // The centre of the n-th of them; fails the test when there is none.
    engine::Vec2 centreOf(const std::string& picture, size_t n = 0) const;
    void down(engine::Vec2 p) { host->touchDown(p.x, p.y); }
    void move(engine::Vec2 p) { host->touchMove(p.x, p.y); }
    void up(engine::Vec2 p) { host->touchUp(p.x, p.y); }
    // Down, a frame, up, a frame.
    void tap(engine::Vec2 p);
    void tapOn(const std::string& picture, size_t n = 0) { tap(centreOf(picture, n)); }
    // A drag in `steps` moves, with a frame between moves.
    void drag(engine::Vec2 from, engine::Vec2 to, int steps = 8);

    // Effects played since the last call, in order.
    std::vector<std::string> effects();
    size_t logged(const std::string& fragment) const { return logs->count(fragment); }

    std::unique_ptr<engine::HeadlessHost> host;
    std::unique_ptr<AppDelegate> app;
    std::unique_ptr<engine::LogCapture> logs;
    GameData* data = nullptr;
    std::filesystem::path settings;

private:
    void shutDown();
};
