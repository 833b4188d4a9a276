#include "kit/ofXml.h"

#include "kit/ofLog.h"
#include "kit/ofUtils.h"

#include <Poco/AutoPtr.h>
#include <Poco/DOM/DOMParser.h>
#include <Poco/DOM/Document.h>
#include <Poco/DOM/Element.h>
#include <Poco/DOM/NamedNodeMap.h>
#include <Poco/DOM/Node.h>
#include <Poco/Exception.h>
#include <Poco/SAX/XMLReader.h>

#include <QXmlStreamReader>

#include <algorithm>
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

// Strict UTF-8 only: readers mend other bytes each their own way, and one that swallows the
// '<' after a bad lead byte sees other elements than the check did.
bool isStrictUtf8(const std::string& text)
{
    for (std::size_t at = 0; at < text.size();) {
        const auto character = ofUtf8CharAt(text, at);
        if (!character) {
            return false;
        }
        at += character->length;
    }
    return true;
}

} // namespace

namespace {

// XMLDecl ::= '<?xml' VersionInfo EncodingDecl? SDDecl? S? '?>', S being [ \t\r\n]+. Its grammar
// has no nesting, so a text that starts like one and does not match it keeps it in place,
// where the stream reader refuses it.
const std::regex& declarationGrammar()
{
    static const std::regex declaration(
        R"re(<\?xml[ \t\r\n]+version[ \t\r\n]*=[ \t\r\n]*("1\.[0-9]+"|'1\.[0-9]+'))re"
        R"re(([ \t\r\n]+encoding[ \t\r\n]*=[ \t\r\n]*["']([A-Za-z][A-Za-z0-9._-]*)["'])?)re"
        R"re(([ \t\r\n]+standalone[ \t\r\n]*=[ \t\r\n]*("(yes|no)"|'(yes|no)'))?)re"
        R"re([ \t\r\n]*\?>)re");
    return declaration;
}

// Both parsers read these names as UTF-8; the stream reader knows only the first.
bool isUtf8EncodingName(const std::string& name)
{
    const QString spelled = QString::fromStdString(name);
    return spelled.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0 ||
           spelled.compare(QLatin1String("UTF8"), Qt::CaseInsensitive) == 0;
}

// Where blank lines and comments before the declaration end, as TinyXML skips them.
std::size_t endOfBlanksAndComments(const std::string& text, std::size_t from)
{
    std::size_t at = from;
    for (;;) {
        at = std::min(text.find_first_not_of(" \t\r\n", at), text.size());
        if (text.compare(at, 4, "<!--") != 0) {
            return at;
        }
        const std::size_t end = text.find("-->", at + 4);
        if (end == std::string::npos) {
            return from;
        }
        at = end + 3;
    }
}

// The text the stream reader checks: the declaration, once its version and encoding are
// known to be read alike, is left out (the reader knows only version 1.0), and with TinyXML
// behind, the several top-level elements go into one more, and the character references
// and noncharacters that TinyXML's writer emits become characters XML 1.0 has.
struct CheckedText
{
    std::string text;
    std::optional<std::string> refusal;
    int extraDepth = 0;
};

// "&#x1;" or "&#1;" for U+0001 to U+001F, U+FFFE and U+FFFF, which XML 1.0 lacks and which
// TinyXML reads as the character: as "&#x20;" they are checked like any other reference.
std::string withoutWriterOnlyReferences(const std::string& text)
{
    static const std::regex reference("&#(x[0-9A-Fa-f]+|[0-9]+);");
    std::string out;
    out.reserve(text.size());
    auto last = text.cbegin();
    for (auto it = std::sregex_iterator(text.cbegin(), text.cend(), reference); it != std::sregex_iterator();
         ++it) {
        const std::string digits = (*it)[1].str();
        const bool hex = digits[0] == 'x';
        const std::string number = digits.substr(hex ? 1 : 0);
        const std::size_t firstDigit = std::min(number.find_first_not_of('0'), number.size());
        unsigned long codePoint = 0;
        if (number.size() - firstDigit <= 6) {
            codePoint = std::stoul("0" + number.substr(firstDigit), nullptr, hex ? 16 : 10);
        }
        const bool writerOnly =
            (codePoint >= 0x01 && codePoint <= 0x1F) || codePoint == 0xFFFE || codePoint == 0xFFFF;
        out.append(last, (*it)[0].first);
        out += writerOnly ? std::string("&#x20;") : (*it)[0].str();
        last = (*it)[0].second;
    }
    out.append(last, text.cend());
    // U+FFFE and U+FFFF as UTF-8; U+FFFD keeps the byte count and is a name character too.
    for (std::size_t at = out.find("\xEF\xBF"); at != std::string::npos; at = out.find("\xEF\xBF", at + 1)) {
        if (at + 2 < out.size() && (out[at + 2] == '\xBE' || out[at + 2] == '\xBF')) {
            out[at + 2] = '\xBD';
        }
    }
    return out;
}

CheckedText textToCheck(const std::string& text, ofXmlParser parser)
{
    static const std::string byteOrderMark = "\xEF\xBB\xBF";
    constexpr std::size_t kLongestDeclaration = 1024;

    const std::size_t start =
        text.compare(0, byteOrderMark.size(), byteOrderMark) == 0 ? byteOrderMark.size() : 0;
    // Poco's parser takes a declaration only at the very start.
    const std::size_t declarationAt =
        parser == ofXmlParser::TinyXml ? endOfBlanksAndComments(text, start) : start;
    const std::string head = text.substr(declarationAt, kLongestDeclaration);
    std::smatch match;
    std::size_t declarationLength = 0;
    if (std::regex_search(head, match, declarationGrammar(), std::regex_constants::match_continuous)) {
        if (match[3].matched && !isUtf8EncodingName(match[3].str())) {
            return {"", "declares the encoding " + match[3].str() + " (only UTF-8 is read)"};
        }
        declarationLength = static_cast<std::size_t>(match.length(0));
    }
    const std::string before = text.substr(0, declarationAt);
    const std::string after = text.substr(declarationAt + declarationLength);
    if (parser == ofXmlParser::Poco) {
        return {before + after, std::nullopt, 0};
    }
    return {withoutWriterOnlyReferences(text.substr(0, start) + "<root>" + before.substr(start) + after +
                                        "</root>"),
            std::nullopt, 1};
}

// The wrapping root, when there is one, counts as extraDepth above the allowed depth.
std::optional<std::string> refusalOfDocument(const std::string& text, int maxDepth, int extraDepth)
{
    QXmlStreamReader reader(QByteArray::fromRawData(text.data(), static_cast<int>(text.size())));
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument: {
            const QString encoding = reader.documentEncoding().toString();
            if (!encoding.isEmpty() && !isUtf8EncodingName(encoding.toStdString())) {
                return "declares the encoding " + encoding.toStdString() + " (only UTF-8 is read)";
            }
            break;
        }
        case QXmlStreamReader::StartElement:
            if (++depth > maxDepth + extraDepth) {
                return "elements nest deeper than " + std::to_string(maxDepth);
            }
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Characters:
            // TinyXML ends the document, without an error, at text between its top-level elements.
            if (extraDepth > 0 && depth == extraDepth && (!reader.isWhitespace() || reader.isCDATA())) {
                return "text between the top-level elements";
            }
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

} // namespace

std::optional<std::string> ofXmlRefusal(const std::string& text, int maxDepth, ofXmlParser parser)
{
    if (text.size() > std::size_t(std::numeric_limits<int>::max()) - 16) {
        return "too large";
    }
    // No XML text holds U+0000; UTF-16 and UTF-32 markup always does.
    if (text.find('\0') != std::string::npos) {
        return "holds a NUL byte (only UTF-8 is read)";
    }
    if (!isStrictUtf8(text)) {
        return "not UTF-8 text (only UTF-8 is read)";
    }
    const CheckedText checked = textToCheck(text, parser);
    if (checked.refusal) {
        return checked.refusal;
    }
    return refusalOfDocument(checked.text, maxDepth, checked.extraDepth);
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
    if (const auto refusal = ofXmlRefusal(text, kMaxDepth, ofXmlParser::Poco)) {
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
