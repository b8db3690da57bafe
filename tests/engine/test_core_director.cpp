// Scene changes: when they apply, what they keep or release, enter/exit, the main loop.
#include "core_test_util.h"
#include "actions/Actions.h"
#include "base/Log.h"
#include "base/WallClock.h"
#include "director/Director.h"
#include "scene/Node.h"
#include "scene/Sprite.h"

namespace coretest {
namespace {

// A scene that counts its enter and exit calls and owns a ticking child.
class Stage : public Scene {
public:
    static RefPtr<Stage> create() {
        RefPtr<Stage> s(new Stage());
        s->init();
        RefPtr<Sprite> child = Sprite::create();
        child->runAction(RepeatForever::create(MoveBy::create(1, {60, 0})).get());
        child->schedule("tick", [p = s.get()](float) { ++p->ticks; });
        s->addChild(child.get(), 0, 1);
        return s;
    }
    void onEnter() override { ++enters; Scene::onEnter(); }
    void onExit() override { ++exits; Scene::onExit(); }
    Node* child() const { return getChildByTag(1); }
    int enters = 0, exits = 0, ticks = 0;
};

class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override { live_ = Ref::liveObjects(); }
    void TearDown() override {
        host_.reset();
        EXPECT_EQ(Ref::liveObjects(), live_) << "engine objects leaked";
    }
    Director& d() { return Director::instance(); }
    long live_ = 0;
    std::unique_ptr<HeadlessHost> host_ = std::make_unique<HeadlessHost>();
};

TEST_F(DirectorTest, ReplaceTakesEffectAtTheNextFrameAndReleasesTheOldScene) {
    long before = Ref::liveObjects();
    Stage* first = Stage::create().detach();
    d().runWithScene(first);
    first->release();  // the director holds it now
    EXPECT_EQ(d().runningScene(), nullptr);
    EXPECT_EQ(d().pendingScene(), first);
    host_->runFrames(1);
    ASSERT_EQ(d().runningScene(), first);
    EXPECT_TRUE(first->child()->isRunning());

    RefPtr<Stage> second = Stage::create();
    d().replaceSceneWithFade(second.get(), 0, Color3B::white());  // the game's 0 s fade
    host_->runFrames(0);
    EXPECT_EQ(d().runningScene(), first);
    host_->runFrames(1);
    EXPECT_EQ(d().runningScene(), second.get());
    EXPECT_EQ(d().sceneStackDepth(), 1u);
    EXPECT_EQ(second->enters, 1);
    second.reset();
    EXPECT_GT(Ref::liveObjects(), before);
    d().replaceScene(Scene::create().get());
    host_->runFrames(1);
    EXPECT_EQ(Ref::liveObjects(), before + 1);  // only the empty scene is left
}

TEST_F(DirectorTest, PushKeepsTheSceneBelowFrozenAndPopReentersIt) {
    RefPtr<Stage> battle = Stage::create(), workshop = Stage::create();
    d().runWithScene(battle.get());
    host_->runFrames(10);
    int ticks = battle->ticks;
    Vec2 at = battle->child()->position();
    d().pushScene(workshop.get());
    host_->runFrames(20);
    EXPECT_EQ(d().sceneStackDepth(), 2u);
    EXPECT_EQ(d().runningScene(), workshop.get());
    EXPECT_EQ(battle->exits, 1);
    EXPECT_FALSE(battle->isRunning());
    EXPECT_EQ(battle->ticks, ticks);
    EXPECT_EQ(battle->child()->position(), at);

    d().popScene();
    host_->runFrames(1);
    EXPECT_EQ(d().runningScene(), battle.get());
    EXPECT_EQ(battle->enters, 2);  // the battle hears that it is on stage again
    EXPECT_EQ(workshop->exits, 1);
    EXPECT_EQ(workshop->child()->numberOfRunningActions(), 0u);  // popped: cleaned up
    EXPECT_FALSE(workshop->child()->isScheduled("tick"));
    EXPECT_EQ(workshop->referenceCount(), 1);  // only the test still holds it
    host_->runFrames(10);
    EXPECT_EQ(battle->ticks, ticks + 11);  // it ticks again from the frame it re-enters
    EXPECT_GT(battle->child()->position().x, at.x);
}

TEST_F(DirectorTest, ChangesRequestedInOneFrameApplyInOrder) {
    RefPtr<Stage> a = Stage::create(), b = Stage::create(), c = Stage::create();
    d().runWithScene(a.get());
    d().pushScene(b.get());
    d().replaceScene(c.get());
    EXPECT_EQ(d().pendingScene(), c.get());
    host_->runFrames(1);
    EXPECT_EQ(d().runningScene(), c.get());
    EXPECT_EQ(d().sceneStackDepth(), 2u);
    EXPECT_EQ(b->enters, 1);
    EXPECT_EQ(b->exits, 1);
    d().popScene();
    EXPECT_EQ(d().pendingScene(), a.get());
    host_->runFrames(1);
    EXPECT_EQ(d().runningScene(), a.get());
}

TEST_F(DirectorTest, PoppingTheLastSceneEndsTheRun) {
    d().runWithScene(Scene::create().get());
    host_->runFrames(1);
    LogCapture log;
    d().popScene();
    host_->runFrames(5);
    EXPECT_TRUE(d().hasEnded());
    EXPECT_EQ(d().frameCount(), 2u);  // the host stops after the ending frame
    EXPECT_TRUE(log.contains("popScene"));
}

TEST_F(DirectorTest, FadeThroughAColourSwitchesAtHalfTime) {
    RecordingRenderer r;
    host_.reset();
    host_ = std::make_unique<HeadlessHost>(HeadlessHost::Options{{100, 100}, 1.0f / 60, {}, &r});
    RefPtr<Stage> a = Stage::create(), b = Stage::create();
    d().runWithScene(a.get());
    host_->runFrames(1);
    d().replaceSceneWithFade(b.get(), 1.0f, {255, 0, 0});
    host_->runFrames(15);  // a quarter in: the old scene under a half-opaque veil
    EXPECT_EQ(d().runningScene(), a.get());
    ASSERT_FALSE(r.quads.empty());
    EXPECT_EQ(r.quads.back().texture, nullptr);
    EXPECT_NEAR(r.quads.back().v[0].color.a, 127, 5);
    host_->runFrames(20);
    EXPECT_EQ(d().runningScene(), b.get());
    EXPECT_EQ(b->enters, 1);
    EXPECT_EQ(a->referenceCount(), 1);  // released by the director at the switch
    ASSERT_FALSE(r.quads.empty());
    EXPECT_LT(r.quads.back().v[0].color.a, 255);  // the new scene shows through again
    host_->runFrames(30);
    EXPECT_TRUE(r.quads.empty());  // the veil is gone once the fade is over
}

TEST_F(DirectorTest, StoppedAnimationRunsNoFrames) {
    RefPtr<Stage> s = Stage::create();
    d().runWithScene(s.get());
    host_->runFrames(1);
    EXPECT_EQ(s->ticks, 1);  // a scene ticks from the frame it enters
    d().stopAnimation();
    host_->runFrames(30);
    EXPECT_EQ(s->ticks, 1);
    EXPECT_EQ(d().frameCount(), 1u);
    d().startAnimation();
    host_->runFrames(3);
    EXPECT_EQ(s->ticks, 4);
}

TEST_F(DirectorTest, ViewSizeAndHostClock) {
    host_.reset();
    host_ = std::make_unique<HeadlessHost>(HeadlessHost::Options{{960, 540}, 1.0f / 30, [] { return int64_t(1234); }, nullptr});
    EXPECT_EQ(d().frameSize(), Size(960, 540));
    EXPECT_EQ(d().visibleSize(), Size(960, 540));
    EXPECT_EQ(d().visibleOrigin(), Vec2(0, 0));
    EXPECT_EQ(wallClockNow(), 1234);
    host_->runSeconds(1.0);
    EXPECT_EQ(d().frameCount(), 30u);
    EXPECT_NEAR(host_->time(), 1.0, 1e-5);
    EXPECT_EQ(Scene::create()->contentSize(), Size(960, 540));
}

}  // namespace
}  // namespace coretest
