#include "kit/ofXml.h"

#include "kit/ofLog.h"

#include <Poco/AutoPtr.h>
#include <Poco/DOM/DOMParser.h>
#include <Poco/DOM/Document.h>
#include <Poco/DOM/Element.h>
#include <Poco/DOM/NamedNodeMap.h>
#include <Poco/DOM/Node.h>
#include <Poco/Exception.h>
#include <Poco/SAX/XMLReader.h>

#include <cctype>
#include <sstream>
#include <vector>

using Poco::XML::Element;
using Poco::XML::Node;

namespace {

std::vector<std::string> splitPath(const std::string& path)
{
    std::vector<std::string> steps;
    std::string step;
    std::istringstream in(path);
    while (std::getline(in, step, '/')) {
        steps.push_back(step);
    }
    return steps;
}

Element* firstChildNamed(Node* parent, const std::string& name)
{
    for (Node* child = parent->firstChild(); child != nullptr; child = child->nextSibling()) {
        if (child->nodeType() == Node::ELEMENT_NODE && child->nodeName() == name) {
            return static_cast<Element*>(child);
        }
    }
    return nullptr;
}

Element* firstDescendantNamed(Node* parent, const std::string& name)
{
    for (Node* child = parent->firstChild(); child != nullptr; child = child->nextSibling()) {
        if (child->nodeType() != Node::ELEMENT_NODE) {
            continue;
        }
        if (child->nodeName() == name) {
            return static_cast<Element*>(child);
        }
        if (Element* found = firstDescendantNamed(child, name)) {
            return found;
        }
    }
    return nullptr;
}

bool startsWith(const std::string& text, std::size_t at, const char* prefix)
{
    return text.compare(at, std::char_traits<char>::length(prefix), prefix) == 0;
}

// The end of a section that runs to `close`, or npos when it never closes.
std::size_t sectionEnd(const std::string& text, std::size_t from, const char* close)
{
    const std::size_t at = text.find(close, from);
    return at == std::string::npos ? at : at + std::char_traits<char>::length(close);
}

// The position after the '>' of the tag that starts at `from`, or npos when the tag holds
// something a reader could take differently: a '<', a quote that does not follow '=', or
// no end. selfClosing tells whether the tag ends in "/>".
std::size_t tagEnd(const std::string& text, std::size_t from, bool& selfClosing)
{
    char previous = '\0'; // the last character outside quotes and blanks
    for (std::size_t i = from + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '<') {
            return std::string::npos;
        }
        if (c == '>') {
            selfClosing = text[i - 1] == '/';
            return i + 1;
        }
        if (c == '"' || c == '\'') {
            const std::size_t close = text.find_first_of(std::string(1, c) + "<", i + 1);
            if (previous != '=' || close == std::string::npos || text[close] == '<') {
                return std::string::npos;
            }
            i = close;
            previous = c;
        } else if (!std::isspace(static_cast<unsigned char>(c))) {
            previous = c;
        }
    }
    return std::string::npos;
}

} // namespace

bool ofXmlNestingWithin(const std::string& text, int maxDepth)
{
    int depth = 0;
    std::size_t at = text.find('<');
    while (at != std::string::npos) {
        std::size_t end = std::string::npos;
        if (startsWith(text, at, "<!--")) {
            end = sectionEnd(text, at + 4, "-->");
        } else if (startsWith(text, at, "<![CDATA[")) {
            end = sectionEnd(text, at + 9, "]]>");
        } else if (startsWith(text, at, "<?")) {
            // Some readers end any "<?" at its first '>': that must be the one of "?>".
            const std::size_t close = text.find('>', at + 2);
            if (close != std::string::npos && text[close - 1] == '?' && close > at + 2) {
                end = close + 1;
            }
        } else if (startsWith(text, at, "</")) {
            bool selfClosing = false;
            end = tagEnd(text, at + 1, selfClosing);
            if (depth == 0 || selfClosing) {
                return false;
            }
            --depth;
        } else if (!startsWith(text, at, "<!")) {
            bool selfClosing = false;
            end = tagEnd(text, at, selfClosing);
            if (!selfClosing && ++depth > maxDepth) {
                return false;
            }
        }
        if (end == std::string::npos) {
            return false;
        }
        at = text.find('<', end);
    }
    return true;
}

void ofXml::DocumentRelease::operator()(Poco::XML::Document* document) const
{
    document->release();
}

ofXml::ofXml() = default;
ofXml::~ofXml() = default;

bool ofXml::loadFromBuffer(const std::string& text)
{
    mCurrent = nullptr;
    mDocument.reset();
    if (!ofXmlNestingWithin(text, kMaxDepth)) {
        ofLogError("ofXml") << "loadFromBuffer: elements nest deeper than " << kMaxDepth
                            << " or cannot be counted";
        return false;
    }
    try {
        Poco::XML::DOMParser parser;
        parser.setFeature(Poco::XML::XMLReader::FEATURE_EXTERNAL_GENERAL_ENTITIES, false);
        parser.setFeature(Poco::XML::XMLReader::FEATURE_EXTERNAL_PARAMETER_ENTITIES, false);
        std::unique_ptr<Poco::XML::Document, DocumentRelease> document(parser.parseString(text));
        if (document->doctype() != nullptr) {
            ofLogError("ofXml") << "loadFromBuffer: a document with a DTD is not accepted";
            return false;
        }
        mDocument = std::move(document);
    } catch (const Poco::Exception& e) {
        ofLogError("ofXml") << "loadFromBuffer: " << e.displayText();
        return false;
    }
    mCurrent = mDocument->documentElement();
    return mCurrent != nullptr;
}

bool ofXml::setTo(const std::string& path)
{
    mCurrent = nullptr;
    if (!mDocument) {
        return false;
    }
    Node* node = mDocument.get();
    bool anyDepth = false;
    bool steppedOnce = false;
    for (const std::string& step : splitPath(path)) {
        if (step.empty()) {
            anyDepth = steppedOnce;
            continue;
        }
        node = anyDepth ? firstDescendantNamed(node, step) : firstChildNamed(node, step);
        if (node == nullptr) {
            return false;
        }
        anyDepth = false;
        steppedOnce = true;
    }
    if (!steppedOnce) {
        return false;
    }
    mCurrent = static_cast<Element*>(node);
    return true;
}

std::map<std::string, std::string> ofXml::getAttributes() const
{
    std::map<std::string, std::string> attributes;
    if (mCurrent == nullptr) {
        return attributes;
    }
    const Poco::AutoPtr<Poco::XML::NamedNodeMap> list = mCurrent->attributes();
    for (unsigned long i = 0; i < list->length(); ++i) {
        const Node* attribute = list->item(i);
        attributes[attribute->nodeName()] = attribute->nodeValue();
    }
    return attributes;
}
