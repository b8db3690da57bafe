// Action timing, composition and the actions that change or remove their own node.
#include <cmath>

#include "core_test_util.h"
#include "actions/Actions.h"
#include "director/Director.h"
#include "scene/Node.h"
#include "scene/Sprite.h"
#include "schedule/Action.h"
#include "schedule/Scheduler.h"

namespace coretest {
namespace {

// Hands actions to nodes, steps a headless host in frames of 1/60 s, and compares position, scale,
// opacity, rotation, tags or the number of running actions with values worked out from the frame
// count. Actions advance only while their node is in the running scene, so the tests add the node
// to scene() before the frames that count. The lifetime tests compare two readings of
// Ref::liveObjects(), and where the first is taken decides what must be gone by the second.
class ActionTest : public CoreTest {};

// Frames until the node's actions are all done, at most `limit`.
unsigned framesUntilIdle(HeadlessHost& host, Node* n, unsigned limit = 1000) {
    unsigned frames = 0;
    // The count is checked before a frame is run, so an idle node gives 0. The limit keeps an
    // action that never ends from hanging the test; the result is then the limit itself.
    while (n->numberOfRunningActions() > 0 && frames < limit) {
        host.runFrames(1);
        ++frames;
    }
    return frames;
}

TEST_F(ActionTest, SequenceLastsTheSumOfItsStepsAtEveryTimeScale) {
    struct Case { float scale; unsigned frames; };
    // The steps last 0.5 + 0.8 + 0.3 = 1.6 s, which is 96 frames at 60 per second. Doubling the
    // time scale halves that to 48, and halving it gives 192.
    for (Case c : {Case{1, 96}, Case{2, 48}, Case{0.5f, 192}}) {
        SCOPED_TRACE(c.scale);
        RefPtr<Sprite> s = Sprite::create();
        scene()->addChild(s.get());
        Director::instance().scheduler().setTimeScale(c.scale);
        s->runAction(Sequence::create({MoveTo::create(0.5f, {100, 50}), DelayTime::create(0.8f),
                                       FadeOut::create(0.3f)}).get());
        unsigned f = framesUntilIdle(host(), s.get());
        // One frame of slack allows for rounding when many small float steps are summed.
        EXPECT_NEAR(double(f), double(c.frames), 1.0);
        EXPECT_EQ(s->position(), Vec2(100, 50));
        EXPECT_EQ(s->opacity(), 0);
        s->removeFromParent();
    }
}

TEST_F(ActionTest, LeftoverTimeOfAStepPassesToTheNext) {
    // With 1/60 s frames a 0.025 s move ends mid-frame; the move by that follows must
    // already have used the rest of that frame.
    RefPtr<Node> n = Node::create();
    scene()->addChild(n.get());
    n->runAction(Sequence::create({MoveBy::create(0.025f, {0, 0}), MoveBy::create(1.0f, {600, 0})}).get());
    host().runFrames(2);  // 2/60 s = 0.025 + 0.00833
    // The second frame ends at 0.0333 s, 0.00833 s past the first move, so x is about 5. If the
    // rest of the frame were dropped, x would still be 0 here.
    EXPECT_NEAR(n->position().x, 600 * (2.0f / 60 - 0.025f), 0.05f);
}

TEST_F(ActionTest, PropertyActionsReachTheirTargets) {
    RefPtr<Node> n = Node::create();
    scene()->addChild(n.get());
    n->setPosition(10, 10);
    // Starting from fully transparent makes the fade in visible in the check for 255.
    n->setOpacity(0);
    n->runAction(Spawn::create({MoveBy::create(0.5f, {20, -10}), ScaleTo::create(0.25f, 2, 3),
                                FadeIn::create(0.1f), RotateTo::create(0.4f, 90)}).get());
    host().runFrames(15);  // halfway through the move, the scale done
    // 15 frames are 0.25 s, half of the 0.5 s move: 10 + 20 / 2 = 20.
    EXPECT_NEAR(n->position().x, 20, 0.01f);
    EXPECT_FLOAT_EQ(n->scaleX(), 2);
    EXPECT_FLOAT_EQ(n->scaleY(), 3);
    EXPECT_EQ(n->opacity(), 255);
    // The group lasts as long as its longest member: 0.5 s is 30 frames, of which 15 have run.
    EXPECT_EQ(framesUntilIdle(host(), n.get()), 15u);
    EXPECT_EQ(n->position(), Vec2(30, 0));
    EXPECT_FLOAT_EQ(n->rotation(), 90);
}

TEST_F(ActionTest, RepeatedRotateToKeepsSpinning) {
    RefPtr<Node> n = Node::create();
    scene()->addChild(n.get());
    n->runAction(RepeatForever::create(RotateTo::create(1.0f, 720)).get());
    host().runFrames(30);
    EXPECT_NEAR(n->rotation(), 360, 0.5f);
    host().runFrames(60);  // into the second turn: from 0 again, not standing at 720
    EXPECT_NEAR(n->rotation(), 360, 0.5f);
}

TEST_F(ActionTest, RepeatRunsItsActionNTimesThenStops) {
    RefPtr<Node> n = Node::create();
    scene()->addChild(n.get());
    int calls = 0;
    // Three rounds of 0.1 s take about 18 frames, so the 100 frames run below leave ample room for
    // a wrong fourth call to show.
    n->runAction(Repeat::create(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })}), 3).get());
    host().runFrames(100);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, CallbackGetsItsNodeAndMayRemoveIt) {
    RefPtr<Node> parent = Node::create();
    scene()->addChild(parent.get());
    Node* child = Node::create().detach();  // owned by the parent only
    parent->addChild(child);
    // Gives up the reference left over from creation. This must come after addChild, because
    // before it that reference is the only one and releasing it would destroy the child.
    child->release();
    Node* seen = nullptr;
    // Read with the child alive but before its actions exist. The child's end lowers the count by
    // one, so even a single leaked action would bring it back to this value and fail the EXPECT_LT
    // below.
    long live = Ref::liveObjects();
    child->runAction(Sequence::create({DelayTime::create(0.05f), CallFunc::create([&](Node* n) {
                                           seen = n;
                                           n->removeFromParent();
                                       }),
                                       MoveBy::create(1, {5, 5})}).get());
    host().runFrames(10);
    // The child is already destroyed here, so the two pointers may be compared but not followed.
    EXPECT_EQ(seen, child);
    EXPECT_EQ(parent->childCount(), 0u);
    EXPECT_LT(Ref::liveObjects(), live);  // the child and its actions are gone
}

TEST_F(ActionTest, RemoveSelfInsideARepeatForeverEndsCleanly) {
    RefPtr<Node> n = Node::create();
    scene()->addChild(n.get());
    // The removal comes after 0.1 s, about 6 frames, in the middle of a round that would otherwise
    // start again. The test's own RefPtr keeps the node alive so that it can be inspected
    // afterwards.
    n->runAction(RepeatForever::create(Sequence::create({DelayTime::create(0.1f), RemoveSelf::create()})).get());
    host().runFrames(10);
    EXPECT_EQ(n->parent(), nullptr);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
    n->removeFromParent();  // a second removal is harmless
}

TEST_F(ActionTest, ACallbackMayStopTheSequenceThatRunsIt) {
    RefPtr<Node> n = Node::create();
    scene()->addChild(n.get());
    long live = Ref::liveObjects();
    Action* seq = nullptr;
    int after = 0;
    // Only the manager holds the sequence: stopping it must not free it under its own step.
    seq = n->runAction(Sequence::create({DelayTime::create(0.05f), CallFunc::create([&](Node* t) { t->stopAction(seq); }),
                                         CallFunc::create([&] { ++after; })}).get());
    host().runFrames(10);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
    // The first reading included the node, which is still held, so equal counts mean that the
    // sequence and its steps have been freed.
    EXPECT_EQ(Ref::liveObjects(), live);
}

TEST_F(ActionTest, StoppingOneActionLeavesTheOthers) {
    RefPtr<Node> n = Node::create();
    scene()->addChild(n.get());
    Action* move = n->runAction(MoveBy::create(1, {60, 0}).get());
    // The two moves use different axes, so the effect of stopping one can be told from the
    // progress of the other.
    n->runAction(MoveBy::create(1, {0, 60}).get())->setTag(7);
    host().runFrames(30);
    n->stopAction(move);
    n->stopActionByTag(99);  // unknown tag: nothing
    host().runFrames(30);
    // The x move was stopped after 30 of its 60 frames and stays at 30, while the y move ran all
    // 60 frames.
    EXPECT_NEAR(n->position().x, 30, 0.01f);
    EXPECT_NEAR(n->position().y, 60, 0.01f);
    n->runAction(MoveBy::create(1, {60, 0}).get());
    // Stopped before any frame has run, so the new move adds nothing to x.
    n->stopAllActions();
    host().runFrames(5);
    EXPECT_NEAR(n->position().x, 30, 0.01f);
}

TEST_F(ActionTest, ActionsWaitUntilTheirNodeRuns) {
    RefPtr<Node> n = Node::create();
    n->runAction(MoveBy::create(0.5f, {30, 0}).get());
    host().runFrames(10);
    EXPECT_EQ(n->position(), Vec2(0, 0));
    scene()->addChild(n.get());
    host().runFrames(15);
    EXPECT_NEAR(n->position().x, 15, 0.01f);
    n->removeFromParent(false);  // kept for later: paused, not stopped
    host().runFrames(15);
    EXPECT_NEAR(n->position().x, 15, 0.01f);
    scene()->addChild(n.get());
    // Only frames spent in the scene count: 15 before the removal and 15 after it make up the 0.5
    // s move, and the 15 in between are not caught up.
    host().runFrames(15);
    EXPECT_NEAR(n->position().x, 30, 0.01f);
}

TEST_F(ActionTest, AnActionRunOnASecondNodeRunsAsACopy) {
    RefPtr<Node> a = Node::create(), b = Node::create();
    scene()->addChild(a.get());
    scene()->addChild(b.get());
    RefPtr<MoveBy> move = MoveBy::create(0.5f, {10, 0});
    a->runAction(move.get());
    // The same object is handed over while it is still running on the first node. Both nodes must
    // cover the full distance, so neither run may disturb the other.
    b->runAction(move.get());
    host().runFrames(30);
    EXPECT_EQ(a->position(), Vec2(10, 0));
    EXPECT_EQ(b->position(), Vec2(10, 0));
}

// Tags are kept apart from the actions; a new action in a dead one's memory starts untagged.
TEST_F(ActionTest, TagsBelongToTheirActionAlone) {
    long live = Ref::liveObjects();
    {
        RefPtr<MoveBy> tagged = MoveBy::create(1, {1, 0});
        tagged->setTag(42);
        EXPECT_EQ(tagged->tag(), 42);
        EXPECT_EQ(cloneAction(*tagged)->tag(), -1);
    }
    // Each temporary dies before the next is made, and all have the size of the tagged action just
    // freed, so its memory is likely to be reused. A tag left behind under that address would show
    // up here.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(MoveBy::create(1, {1, 0})->tag(), -1);
    RefPtr<Node> n = Node::create();
    scene()->addChild(n.get());
    Action* a = n->runAction(DelayTime::create(1).get());
    a->setTag(5);
    // The second tag replaces the first, so looking up 5 finds nothing.
    a->setTag(6);
    EXPECT_EQ(n->getActionByTag(5), nullptr);
    EXPECT_EQ(n->getActionByTag(6), a);
    // -1 is the value an untagged action reports, so setting it takes the tag away.
    a->setTag(-1);
    EXPECT_EQ(n->getActionByTag(6), nullptr);
    n->removeFromParent();
    n.reset();
    EXPECT_EQ(Ref::liveObjects(), live);
}

// A copy of a sequence made mid-way starts from its first step.
TEST_F(ActionTest, ACopiedSequenceRunsAllItsSteps) {
    RefPtr<Node> a = Node::create(), b = Node::create();
    scene()->addChild(a.get());
    scene()->addChild(b.get());
    // The null step is skipped and adds no time: the duration checked below is 0.25 + 0.25.
    RefPtr<Sequence> seq = Sequence::create({MoveBy::create(0.25f, {10, 0}), nullptr,
                                             MoveBy::create(0.25f, {0, 10})});
    a->runAction(seq.get());
    // 20 frames are 0.33 s, which puts the original in its second step. A copy that inherited this
    // progress would finish early and miss the move along x.
    host().runFrames(20);
    b->runAction(seq.get());
    EXPECT_NEAR(seq->duration(), 0.5f, 1e-6f);
    EXPECT_NEAR(double(framesUntilIdle(host(), b.get())), 30.0, 1.0);
    EXPECT_EQ(a->position(), Vec2(10, 10));
    EXPECT_EQ(b->position(), Vec2(10, 10));
}

}  // namespace
}  // namespace coretest
