// Reading a font file's family, weight, style and pitch from its sfnt tables.
#include "ZQFonts.h"

#include "ZQHints.h"
#include "ZQUtf8.h"

#include <algorithm>
#include <utility>

// Font files come from disk and may be damaged or hostile: every read below is preceded by a
// check of its offset and length against the data or the table it lies in.

namespace zq
{

namespace
{

// Reads a font's family, weight, italic flag and pitch from raw sfnt bytes, and groups scanned
// files into a registry of families. ReadFontFamilyName validates the header and directory,
// locates tables through FindFontTable and takes names through ReadFontName, filling the caller's
// info only on success. BuildFontRegistry then turns the scan results into sorted families with
// one upright face per weight, which FindFamily searches. Integers are big-endian, and the
// low-level readers return zero outside their range, so callers check table lengths wherever a
// zero would mislead.
constexpr std::uint32_t Tag(char a, char b, char c, char d)
{
    // Each char passes through uint8_t first: where char is signed, a byte above 0x7F would
    // otherwise spread its sign over the higher bytes. Tag('n', 'a', 'm', 'e') is 0x6E616D65.
    return (std::uint32_t(std::uint8_t(a)) << 24) | (std::uint32_t(std::uint8_t(b)) << 16) |
           (std::uint32_t(std::uint8_t(c)) << 8) | std::uint32_t(std::uint8_t(d));
}

constexpr std::uint32_t kTrueTypeVersion = 0x00010000u;
constexpr std::uint32_t kTagOtto = Tag('O', 'T', 'T', 'O');
constexpr std::uint32_t kTagTrue = Tag('t', 'r', 'u', 'e');
constexpr std::uint32_t kTagName = Tag('n', 'a', 'm', 'e');
constexpr std::uint32_t kTagOs2 = Tag('O', 'S', '/', '2');
constexpr std::uint32_t kTagHead = Tag('h', 'e', 'a', 'd');
constexpr std::uint32_t kTagPost = Tag('p', 'o', 's', 't');

// The directory follows a 12-byte header. Each 16-byte record holds tag, checksum, offset and
// length; in the name table, 12-byte records follow a 6-byte header.
constexpr std::uint64_t kTableDirectoryStart = 12;
constexpr std::uint64_t kTableRecordSize = 16;
constexpr std::uint64_t kNameRecordsStart = 6;
constexpr std::uint64_t kNameRecordSize = 12;

constexpr std::uint16_t kNameIdFamily = 1;
constexpr std::uint16_t kNameIdTypographicFamily = 16;

// Mac OS Roman, bytes 0x80 to 0xFF.
constexpr char16_t kMacRoman[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, // 80
    0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8, // 88
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, // 90
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, // 98
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF, // A0
    0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, // A8
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211, // B0
    0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, // B8
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, // C0
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153, // C8
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, // D0
    0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, // D8
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, // E0
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, // E8
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC, // F0
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7, // F8
};

// True when [offset, offset + length) lies within `size` bytes; written so that nothing overflows.
bool Fits(std::uint64_t offset, std::uint64_t length, std::uint64_t size)
{
    // The first test keeps the subtraction from wrapping below zero. With size 100, offset 90
    // admits length 10 but not 11, and offset 100 admits only length 0.
    return offset <= size && length <= size - offset;
}

std::uint16_t ReadU16BE(const std::uint8_t* data, std::size_t size, std::uint64_t position)
{
    // Zero stands for "out of range" as well as for a real zero; callers that must tell them apart
    // check the range themselves.
    if (data == nullptr || !Fits(position, 2, size))
    {
        return 0;
    }
    return std::uint16_t((unsigned(data[position]) << 8) | unsigned(data[position + 1]));
}

std::string DecodeMacRoman(const std::uint8_t* bytes, std::size_t length)
{
    std::string out;
    for (std::size_t i = 0; i < length; ++i)
    {
        const std::uint8_t b = bytes[i];
        // Zero bytes are dropped, so the name contains no embedded terminators.
        if (b == 0)
        {
            continue;
        }
        // Bytes below 0x80 are ASCII and map to themselves; the table covers the upper half, so
        // byte 0x8E reads entry 14.
        AppendUtf8(out, b < 0x80 ? char32_t(b) : char32_t(kMacRoman[b - 0x80]));
    }
    return out;
}

std::string DecodeUtf16BE(const std::uint8_t* bytes, std::size_t length)
{
    std::string out;
    // Halving rounds down, so an odd trailing byte is ignored.
    const std::size_t units = length / 2;
    for (std::size_t i = 0; i < units; ++i)
    {
        const char32_t unit = (char32_t(bytes[2 * i]) << 8) | char32_t(bytes[2 * i + 1]);
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units)
        {
            const char32_t next = (char32_t(bytes[2 * i + 2]) << 8) | char32_t(bytes[2 * i + 3]);
            if (next >= 0xDC00 && next <= 0xDFFF)
            {
                // A surrogate pair joins into one code point: D83D DE00 gives 0x10000 + 0xF400 +
                // 0x200 = 0x1F600. The extra increment skips the low half just used.
                AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
                ++i;
                continue;
            }
        }
        // A surrogate without its partner is dropped, as it has no valid UTF-8 form. The unit
        // after it is still decoded on its own in the next pass.
        if (unit == 0 || (unit >= 0xD800 && unit <= 0xDFFF))
        {
            continue;
        }
        AppendUtf8(out, unit);
    }
    return out;
}

std::string TrimBlanks(std::string text)
{
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    std::size_t end = text.size();
    while (end > 0 && isBlank(text[end - 1]))
    {
        --end;
    }
    std::size_t begin = 0;
    // Bounded by `end`, so a text of blanks alone yields an empty string, which ReadFontName
    // treats as no name.
    while (begin < end && isBlank(text[begin]))
    {
        ++begin;
    }
    return text.substr(begin, end - begin);
}

// Higher is better; 0 is never taken.
int NamePreference(std::uint16_t platform, std::uint16_t encoding, std::uint16_t language)
{
    // Platform 3 is Windows, where encodings 1 and 10 are Unicode; language 0x0409, US English,
    // beats other languages.
    if (platform == 3 && (encoding == 1 || encoding == 10))
    {
        return language == 0x0409 ? 6 : 5;
    }
    if (platform == 0)
    {
        return 4;
    }
    if (platform == 3 && encoding == 0)
    {
        return 3;
    }
    // On the Macintosh platform just the Roman encoding is accepted, the one DecodeMacRoman can
    // read. Other scripts fall through to 0.
    if (platform == 1 && encoding == 0)
    {
        return language == 0 ? 2 : 1;
    }
    return 0;
}

} // namespace

std::uint32_t ReadU32BE(const std::uint8_t* data, std::size_t size, std::uint64_t position)
{
    if (data == nullptr || !Fits(position, 4, size))
    {
        return 0;
    }
    return (std::uint32_t(data[position]) << 24) | (std::uint32_t(data[position + 1]) << 16) |
           (std::uint32_t(data[position + 2]) << 8) | std::uint32_t(data[position + 3]);
}

FontTable FindFontTable(const std::uint8_t* data, std::size_t size, std::uint32_t tag)
{
    FontTable table;
    if (data == nullptr || size < 6)
    {
        return table;
    }
    const std::uint16_t count = ReadU16BE(data, size, 4);
    for (std::uint64_t i = 0; i < count; ++i)
    {
        const std::uint64_t record = kTableDirectoryStart + kTableRecordSize * i;
        // A truncated directory ends the search: the records after this one would lie even further
        // out.
        if (!Fits(record, kTableRecordSize, size))
        {
            return table;
        }
        if (ReadU32BE(data, size, record) != tag)
        {
            continue;
        }
        const std::uint64_t offset = ReadU32BE(data, size, record + 8);
        const std::uint64_t length = ReadU32BE(data, size, record + 12);
        // The first record with the tag decides. If its range leaves the file, the table counts as
        // not found, and no later duplicate is tried.
        if (Fits(offset, length, size))
        {
            table.offset = offset;
            table.length = length;
            table.found = true;
        }
        return table;
    }
    return table;
}

std::string ReadFontName(const std::uint8_t* data, std::size_t size, std::uint64_t tableOffset,
                         std::uint64_t tableLength, std::uint16_t nameId)
{
    // This must hold before the table pointer is formed, because the caller supplies both numbers.
    if (data == nullptr || !Fits(tableOffset, tableLength, size))
    {
        return {};
    }
    // From here on, reads go through the table alone: positions are checked against its length.
    const std::uint8_t* table = data + tableOffset;
    const std::size_t length = std::size_t(tableLength);
    // A table too short for its header reads as having no records, so the result is an empty name.
    const std::uint16_t count = length >= 4 ? ReadU16BE(table, length, 2) : 0;
    const std::uint64_t storage = length >= 6 ? ReadU16BE(table, length, 4) : 0;

    std::string best;
    int bestPreference = 0;
    for (std::uint64_t h = 0; h < count; ++h)
    {
        const std::uint64_t record = kNameRecordsStart + kNameRecordSize * h;
        if (!Fits(record, kNameRecordSize, length))
        {
            break;
        }
        if (ReadU16BE(table, length, record + 6) != nameId)
        {
            continue;
        }
        const std::uint16_t platform = ReadU16BE(table, length, record);
        const std::uint16_t encoding = ReadU16BE(table, length, record + 2);
        const std::uint16_t language = ReadU16BE(table, length, record + 4);
        const int preference = NamePreference(platform, encoding, language);
        // Strictly better is required, so the first of equally good records wins and a preference
        // of 0 is never accepted. It also saves decoding names that could not win.
        if (preference <= bestPreference)
        {
            continue;
        }
        const std::uint64_t stringLength = ReadU16BE(table, length, record + 8);
        // String offsets count from the storage area, which itself counts from the start of the
        // table. Two 16-bit numbers cannot overflow the 64-bit sum.
        const std::uint64_t stringOffset = storage + ReadU16BE(table, length, record + 10);
        if (!Fits(stringOffset, stringLength, length))
        {
            continue;
        }
        const std::uint8_t* bytes = table + stringOffset;
        std::string text = TrimBlanks(platform == 1 ? DecodeMacRoman(bytes, std::size_t(stringLength))
                                                    : DecodeUtf16BE(bytes, std::size_t(stringLength)));
        // The preference rises only with a usable text. If the Windows English name is blank, a
        // Macintosh name of preference 2 can still be taken.
        if (!text.empty())
        {
            best = std::move(text);
            bestPreference = preference;
        }
    }
    return best;
}

bool ReadFontFamilyName(const std::uint8_t* data, std::size_t size, FontFileInfo& info)
{
    if (data == nullptr || size < kTableDirectoryStart)
    {
        return false;
    }
    const std::uint32_t version = ReadU32BE(data, size, 0);
    if (version != kTrueTypeVersion && version != kTagOtto && version != kTagTrue)
    {
        return false;
    }
    const std::uint16_t tableCount = ReadU16BE(data, size, 4);
    // The whole directory must lie in the file; a font cut off inside it is refused outright.
    if (tableCount < 1 || !Fits(kTableDirectoryStart, kTableRecordSize * tableCount, size))
    {
        return false;
    }

    FontFileInfo result;
    const FontTable name = FindFontTable(data, size, kTagName);
    if (name.found)
    {
        // The typographic family (16) is tried first because it groups all weights under one name,
        // whereas name 1 may include the weight, as in "Example Light".
        result.family = ReadFontName(data, size, name.offset, name.length, kNameIdTypographicFamily);
        if (result.family.empty())
        {
            result.family = ReadFontName(data, size, name.offset, name.length, kNameIdFamily);
        }
    }

    const FontTable os2 = FindFontTable(data, size, kTagOs2);
    const FontTable head = FindFontTable(data, size, kTagHead);
    // 64 bytes are needed because the selection flags occupy bytes 62 and 63. A weight class
    // outside 1 to 1000 leaves the default weight standing.
    if (os2.found && os2.length >= 64)
    {
        const std::uint16_t weightClass = ReadU16BE(data, size, os2.offset + 4);
        if (weightClass >= 1 && weightClass <= 1000)
        {
            result.weight = weightClass;
        }
        result.italic = (ReadU16BE(data, size, os2.offset + 62) & 1u) != 0;
    }
    else if (head.found && head.length >= 46)
    {
        // Consulted only when OS/2 is missing or too short. Bit 0 means bold and bit 1 italic, so
        // a style of 3 gives weight 700 and italic.
        const std::uint16_t macStyle = ReadU16BE(data, size, head.offset + 44);
        result.weight = (macStyle & 1u) != 0 ? 700 : 400;
        result.italic = (macStyle & 2u) != 0;
    }

    const FontTable post = FindFontTable(data, size, kTagPost);
    if (post.found && post.length >= 16)
    {
        result.monospace = ReadU32BE(data, size, post.offset + 12) != 0;
    }

    // Reached even with an empty family, so true does not promise a name; BuildFontRegistry skips
    // such files.
    info = std::move(result);
    return true;
}

const FontFamily* FontRegistry::FindFamily(const std::string& name) const
{
    // An exact match is sought through the whole list first, so families differing only in case
    // can each be found by their own spelling. The returned pointer refers into this registry and
    // lasts only as long as its element stays in place.
    for (const FontFamily& family : *this)
    {
        if (family.name == name)
        {
            return &family;
        }
    }
    for (const FontFamily& family : *this)
    {
        if (EqualsNoCase(family.name, name))
        {
            return &family;
        }
    }
    return nullptr;
}

FontRegistry BuildFontRegistry(const std::vector<ScannedFontFile>& files)
{
    FontRegistry registry;
    for (const ScannedFontFile& file : files)
    {
        if (file.info.italic || file.info.family.empty())
        {
            continue;
        }
        auto family = std::find_if(registry.begin(), registry.end(),
                                   [&](const FontFamily& f) { return f.name == file.info.family; });
        if (family == registry.end())
        {
            registry.push_back(FontFamily{file.info.family, {}, false, false});
            // push_back may move the elements, so the iterator is taken again instead of reusing
            // the old end.
            family = registry.end() - 1;
        }
        // One monospace file marks the whole family, even if its own face is then skipped as a
        // duplicate weight.
        family->monospace = family->monospace || file.info.monospace;
        // The first file of a weight wins, so the order of `files` decides between duplicates.
        const bool weightTaken = std::any_of(family->faces.begin(), family->faces.end(),
                                             [&](const FontFace& f) { return f.weight == file.info.weight; });
        if (!weightTaken)
        {
            family->faces.push_back(FontFace{file.path, file.info.weight});
        }
    }
    std::stable_sort(registry.begin(), registry.end(),
                     [](const FontFamily& a, const FontFamily& b) { return a.name < b.name; });
    for (FontFamily& family : registry)
    {
        std::stable_sort(family.faces.begin(), family.faces.end(),
                         [](const FontFace& a, const FontFace& b) { return a.weight < b.weight; });
    }
    return registry;
}

std::vector<std::string> FontPathCandidates(const std::string& reference)
{
    // The length test comes first: it makes index 5 readable and guarantees at least one character
    // after the separator.
    if (reference.size() <= 6 || !EqualsNoCase(reference.substr(0, 5), "fonts") ||
        (reference[5] != '/' && reference[5] != '\\'))
    {
        return {};
    }
    const std::string fileName = reference.substr(6);
    // A further separator of either kind is refused, so the candidates are bare file names
    // directly under the fonts folder.
    if (fileName.find_first_of("/\\") != std::string::npos)
    {
        return {};
    }
    // The name as written comes first, then a variant with underscores: "Fonts/My-Font.ttf" gives
    // "My-Font.ttf" and "My_Font.ttf".
    std::vector<std::string> candidates{fileName};
    if (fileName.find('-') != std::string::npos)
    {
        std::string underscored = fileName;
        std::replace(underscored.begin(), underscored.end(), '-', '_');
        candidates.push_back(std::move(underscored));
    }
    return candidates;
}

} // namespace zq
