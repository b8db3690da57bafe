// The SAX parser with a delegate that checks what it is given.
#include <cstring>

#include "FuzzCommon.h"
#include "resources/SaxParser.h"

namespace {

class Checker : public engine::SaxDelegate {
public:
    int depth = 0;
    void startElement(const char* name, const char** attrs) override {
        ++depth;
        size_t n = std::strlen(name);
        for (int i = 0; attrs[i]; i += 2) n += std::strlen(attrs[i]) + std::strlen(attrs[i + 1]);
        (void)n;
    }
    void endElement(const char*) override {
        if (--depth < 0) __builtin_trap();  // more ends than starts
    }
    void textHandler(const char* text, int length) override {
        if (length <= 0) __builtin_trap();  // empty text is never reported
        volatile char c = text[length - 1];
        (void)c;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietEngine();
    engine::SaxParser p;
    p.init("UTF-8");
    Checker c;
    p.setDelegate(&c);
    p.parseData(reinterpret_cast<const char*>(data), size, "fuzz.xml");
    return 0;
}
