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

#include <QXmlStreamReader>

#include <limits>
#include <regex>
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

// Strict UTF-8: no overlong forms, surrogates or code points past U+10FFFF. Readers mend
// such bytes each their own way, and one that swallows the '<' after a bad lead byte sees
// other elements than the check did.
bool isStrictUtf8(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        char32_t codePoint = 0;
        char32_t smallest = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, codePoint = lead & 0x1Fu, smallest = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, codePoint = lead & 0x0Fu, smallest = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, codePoint = lead & 0x07u, smallest = 0x10000;
        } else {
            return false;
        }
        if (text.size() - i < length) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0u) != 0x80u) {
                return false;
            }
            codePoint = (codePoint << 6) | (next & 0x3Fu);
        }
        if (codePoint < smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

} // namespace

namespace {

std::optional<std::string> refusalOfDocument(const std::string& text, int maxDepth)
{
    if (text.size() > std::size_t(std::numeric_limits<int>::max())) {
        return "too large";
    }
    // No XML text holds U+0000; UTF-16 and UTF-32 markup always does.
    if (text.find('\0') != std::string::npos) {
        return "holds a NUL byte (only UTF-8 is read)";
    }
    if (!isStrictUtf8(text)) {
        return "not UTF-8 text (only UTF-8 is read)";
    }
    QXmlStreamReader reader(QByteArray::fromRawData(text.data(), static_cast<int>(text.size())));
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument: {
            const QString encoding = reader.documentEncoding().toString();
            if (!encoding.isEmpty() && encoding.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0) {
                return "declares the encoding " + encoding.toStdString() + " (only UTF-8 is read)";
            }
            break;
        }
        case QXmlStreamReader::StartElement:
            if (++depth > maxDepth) {
                return "elements nest deeper than " + std::to_string(maxDepth);
            }
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        // Entities could expand into elements, and readers end processing instructions
        // differently: some at the first '>'.
        case QXmlStreamReader::DTD:
            return "a DTD is not accepted";
        case QXmlStreamReader::ProcessingInstruction:
            return "a processing instruction is not accepted";
        default:
            break;
        }
    }
    if (reader.hasError()) {
        return "not well-formed XML: " + reader.errorString().toStdString() + " at line " +
               std::to_string(reader.lineNumber());
    }
    return std::nullopt;
}

// The text as one document: its elements inside one more. An XML declaration must stay in
// front, so it is taken off first by its grammar, which has no nesting: a text that starts
// like one and does not match it is left as it is and refused by the reader.
std::string wrappedInOneRoot(const std::string& text)
{
    // XMLDecl ::= '<?xml' VersionInfo EncodingDecl? SDDecl? S? '?>', S being [ \t\r\n]+.
    static const std::regex declaration(
        R"re(<\?xml[ \t\r\n]+version[ \t\r\n]*=[ \t\r\n]*("1\.[0-9]+"|'1\.[0-9]+'))re"
        R"re(([ \t\r\n]+encoding[ \t\r\n]*=[ \t\r\n]*("[A-Za-z][A-Za-z0-9._-]*"|'[A-Za-z][A-Za-z0-9._-]*'))?)re"
        R"re(([ \t\r\n]+standalone[ \t\r\n]*=[ \t\r\n]*("(yes|no)"|'(yes|no)'))?)re"
        R"re([ \t\r\n]*\?>)re");
    static const std::string byteOrderMark = "\xEF\xBB\xBF";
    constexpr std::size_t kLongestDeclaration = 1024;

    std::size_t split = text.compare(0, byteOrderMark.size(), byteOrderMark) == 0 ? byteOrderMark.size() : 0;
    const std::string head = text.substr(split, kLongestDeclaration);
    std::smatch match;
    if (std::regex_search(head, match, declaration, std::regex_constants::match_continuous)) {
        split += static_cast<std::size_t>(match.length(0));
    }
    return text.substr(0, split) + "<root>" + text.substr(split) + "</root>";
}

} // namespace

std::optional<std::string> ofXmlRefusal(const std::string& text, int maxDepth, ofXmlRoots roots)
{
    if (roots == ofXmlRoots::One) {
        return refusalOfDocument(text, maxDepth);
    }
    return refusalOfDocument(wrappedInOneRoot(text), maxDepth + 1);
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
    if (const auto refusal = ofXmlRefusal(text, kMaxDepth)) {
        ofLogError("ofXml") << "loadFromBuffer: refused: " << *refusal;
        return false;
    }
    try {
        Poco::XML::DOMParser parser;
        parser.setFeature(Poco::XML::XMLReader::FEATURE_EXTERNAL_GENERAL_ENTITIES, false);
        parser.setFeature(Poco::XML::XMLReader::FEATURE_EXTERNAL_PARAMETER_ENTITIES, false);
        mDocument.reset(parser.parseString(text));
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
