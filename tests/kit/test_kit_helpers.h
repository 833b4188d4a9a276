#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

// A fresh folder per test under the build's test output folder, emptied first.
inline std::filesystem::path freshTestFolder()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path folder = std::filesystem::path(VERANDEL_TEST_OUTPUT_DIR) / "kit" /
                                         (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

inline void writeText(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string readText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// `depth` elements <a> each inside the one before, closed again or left open.
inline std::string nestedElements(int depth, bool closed)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    for (int i = 0; closed && i < depth; ++i)
        text += "</a>";
    return text;
}

// UTF-16 text (with its byte-order mark) whose root holds `depth` nested, closed <a>
// elements between characters whose code-unit bytes spell "<!--" and "-->": a reader of
// bytes takes the elements for a comment, a decoding parser nests them all.
inline std::string utf16ElementsBehindCommentBytes(bool bigEndian, int depth)
{
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    const auto put = [&](char16_t unit) {
        const char high = char(unit >> 8), low = char(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    };
    const auto putAscii = [&](const std::string& text) {
        for (const char c : text)
            put(char16_t(c));
    };
    // Each pair of markup bytes as one code unit, in the byte order of the text.
    const auto spell = [&](char first, char second) {
        put(bigEndian ? char16_t(first << 8 | second) : char16_t(second << 8 | first));
    };
    putAscii("<r>");
    spell('<', '!');
    spell('-', '-');
    putAscii(nestedElements(depth, true));
    spell('-', '-');
    spell('>', ' ');
    putAscii("</r>");
    return bytes;
}

// An XML declaration whose quoted value holds "?><!--", then `depth` unclosed <a> elements
// and "-->": a reader that ends the declaration at the first "?>" skips the elements as a
// comment, one that reads the quoted value nests them all.
inline std::string elementsBehindAQuotedDeclarationEnd(int depth)
{
    return "<?xml version=\"1.0\" encoding=\"?><!--\"?>" + nestedElements(depth, false) + "-->";
}
