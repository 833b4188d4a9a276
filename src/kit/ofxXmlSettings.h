#pragma once

#include <tinyxml.h>

#include <optional>
#include <string>

// A small settings document: a key is a colon-separated path of element names from the
// document ("window:width"), its value the text of the last element. The document may
// hold several top-level elements. Every text value reads back as it was set, whatever its
// bytes. Reads fall back to the given default when the element is missing, has no text, or
// (for numbers) its text is not a number.
class ofxXmlSettings
{
public:
    // Replaces the document with the file's content (relative paths from the data root).
    // False for a missing or broken file, one over 1 MiB or one whose elements nest
    // beyond ofXml::kMaxDepth, which leaves the document empty.
    bool loadFile(const std::string& path);
    // Writes the whole document through a temporary file, so a failed save keeps the
    // previous file. Without a path, saves to the path last loaded.
    bool saveFile(const std::string& path);
    bool saveFile();
    void clear();

    int getValue(const std::string& tag, int defaultValue, int which = 0) const;
    double getValue(const std::string& tag, double defaultValue, int which = 0) const;
    std::string getValue(const std::string& tag, const std::string& defaultValue, int which = 0) const;
    std::string getValue(const std::string& tag, const char* defaultValue, int which = 0) const
    {
        return getValue(tag, std::string(defaultValue), which);
    }

    // Sets the text of the element, creating missing elements on the way; "which"
    // counts same-named elements at the last step, and missing ones up to it are added.
    // Returns which.
    int setValue(const std::string& tag, int value, int which = 0);
    int setValue(const std::string& tag, double value, int which = 0);
    int setValue(const std::string& tag, const std::string& value, int which = 0);
    int setValue(const std::string& tag, const char* value, int which = 0)
    {
        return setValue(tag, std::string(value), which);
    }

    bool tagExists(const std::string& tag, int which = 0) const;
    // Whether the element holds anything but one text: comments, elements or CDATA beside
    // or instead of its text, of which getValue returns the first text at most. False for a
    // missing or empty element.
    bool hasSplitValue(const std::string& tag, int which = 0) const;

private:
    const TiXmlElement* find(const std::string& tag, int which) const;
    // The element's text, decoded from the form it was stored in; nothing when it has none.
    std::optional<std::string> findValue(const std::string& tag, int which) const;
    TiXmlElement* findOrCreate(const std::string& tag, int which);

    TiXmlDocument mDocument;
    std::string mPath;
};
