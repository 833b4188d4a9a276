#pragma once
// The parts of saving and opening an artwork that do not touch the screen: what is saved
// of the view, and how a stored view comes back through the controls.

#include "verandel/StrokeIntegration.h"
#include "verandel/artwork/ArtworkInfo.h"

#include <map>
#include <string>

// The record saved for the view on screen; the entry names and the size are the writer's.
ArtworkInfo artwork_info_for_view(const ViewAnimation& view, int symmetryType, float glowIntensity,
                                  bool paused, const ofColor& background, int version);

// The stored rotations and scale wave put back into the view; the scale limits stay.
void apply_stored_view(const ArtworkInfo& info, ViewAnimation& view);

// The entry of the symmetry selector for a type; the first entry for a type it does not offer.
int symmetry_option_for(const std::map<int, int>& options, int type);

// Whether two paths name the same file, written with or without doubled separators.
bool same_artwork_path(const std::string& a, const std::string& b);
