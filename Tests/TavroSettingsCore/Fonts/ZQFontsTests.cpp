// Tests of reading font files, over small sfnt files written here.
#include "ZQFonts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{

using Bytes = std::vector<std::uint8_t>;

// ---- A small sfnt writer: just the tables and fields the reader looks at. ----

void PutU16(Bytes& b, std::size_t at, std::uint16_t v)
{
    // Big-endian, as sfnt files store their numbers: 0x0409 becomes 04 09. Nothing is checked
    // here, so the caller must have sized the buffer to hold both bytes.
    b[at] = std::uint8_t(v >> 8);
    b[at + 1] = std::uint8_t(v);
}

void PutU32(Bytes& b, std::size_t at, std::uint32_t v)
{
    // High half first, so 0x00010000 is stored as 00 01 00 00.
    PutU16(b, at, std::uint16_t(v >> 16));
    PutU16(b, at + 2, std::uint16_t(v));
}

void AppendU16(Bytes& b, std::uint16_t v)
{
    // Grows the buffer first, because PutU16 writes only into bytes that already exist.
    b.resize(b.size() + 2);
    PutU16(b, b.size() - 2, v);
}

void AppendU32(Bytes& b, std::uint32_t v)
{
    b.resize(b.size() + 4);
    PutU32(b, b.size() - 4, v);
}

// Packs the first four characters into a number in file order, so "name" becomes 0x6E616D65. The
// tag needs at least four characters. The casts to an unsigned byte keep a negative char from
// spreading its sign over the other bytes.
std::uint32_t TagOf(const char* tag)
{
    return (std::uint32_t(std::uint8_t(tag[0])) << 24) | (std::uint32_t(std::uint8_t(tag[1])) << 16) |
           (std::uint32_t(std::uint8_t(tag[2])) << 8) | std::uint32_t(std::uint8_t(tag[3]));
}

// Writes each code unit high byte first, as name records store UTF-16. Units are not checked, so
// surrogates pass through as they are.
Bytes Utf16(std::u16string_view text)
{
    Bytes b;
    for (char16_t unit : text)
    {
        AppendU16(b, std::uint16_t(unit));
    }
    return b;
}

// Copies bytes without any decoding. The view carries its own length, so a zero byte inside the
// text is kept.
Bytes Raw(std::string_view text)
{
    return Bytes(text.begin(), text.end());
}

// One entry for NameTable. The members are in the order of the fields in the file, and many cases
// fill them by position, so reordering them would silently change those cases.
struct NameRecord
{
    std::uint16_t platform;
    std::uint16_t encoding;
    std::uint16_t language;
    std::uint16_t nameId;
    Bytes text;
};

// Name id 1 is the plain family and 16 the typographic family. The reader prefers 16 when it holds
// more than blanks.
constexpr std::uint16_t kFamily = 1;
constexpr std::uint16_t kTypographic = 16;

// Platform 3, encoding 1 and language 0x0409 mean Windows, Unicode and US English, the combination
// that wins against the other kinds of record.
NameRecord WinUs(std::uint16_t id, std::u16string_view text)
{
    return {3, 1, 0x0409, id, Utf16(text)};
}

// Platform 1 with encoding 0 is Mac Roman, one byte per character, and language 0 is English.
// Callers pass another language to test the lower preference.
NameRecord Mac(std::uint16_t id, std::string_view text, std::uint16_t language = 0)
{
    return {1, 0, language, id, Raw(text)};
}

// Format 0: count, storage offset, records, then the strings in record order.
Bytes NameTable(const std::vector<NameRecord>& records)
{
    Bytes t;
    AppendU16(t, 0);
    AppendU16(t, std::uint16_t(records.size()));
    // Six header bytes and twelve per record: with one record the strings start at byte 18 of the
    // table.
    AppendU16(t, std::uint16_t(6 + 12 * records.size()));
    // Counted from the start of string storage, not from the start of the table, so the first
    // string has offset 0.
    std::uint16_t offset = 0;
    for (const NameRecord& r : records)
    {
        AppendU16(t, r.platform);
        AppendU16(t, r.encoding);
        AppendU16(t, r.language);
        AppendU16(t, r.nameId);
        AppendU16(t, std::uint16_t(r.text.size()));
        AppendU16(t, offset);
        offset = std::uint16_t(offset + r.text.size());
    }
    for (const NameRecord& r : records)
    {
        t.insert(t.end(), r.text.begin(), r.text.end());
    }
    return t;
}

// Fills the weight at byte 4 and the selection flags at byte 62. The flags need 64 bytes, so a
// 63-byte table cannot hold them and they are left out; that length is used to test that the
// reader then ignores the whole table, weight included. The length must be at least 6.
Bytes Os2Table(std::uint16_t weightClass, std::uint16_t fsSelection, std::size_t length = 96)
{
    Bytes t(length, 0);
    PutU16(t, 4, weightClass);
    if (length >= 64)
    {
        PutU16(t, 62, fsSelection);
    }
    return t;
}

// The style flags sit at byte 44: bit 0 is bold and bit 1 italic, so 3 means both. The reader
// turns to them when OS/2 is not usable.
Bytes HeadTable(std::uint16_t macStyle)
{
    Bytes t(54, 0);
    PutU16(t, 44, macStyle);
    return t;
}

// The pitch field at byte 12 is 32 bits wide, and any nonzero value means fixed pitch. The tests
// use 0x10 as well as 1.
Bytes PostTable(std::uint32_t isFixedPitch)
{
    Bytes t(32, 0);
    PutU32(t, 12, isFixedPitch);
    return t;
}

struct Table
{
    const char* tag;
    Bytes data;
};

constexpr std::uint32_t kTrueType = 0x00010000u;

// Header, table records, then each table's bytes in order, back to back.
Bytes Sfnt(const std::vector<Table>& tables, std::uint32_t version = kTrueType)
{
    // Each table's position in the list is also its record number in the directory, which the
    // helpers below take as an index.
    Bytes b;
    AppendU32(b, version);
    AppendU16(b, std::uint16_t(tables.size()));
    // These three are search hints and the zero in each record is the checksum. The reader under
    // test does not depend on them.
    AppendU16(b, 0);
    AppendU16(b, 0);
    AppendU16(b, 0);
    // Data begins right after the directory, at byte 28 for one table and byte 76 for four. No
    // padding is added, so a table can start at an odd offset.
    std::uint32_t offset = std::uint32_t(12 + 16 * tables.size());
    for (const Table& t : tables)
    {
        AppendU32(b, TagOf(t.tag));
        AppendU32(b, 0);
        AppendU32(b, offset);
        AppendU32(b, std::uint32_t(t.data.size()));
        offset += std::uint32_t(t.data.size());
    }
    for (const Table& t : tables)
    {
        b.insert(b.end(), t.data.begin(), t.data.end());
    }
    return b;
}

// Position of the offset field in a directory record: 12 header bytes, 16 per earlier record, 8
// for tag and checksum. Record 1 has it at byte 36.
std::size_t RecordOffsetField(int table)
{
    return std::size_t(12 + 16 * table + 8);
}

// The length field follows the offset field by four bytes, so record 1 has it at byte 40.
std::size_t RecordLengthField(int table)
{
    return std::size_t(12 + 16 * table + 12);
}

// Reads the offset back from the image, so tests need not repeat the layout arithmetic of Sfnt.
std::uint32_t TableOffset(const Bytes& image, int table)
{
    const std::size_t at = RecordOffsetField(table);
    return (std::uint32_t(image[at]) << 24) | (std::uint32_t(image[at + 1]) << 16) |
           (std::uint32_t(image[at + 2]) << 8) | image[at + 3];
}

// The bytes go into an allocation of exactly their size, so the sanitizers see any read past it.
struct ExactCopy
{
    explicit ExactCopy(const Bytes& image) : size(image.size()), data(new std::uint8_t[image.size()])
    {
        // An empty vector may return a null pointer from data(), which memcpy must not be given
        // even for zero bytes.
        if (size > 0)
        {
            std::memcpy(data.get(), image.data(), size);
        }
    }
    std::size_t size;
    std::unique_ptr<std::uint8_t[]> data;
};

// "no font", or family|weight with |italic and |mono when set.
std::string Describe(const Bytes& image)
{
    // Reads through ExactCopy and not through the vector, whose spare capacity could hide a read
    // past the end.
    const ExactCopy copy(image);
    zq::FontFileInfo info;
    if (!zq::ReadFontFamilyName(copy.data.get(), copy.size, info))
    {
        return "no font";
    }
    return info.family + "|" + std::to_string(info.weight) + (info.italic ? "|italic" : "") +
           (info.monospace ? "|mono" : "");
}

// Builds a font with nothing but a name table and returns the chosen family alone, so the naming
// cases need not repeat weight and style.
std::string FamilyOf(const std::vector<NameRecord>& records)
{
    const Bytes image = Sfnt({{"name", NameTable(records)}});
    const ExactCopy copy(image);
    zq::FontFileInfo info;
    if (!zq::ReadFontFamilyName(copy.data.get(), copy.size, info))
    {
        return "no font";
    }
    return info.family;
}

// The table order is fixed: name is record 0, OS/2 is 1, head is 2 and post is 3, and the damage
// cases address them by these numbers. The name table takes 6 + 12 + 10 = 28 bytes.
Bytes Inter()
{
    return Sfnt({{"name", NameTable({WinUs(kFamily, u"Inter")})},
                 {"OS/2", Os2Table(700, 0)},
                 {"head", HeadTable(0)},
                 {"post", PostTable(1)}});
}

// Changes only what the directory claims; the data stays in place. The image is taken by value, so
// the caller's copy is not altered.
Bytes WithLength(Bytes image, int table, std::uint32_t length)
{
    PutU32(image, RecordLengthField(table), length);
    return image;
}

// Cuts the file without touching the directory, which goes on describing tables that are no longer
// there.
Bytes Truncated(Bytes image, std::size_t size)
{
    image.resize(size);
    return image;
}

struct FileCase
{
    const char* name;
    Bytes image;
    const char* expected;
};

TEST(FontFile, ReadsFamilyWeightStyleAndPitch)
{
    // Declares zero tables but is 28 bytes long, enough for a header and one record, so the
    // refusal comes from the count and not from the size.
    const Bytes headerOnly = [] {
        Bytes b;
        AppendU32(b, kTrueType);
        AppendU16(b, 0);
        b.resize(28, 0);
        return b;
    }();
    // The expected texts encode how values are chosen. A weight from 1 to 1000 is taken as it is
    // and anything else gives 400. A usable OS/2 table silences head even when its weight is out
    // of range: weight 0 beside a bold head still gives 400. A font without any of these tables is
    // accepted, with an empty family and weight 400.
    const FileCase cases[] = {
        {"TrueType", Inter(), "Inter|700|mono"},
        {"OpenType with CFF outlines",
         Sfnt({{"name", NameTable({WinUs(kFamily, u"Inter")})}, {"OS/2", Os2Table(600, 0)}}, TagOf("OTTO")),
         "Inter|600"},
        {"Apple TrueType", Sfnt({{"name", NameTable({WinUs(kFamily, u"Inter")})}}, TagOf("true")),
         "Inter|400"},
        {"typographic family wins",
         Sfnt({{"name", NameTable({WinUs(kFamily, u"Inter SemiBold"), WinUs(kTypographic, u"Inter")})}}),
         "Inter|400"},
        {"blank typographic family falls back",
         Sfnt({{"name", NameTable({WinUs(kTypographic, u" \t "), WinUs(kFamily, u"Inter")})}}), "Inter|400"},
        {"family is trimmed of blanks and tabs",
         Sfnt({{"name", NameTable({WinUs(kFamily, u" \tInter Tight\t ")})}}), "Inter Tight|400"},
        {"OS/2 italic bit", Sfnt({{"OS/2", Os2Table(300, 0x0041)}}), "|300|italic"},
        {"weight class 1", Sfnt({{"OS/2", Os2Table(1, 0)}}), "|1"},
        {"weight class 1000", Sfnt({{"OS/2", Os2Table(1000, 0)}}), "|1000"},
        {"weight class 0 stays 400", Sfnt({{"OS/2", Os2Table(0, 0)}, {"head", HeadTable(1)}}), "|400"},
        {"weight class 1001 stays 400", Sfnt({{"OS/2", Os2Table(1001, 1)}}), "|400|italic"},
        {"OS/2 of 63 bytes gives way to head bold",
         Sfnt({{"OS/2", Os2Table(900, 0, 63)}, {"head", HeadTable(1)}}), "|700"},
        {"head italic", Sfnt({{"head", HeadTable(2)}}), "|400|italic"},
        {"head bold italic", Sfnt({{"head", HeadTable(3)}}), "|700|italic"},
        // The table is cut one byte short; the byte after it would say bold and italic.
        {"head of 45 bytes is ignored",
         WithLength(Sfnt({{"head", HeadTable(3)}, {"glyf", Bytes(8, 0xFF)}}), 0, 45), "|400"},
        {"OS/2 of 63 bytes without head", Sfnt({{"OS/2", Os2Table(900, 0, 63)}}), "|400"},
        {"post fixed pitch", Sfnt({{"post", PostTable(0x10)}}), "|400|mono"},
        {"post proportional", Sfnt({{"post", PostTable(0)}}), "|400"},
        {"post of 15 bytes is ignored",
         WithLength(Sfnt({{"post", PostTable(1)}, {"glyf", Bytes(8, 0xFF)}}), 0, 15), "|400"},
        {"no tables that name anything", Sfnt({{"glyf", Bytes(8, 0)}}), "|400"},
        {"font collection", Sfnt({{"name", NameTable({WinUs(kFamily, u"Inter")})}}, TagOf("ttcf")),
         "no font"},
        {"WOFF", Sfnt({{"name", NameTable({WinUs(kFamily, u"Inter")})}}, TagOf("wOFF")), "no font"},
        {"empty file", Bytes{}, "no font"},
        {"11 bytes", Truncated(Inter(), 11), "no font"},
        {"12 bytes declaring one table", Truncated(Sfnt({{"glyf", Bytes(8, 0)}}), 12), "no font"},
        {"no tables", headerOnly, "no font"},
        {"directory longer than the file", Truncated(Inter(), 12 + 16 * 4 - 1), "no font"},
    };
    for (const FileCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Describe(c.image), c.expected);
    }
}

TEST(FontFile, NoFontLeavesTheRecordUntouched)
{
    // Values unlike the defaults, so that a reset by a refused read would show.
    zq::FontFileInfo info{"Kept", 123, true, true};
    // A null pointer is refused even though the size claims 100 bytes.
    EXPECT_FALSE(zq::ReadFontFamilyName(nullptr, 100, info));
    const ExactCopy collection(Sfnt({{"glyf", Bytes(8, 0)}}, TagOf("ttcf")));
    EXPECT_FALSE(zq::ReadFontFamilyName(collection.data.get(), collection.size, info));
    EXPECT_EQ(info.family, "Kept");
    EXPECT_EQ(info.weight, 123);
    EXPECT_TRUE(info.italic);
    EXPECT_TRUE(info.monospace);

    // A font without a name table still resets every field.
    const ExactCopy font(Sfnt({{"glyf", Bytes(8, 0)}}));
    // Reuses the record that still holds "Kept", so each field checked below must have been
    // overwritten by this call.
    EXPECT_TRUE(zq::ReadFontFamilyName(font.data.get(), font.size, info));
    EXPECT_EQ(info.family, "");
    EXPECT_EQ(info.weight, 400);
    EXPECT_FALSE(info.italic);
    EXPECT_FALSE(info.monospace);
}

struct NameChoiceCase
{
    const char* name;
    std::vector<NameRecord> records;
    const char* expected;
};

TEST(FontFile, ChoosesTheBestNameRecord)
{
    // Taken together, the rows fix this order: Windows US English, other Windows languages, the
    // Unicode platform, Windows symbol, Macintosh English, other Macintosh Roman. Within one rank
    // the first record stays. Blank strings count as absent, and other platforms or encodings are
    // passed over even when nothing else is there. Several pairs appear in both orders to show
    // that rank and not position decides.
    const NameChoiceCase cases[] = {
        {"Windows English (US) over Macintosh, Mac first",
         {Mac(kFamily, "Mac"), WinUs(kFamily, u"Win")},
         "Win"},
        {"Windows English (US) over Macintosh, Windows first",
         {WinUs(kFamily, u"Win"), Mac(kFamily, "Mac")},
         "Win"},
        {"first of two Windows English (US)", {WinUs(kFamily, u"One"), WinUs(kFamily, u"Two")}, "One"},
        {"blank Windows record counts as absent", {WinUs(kFamily, u"  "), WinUs(kFamily, u"Two")}, "Two"},
        {"blank Windows record lets Macintosh name it", {WinUs(kFamily, u"\t"), Mac(kFamily, "Mac")}, "Mac"},
        {"Windows full repertoire",
         {{0, 3, 0, kFamily, Utf16(u"Uni")}, {3, 10, 0x0409, kFamily, Utf16(u"Full")}},
         "Full"},
        {"Windows other language over Unicode platform",
         {{0, 3, 0, kFamily, Utf16(u"Uni")}, {3, 1, 0x0407, kFamily, Utf16(u"Deutsch")}},
         "Deutsch"},
        {"Windows US over Windows other language",
         {{3, 1, 0x0407, kFamily, Utf16(u"Deutsch")}, WinUs(kFamily, u"English")},
         "English"},
        {"Unicode platform over Windows symbol",
         {{3, 0, 0x0409, kFamily, Utf16(u"Symbol")}, {0, 4, 0, kFamily, Utf16(u"Uni")}},
         "Uni"},
        {"Windows symbol over Macintosh",
         {Mac(kFamily, "Mac"), {3, 0, 0x0409, kFamily, Utf16(u"Symbol")}},
         "Symbol"},
        {"Macintosh English over other Macintosh",
         {Mac(kFamily, "Fran", 2), Mac(kFamily, "English")},
         "English"},
        {"Macintosh English first stays", {Mac(kFamily, "English"), Mac(kFamily, "Fran", 2)}, "English"},
        {"equal preference keeps the first",
         {{0, 3, 0, kFamily, Utf16(u"A")}, {0, 4, 0, kFamily, Utf16(u"B")}},
         "A"},
        {"ISO platform is never taken", {{2, 1, 0, kFamily, Utf16(u"Iso")}}, ""},
        {"Windows encoding 2 is never taken", {{3, 2, 0x0409, kFamily, Utf16(u"Sjis")}}, ""},
        {"Macintosh Japanese is never taken", {{1, 1, 0, kFamily, Raw("Jp")}}, ""},
        {"other name ids are not looked at", {WinUs(4, u"Inter Bold"), WinUs(2, u"Bold")}, ""},
    };
    for (const NameChoiceCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FamilyOf(c.records), c.expected);
    }
}

struct DecodeCase
{
    const char* name;
    NameRecord record;
    std::string expected;
};

TEST(FontFile, DecodesMacRomanAndUtf16)
{
    // Takes raw big-endian bytes, since broken surrogates and an odd length cannot be expressed
    // through WinUs.
    const auto win = [](Bytes bytes) { return NameRecord{3, 1, 0x0409, kFamily, std::move(bytes)}; };
    // The pair D83D DE00 decodes as 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which is four bytes
    // in UTF-8. A high surrogate without its partner is dropped alone: after DBFF, the following
    // D83D still starts a valid pair. The Mac case with zero bytes gives its length explicitly,
    // because a plain literal would end at the first zero.
    const DecodeCase cases[] = {
        {"Mac Roman letters", Mac(kFamily, "Caf\x8e \x80"), "Caf\xC3\xA9 \xC3\x84"},
        {"Mac Roman euro sign at 0xDB", Mac(kFamily, "\xDB"), "\xE2\x82\xAC"},
        {"Mac Roman Apple logo at 0xF0", Mac(kFamily, "\xF0"), "\xEF\xA3\xBF"},
        {"Mac Roman caron at 0xFF", Mac(kFamily, "\xFF"), "\xCB\x87"},
        {"Mac Roman drops zero bytes", Mac(kFamily, std::string_view("A\0B\0", 4)), "AB"},
        {"no-break space is not trimmed", Mac(kFamily, "\xCA"), "\xC2\xA0"},
        {"UTF-16 two-byte and three-byte code points", WinUs(kFamily, u"\u00E9\u6E90"),
         "\xC3\xA9\xE6\xBA\x90"},
        {"surrogate pair", win({0xD8, 0x3D, 0xDE, 0x00}), "\xF0\x9F\x98\x80"},
        {"high surrogate at the end is dropped", win({0x00, 0x41, 0xD8, 0x3D}), "A"},
        {"high surrogate before a letter is dropped", win({0xD8, 0x3D, 0x00, 0x41}), "A"},
        {"two high surrogates then a low one", win({0xDB, 0xFF, 0xD8, 0x3D, 0xDE, 0x00}), "\xF0\x9F\x98\x80"},
        {"lone low surrogate is dropped", win({0xDC, 0x00, 0x00, 0x42}), "B"},
        {"code point 0 is dropped", win({0x00, 0x41, 0x00, 0x00, 0x00, 0x42}), "AB"},
        {"odd last byte is ignored", win({0x00, 0x41, 0x00}), "A"},
        {"Unicode platform is UTF-16 too", {0, 3, 0, kFamily, Utf16(u"Noto")}, "Noto"},
    };
    for (const DecodeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FamilyOf({c.record}), c.expected);
    }
    // A pair is looked for within the string only, not in the next string's bytes.
    EXPECT_EQ(FamilyOf({win({0x00, 0x41, 0xD8, 0x3D}), {3, 1, 0x0409, 2, {0xDE, 0x00}}}), "A");
}

// Relies on name being the first table, as it is in Inter().
std::size_t NameTableStart(const Bytes& image)
{
    return TableOffset(image, 0);
}

// One change to a fresh image and the text Describe should then give. std::function is needed
// because some of the changes capture the file size.
struct DamageCase
{
    const char* name;
    std::function<void(Bytes&)> damage;
    const char* expected;
};

// Damage to the Inter() image: name, OS/2, head, post, in that order, each right after the other.
TEST(FontFile, DamagedFilesGiveMissingValues)
{
    // Taken from the undamaged image; the changes use it to aim exactly at the end or one byte
    // past it.
    const std::uint32_t size = std::uint32_t(Inter().size());
    // Inside the name table the count is at byte 2, the storage offset at 4 and the first record
    // at 6, with its string length 8 and string offset 10 bytes further on. "Inter" takes 10
    // bytes, so length 11 leaves the table, while 9 gives four whole units, "Inte". For the wrap
    // case, 76 + 0xFFFFFFF8 comes to 68 in 32 bits, which would look valid. Damage to one table
    // must leave the values of the others intact.
    const DamageCase cases[] = {
        {"name offset one past the end", [&](Bytes& b) { PutU32(b, RecordOffsetField(0), size + 1); },
         "|700|mono"},
        {"name table empty at the very end",
         [&](Bytes& b) {
             // An offset equal to the file size with length 0 lies within bounds, so the table
             // must be rejected for being too short for its header.
             PutU32(b, RecordOffsetField(0), size);
             PutU32(b, RecordLengthField(0), 0);
         },
         "|700|mono"},
        {"name length one past the end",
         [&](Bytes& b) { PutU32(b, RecordLengthField(0), size - TableOffset(b, 0) + 1); }, "|700|mono"},
        {"offset plus length wraps around 32 bits",
         [](Bytes& b) { PutU32(b, RecordLengthField(0), 0xFFFFFFF8u); }, "|700|mono"},
        {"offset and length both huge",
         [](Bytes& b) {
             // The sum is 0x10 in 32 bits, so only a check that cannot wrap notices that the table
             // is outside.
             PutU32(b, RecordOffsetField(0), 0xFFFFFFF0u);
             PutU32(b, RecordLengthField(0), 0x20u);
         },
         "|700|mono"},
        {"name count far beyond the records", [](Bytes& b) { PutU16(b, NameTableStart(b) + 2, 0xFFFF); },
         "Inter|700|mono"},
        {"name count of zero", [](Bytes& b) { PutU16(b, NameTableStart(b) + 2, 0); }, "|700|mono"},
        {"string storage past the table", [](Bytes& b) { PutU16(b, NameTableStart(b) + 4, 0xFFFF); },
         "|700|mono"},
        // The OS/2 table follows the name table, so this string would still lie within the file.
        {"string one byte longer than the table", [](Bytes& b) { PutU16(b, NameTableStart(b) + 6 + 8, 11); },
         "|700|mono"},
        {"string offset past the table", [](Bytes& b) { PutU16(b, NameTableStart(b) + 6 + 10, 1); },
         "|700|mono"},
        {"odd string length", [](Bytes& b) { PutU16(b, NameTableStart(b) + 6 + 8, 9); }, "Inte|700|mono"},
        {"name table of 3 bytes", [](Bytes& b) { PutU32(b, RecordLengthField(0), 3); }, "|700|mono"},
        {"name table of 5 bytes", [](Bytes& b) { PutU32(b, RecordLengthField(0), 5); }, "|700|mono"},
        {"name record cut by the table end", [](Bytes& b) { PutU32(b, RecordLengthField(0), 17); },
         "|700|mono"},
        {"name record just fits, its string does not", [](Bytes& b) { PutU32(b, RecordLengthField(0), 18); },
         "|700|mono"},
        {"OS/2 past the end: head decides", [&](Bytes& b) { PutU32(b, RecordOffsetField(1), size); },
         "Inter|400|mono"},
        {"OS/2 and head past the end",
         [&](Bytes& b) {
             // One table has a bad offset and the other a bad length, so neither weight source is
             // left and 400 remains.
             PutU32(b, RecordOffsetField(1), size);
             PutU32(b, RecordLengthField(2), 0xFFFFFFFFu);
         },
         "Inter|400|mono"},
        {"post past the end", [&](Bytes& b) { PutU32(b, RecordLengthField(3), 33); }, "Inter|700"},
        {"table count beyond the directory", [](Bytes& b) { PutU16(b, 4, 0xFFFF); }, "no font"},
    };
    for (const DamageCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Rebuilt for each case, so no damage carries over into the next.
        Bytes image = Inter();
        c.damage(image);
        EXPECT_EQ(Describe(image), c.expected);
    }
}

TEST(FontFile, FirstRecordOfATagDecides)
{
    Bytes image = Sfnt(
        {{"name", NameTable({WinUs(kFamily, u"First")})}, {"name", NameTable({WinUs(kFamily, u"Second")})}});
    EXPECT_EQ(Describe(image), "First|400");
    // The first name record now reaches past the end. The second one is intact but is not used as
    // a substitute, so the family stays empty.
    image = WithLength(image, 0, 0xFFFF);
    EXPECT_EQ(Describe(image), "|400");
}

// Every truncation and every single-byte corruption of a real-shaped file must be read safely.
TEST(FontFile, EveryTruncationAndCorruptionIsReadSafely)
{
    // Mixes a Macintosh name, a typographic name and a surrogate pair with an odd trailing byte,
    // so the damage below reaches each decoding path.
    const Bytes good = Sfnt({{"name", NameTable({Mac(kFamily, "Inter"),
                                                 WinUs(kTypographic, u"Inter"),
                                                 {3, 1, 0x0409, kFamily, {0xD8, 0x3D, 0xDE, 0x00, 0x00}}})},
                             {"OS/2", Os2Table(700, 1)},
                             {"head", HeadTable(3)},
                             {"post", PostTable(1)}});
    // Confirms that the undamaged file is read completely; otherwise the loops could pass on a
    // font refused from the start.
    ASSERT_EQ(Describe(good), "Inter|700|italic|mono");
    const std::size_t directoryEnd = 12 + 16 * 4;
    for (std::size_t size = 0; size < good.size(); ++size)
    {
        SCOPED_TRACE(size);
        const std::string result = Describe(Truncated(good, size));
        // The directory alone decides: below 76 bytes there is no font, and from there on the file
        // counts as one however much table data is cut off.
        EXPECT_EQ(result == "no font", size < directoryEnd);
    }
    for (std::size_t at = 0; at < good.size(); ++at)
    {
        // All bits clear, only the top bit set, and all bits set: small, large and largest values
        // for whichever field the byte belongs to.
        for (const std::uint8_t value : {std::uint8_t(0x00), std::uint8_t(0x80), std::uint8_t(0xFF)})
        {
            Bytes damaged = good;
            damaged[at] = value;
            // The text is not compared, since many results are legitimate. The test is that the
            // read ends and stays inside the exact-size copy.
            Describe(damaged);
        }
    }
}

TEST(FontFile, ReadU32BE)
{
    const Bytes bytes = {0x01, 0x02, 0x03, 0x04, 0x05};
    const ExactCopy copy(bytes);
    // Four bytes must fit, so in five bytes position 1 is the last valid one and position 2 gives
    // 0. The largest position minus one would wrap to 2 when 4 is added, and so pass a careless
    // bounds check.
    const struct
    {
        std::uint64_t position;
        std::uint32_t expected;
    } cases[] = {
        {0, 0x01020304u}, {1, 0x02030405u}, {2, 0},
        {5, 0},           {6, 0},           {std::numeric_limits<std::uint64_t>::max() - 1, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(zq::ReadU32BE(copy.data.get(), copy.size, c.position), c.expected);
    }
    EXPECT_EQ(zq::ReadU32BE(nullptr, 5, 0), 0u);
}

TEST(FontFile, FindFontTable)
{
    const Bytes image = Inter();
    const ExactCopy copy(image);
    // post is the last record, so the scan has to walk past the three before it.
    const zq::FontTable post = zq::FindFontTable(copy.data.get(), copy.size, TagOf("post"));
    EXPECT_TRUE(post.found);
    EXPECT_EQ(post.offset, TableOffset(image, 3));
    EXPECT_EQ(post.length, 32u);
    EXPECT_FALSE(zq::FindFontTable(copy.data.get(), copy.size, TagOf("glyf")).found);
    // Five bytes cannot hold the header, so the search ends without a match although the tag
    // exists in the full image.
    EXPECT_FALSE(zq::FindFontTable(copy.data.get(), 5, TagOf("name")).found);

    // A record that does not fit ends the scan. Here the directory is cut inside the fourth
    // record and the first three point at the header, so only post is lost.
    Bytes cutImage = Truncated(image, 12 + 16 * 4 - 1);
    for (int table = 0; table < 3; ++table)
    {
        // The tables started at byte 76 or later, beyond the 75 bytes kept. Pointing them at the
        // 12 header bytes makes them lie inside the data, so they are found.
        PutU32(cutImage, RecordOffsetField(table), 0);
        PutU32(cutImage, RecordLengthField(table), 12);
    }
    const ExactCopy cut(cutImage);
    for (const char* tag : {"name", "OS/2", "head"})
    {
        SCOPED_TRACE(tag);
        const zq::FontTable table = zq::FindFontTable(cut.data.get(), cut.size, TagOf(tag));
        EXPECT_TRUE(table.found);
        EXPECT_EQ(table.offset, 0u);
        EXPECT_EQ(table.length, 12u);
    }
    // Its record needs all 76 bytes of the directory.
    EXPECT_FALSE(zq::FindFontTable(cut.data.get(), cut.size, TagOf("post")).found);
}

TEST(FontFile, ReadFontNameRefusesATableOutsideTheData)
{
    const Bytes image = Inter();
    const ExactCopy copy(image);
    const zq::FontTable name = zq::FindFontTable(copy.data.get(), copy.size, TagOf("name"));
    ASSERT_TRUE(name.found);
    EXPECT_EQ(zq::ReadFontName(copy.data.get(), copy.size, name.offset, name.length, kFamily), "Inter");
    // The length alone would fit the file, but counted from the table's offset it runs past the
    // end.
    EXPECT_EQ(zq::ReadFontName(copy.data.get(), copy.size, name.offset, copy.size, kFamily), "");
    // Offset plus length wraps to 1, so a plain comparison of the sum would accept this table.
    EXPECT_EQ(
        zq::ReadFontName(copy.data.get(), copy.size, std::numeric_limits<std::uint64_t>::max(), 2, kFamily),
        "");
    EXPECT_EQ(zq::ReadFontName(nullptr, 0, 0, 0, kFamily), "");
}

// Builds one scan result; the path is only a label, and no file is opened by these tests.
zq::ScannedFontFile File(const char* path, const char* family, int weight, bool italic = false,
                         bool mono = false)
{
    return zq::ScannedFontFile{path, zq::FontFileInfo{family, weight, italic, mono}};
}

// One line per family, with its faces in registry order, so a single comparison covers sorting,
// flags and paths.
std::vector<std::string> Lines(const zq::FontRegistry& registry)
{
    std::vector<std::string> lines;
    for (const zq::FontFamily& family : registry)
    {
        std::string line =
            family.name + (family.monospace ? " (mono)" : "") + (family.fromPlugin ? " (plugin)" : "") + ":";
        for (const zq::FontFace& face : family.faces)
        {
            line += " " + std::to_string(face.weight) + " " + face.path;
        }
        lines.push_back(line);
    }
    return lines;
}

TEST(FontRegistry, GroupsUprightFilesIntoSortedFamilies)
{
    // The input is unsorted on purpose and holds files that must disappear: an italic one, a
    // second file of weight 400 for a family that has one, and one without a family name. The
    // italic Inter is also monospace, yet Inter must not be marked so, whereas one fixed-pitch
    // upright file is enough to mark the other family.
    const zq::FontRegistry registry = zq::BuildFontRegistry({
        File("b/Inter-Bold.ttf", "Inter", 700),
        File("Inter-Italic.ttf", "Inter", 400, true, true),
        File("Inter-Regular.ttf", "Inter", 400),
        File("Inter-Regular-Copy.ttf", "Inter", 400),
        File("Mono.ttf", "JetBrains Mono", 400, false, true),
        File("Mono-Thin.ttf", "JetBrains Mono", 100),
        File("Unnamed.ttf", "", 400),
        File("inter-light.ttf", "inter", 300),
        File("\xC3\x84rger.ttf", "\xC3\x84rger", 400),
        File("Zed.ttf", "Zed", 900),
        File("Zed-Light.ttf", "Zed", 300),
    });
    // Names compare byte by byte: capitals come before lower case, and the UTF-8 lead byte C3
    // sorts last. Inter and inter therefore remain two families. Faces are ordered by weight.
    const std::vector<std::string> expected = {
        "Inter: 400 Inter-Regular.ttf 700 b/Inter-Bold.ttf",
        "JetBrains Mono (mono): 100 Mono-Thin.ttf 400 Mono.ttf",
        "Zed: 300 Zed-Light.ttf 900 Zed.ttf",
        "inter: 300 inter-light.ttf",
        "\xC3\x84rger: 400 \xC3\x84rger.ttf",
    };
    EXPECT_EQ(Lines(registry), expected);
    // A family with nothing but italic files does not appear at all.
    EXPECT_TRUE(zq::BuildFontRegistry({File("Italic.ttf", "Inter", 400, true)}).empty());
}

TEST(FontRegistry, FindFamily)
{
    // Two families differ only in case, to separate exact matches from loose ones.
    const zq::FontRegistry registry =
        zq::BuildFontRegistry({File("a.ttf", "Inter", 400), File("b.ttf", "INTER", 400),
                               File("c.ttf", "Roboto", 400), File("d.ttf", "inter2", 400)});
    const struct
    {
        const char* request;
        // An exact match wins; otherwise case is ignored. "inter" fits both Inter and INTER, and
        // the answer is INTER, which sorts first. Parts of names and trailing blanks do not match.
        const char* found; // null: no family
    } cases[] = {
        {"Inter", "Inter"},   {"INTER", "INTER"}, {"inter", "INTER"}, {"ROBOTO", "Roboto"},
        {"INTER2", "inter2"}, {"Robot", nullptr}, {"", nullptr},      {"Inter ", nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.request);
        const zq::FontFamily* family = registry.FindFamily(c.request);
        if (c.found == nullptr)
        {
            EXPECT_EQ(family, nullptr);
        }
        else
        {
            // Ends the test here on null, because the next line dereferences the pointer.
            ASSERT_NE(family, nullptr);
            EXPECT_EQ(family->name, c.found);
        }
    }
    EXPECT_EQ(zq::FontRegistry{}.FindFamily("Inter"), nullptr);
}

TEST(FontRegistry, FontPathCandidates)
{
    const struct
    {
        const char* reference;
        std::vector<std::string> expected;
    } cases[] = {
        {"Fonts\\Inter-Bold.ttf", {"Inter-Bold.ttf", "Inter_Bold.ttf"}},
        {"fonts/Inter_Regular.ttf", {"Inter_Regular.ttf"}},
        {"FONTS/a-b-c.otf", {"a-b-c.otf", "a_b_c.otf"}},
        {"fonts/x", {"x"}},
        {"fonts/", {}},
        {"fonts/sub/a.ttf", {}},
        {"fonts/sub\\a.ttf", {}},
        {"font/x.ttf", {}},
        {"fontsx/a.ttf", {}},
        {"/fonts/a.ttf", {}},
        {"Inter", {}},
        {"", {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.reference);
        EXPECT_EQ(zq::FontPathCandidates(c.reference), c.expected);
    }
}

} // namespace
