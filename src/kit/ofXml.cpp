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

} // namespace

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
