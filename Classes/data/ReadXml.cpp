/*
 * Collects table rows from the parser's callbacks: values gather in current_ until the row element
 * closes, which moves them to rows_. The first element started is taken as the root, and its
 * attributes are not kept.
 */
#include "data/ReadXml.h"
#include "base/Log.h"

using engine::RefPtr;

void ReadXml::Row::set(const std::string& key, std::string value) {
    for (auto& [k, v] : entries_) {
        if (k == key) {
            v = std::move(value);
            return;
        }
    }
    entries_.emplace_back(key, std::move(value));
}

const std::string* ReadXml::Row::find(const std::string& key) const {
    for (const auto& [k, v] : entries_)
        if (k == key) return &v;
    // A found value is returned as a pointer into the row, valid only while the row is unchanged.
    return nullptr;
}

RefPtr<ReadXml> ReadXml::parserWithFile(const char* file, const char* rowElement) {
    engine::SaxParser parser;
    if (!parser.init("UTF-8")) {
        engine::log("---please use utf-8");
        return nullptr;
    }
    RefPtr<ReadXml> reader(new ReadXml());
    // Set before parsing, because endElement() compares against it.
    reader->rowElement_ = rowElement;
    parser.setDelegate(reader.get());
    if (!parser.parse(file)) return nullptr;
    return reader;
}

void ReadXml::startElement(const char* name, const char** attrs) {
    lastStarted_ = name;
    if (!started_) {
        rootName_ = name;
        started_ = true;
        return;
    }
    for (const char** a = attrs; a && a[0] && a[1]; a += 2) current_.set(a[0], a[1]);
}

void ReadXml::textHandler(const char* text, int length) {
    lastText_.assign(text, static_cast<size_t>(length));
    // Text outside the root element is dropped.
    if (!rootName_.empty()) current_.set(lastStarted_, lastText_);
}

void ReadXml::endElement(const char* name) {
    lastEnded_ = name;
    if (rowElement_ == name) {
        rows_.push_back(std::move(current_));
        // A moved-from row has unspecified contents, so the next one starts from a new Row.
        current_ = Row();
    } else if (rootName_ == name) {
        engine::log("close xml read!");
        started_ = false;
        rootName_.clear();
    }
}
