// Font names and font files: families, styles and the font table reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zq
{

// What one TrueType or OpenType file says about itself.
struct FontFileInfo
{
    std::string family; // UTF-8, trimmed of blanks and tabs; may be empty
    std::int32_t weight = 400;
    bool italic = false;
    bool monospace = false;
};

// One font file as the caller found it; the path is the caller's own reference to it.
struct ScannedFontFile
{
    std::string path;
    FontFileInfo info;
};

struct FontFace
{
    std::string path;
    std::int32_t weight = 400;
};

struct FontFamily
{
    std::string name;
    std::vector<FontFace> faces; // ascending weight, one face per weight, never empty
    bool monospace = false;
    bool fromPlugin = false; // left false by BuildFontRegistry; the caller's own bookkeeping
};

// Upright font families, ascending by name in byte order.
struct FontRegistry : std::vector<FontFamily>
{
    // Exact name first, then ignoring ASCII case; null when no family matches.
    const FontFamily* FindFamily(const std::string& name) const;
};

struct FontTable
{
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
    bool found = false;
};

// The big-endian u32 at the position, or 0 when fewer than 4 bytes remain there.
std::uint32_t ReadU32BE(const std::uint8_t* data, std::size_t size, std::uint64_t position);

// The table with that tag, found only when it lies wholly within the data.
FontTable FindFontTable(const std::uint8_t* data, std::size_t size, std::uint32_t tag);

// The best name record of that id in the name table, as UTF-8; empty when none is usable.
// The table must lie within the data, or nothing is read.
std::string ReadFontName(const std::uint8_t* data, std::size_t size, std::uint64_t tableOffset,
                         std::uint64_t tableLength, std::uint16_t nameId);

// False when the bytes are not an sfnt font, and then `info` is untouched.
bool ReadFontFamilyName(const std::uint8_t* data, std::size_t size, FontFileInfo& info);

FontRegistry BuildFontRegistry(const std::vector<ScannedFontFile>& files);

// The file names to look for in the font folder for a reference such as "fonts/Inter-Bold.ttf".
std::vector<std::string> FontPathCandidates(const std::string& reference);

} // namespace zq
