// libFuzzer target: whatever text the XML check lets through, the parser it was checked for
// may not nest elements deeper than the check allowed. The first byte chooses the depth and
// the parser (TinyXML, as the settings reader uses it, or Poco's); the rest is the text. A
// text checked for Poco must not nest deeper for TinyXML either.
#include "kit/ofXml.h"

#include <Poco/Exception.h>
#include <Poco/SAX/Attributes.h>
#include <Poco/SAX/DefaultHandler.h>
#include <Poco/SAX/SAXParser.h>
#include <Poco/SAX/XMLReader.h>
#include <tinyxml.h>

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

// Counts nesting as the DOM builder that ofXml uses sees it: the same parser's events.
class DepthCounter : public Poco::XML::DefaultHandler
{
public:
    void startElement(const Poco::XML::XMLString&, const Poco::XML::XMLString&, const Poco::XML::XMLString&,
                      const Poco::XML::Attributes&) override
    {
        ++mDepth;
        if (mDepth > mDeepest)
            mDeepest = mDepth;
    }
    void endElement(const Poco::XML::XMLString&, const Poco::XML::XMLString&,
                    const Poco::XML::XMLString&) override
    {
        --mDepth;
    }
    int deepest() const { return mDeepest; }

private:
    int mDepth = 0;
    int mDeepest = 0;
};

int pocoDepth(const std::string& text)
{
    DepthCounter counter;
    Poco::XML::SAXParser parser;
    parser.setFeature(Poco::XML::XMLReader::FEATURE_NAMESPACES, true);
    parser.setFeature(Poco::XML::XMLReader::FEATURE_NAMESPACE_PREFIXES, true);
    parser.setFeature(Poco::XML::XMLReader::FEATURE_EXTERNAL_GENERAL_ENTITIES, false);
    parser.setFeature(Poco::XML::XMLReader::FEATURE_EXTERNAL_PARAMETER_ENTITIES, false);
    parser.setContentHandler(&counter);
    try {
        parser.parseString(text);
    } catch (const Poco::Exception&) {
    }
    return counter.deepest();
}

// TinyXML keeps what it built before an error, so the document shows how deep it went.
int tinyXmlDepth(const std::string& text)
{
    TiXmlBase::SetCondenseWhiteSpace(false);
    TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    int deepest = 0;
    std::vector<std::pair<const TiXmlNode*, int>> open{{&document, 0}};
    while (!open.empty()) {
        const auto [node, depth] = open.back();
        open.pop_back();
        for (const TiXmlNode* child = node->FirstChild(); child != nullptr; child = child->NextSibling()) {
            const int childDepth = depth + (child->ToElement() != nullptr ? 1 : 0);
            if (childDepth > deepest)
                deepest = childDepth;
            open.emplace_back(child, childDepth);
        }
    }
    return deepest;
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
    if (parser == ofXmlParser::Poco)
        check(pocoDepth(text) <= maxDepth);
    check(tinyXmlDepth(text) <= maxDepth);
    return 0;
}
