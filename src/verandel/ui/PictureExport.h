#pragma once

#include <string>

class ofPixels;

// The base name of an exported picture: the artwork's file name without its folder and
// extension, or, for an artwork without a file, the local time ("2026-05-04 13-07-55").
std::string export_base_name(const std::string& artworkPath, const std::string& timeText);

// Writes the pixels as a PNG into the folder under the base name, numbered ("_2", "_3", ...)
// when a file of that name is there already, so no file is ever replaced. Returns the path
// written, or an empty text when nothing could be written.
std::string export_picture(const ofPixels& pixels, const std::string& folder, const std::string& baseName);
