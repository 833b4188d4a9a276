// libFuzzer target: whatever text the XML check lets through, the parser it was checked for
// may not nest elements deeper than the check allowed. A text checked for TinyXML that it
// reads whole holds the elements Poco's conforming parser reads, where that one reads it. The
// first byte chooses the depth and the parser (TinyXML, as the settings reader uses it, or
// Poco's); the rest is the text. A text checked for Poco must not nest deeper for TinyXML either.
#include "kit/ofXml.h"

#include <Poco/Exception.h>
#include <Poco/SAX/Attributes.h>
#include <Poco/SAX/DefaultHandler.h>
#include <Poco/SAX/SAXParser.h>
#include <Poco/SAX/XMLReader.h>
#include <tinyxml.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// The elements in document order, each with its depth and name: what a reader's tree holds
// of a text, its texts and attributes aside.
using Outline = std::vector<std::pair<int, std::string>>;

int deepest(const Outline& outline)
{
    int depth = 0;
    for (const auto& element : outline)
        depth = std::max(depth, element.first);
    return depth;
}

// Records elements as the DOM builder that ofXml uses sees them: the same parser's events.
class OutlineHandler : public Poco::XML::DefaultHandler
{
public:
    void startElement(const Poco::XML::XMLString&, const Poco::XML::XMLString&,
                      const Poco::XML::XMLString& name, const Poco::XML::Attributes&) override
    {
        outline.emplace_back(++mDepth, name);
    }
    void endElement(const Poco::XML::XMLString&, const Poco::XML::XMLString&,
                    const Poco::XML::XMLString&) override
    {
        --mDepth;
    }

    Outline outline;

private:
    int mDepth = 0;
};

// Poco's outline, with whether the whole text parsed.
std::pair<Outline, bool> pocoOutline(const std::string& text)
{
    OutlineHandler handler;
    Poco::XML::SAXParser parser;
    parser.setFeature(Poco::XML::XMLReader::FEATURE_NAMESPACES, true);
    parser.setFeature(Poco::XML::XMLReader::FEATURE_NAMESPACE_PREFIXES, true);
    parser.setFeature(Poco::XML::XMLReader::FEATURE_EXTERNAL_GENERAL_ENTITIES, false);
    parser.setFeature(Poco::XML::XMLReader::FEATURE_EXTERNAL_PARAMETER_ENTITIES, false);
    parser.setContentHandler(&handler);
    try {
        parser.parseString(text);
    } catch (const Poco::Exception&) {
        return {handler.outline, false};
    }
    return {handler.outline, true};
}

// TinyXML's outline, with whether the whole text parsed; TinyXML keeps what it built before
// an error, so the outline shows how deep it went.
std::pair<Outline, bool> tinyXmlOutline(const std::string& text)
{
    TiXmlBase::SetCondenseWhiteSpace(false);
    TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    Outline outline;
    std::vector<std::pair<const TiXmlNode*, int>> open{{&document, 0}};
    while (!open.empty()) {
        const auto [node, depth] = open.back();
        open.pop_back();
        if (node->ToElement() != nullptr)
            outline.emplace_back(depth, node->Value());
        const std::size_t firstChild = open.size();
        for (const TiXmlNode* child = node->FirstChild(); child != nullptr; child = child->NextSibling())
            open.emplace_back(child, depth + (child->ToElement() != nullptr ? 1 : 0));
        std::reverse(open.begin() + std::ptrdiff_t(firstChild), open.end());
    }
    return {outline, !document.Error()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const int maxDepth = 1 + data[0] % 4;
    const ofXmlParser parser = (data[0] & 0x80) != 0 ? ofXmlParser::TinyXml : ofXmlParser::Poco;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (ofXmlRefusal(text, maxDepth, parser))
        return 0;
    const auto [tinyXml, tinyXmlParsed] = tinyXmlOutline(text);
    check(deepest(tinyXml) <= maxDepth);
    if (parser == ofXmlParser::Poco) {
        check(deepest(pocoOutline(text).first) <= maxDepth);
    } else if (tinyXmlParsed) {
        // Several top-level elements: where Poco's parser reads them inside one more, it reads
        // the elements TinyXML read.
        auto [poco, pocoParsed] = pocoOutline("<r>" + text + "</r>");
        if (pocoParsed) {
            poco.erase(poco.begin());
            for (auto& element : poco)
                --element.first;
            check(poco == tinyXml);
        }
    }
    return 0;
}
