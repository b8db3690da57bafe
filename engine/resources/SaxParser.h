// SAX XML parser on expat. Only UTF-8 is accepted: init() with another encoding fails.
// Text that is only white space between elements is not reported; text split across
// buffers (or around entities) is delivered to the delegate whole, once per run.
#pragma once

#include <string>

namespace engine {

class SaxDelegate {
public:
    virtual ~SaxDelegate() = default;
    // attrs: name, value, name, value, ..., nullptr.
    virtual void startElement(const char* name, const char** attrs) = 0;
    virtual void endElement(const char* name) = 0;
    virtual void textHandler(const char* text, int length) = 0;
};

class SaxParser {
public:
    bool init(const char* encoding);
    void setDelegate(SaxDelegate* d) { delegate_ = d; }
    // Resolves the name through FileUtils. False (with a log line naming the file and the
    // reason) when missing, empty or not well-formed; events already delivered stay.
    bool parse(const std::string& name);
    bool parseData(const char* data, size_t size, const std::string& nameForLog = "<memory>");

private:
    SaxDelegate* delegate_ = nullptr;
    bool ready_ = false;
};

}  // namespace engine
