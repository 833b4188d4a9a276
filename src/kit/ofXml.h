#pragma once

#include <map>
#include <memory>
#include <string>

namespace Poco::XML {
class Document;
class Element;
} // namespace Poco::XML

// Whether the text's elements nest no deeper than maxDepth, counted over the raw text
// before any parser sees it: parsers build and free a document recursively, so a deep one
// overflows the stack. Comments, CDATA sections, the XML declaration and processing
// instructions do not count; self-closing tags do not nest. Whatever the count cannot be
// sure of is refused: a DTD, an end tag with nothing open, a '<' inside a tag or an
// attribute value, a quote that does not open a value, markup that does not end.
bool ofXmlNestingWithin(const std::string& text, int maxDepth);

// A read-only XML document with one selected element. Documents that carry a DTD are
// refused, so no external or internal entity is ever resolved or expanded.
class ofXml
{
public:
    // Texts whose elements nest deeper are refused before they are parsed.
    static constexpr int kMaxDepth = 32;

    ofXml();
    ~ofXml();
    ofXml(const ofXml&) = delete;
    ofXml& operator=(const ofXml&) = delete;

    // Parses the text and selects its root element. A text that does not parse, that
    // declares a DTD or that nests beyond kMaxDepth leaves an empty document with no
    // element selected.
    bool loadFromBuffer(const std::string& text);

    // Selects an element by a path from the document: element names separated by "/",
    // the first naming the root; an empty step ("a//b") finds the first element of the
    // next name anywhere below, in document order. When nothing matches, no element is
    // selected and false comes back.
    bool setTo(const std::string& path);

    // Name-to-value map of the selected element's attributes; empty with no selection.
    std::map<std::string, std::string> getAttributes() const;

private:
    struct DocumentRelease
    {
        void operator()(Poco::XML::Document* document) const;
    };

    std::unique_ptr<Poco::XML::Document, DocumentRelease> mDocument;
    Poco::XML::Element* mCurrent = nullptr;
};
