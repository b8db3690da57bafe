// The replay file: what the recorder writes reads back as the same run, and a file that is
// damaged anywhere is refused, naming the line.
#include <gtest/gtest.h>

#include "ReplayFile.h"

using namespace replay;

namespace {

// Fills the run with values that are hard to carry through text: a negative seed, fractional and
// off-screen positions, several inputs on one frame, and a store holding newlines, a zero byte and
// a non-UTF-8 byte.
replay::Run sampleRun() {
    replay::Run run;
    run.version = "1.0.0";
    run.seed = -1735948800;
    run.width = 2340;
    run.height = 1080;
    // The store's own text has line ends and an "end 1" line, so it can only be read back by its
    // byte count, not line by line. The zero byte is appended on its own because a string built
    // from a literal would stop there.
    run.store = std::string("towerdef-settings 2\ni maxLevel 3\nend 1\n\n");
    *run.store += '\0';
    *run.store += "\xff tail";  // a damaged store is recorded as it is
    // Frame numbers never go down, and inputs sharing a frame, such as the three on frame 9, must
    // keep their order.
    run.inputs = {{0, {InputKind::down, 10.5f, 1080}},   {3, {InputKind::move, -11.25f, 1900.125f}},
                  {3, {InputKind::up, 2340, 0}},          {9, {InputKind::back}},
                  {9, {InputKind::background}},          {9, {InputKind::foreground}},
                  {70, {InputKind::context}},            {70, {InputKind::down, 1.0e-3f, 3.3f}},
                  {71, {InputKind::cancel}}};
    // Only frames that do not take exactly one step are listed; the parser refuses "3 steps 1" as
    // well as 7 steps.
    run.steps = {{4, 0}, {5, 6}, {70, 2}};
    run.ending = Run::Ending::ended;
    // Well past frame 71, the last one an input names, so the count cannot be recovered from the
    // inputs alone.
    run.frames = 130;
    return run;
}

std::string start(const char* store = "store none\n") {
    return std::string("towerdef-replay 1\nversion 1.0.0\nseed 5\nsize 800 480\n") + store + "run\n";
}

}  // namespace

TEST(ReplayFile, WhatIsWrittenReadsBackAsTheSameRun) {
    for (Run::Ending ending : {Run::Ending::ended, Run::Ending::crashed, Run::Ending::cut}) {
        replay::Run run = sampleRun();
        run.ending = ending;
        if (ending == Run::Ending::crashed) {
            run.signal = 11;
            run.crashStep = 2;
        }
        // No store at all must stay distinct from an empty one, hence the reset rather than an
        // empty string.
        if (ending == Run::Ending::cut) run.store.reset();
        const std::string text = format(run);
        replay::Run back;
        // An empty result from parse means success; otherwise it is the message naming the line.
        ASSERT_EQ(parse(text, back), "") << text;
        EXPECT_EQ(back, run) << text;
        // Writing the parsed run again must give the same bytes, so each run has one written form.
        EXPECT_EQ(format(back), text);
    }
    replay::Run run;
    ASSERT_EQ(parse(start() + "0 end\n", run), "");
    EXPECT_EQ(run.frames, 0u);
    EXPECT_FALSE(run.store);
    // A frame without a steps line counts as one step.
    EXPECT_EQ(run.stepsOf(0), 1);
}

// The lines a recorder writes as a run goes, frame by frame.
TEST(ReplayFile, TheRecordersLinesAreTheFormatsLines) {
    // Each formatter returns the length it wrote, and the string is built from that length, so the
    // one buffer can be reused without relying on a terminator.
    char line[kLineBytes];
    EXPECT_EQ(std::string(line, formatInput(line, {12, {InputKind::down, 568, 400.5f}})), "12 down 568 400.5\n");
    EXPECT_EQ(std::string(line, formatInput(line, {12, {InputKind::foreground}})), "12 foreground\n");
    EXPECT_EQ(std::string(line, formatSteps(line, 99, 0)), "99 steps 0\n");
    EXPECT_EQ(std::string(line, formatMark(line, 600)), "600\n");
    // The largest 64-bit frame number gives the longest number the buffer must hold, though the
    // parser itself already refuses 100000001.
    EXPECT_EQ(std::string(line, formatEnd(line, 18446744073709551615ull)), "18446744073709551615 end\n");
    EXPECT_EQ(std::string(line, formatCrash(line, 7, 6, 3)), "7 crash 6 3\n");
    // The clock moves by whole game seconds of 60 steps: 59 steps add nothing, 3600 add 60.
    EXPECT_EQ(recordedClock(100, 0), 100);
    EXPECT_EQ(recordedClock(100, 59), 100);
    EXPECT_EQ(recordedClock(100, 3600), 160);
}

// Killed outright, a run ends with its last line: it plays to the frames that line names.
TEST(ReplayFile, ARunWithoutItsLastLinePlaysToWhatItsLinesName) {
    struct Case {
        const char* lines;
        uint64_t frames;
    };
    // An input on frame F shows only that F frames ran before it, so "0 down 1 1" gives 0 and "61
    // back" gives 61. A steps line is written once its frame has run, so "60 steps 2" gives 61. A
    // bare number is the count itself.
    const Case cases[] = {
        {"", 0},
        {"0 down 1 1\n", 0},
        {"60\n", 60},
        {"60\n61 back\n", 61},
        {"60\n60 steps 2\n", 61},
        {"5 down 1 1\n120\n", 120},
    };
    for (const Case& c : cases) {
        replay::Run run;
        ASSERT_EQ(parse(start() + c.lines, run), "") << c.lines;
        EXPECT_EQ(run.ending, Run::Ending::cut) << c.lines;
        EXPECT_EQ(run.frames, c.frames) << c.lines;
    }
}

TEST(ReplayFile, ADamagedFileIsRefusedNamingItsLine) {
    struct Case {
        std::string text;
        const char* says;
    };
    const std::string h = start();
    // After "3 steps 2" frame 3 is over and 4 frames have run, so another line for frame 3 is
    // refused. Control characters are shown as "?" in the message, as in "back?" for a carriage
    // return.
    const Case cases[] = {
        {"", "the file is empty"},
        {"towerdef-replay 2\n", "line 1: not a towerdef replay"},
        {"towerdef-replay 1\nversion\n", "line 2: the version is not one plain word"},
        {"towerdef-replay 1\nversion 1.0/../x\n", "line 2: the version is not one plain word"},
        {"towerdef-replay 1\nseed 5\n", "line 2: not the \"version\" line"},
        {"towerdef-replay 1\nversion 1\nseed 5x\n", "line 3: the seed is not a whole number"},
        {"towerdef-replay 1\nversion 1\nseed 99999999999999999999\n", "line 3: the seed"},
        {"towerdef-replay 1\nversion 1\nseed 5\nsize 0 480\n", "line 4: the size"},
        {"towerdef-replay 1\nversion 1\nseed 5\nsize 9000 480\n", "line 4: the size"},
        {"towerdef-replay 1\nversion 1\nseed 5\nsize 800 480\nstore -1\n", "line 5: not \"store none\""},
        {"towerdef-replay 1\nversion 1\nseed 5\nsize 800 480\nstore 1048578\n", "line 5: not \"store none\""},
        {"towerdef-replay 1\nversion 1\nseed 5\nsize 800 480\nstore 10\nshort\n", "line 5: the store's 10 bytes"},
        {"towerdef-replay 1\nversion 1\nseed 5\nsize 800 480\nstore 2\nabc\nrun\n", "line 5: the store's 2 bytes"},
        {"towerdef-replay 1\nversion 1\nseed 5\nsize 800 480\nstore none\n", "line 5: the file ends before its \"run\" line"},
        {h + "0 down 1 1", "line 7: the last line has no line end"},
        {h + "x down 1 1\n", "line 7: does not start with a frame number"},
        {h + "-1 back\n", "line 7: does not start with a frame number"},
        {h + "01 back\n", "line 7: does not start with a frame number"},
        {h + "100000001 back\n", "line 7: does not start with a frame number"},
        {h + "3 jump\n", "line 7: \"jump\" is not an input"},
        {h + "3 down 1\n", "line 7: not \"F down X Y\""},
        {h + "3 down 65537 1\n", "line 7: not \"F down X Y\""},
        {h + "3 move -1 -70000\n", "line 7: not \"F move X Y\""},
        {h + "3 up 1 nan\n", "line 7: not \"F up X Y\""},
        {h + "3 up 1 1e9\n", "line 7: not \"F up X Y\""},
        {h + "3 up 1 +3\n", "line 7: not \"F up X Y\""},
        {h + "3 back 1\n", "line 7: not \"F back\""},
        {h + "3  back\n", "line 7: \"\" is not an input"},
        {h + "3 back\r\n", "line 7: \"back?\" is not an input"},
        {h + "3 \x1b[2J\n", "line 7: \"?[2J\" is not an input"},
        {h + "3 steps 1\n", "line 7: not \"F steps N\""},
        {h + "3 steps 7\n", "line 7: not \"F steps N\""},
        {h + "9 back\n3 back\n", "line 8: frame 3 after 9 frames have run"},
        {h + "3 steps 2\n3 back\n", "line 8: frame 3 after 4 frames have run"},
        {h + "3 steps 2\n3 steps 0\n", "line 8: frame 3 after 4 frames have run"},
        {h + "60\n59 back\n", "line 8: frame 59 after 60 frames"},
        {h + "3 end\n4 back\n", "line 8: a line after the run's last"},
        {h + "3 crash 11\n", "line 7: not \"F crash SIGNAL STEP\""},
        {h + "3 crash 65 1\n", "line 7: not \"F crash SIGNAL STEP\""},
        {h + std::string(300, '1') + "\n", "line 7: a line of 300 characters"},
    };
    for (const Case& c : cases) {
        replay::Run run;
        EXPECT_EQ(parse(c.text, run).substr(0, std::string(c.says).size()), c.says) << c.text;
    }
}
