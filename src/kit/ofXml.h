#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Poco::XML {
class Document;
class Element;
} // namespace Poco::XML

// Why the text must not reach a parser, or nothing when it may. Parsers build and free a
// document recursively, so a deep one overflows the stack: before they see it, a conforming
// reader that keeps no recursion (Qt's stream reader) must read the text as a well-formed
// document in strict UTF-8 whose elements nest no deeper than maxDepth. A DTD (whose
// entities could expand into elements) and processing instructions (which some readers end
// at their first '>') are refused as well, so every reader sees the elements this one saw.
// With ofXmlRoots::Many the text may hold several top-level elements, as settings files do.
enum class ofXmlRoots
{
    One,
    Many
};
std::optional<std::string> ofXmlRefusal(const std::string& text, int maxDepth,
                                        ofXmlRoots roots = ofXmlRoots::One);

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
