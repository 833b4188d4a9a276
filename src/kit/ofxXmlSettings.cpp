#include "kit/ofxXmlSettings.h"

#include "kit/ofFileUtils.h"
#include "kit/ofLog.h"
#include "kit/ofXml.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <locale>
#include <sstream>
#include <vector>

namespace {

// A settings document holds a few keys; anything much larger is not one of ours.
constexpr std::size_t kMaxFileBytes = std::size_t(1) << 20;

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
template <typename T> bool readNumber(const char* text, T& value)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    T read{};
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
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        }
    }
    return out;
}

} // namespace

bool ofxXmlSettings::loadFile(const std::string& path)
{
    // Condensing would merge runs of blanks inside stored texts such as folder names.
    TiXmlBase::SetCondenseWhiteSpace(false);
    mPath = ofToDataPath(path);
    mDocument = TiXmlDocument();
    std::ifstream in(mPath, std::ios::binary);
    if (!in.is_open()) {
        return false;
    }
    std::string text(kMaxFileBytes + 1, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxFileBytes) {
        ofLogError("ofxXmlSettings") << "loadFile: " << mPath << ": larger than " << kMaxFileBytes
                                     << " bytes";
        return false;
    }
    // TinyXML builds and frees the document recursively: deep nesting must not reach it.
    const std::string lines = lineFeedsOnly(text);
    if (const auto refusal = ofXmlRefusal(lines, ofXml::kMaxDepth, ofXmlRoots::Many)) {
        ofLogError("ofxXmlSettings") << "loadFile: " << mPath << ": refused: " << *refusal;
        return false;
    }
    mDocument.Parse(lines.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (mDocument.Error()) {
        ofLogError("ofxXmlSettings") << "loadFile: " << mPath << ": " << mDocument.ErrorDesc() << " at line "
                                     << mDocument.ErrorRow();
        mDocument = TiXmlDocument();
        return false;
    }
    return true;
}

bool ofxXmlSettings::saveFile()
{
    return saveFile(mPath);
}

bool ofxXmlSettings::saveFile(const std::string& path)
{
    const std::string target = ofToDataPath(path);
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

const char* ofxXmlSettings::findText(const std::string& tag, int which) const
{
    const TiXmlElement* element = find(tag, which);
    if (element == nullptr) {
        return nullptr;
    }
    const char* text = element->GetText();
    return text != nullptr && *text != '\0' ? text : nullptr;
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
        const int wanted = i + 1 == steps.size() ? which : 0;
        element = parent->FirstChildElement(name);
        if (element == nullptr) {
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
    const char* text = findText(tag, which);
    int value = defaultValue;
    return text != nullptr && readNumber(text, value) ? value : defaultValue;
}

double ofxXmlSettings::getValue(const std::string& tag, double defaultValue, int which) const
{
    const char* text = findText(tag, which);
    double value = defaultValue;
    return text != nullptr && readNumber(text, value) ? value : defaultValue;
}

std::string ofxXmlSettings::getValue(const std::string& tag, const std::string& defaultValue, int which) const
{
    const char* text = findText(tag, which);
    return text != nullptr ? std::string(text) : defaultValue;
}

int ofxXmlSettings::setValue(const std::string& tag, int value, int which)
{
    return setValue(tag, std::to_string(value), which);
}

int ofxXmlSettings::setValue(const std::string& tag, double value, int which)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.precision(std::numeric_limits<double>::max_digits10);
    out << value;
    return setValue(tag, out.str(), which);
}

int ofxXmlSettings::setValue(const std::string& tag, const std::string& value, int which)
{
    TiXmlElement* element = findOrCreate(tag, which);
    if (element == nullptr) {
        return which;
    }
    element->Clear();
    element->InsertEndChild(TiXmlText(value.c_str()));
    return which;
}

bool ofxXmlSettings::tagExists(const std::string& tag, int which) const
{
    return find(tag, which) != nullptr;
}
