// SAX parser on expat. Character data is gathered until the next tag so that the delegate
// sees each run of text once, whole, however expat split it.
#include "resources/SaxParser.h"

#include <algorithm>
#include <expat.h>
#include <strings.h>

#include "base/Log.h"
#include "resources/FileUtils.h"

namespace engine {

namespace {

// Feeds a buffer to expat in pieces of at most this many bytes and turns expat's callbacks into
// delegate calls. Character data collects in a ParseState, handed to expat as user data, and is
// flushed before each start or end tag, so the delegate gets the text ahead of the tag that closes
// it. init() has to accept the encoding before either parse call can succeed.
constexpr size_t kChunk = 8192;

struct ParseState {
    SaxDelegate* delegate;
    std::string text;

    // An empty run counts as blank too, so adjacent tags cause no text call. A run with any other
    // character is passed on with its surrounding white space intact.
    void flushText() {
        bool blank = std::all_of(text.begin(), text.end(), [](char c) {
            return c == ' ' || c == '\t' || c == '\n' || c == '\r';
        });
        if (!blank && delegate) delegate->textHandler(text.data(), int(text.size()));
        text.clear();
    }
};

void XMLCALL onStart(void* user, const XML_Char* name, const XML_Char** attrs) {
    auto* s = static_cast<ParseState*>(user);
    s->flushText();
    if (s->delegate) s->delegate->startElement(name, attrs);
}

void XMLCALL onEnd(void* user, const XML_Char* name) {
    auto* s = static_cast<ParseState*>(user);
    s->flushText();
    if (s->delegate) s->delegate->endElement(name);
}

// For "a&amp;b" expat reports the entity apart from its neighbours; appending joins the pieces to
// "a&b".
void XMLCALL onText(void* user, const XML_Char* text, int len) {
    static_cast<ParseState*>(user)->text.append(text, size_t(len));
}

}  // namespace

bool SaxParser::init(const char* encoding) {
    // The comparison ignores case, so "utf-8" passes; null is refused.
    ready_ = encoding && ::strcasecmp(encoding, "UTF-8") == 0;
    if (!ready_) log("SaxParser: encoding \"%s\" refused: only UTF-8 is read", encoding ? encoding : "");
    return ready_;
}

bool SaxParser::parse(const std::string& name) {
    auto bytes = FileUtils::instance().readFile(name);
    if (!bytes) return false;  // readFile logged it
    return parseData(reinterpret_cast<const char*>(bytes->data()), bytes->size(), name);
}

bool SaxParser::parseData(const char* data, size_t size, const std::string& nameForLog) {
    if (!ready_) {
        log("SaxParser: %s: parser not initialised for UTF-8", nameForLog.c_str());
        return false;
    }
    // With no bytes the loop below would not run, expat would never see a final piece, and the
    // result would stay true.
    if (size == 0) {
        log("SaxParser: %s: empty file", nameForLog.c_str());
        return false;
    }
    XML_Parser p = XML_ParserCreate("UTF-8");
    if (!p) {
        log("SaxParser: %s: out of memory", nameForLog.c_str());
        return false;
    }
    ParseState state{delegate_, {}};
    XML_SetUserData(p, &state);
    XML_SetElementHandler(p, onStart, onEnd);
    XML_SetCharacterDataHandler(p, onText);
    bool ok = true;
    // For 10000 bytes the pieces are 8192 and 1808, and only the second is marked final. That mark
    // lets expat report elements left open at the end.
    for (size_t at = 0; ok && at < size; at += kChunk) {
        size_t n = std::min(kChunk, size - at);
        ok = XML_Parse(p, data + at, int(n), at + n == size) != XML_STATUS_ERROR;
    }
    if (!ok) {
        // The position and error code are read from the parser, so this has to come before it is
        // freed.
        log("SaxParser: %s: line %lu: %s", nameForLog.c_str(),
            static_cast<unsigned long>(XML_GetCurrentLineNumber(p)),
            XML_ErrorString(XML_GetErrorCode(p)));
    }
    XML_ParserFree(p);
    return ok;
}

}  // namespace engine
