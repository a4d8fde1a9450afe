// What the menu presentation tests share: a fixture over a temporary plugin folder that starts each
// test with the process-wide font, icon and glyph caches empty, and builders of font and WAV bytes.
#pragma once

#include "CoreMinimal.h"
#include "RecipeFolderFixture.h"
#include "StandIn/FileStandIn.h"
#include "Templates/Function.h"
#include "UI/ZQFontCache.h"
#include "UI/ZQGlyphManifest.h"
#include "UI/ZQIcons.h"
#include "UI/ZQPreview.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class FTavroMenuTest : public FTavroRecipeFolderTest
{
protected:
	void SetUp() override
	{
		FTavroRecipeFolderTest::SetUp();
		ResetMenuCaches();
	}
	void TearDown() override
	{
		ResetMenuCaches();
		FTavroRecipeFolderTest::TearDown();
	}

	// The caches live for the process; each test's plugin and engine folders are its own.
	static void ResetMenuCaches()
	{
		FZQFontCache::Get().Empty();
		FZQIconCache::Get().Empty();
		ZQPreview::EmptyImageCache();
		FZQGlyphManifest::Get() = FZQGlyphManifest();
	}

	// The paths the file layer handed to the file system while Body ran, in order.
	static TArray<FString> RecordFileCalls(TFunctionRef<void()> Body)
	{
		StandIn::StartRecordingFileCalls();
		Body();
		return StandIn::StopRecordingFileCalls();
	}
	// How many of the recorded calls named the path (ignoring case, as engine paths compare).
	static int32 CountCalls(const TArray<FString>& Calls, const FString& Path)
	{
		return Calls.FilterByPredicate([&Path](const FString& Call) { return Call.Equals(Path, ESearchCase::IgnoreCase); }).Num();
	}

	FString GlyphsDir() const { return ResourcesDir() + TEXT("glyphs/"); }
	void WriteManifest(const std::string& Json) const { WriteFile(GlyphsDir() + TEXT("manifest.json"), Json); }
	// A small SVG picture: a filled square.
	static std::string SquareSvg(const char* Color = "#ffffff")
	{
		return std::string("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" viewBox=\"0 0 16 16\"><rect x=\"1\" y=\"1\" width=\"14\" height=\"14\" fill=\"") +
			Color + "\"/></svg>";
	}
};

// Font files as bytes: sfnt tables, character maps of formats 4 and 12, collections.
namespace ZQTestFonts
{
	inline void U16(std::string& Bytes, uint32_t Value)
	{
		Bytes += char((Value >> 8) & 0xFF);
		Bytes += char(Value & 0xFF);
	}
	inline void U32(std::string& Bytes, uint32_t Value)
	{
		U16(Bytes, Value >> 16);
		U16(Bytes, Value & 0xFFFF);
	}

	// A segment maps First..Last by Delta, or through Glyphs (one per code point) when given.
	struct FSegment
	{
		uint32_t First = 0;
		uint32_t Last = 0;
		int32_t Delta = 0;
		std::vector<uint16_t> Glyphs;
	};

	// A format 4 subtable of the segments, with the closing 0xFFFF segment.
	inline std::string Format4(std::vector<FSegment> Segments)
	{
		Segments.push_back({0xFFFF, 0xFFFF, 1, {}});
		const uint32_t Count = uint32_t(Segments.size());
		std::string Ends, Starts, Deltas, RangeOffsets, GlyphArray;
		uint32_t GlyphsBefore = 0;
		for (uint32_t Index = 0; Index < Count; ++Index)
		{
			const FSegment& Segment = Segments[Index];
			U16(Ends, Segment.Last);
			U16(Starts, Segment.First);
			U16(Deltas, uint32_t(Segment.Delta) & 0xFFFF);
			if (Segment.Glyphs.empty())
			{
				U16(RangeOffsets, 0);
				continue;
			}
			// From this segment's range offset word to its first glyph in the array.
			U16(RangeOffsets, 2 * (Count - Index) + 2 * GlyphsBefore);
			for (const uint16_t Glyph : Segment.Glyphs)
			{
				U16(GlyphArray, Glyph);
			}
			GlyphsBefore += uint32_t(Segment.Glyphs.size());
		}
		std::string Table;
		U16(Table, 4);
		U16(Table, uint32_t(16 + 8 * Count + 2 * GlyphsBefore));
		U16(Table, 0);
		U16(Table, 2 * Count);
		U16(Table, 0);
		U16(Table, 0);
		U16(Table, 0);
		Table += Ends;
		U16(Table, 0);
		return Table + Starts + Deltas + RangeOffsets + GlyphArray;
	}

	struct FGroup
	{
		uint32_t First = 0;
		uint32_t Last = 0;
		uint32_t Glyph = 0;
	};

	inline std::string Format12(const std::vector<FGroup>& Groups)
	{
		std::string Table;
		U16(Table, 12);
		U16(Table, 0);
		U32(Table, uint32_t(16 + 12 * Groups.size()));
		U32(Table, 0);
		U32(Table, uint32_t(Groups.size()));
		for (const FGroup& Group : Groups)
		{
			U32(Table, Group.First);
			U32(Table, Group.Last);
			U32(Table, Group.Glyph);
		}
		return Table;
	}

	struct FEncoding
	{
		uint16_t Platform = 3;
		uint16_t Encoding = 1;
		std::string Subtable;
	};

	inline std::string Cmap(const std::vector<FEncoding>& Encodings)
	{
		std::string Table;
		U16(Table, 0);
		U16(Table, uint32_t(Encodings.size()));
		uint32_t Offset = uint32_t(4 + 8 * Encodings.size());
		for (const FEncoding& Encoding : Encodings)
		{
			U16(Table, Encoding.Platform);
			U16(Table, Encoding.Encoding);
			U32(Table, Offset);
			Offset += uint32_t(Encoding.Subtable.size());
		}
		for (const FEncoding& Encoding : Encodings)
		{
			Table += Encoding.Subtable;
		}
		return Table;
	}

	// An sfnt font of the tables (tag, bytes), placed as if the font began at Base in its file.
	inline std::string Sfnt(const std::vector<std::pair<std::string, std::string>>& Tables, uint32_t Base = 0)
	{
		std::string Bytes;
		U32(Bytes, 0x00010000);
		U16(Bytes, uint32_t(Tables.size()));
		U16(Bytes, 0);
		U16(Bytes, 0);
		U16(Bytes, 0);
		uint32_t Offset = uint32_t(Base + 12 + 16 * Tables.size());
		for (const auto& [Tag, Data] : Tables)
		{
			Bytes += Tag.substr(0, 4);
			U32(Bytes, 0);
			U32(Bytes, Offset);
			U32(Bytes, uint32_t(Data.size()));
			Offset += uint32_t(Data.size());
		}
		for (const auto& Table : Tables)
		{
			Bytes += Table.second;
		}
		return Bytes;
	}

	// A collection of one font.
	inline std::string Collection(const std::vector<std::pair<std::string, std::string>>& Tables)
	{
		std::string Bytes = "ttcf";
		U32(Bytes, 0x00010000);
		U32(Bytes, 1);
		U32(Bytes, 16);
		return Bytes + Sfnt(Tables, 16);
	}

	// A font whose character map covers printable ASCII only.
	inline std::string LatinOnlyFont()
	{
		return Sfnt({{"cmap", Cmap({{3, 1, Format4({{0x20, 0x7E, -29, {}}})}})}});
	}
}

// WAV files as bytes.
namespace ZQTestWav
{
	inline void U16(std::string& Bytes, uint32_t Value)
	{
		Bytes += char(Value & 0xFF);
		Bytes += char((Value >> 8) & 0xFF);
	}
	inline void U32(std::string& Bytes, uint32_t Value)
	{
		U16(Bytes, Value & 0xFFFF);
		U16(Bytes, Value >> 16);
	}

	// A chunk with its declared size (the data's own by default) and its pad byte.
	inline std::string Chunk(const char* Id, const std::string& Data, int64_t DeclaredSize = -1)
	{
		std::string Bytes(Id, 4);
		U32(Bytes, uint32_t(DeclaredSize < 0 ? int64_t(Data.size()) : DeclaredSize));
		Bytes += Data;
		if (Data.size() % 2 == 1)
		{
			Bytes += '\0';
		}
		return Bytes;
	}

	struct FFormat
	{
		uint32_t Tag = 1;
		uint32_t Channels = 1;
		uint32_t Rate = 48000;
		uint32_t BlockAlign = 2;
		uint32_t Bits = 16;
		// For the extensible tag: the sub-format's first two bytes; the data is then 26 bytes.
		int32_t SubFormat = -1;
	};

	inline std::string Fmt(const FFormat& Format)
	{
		std::string Data;
		U16(Data, Format.Tag);
		U16(Data, Format.Channels);
		U32(Data, Format.Rate);
		U32(Data, Format.Rate * Format.BlockAlign);
		U16(Data, Format.BlockAlign);
		U16(Data, Format.Bits);
		if (Format.SubFormat >= 0)
		{
			U16(Data, 10);
			U16(Data, Format.Bits);
			U32(Data, 0);
			U16(Data, uint32_t(Format.SubFormat));
		}
		return Chunk("fmt ", Data);
	}

	// Samples 0, 1, 2 ... as 16-bit values, Count of them.
	inline std::string Ramp(int32_t Count, int32_t Step = 1)
	{
		std::string Data;
		for (int32_t Index = 0; Index < Count; ++Index)
		{
			U16(Data, uint32_t(uint16_t(int16_t(Index * Step))));
		}
		return Data;
	}

	inline std::string Riff(const std::string& Chunks)
	{
		std::string Bytes = "RIFF";
		U32(Bytes, uint32_t(4 + Chunks.size()));
		return Bytes + "WAVE" + Chunks;
	}

	// A mono 48 kHz file of Frames samples of the ramp.
	inline std::string Mono(int32_t Frames)
	{
		return Riff(Fmt({}) + Chunk("data", Ramp(Frames)));
	}
}
