// SAX parser: what reaches the delegate, text delivery, UTF-8 only, and bad files.
#include <gtest/gtest.h>

#include "base/Log.h"
#include "resources/SaxParser.h"
#include "test_resources_util.h"

using namespace engine;

namespace {

// Records events as "<name a=v>", "text", "</name>".
class Recorder : public SaxDelegate {
public:
    std::vector<std::string> events;
    void startElement(const char* name, const char** attrs) override {
        std::string e = std::string("<") + name;
        // The list is flat and ends with a null: {"E_ID", "1", "E_HP", "75.9", null} is walked in
        // steps of two and gives " E_ID=1 E_HP=75.9".
        for (int i = 0; attrs[i]; i += 2) e += std::string(" ") + attrs[i] + "=" + attrs[i + 1];
        events.push_back(e + ">");
    }
    void endElement(const char* name) override { events.push_back(std::string("</") + name + ">"); }
    // The text is taken by its length, with no reliance on a terminating zero.
    void textHandler(const char* text, int length) override { events.emplace_back(text, size_t(length)); }
};

// Runs one document through a new parser and returns the events it caused. Pass ok to learn
// whether parsing succeeded; with null the result is dropped and only the events tell. The file
// name is fixed, so tests can look for "test.xml" in the log.
std::vector<std::string> parse(const std::string& xml, bool* ok = nullptr) {
    SaxParser p;
    EXPECT_TRUE(p.init("UTF-8"));
    Recorder r;
    p.setDelegate(&r);
    bool result = p.parseData(xml.data(), xml.size(), "test.xml");
    if (ok) *ok = result;
    return r.events;
}

TEST(SaxParser, AttributesAndChildElementsBothReachTheDelegate) {
    auto ev = parse("<root>\n  <EnemyDate E_ID=\"1\" E_HP=\"75.9\">\n    <E_SP>2.5</E_SP>\n"
                    "  </EnemyDate>\n</root>\n");
    std::vector<std::string> want = {"<root>", "<EnemyDate E_ID=1 E_HP=75.9>", "<E_SP>", "2.5",
                                     "</E_SP>", "</EnemyDate>", "</root>"};
    EXPECT_EQ(ev, want);  // no white-space text between the elements
}

TEST(SaxParser, TextSplitAcrossBuffersAndEntitiesArrivesWhole) {
    // Text this long, followed by entities and a two-byte character, must still come as a single
    // event: three in all, with the start and end tags. A delegate may therefore treat each call
    // as the complete run of text.
    std::string longText(20000, 'x');
    longText += "&amp;y&lt;\xC3\xA9";
    auto ev = parse("<a>" + longText + "</a>");
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[1], std::string(20000, 'x') + "&y<\xC3\xA9");
}

TEST(SaxParser, OnlyUtf8ParsersCanBeMade) {
    SaxParser p;
    LogCapture logs;
    EXPECT_FALSE(p.init("ISO-8859-1"));
    EXPECT_FALSE(p.init(nullptr));
    // The same parser accepts a good encoding after two refusals, and the name is matched without
    // regard to case.
    EXPECT_TRUE(p.init("utf-8"));
    EXPECT_EQ(logs.count("refused"), 2u);
}

TEST(SaxParser, BadDataGivesOneLineNamingTheFileAndTheReason) {
    struct Case {
        const char* what;
        std::string xml;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", "", "empty"},
        {"truncated", "<root><row a=\"1\">", "no element found"},
        {"not well-formed", "<root><a></b></root>", "mismatched tag"},
        {"junk after root", "<root/><root/>", "junk after document element"},
        {"bad attribute", "<root a=1/>", "not well-formed"},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps the count of one line from including earlier cases.
        LogCapture logs;
        bool ok = true;
        parse(c.xml, &ok);
        EXPECT_FALSE(ok) << c.what;
        ASSERT_EQ(logs.lines().size(), 1u) << c.what;
        EXPECT_NE(logs.lines()[0].find("test.xml"), std::string::npos) << c.what;
        EXPECT_NE(logs.lines()[0].find(c.reason), std::string::npos) << c.what << ": " << logs.lines()[0];
    }
}

TEST(SaxParser, ParseResolvesThroughFileUtilsAndReportsMissingFiles) {
    restest::resetResources();
    restest::ScratchDir dir;
    dir.write("xml/t.xml", "<r><row k=\"v\"/></r>");
    FileUtils::instance().setResourceRoot(dir.path());
    SaxParser p;
    p.init("UTF-8");
    Recorder r;
    p.setDelegate(&r);
    EXPECT_TRUE(p.parse("xml/t.xml"));
    // An element closed in its own tag still gives both a start and an end event: r, row, /row,
    // /r.
    EXPECT_EQ(r.events.size(), 4u);
    // Capturing starts after the good parse, so the single line counted below belongs to the
    // missing file.
    LogCapture logs;
    EXPECT_FALSE(p.parse("xml/none.xml"));
    EXPECT_TRUE(logs.contains("xml/none.xml"));
    EXPECT_EQ(logs.lines().size(), 1u);
}

}  // namespace
