// Frame animation: the frame shown at each moment, loops, restoring the original frame.
#include "core_test_util.h"
#include "actions/Actions.h"
#include "actions/Animate.h"
#include "actions/FiniteTimeAction.h"
#include "base/Log.h"
#include "director/Director.h"
#include "render/SpriteFrame.h"
#include "scene/Node.h"
#include "scene/Sprite.h"
#include "schedule/Scheduler.h"

namespace coretest {
namespace {

class AnimateTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        tex_ = solidTexture(64, 16);
        for (int i = 0; i < 4; ++i) frames_.push_back(SpriteFrame::create(tex_.get(), Rect(float(i * 16), 0, 16, 16)));
        original_ = SpriteFrame::create(tex_.get(), Rect(0, 0, 8, 8));
        sprite_ = Sprite::createWithSpriteFrame(original_.get());
        scene()->addChild(sprite_.get());
    }
    void TearDown() override {
        sprite_.reset();
        original_.reset();
        frames_.clear();
        tex_.reset();
        CoreTest::TearDown();
    }
    int shown() const {
        for (size_t i = 0; i < frames_.size(); ++i)
            if (sprite_->isFrameDisplayed(frames_[i].get())) return int(i);
        return sprite_->isFrameDisplayed(original_.get()) ? -1 : -2;
    }
    RefPtr<Texture2D> tex_;
    std::vector<RefPtr<SpriteFrame>> frames_;
    RefPtr<SpriteFrame> original_;
    RefPtr<Sprite> sprite_;
};

TEST_F(AnimateTest, ShowsFrameKFromKTimesTheDelay) {
    // 0.1 s per frame at 60 fps: six frames each; two loops; -1 is the original frame.
    sprite_->runAction(Animate::create(Animation::create(frames_, 0.1f, 2, true).get()).get());
    EXPECT_EQ(shown(), 0);  // from the start
    struct Step { unsigned frames; int expect; };
    const Step steps[] = {{5, 0}, {1, 1}, {5, 1}, {1, 2}, {6, 3}, {6, 0}, {18, 3}, {5, 3}, {1, -1}, {10, -1}};
    unsigned at = 0;
    for (Step s : steps) {
        host().runFrames(s.frames);
        at += s.frames;
        EXPECT_EQ(shown(), s.expect) << "after " << at << " frames";
    }
}

TEST_F(AnimateTest, WithoutRestoreTheLastFrameStaysAndStoppingMidwayRestores) {
    sprite_->runAction(Animate::create(Animation::create(frames_, 0.05f).get()).get());
    host().runFrames(30);
    EXPECT_EQ(shown(), 3);
    sprite_->runAction(Animate::create(Animation::create(frames_, 0.05f, 1, true).get()).get());
    host().runFrames(4);
    EXPECT_EQ(shown(), 1);
    sprite_->stopAllActions();  // restores what was shown when the animation began
    EXPECT_EQ(shown(), 3);
}

TEST_F(AnimateTest, LoopsForeverAndFreezesWhilePaused) {
    sprite_->runAction(RepeatForever::create(Animate::create(Animation::create(frames_, 0.1f).get())).get());
    host().runFrames(6 * 4 * 3 + 13);  // three rounds and a bit
    EXPECT_EQ(shown(), 2);
    sprite_->pauseSchedulerAndActions();
    host().runFrames(60);
    EXPECT_EQ(shown(), 2);
    sprite_->resumeSchedulerAndActions();
    host().runFrames(5);
    EXPECT_EQ(shown(), 3);
}

// An animation skips the frame sums of steps that change nothing; beside one that works out
// every step in full, it shows the same frame in every frame, round after round, at the
// game's delays and at the time scales of fast play.
class FullStepAnimate : public Animate {
public:
    explicit FullStepAnimate(Animation* a) : Animate(a) {}
    float stepReturningOvershoot(float dt) override { return FiniteTimeAction::stepReturningOvershoot(dt); }
    void restart() override { FiniteTimeAction::restart(); }
};

TEST_F(AnimateTest, SkippedStepsShowWhatFullStepsShow) {
    for (float scale : {1.0f, 2.0f, 3.0f}) {
        Director::instance().scheduler().setTimeScale(scale);
        for (float delay : {0.05f, 0.06f, 0.08f, 0.1f, 0.13f, 0.15f, 0.18f, 0.3f, 1.0f / 60}) {
            RefPtr<Sprite> fast = Sprite::createWithSpriteFrame(original_.get());
            RefPtr<Sprite> full = Sprite::createWithSpriteFrame(original_.get());
            scene()->addChild(fast.get());
            scene()->addChild(full.get());
            RefPtr<Animation> a = Animation::create(frames_, delay, 3);
            fast->runAction(RepeatForever::create(Animate::create(a.get())).get());
            full->runAction(RepeatForever::create(RefPtr<FiniteTimeAction>(new FullStepAnimate(a.get()))).get());
            for (int f = 0; f < 900; ++f) {
                host().runFrames(1);
                ASSERT_EQ(fast->spriteFrame(), full->spriteFrame()) << "delay " << delay << " scale " << scale << " frame " << f;
            }
            fast->removeFromParent();
            full->removeFromParent();
        }
    }
    Director::instance().scheduler().setTimeScale(1);
}

TEST_F(AnimateTest, OnANodeThatIsNotASpriteItLogsAndDoesNothing) {
    RefPtr<Node> plain = Node::create();
    scene()->addChild(plain.get());
    LogCapture log;
    plain->runAction(Animate::create(Animation::create(frames_, 0.1f).get()).get());
    host().runFrames(30);
    EXPECT_TRUE(log.contains("not a sprite"));
    EXPECT_EQ(plain->numberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace coretest
