#pragma once

#include "kit/ofxXmlSettings.h"

#include <string>

// "/Data/settings.xml" below the per-user data folder: the window geometry and the
// projects folder. Its writers share it: each loads the whole document, sets its own
// keys and saves it back, so the keys of the others survive.
class SettingsFile
{
public:
    // get_data_path() + "/Data/settings.xml", as UTF-8.
    static std::string defaultPath();

    explicit SettingsFile(std::string path = defaultPath());

    // Reads the file into the document. A missing file gives an empty document, and so does
    // anything but a regular file (a pipe, a folder), which is left as it is. A file that
    // exists but does not parse is renamed aside first (see brokenCopyPath), so no later
    // save replaces what the user may still want; the document is then empty too.
    void load();
    // Creates the file's folder with its missing parents, then writes the document
    // through a temporary file renamed into place. A file found broken at this point is
    // moved aside like in load(). False when nothing was written, as when something other
    // than a regular file has the name.
    bool save();

    // Renames the file aside as load() does a broken one (see brokenCopyPath), so that the
    // next save starts a new file and the old one stays whole. `what` says why in the log.
    // False when the file stays where it is.
    bool keepAside(const std::string& what);

    // Whether a regular file (or a link to one) has the name.
    bool exists() const;
    const std::string& path() const { return mPath; }
    // Where load() put a broken file: empty when it found none.
    const std::string& brokenCopyPath() const { return mBrokenCopyPath; }

    ofxXmlSettings& document() { return mDocument; }
    const ofxXmlSettings& document() const { return mDocument; }

private:
    std::string mPath;
    std::string mBrokenCopyPath;
    ofxXmlSettings mDocument;
};
