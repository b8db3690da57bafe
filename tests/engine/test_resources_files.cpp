// FileUtils: search-path order, root fallback, refusal of names that leave the root.
#include <gtest/gtest.h>

#include "base/Log.h"
#include "test_resources_util.h"

using namespace engine;

namespace {

// Checks how FileUtils turns a resource name into a path, and which names it refuses. The fixture
// builds a scratch folder with the same name, a.txt, in the root and in two subfolders, with
// different text in each, so the text read tells which folder won. FileUtils is shared by the
// whole program, so its state is reset before each test and the root pointed at that test's own
// folder.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        restest::resetResources();
        dir.write("a.txt", "root");
        dir.write("first/a.txt", "first");
        dir.write("second/a.txt", "second");
        dir.write("second/b.txt", "second-b");
        dir.write("first/sub/c.txt", "c");
        FileUtils::instance().setResourceRoot(dir.path());
    }
    restest::ScratchDir dir;
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderThenTheRoot) {
    FileUtils& fu = FileUtils::instance();
    EXPECT_EQ(fu.readText("a.txt"), "root");
    fu.addSearchPath("second");
    fu.addSearchPath("first");
    // second was added first and wins, though first has the file too; the root's copy now comes
    // last.
    EXPECT_EQ(fu.readText("a.txt"), "second");
    EXPECT_EQ(fu.readText("b.txt"), "second-b");
    // second has no such file, so the search goes on to first.
    EXPECT_EQ(fu.fullPath("sub/c.txt"), dir.file("first/sub/c.txt"));
    fu.clearSearchPaths();
    EXPECT_EQ(fu.readText("a.txt"), "root");
}

TEST_F(FileUtilsTest, NamesLeavingTheRootAreRefusedWithALogLine) {
    dir.write("outside.txt", "x");
    // With the root one level down, outside.txt exists just above it. The refusals are thus about
    // the name and not about a missing file.
    FileUtils::instance().setResourceRoot(dir.file("first"));
    struct Case {
        const char* name;
        // What counts is where the steps lead: sub/../a.txt goes one down and one up and stays
        // inside, while sub/../../outside.txt ends one level above the root.
        bool refused;
    };
    const Case cases[] = {
        {"../outside.txt", true},       {"sub/../../outside.txt", true},
        {"/etc/passwd", true},          {"sub/../a.txt", false},
        {"./a.txt", false},             {"sub/./c.txt", false},
    };
    for (const Case& c : cases) {
        // A new capture for each name, so the count below is for that name alone.
        LogCapture logs;
        std::string p = FileUtils::instance().fullPath(c.name);
        EXPECT_EQ(p.empty(), c.refused) << c.name;
        EXPECT_EQ(logs.count("refused"), c.refused ? 1u : 0u) << c.name;
        if (c.refused) {
            EXPECT_TRUE(logs.contains(c.name)) << c.name;
        }
    }
}

TEST_F(FileUtilsTest, MissingFileGivesNulloptAndNamesTheFile) {
    LogCapture logs;
    EXPECT_FALSE(FileUtils::instance().readFile("nope/missing.bin"));
    EXPECT_FALSE(FileUtils::instance().exists("nope/missing.bin"));
    // One line for the two calls: readFile reports the missing file, and exists merely answers no.
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_NE(logs.lines()[0].find("nope/missing.bin"), std::string::npos);
}

TEST_F(FileUtilsTest, SearchPathThatLeavesTheRootIsNotAdded) {
    LogCapture logs;
    FileUtils::instance().addSearchPath("../elsewhere");
    FileUtils::instance().addSearchPath("/abs");
    EXPECT_TRUE(FileUtils::instance().searchPaths().empty());
    // One line for each refused path, the one climbing out and the absolute one.
    EXPECT_EQ(logs.count("refused"), 2u);
}

}  // namespace
