// ReadXml: reads the rows of one data table (an XML file with one element per row) into
// key -> text dictionaries. A row's values may be attributes of the row element or child
// elements holding text; both land in the same dictionary.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/Ref.h"
#include "resources/SaxParser.h"

class ReadXml : public engine::Ref, public engine::SaxDelegate {
public:
    // One row: keys in the order they first appeared; a later value for a key replaces it.
    class Row {
    public:
        void set(const std::string& key, std::string value);
        const std::string* find(const std::string& key) const;
        const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }

    private:
        std::vector<std::pair<std::string, std::string>> entries_;
    };

    // The rows of `file` (resolved through the search paths), or null when the file cannot
    // be parsed.
    static engine::RefPtr<ReadXml> parserWithFile(const char* file, const char* rowElement);

    const std::vector<Row>& rows() const { return rows_; }
    const std::string& rowElement() const { return rowElement_; }

    void startElement(const char* name, const char** attrs) override;
    void endElement(const char* name) override;
    void textHandler(const char* text, int length) override;

private:
    ReadXml() = default;

    std::string rootName_;
    bool started_ = false;
    std::string rowElement_;
    std::vector<Row> rows_;
    Row current_;
    std::string lastStarted_;
    std::string lastEnded_;
    std::string lastText_;
};
