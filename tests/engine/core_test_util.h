// Helpers of the core engine tests: a headless host per test and small node types that
// record what the engine does to them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/NullRenderer.h"
#include "render/Texture2D.h"
#include "scene/Scene.h"
#include "HeadlessHost.h"

namespace coretest {

using namespace engine;

// Every test gets a fresh engine, a 1136 x 800 frame and a running scene.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        liveBefore_ = Ref::liveObjects();
        host_ = std::make_unique<HeadlessHost>();
        scene_ = Scene::create();
        Director::instance().runWithScene(scene_.get());
        host_->runFrames(1);
    }
    void TearDown() override {
        scene_.reset();
        host_.reset();  // resets the engine: everything the test made must be gone now
        EXPECT_EQ(Ref::liveObjects(), liveBefore_) << "engine objects leaked";
    }
    HeadlessHost& host() { return *host_; }
    Scene* scene() { return scene_.get(); }

private:
    long liveBefore_ = 0;
    std::unique_ptr<HeadlessHost> host_;
    RefPtr<Scene> scene_;
};

// A renderer that keeps every quad of the last frame.
class RecordingRenderer : public NullRenderer {
public:
    struct Quad {
        const Texture2D* texture;
        QuadVertex v[4];
    };
    void beginFrame(Size s, Color4B c) override {
        NullRenderer::beginFrame(s, c);
        building_.clear();
    }
    void drawQuad(const Texture2D* t, const QuadVertex corners[4]) override {
        NullRenderer::drawQuad(t, corners);
        building_.push_back({t, {corners[0], corners[1], corners[2], corners[3]}});
    }
    void endFrame() override {
        NullRenderer::endFrame();
        quads = building_;
    }
    std::vector<Quad> quads;

private:
    std::vector<Quad> building_;
};

// A solid-colour texture of the given size.
inline RefPtr<Texture2D> solidTexture(int w, int h, std::string key = {}) {
    return Texture2D::createFromRGBA(w, h, std::vector<uint8_t>(size_t(w * h * 4), 255), std::move(key));
}

}  // namespace coretest
