/*
 * Copies view state between the live ViewAnimation and an ArtworkInfo record, picks a symmetry
 * selector entry for a type, and compares artwork paths. The record built here has empty entry
 * names and zero size until the writer fills them in.
 */
#include "verandel/artwork/ArtworkOperations.h"

#include <filesystem>

ArtworkInfo artwork_info_for_view(const ViewAnimation& view, int symmetryType, float glowIntensity,
                                  bool paused, const ofColor& background, int version)
{
    ArtworkInfo info;
    info.symmetryType = symmetryType;
    info.ang2 = view.mAng2;
    info.ang3 = view.mAng3;
    info.glowIntensity = glowIntensity;
    info.scaleeCounter = view.mScaleeCounter;
    info.scaleeTopLine = view.mScaleeTopLine;
    info.scaleeWaveRange = view.mScaleeWaveRange;
    info.scalee = view.mScalee;
    info.minScalee = view.mMinScalee;
    info.maxScalee = view.mMaxScalee;
    info.isPaused = paused;
    info.bgColor = background;
    info.version = version;
    return info;
}

void apply_stored_view(const ArtworkInfo& info, ViewAnimation& view)
{
    view.mAng2 = info.ang2;
    view.mAng3 = info.ang3;
    view.mScaleeCounter = info.scaleeCounter;
    view.mScaleeTopLine = info.scaleeTopLine;
    view.mScaleeWaveRange = info.scaleeWaveRange;
    view.mScalee = info.scalee;
}

int symmetry_option_for(const std::map<int, int>& options, int type)
{
    const auto entry = options.find(type);
    return entry == options.end() ? 0 : entry->second;
}

bool same_artwork_path(const std::string& a, const std::string& b)
{
    // lexically_normal works only on the text and never reads the disk, so "a//b" and "a/./b"
    // match, while two names linked to one file do not.
    return std::filesystem::path(a).lexically_normal() == std::filesystem::path(b).lexically_normal();
}
