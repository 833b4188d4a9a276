/*
 * Keeps settings as element texts in a TinyXML document, addressed by colon-separated element
 * paths. loadFile reads at most kMaxFileBytes and turns all line ends into LF. It then passes the
 * text through ofXmlRefusal before TinyXML parses it, and finally rewrites any text that could not
 * be saved as well-formed XML into percent form. Reads go through find, then findValue, which
 * decodes percent form, then readNumber for numbers. Writes go through findOrCreate and then
 * storeText, which picks plain or percent form and keeps the encoding attribute in step with that
 * choice. saveFile prints the whole document and writes it to the path it resolves.
 */
#include "kit/ofxXmlSettings.h"

#include "kit/ofFileUtils.h"
#include "kit/ofLog.h"
#include "kit/ofUtils.h"
#include "kit/ofXml.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <locale>
#include <sstream>
#include <vector>

namespace {

// A settings document holds a few keys; anything much larger is not one of ours.
constexpr std::size_t kMaxFileBytes = std::size_t(1) << 20;

// For example, "window:width" gives {"window", "width"}. An empty tag gives no steps, a trailing
// colon adds no empty step, and "a::b" keeps an empty middle step.
std::vector<std::string> splitTag(const std::string& tag)
{
    std::vector<std::string> steps;
    std::string step;
    std::istringstream in(tag);
    while (std::getline(in, step, ':')) {
        steps.push_back(step);
    }
    return steps;
}

// The whole text must be the number, white space around it aside.
template <typename T> bool readNumber(const std::string& text, T& value)
{
    std::istringstream in(text);
    // The classic locale makes "1.5" parse with a dot whatever the global locale is, which matches
    // how setValue writes doubles.
    in.imbue(std::locale::classic());
    T read{};
    // For example, " 42 " reads 42 and then reaches the end. "42abc" leaves "abc" behind, so it
    // fails. For int, "3.5" stops at the '.' and fails too.
    if (!(in >> read) || !(in >> std::ws).eof()) {
        return false;
    }
    value = read;
    return true;
}

// Line ends as TinyXML's own file reader leaves them: CR LF and a lone CR become LF.
std::string lineFeedsOnly(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            out += text[i];
        } else {
            // For example, "a\r\r\nb" becomes "a\n\nb": the lone CR gives one LF, and the CR LF
            // pair gives the second.
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        }
    }
    return out;
}

// Values that XML 1.0 text cannot carry, or that TinyXML would not read back, are stored in
// a percent form, "%XX" for each byte of such characters, of blanks and of '%' itself, and
// marked by this attribute. Other values are stored as they are, as they always were.
const char* const kEncodingAttribute = "encoding";
const char* const kPercentEncoding = "percent";

bool isXmlCharacter(char32_t c)
{
    // These are XML 1.0 characters: tab, LF, CR and the printable ranges. Control characters,
    // surrogates, U+FFFE and U+FFFF are left out.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           c >= 0x10000;
}

// TinyXML reads a text of blanks only as no text at all.
bool isKeptAsText(const std::string& value)
{
    // Any invalid UTF-8 sequence or any character outside XML 1.0 forces percent form.
    for (std::size_t at = 0; at < value.size();) {
        const auto character = ofUtf8CharAt(value, at);
        if (!character || !isXmlCharacter(character->codePoint)) {
            return false;
        }
        at += character->length;
    }
    // An empty value counts as kept and is stored as empty text. A value such as "  " is not kept,
    // because TinyXML would drop it, so it is stored as "%20%20".
    return value.empty() || value.find_first_not_of(" \t\r\n") != std::string::npos;
}

std::string percentEncoded(const std::string& value)
{
    static const char* const kHexDigits = "0123456789ABCDEF";
    std::string out;
    for (std::size_t at = 0; at < value.size();) {
        const auto character = ofUtf8CharAt(value, at);
        // An undecodable byte is taken one at a time, so each such byte becomes its own %XX.
        const std::size_t length = character ? character->length : 1;
        // Blanks, control characters and '%' are escaped, so blanks survive TinyXML's reading and
        // every '%' in stored text starts an escape. For example, "50% off" becomes "50%25%20off".
        if (character && isXmlCharacter(character->codePoint) && character->codePoint > ' ' &&
            character->codePoint != '%') {
            out.append(value, at, length);
        } else {
            for (std::size_t k = at; k < at + length; ++k) {
                const auto byte = static_cast<unsigned char>(value[k]);
                out += '%';
                out += kHexDigits[byte >> 4];
                out += kHexDigits[byte & 0xF];
            }
        }
        at += length;
    }
    return out;
}

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// A '%' without two hex digits after it stays as it is.
std::string percentDecoded(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        // Two more characters must follow the '%'. "%41" becomes 'A', while a "%4" at the very end
        // is copied as it is.
        const int high = text[at] == '%' && at + 2 < text.size() ? hexDigitValue(text[at + 1]) : -1;
        const int low = high >= 0 ? hexDigitValue(text[at + 2]) : -1;
        if (low >= 0) {
            out += static_cast<char>(high << 4 | low);
            at += 2;
        } else {
            out += text[at];
        }
    }
    return out;
}

// Replaces the element's content with the value, in the form that keeps it.
void storeText(TiXmlElement& element, const std::string& value)
{
    // Both branches below set or remove the encoding attribute, so the marker always matches the
    // form of the new text.
    element.Clear();
    if (isKeptAsText(value)) {
        element.RemoveAttribute(kEncodingAttribute);
        element.InsertEndChild(TiXmlText(value.c_str()));
    } else {
        element.SetAttribute(kEncodingAttribute, kPercentEncoding);
        element.InsertEndChild(TiXmlText(percentEncoded(value).c_str()));
    }
}

// Older versions wrote characters XML 1.0 lacks as they were or as references; such texts
// take the form that keeps them, so the next save writes well-formed XML.
void keepTextsInWellFormedForm(TiXmlNode& document)
{
    // Visits every element depth-first with an explicit stack. Each element is handled on its own,
    // so the visiting order does not change the result.
    std::vector<TiXmlElement*> open;
    for (TiXmlElement* child = document.FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        open.push_back(child);
    }
    while (!open.empty()) {
        TiXmlElement* element = open.back();
        open.pop_back();
        const TiXmlNode* only = element->FirstChild();
        // Only an element whose content is exactly one text node, and which has no encoding
        // attribute, is looked at. Mixed content and values already in percent form stay
        // untouched.
        if (only != nullptr && only == element->LastChild() && only->ToText() != nullptr &&
            element->Attribute(kEncodingAttribute) == nullptr) {
            const std::string text = only->Value();
            // Because isKeptAsText failed, storeText writes this text in percent form and adds the
            // attribute.
            if (!isKeptAsText(text)) {
                storeText(*element, text);
            }
        }
        for (TiXmlElement* child = element->FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement()) {
            open.push_back(child);
        }
    }
}

} // namespace

bool ofxXmlSettings::loadFile(const std::string& path)
{
    // Condensing would merge runs of blanks inside stored texts such as folder names.
    TiXmlBase::SetCondenseWhiteSpace(false);
    // mPath is set before the read, so after a failed load, saveFile() without a path still
    // targets this file.
    mPath = ofToDataPath(path);
    // The document is emptied first, so every failing return below leaves it empty.
    mDocument = TiXmlDocument();
    std::string text;
    if (!ofReadFile(mPath, text, nullptr, kMaxFileBytes)) {
        // Only the over-size failure is logged here; other read failures just return false.
        if (errno == EFBIG) {
            ofLogError("ofxXmlSettings")
                << "loadFile: " << mPath << ": larger than " << kMaxFileBytes << " bytes";
        }
        return false;
    }
    // TinyXML builds and frees the document recursively: deep nesting must not reach it.
    const std::string lines = lineFeedsOnly(text);
    if (const auto refusal = ofXmlRefusal(lines, ofXml::kMaxDepth, ofXmlParser::TinyXml)) {
        ofLogError("ofxXmlSettings") << "loadFile: " << mPath << ": refused: " << *refusal;
        return false;
    }
    mDocument.Parse(lines.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (mDocument.Error()) {
        ofLogError("ofxXmlSettings") << "loadFile: " << mPath << ": " << mDocument.ErrorDesc() << " at line "
                                     << mDocument.ErrorRow();
        // Drops whatever TinyXML built before the error.
        mDocument = TiXmlDocument();
        return false;
    }
    // Runs only after a successful parse. Texts that are not kept as they are get percent form
    // now, so the next saveFile writes well-formed XML.
    keepTextsInWellFormedForm(mDocument);
    return true;
}

bool ofxXmlSettings::saveFile()
{
    return saveFile(mPath);
}

bool ofxXmlSettings::saveFile(const std::string& path)
{
    const std::string target = ofToDataPath(path);
    // An empty resolved path makes saveFile return false without writing anything.
    if (target.empty()) {
        return false;
    }
    TiXmlPrinter printer;
    mDocument.Accept(&printer);
    if (!ofWriteFileReplacing(target, printer.Str())) {
        ofLogError("ofxXmlSettings") << "saveFile: cannot write " << target << ": " << std::strerror(errno);
        return false;
    }
    return true;
}

void ofxXmlSettings::clear()
{
    mDocument = TiXmlDocument();
}

const TiXmlElement* ofxXmlSettings::find(const std::string& tag, int which) const
{
    const std::vector<std::string> steps = splitTag(tag);
    if (steps.empty() || which < 0) {
        return nullptr;
    }
    const TiXmlNode* parent = &mDocument;
    const TiXmlElement* element = nullptr;
    // Each step takes the first child element of that name, and only the last step skips "which"
    // same-named siblings. For example, "a:b" with which 1 gives the second <b> under the first
    // <a>.
    for (std::size_t i = 0; i < steps.size(); ++i) {
        element = parent->FirstChildElement(steps[i].c_str());
        const int skip = i + 1 == steps.size() ? which : 0;
        for (int n = 0; n < skip && element != nullptr; ++n) {
            element = element->NextSiblingElement(steps[i].c_str());
        }
        if (element == nullptr) {
            return nullptr;
        }
        parent = element;
    }
    return element;
}

std::optional<std::string> ofxXmlSettings::findValue(const std::string& tag, int which) const
{
    const TiXmlElement* element = find(tag, which);
    if (element == nullptr) {
        return std::nullopt;
    }
    const char* text = element->GetText();
    // An element that exists but has no text reads as missing, so getValue falls back to the
    // default.
    if (text == nullptr || *text == '\0') {
        return std::nullopt;
    }
    const char* encoding = element->Attribute(kEncodingAttribute);
    // Plain text comes back as stored; text marked with the percent encoding is decoded first.
    return encoding != nullptr && std::strcmp(encoding, kPercentEncoding) == 0 ? percentDecoded(text)
                                                                               : std::string(text);
}

TiXmlElement* ofxXmlSettings::findOrCreate(const std::string& tag, int which)
{
    const std::vector<std::string> steps = splitTag(tag);
    if (steps.empty() || which < 0) {
        return nullptr;
    }
    TiXmlNode* parent = &mDocument;
    TiXmlElement* element = nullptr;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const char* name = steps[i].c_str();
        // Steps before the last use the first element of that name. At the last step, missing
        // siblings are appended until index "which" exists. For example, which 2 with one <b>
        // appends two more and returns the third.
        const int wanted = i + 1 == steps.size() ? which : 0;
        element = parent->FirstChildElement(name);
        if (element == nullptr) {
            // The inserted element is returned from the document, not the temporary one passed in.
            element = parent->InsertEndChild(TiXmlElement(name))->ToElement();
        }
        for (int n = 0; n < wanted; ++n) {
            TiXmlElement* next = element->NextSiblingElement(name);
            element = next != nullptr ? next : parent->InsertEndChild(TiXmlElement(name))->ToElement();
        }
        parent = element;
    }
    return element;
}

int ofxXmlSettings::getValue(const std::string& tag, int defaultValue, int which) const
{
    const auto text = findValue(tag, which);
    int value = defaultValue;
    // Text that is not a whole number, such as "abc" or "3.5" for int, returns the default.
    return text && readNumber(*text, value) ? value : defaultValue;
}

double ofxXmlSettings::getValue(const std::string& tag, double defaultValue, int which) const
{
    const auto text = findValue(tag, which);
    double value = defaultValue;
    return text && readNumber(*text, value) ? value : defaultValue;
}

std::string ofxXmlSettings::getValue(const std::string& tag, const std::string& defaultValue, int which) const
{
    return findValue(tag, which).value_or(defaultValue);
}

int ofxXmlSettings::setValue(const std::string& tag, int value, int which)
{
    return setValue(tag, std::to_string(value), which);
}

int ofxXmlSettings::setValue(const std::string& tag, double value, int which)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    // With max_digits10 the text reads back as the same double; for example, 0.1 is written as
    // "0.10000000000000001".
    out.precision(std::numeric_limits<double>::max_digits10);
    out << value;
    return setValue(tag, out.str(), which);
}

int ofxXmlSettings::setValue(const std::string& tag, const std::string& value, int which)
{
    TiXmlElement* element = findOrCreate(tag, which);
    if (element == nullptr) {
        // "which" is returned even when nothing was stored, that is, for an empty tag or a
        // negative which.
        return which;
    }
    storeText(*element, value);
    return which;
}

bool ofxXmlSettings::tagExists(const std::string& tag, int which) const
{
    return find(tag, which) != nullptr;
}

bool ofxXmlSettings::hasSplitValue(const std::string& tag, int which) const
{
    const TiXmlElement* element = find(tag, which);
    if (element == nullptr) {
        return false;
    }
    const TiXmlNode* first = element->FirstChild();
    // True when the element has more than one child, or when its single child is not text, such as
    // a child element or a comment.
    return first != nullptr && (first != element->LastChild() || first->ToText() == nullptr);
}
