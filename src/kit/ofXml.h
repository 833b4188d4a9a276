#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Poco::XML {
class Document;
class Element;
} // namespace Poco::XML

// The parser a text is checked for. Poco's DOM parser (expat) reads one root element, with
// the declaration first if there is one. TinyXML reads settings files: several top-level
// elements, blank lines and comments before the declaration, and the character references
// and noncharacters its writer emits though XML 1.0 has no such characters.
enum class ofXmlParser
{
    Poco,
    TinyXml
};

// Why the text must not reach the parser, or nothing when it may. Parsers build and free a
// document recursively, so a deep one overflows the stack: before they see it, a conforming
// reader that keeps no recursion (Qt's stream reader) must read the text as a well-formed
// document in strict UTF-8 whose elements nest no deeper than maxDepth. A DTD (whose
// entities could expand into elements), processing instructions (which some readers end
// at their first '>') and encodings other than UTF-8 are refused as well, so the parser sees
// the elements this reader saw.
std::optional<std::string> ofXmlRefusal(const std::string& text, int maxDepth, ofXmlParser parser);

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
