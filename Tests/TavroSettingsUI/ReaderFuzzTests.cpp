// The WAV, character-map and glyph-manifest readers over many mutated inputs: no crash, no hang and,
// in the sanitizer build, no read outside the input (each input lies in a heap block of its exact size).
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "MenuTestSupport.h"
#include "UI/ZQMenuSoundWave.h"

#include <memory>
#include <random>

namespace
{
	// An input in a heap block of exactly its size, so that the sanitizer sees a read past its end.
	class FExactBytes
	{
	public:
		// An empty input still allocates one byte, but Size stays 0, so its view has no elements.
		explicit FExactBytes(const std::string& Bytes) : Size(Bytes.size()), Data(new uint8[Bytes.size() > 0 ? Bytes.size() : 1])
		{
			std::memcpy(Data.get(), Bytes.data(), Bytes.size());
		}
		// The view borrows the block, so the FExactBytes must outlive it; the tests keep it in a
		// named local for the whole round.
		TConstArrayView<uint8> View() const { return TConstArrayView<uint8>(Data.get(), int32(Size)); }

	private:
		size_t Size;
		std::unique_ptr<uint8[]> Data;
	};

	// Flips bits, writes bytes that size fields trip over, cuts, grows, and copies runs around.
	std::string Mutate(const std::string& Seed, std::mt19937& Random)
	{
		std::string Bytes = Seed;
		// Gives an index from 0 to Count - 1, and 0 for an empty range, where the modulo would
		// divide by zero.
		const auto Pick = [&Random](size_t Count) { return Count == 0 ? size_t(0) : size_t(Random() % Count); };
		const uint8 Values[] = {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF, 0x10, 0x20};
		// One to four steps, each working on the result of the one before. A cut can leave
		// nothing, which is why the later cases check for empty bytes again.
		const int32 Steps = 1 + int32(Random() % 4);
		for (int32 Step = 0; Step < Steps; ++Step)
		{
			switch (Random() % 6)
			{
			case 0:
				if (!Bytes.empty())
				{
					Bytes[Pick(Bytes.size())] ^= char(1 << (Random() % 8));
				}
				break;
			case 1:
				if (!Bytes.empty())
				{
					Bytes[Pick(Bytes.size())] = char(Values[Random() % UE_ARRAY_COUNT(Values)]);
				}
				break;
			case 2:
				// The new length runs from 0 to the present size, so this can empty the input or
				// leave it whole.
				Bytes.resize(Pick(Bytes.size() + 1));
				break;
			case 3:
				Bytes.append(Pick(16), char(Random()));
				break;
			case 4:
				// Three bytes are set and one more must follow them as the xx. With 5 bytes At is
				// 0 or 1, so At + 3 is at most 4, the last index.
				if (Bytes.size() > 4)
				{
					// A big-endian or little-endian size of 0xFFFFFFxx somewhere.
					const size_t At = Pick(Bytes.size() - 3);
					Bytes[At] = Bytes[At + 1] = Bytes[At + 2] = char(0xFF);
				}
				break;
			default:
				if (!Bytes.empty())
				{
					const size_t From = Pick(Bytes.size());
					// The run has at least one byte and ends within the input: with 10 bytes and
					// From 7, Count is 1 to 3.
					const size_t Count = Pick(Bytes.size() - From) + 1;
					Bytes.insert(Pick(Bytes.size() + 1), Bytes.substr(From, Count));
				}
				break;
			}
		}
		return Bytes;
	}
}

TEST(ReaderFuzzTest, TheWavReaderReadsOnlyItsInput)
{
	using namespace ZQTestWav;
	const std::string Seeds[] = {
		Mono(16),
		Riff(Fmt({1, 2, 44100, 4, 16}) + Chunk("LIST", "INFOabc") + Chunk("data", Ramp(40))),
		Riff(Fmt({0xFFFE, 1, 48000, 2, 16, 1}) + Chunk("data", Ramp(20), 4000)),
		Riff(Chunk("junk", "abc") + Fmt({}) + Chunk("data", Ramp(17))),
	};
	// A fixed seed makes every run try the same inputs, so a failure can be repeated.
	std::mt19937 Random(4811);
	int32 Read = 0;
	for (int32 Index = 0; Index < 200000; ++Index)
	{
		const FExactBytes Input(Mutate(Seeds[Index % UE_ARRAY_COUNT(Seeds)], Random));
		TArray<uint8> Pcm;
		int32 Rate = 0;
		int32 Channels = 0;
		// Read returns something that tests false on success, so this branch checks the accepted
		// files.
		if (!ZQWav::Read(Input.View(), Pcm, Rate, Channels))
		{
			++Read;
			ASSERT_GE(Pcm.Num(), 32);
			// The samples come out of the input, so a size field that claims more must not make
			// the output larger than the file.
			ASSERT_LE(Pcm.Num(), Input.View().Num());
			// Only whole frames of 16-bit samples may come out: 4 bytes each for two channels.
			ASSERT_EQ(Pcm.Num() % (Channels * 2), 0);
		}
	}
	// Some mutations keep a readable file, so both paths ran.
	EXPECT_GT(Read, 1000);
	EXPECT_LT(Read, 200000);
}

TEST(ReaderFuzzTest, TheCharacterMapReaderReadsOnlyItsInput)
{
	using namespace ZQTestFonts;
	// The second range lists 33 glyphs for 0x0400 to 0x0420; the 0 gives 0x0403 the missing glyph.
	const std::string Bmp = Format4({{0x41, 0x5A, 10, {}}, {0x0400, 0x0420, 0, {1, 2, 3, 0, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33}}});
	const std::string Full = Format12({{0x20, 0x7E, 1}, {0x1F600, 0x1F64F, 200}});
	const std::string Seeds[] = {
		Sfnt({{"cmap", Cmap({{3, 1, Bmp}})}}),
		Sfnt({{"head", std::string(54, '\1')}, {"cmap", Cmap({{0, 3, Bmp}, {3, 10, Full}})}}),
		Collection({{"cmap", Cmap({{3, 10, Full}})}}),
	};
	// 0x0416 is only in the first table and 0x1F600 only in the second; 0x10FFFF is the last code
	// point of Unicode and -1 is none at all.
	const TArray<int32> Probes = {0x41, 0x0416, 0x0431, 0x03B1, 0x0627, 0x0E01, 0x1F600, 0x10FFFF, -1};
	std::mt19937 Random(9203);
	int32 Covering = 0;
	for (int32 Index = 0; Index < 200000; ++Index)
	{
		const FExactBytes Input(Mutate(Seeds[Index % UE_ARRAY_COUNT(Seeds)], Random));
		const TArray<bool> Covered = ZQFonts::GetCodepointCoverage(Input.View(), Probes);
		// Even an unreadable font must give one answer per probe.
		ASSERT_EQ(Covered.Num(), Probes.Num());
		Covering += Covered.Contains(true) ? 1 : 0;
	}
	EXPECT_GT(Covering, 1000);
}

class FTavroReaderFuzzTest : public FTavroMenuTest
{
};

TEST_F(FTavroReaderFuzzTest, TheEnginesFontFilesMutatedStillReadOnlyTheirBytes)
{
	TArray<uint8> Roboto;
	ASSERT_TRUE(FFileHelper::LoadFileToArray(Roboto, *FPaths::Combine(ZQFonts::GetEngineFontDir(), TEXT("Roboto-Regular.ttf"))));
	const std::string Seed(reinterpret_cast<const char*>(Roboto.GetData()), size_t(Roboto.Num()));
	const TArray<int32> Probes = {0x41, 0x0416, 0x03B1, 0x0627, 0x0E01};
	// The unchanged file comes first: it has the Latin, Cyrillic and Greek letters but not the
	// Arabic and Thai ones.
	EXPECT_EQ(ZQFonts::GetCodepointCoverage(TConstArrayView<uint8>(Roboto), Probes), TArray<bool>({true, true, true, false, false}));
	std::mt19937 Random(77);
	for (int32 Index = 0; Index < 2000; ++Index)
	{
		// Mutations near the tables that the reader walks: the header, the records, the cmap.
		std::string Bytes = Seed;
		const std::string Head = Mutate(Bytes.substr(0, 2048), Random);
		// The mutated head may differ in length, which shifts the rest of the font away from the
		// offsets its table records give.
		Bytes.replace(0, 2048, Head);
		const FExactBytes Input(Bytes);
		ASSERT_EQ(ZQFonts::GetCodepointCoverage(Input.View(), Probes).Num(), Probes.Num());
	}
}

TEST_F(FTavroReaderFuzzTest, TheGlyphManifestReaderReadsOnlyItsInput)
{
	WriteFile(GlyphsDir() + TEXT("a.svg"), SquareSvg());
	const std::string Seeds[] = {
		R"({"format": "tavro-glyphs/1", "caps": {"wide": 2.5, "x": "3"}, "plates": {"round": {"icon": "a.svg"}},
			"families": {"xbox": {"keys": {"Gamepad_FaceButton_Bottom": {"icon": "a.svg", "alt_icon": "b.svg", "text": "A", "plate": "round", "cap": "wide",
			"side": "right", "virtual_of": "Gamepad_FaceButton_Right"}}, "native_colors": {"Gamepad_FaceButton_Bottom": "#107C10", "X": "ABC"}},
			"keyboard": {"keys": {"SpaceBar": {"text": "Space", "cap": "WIDE"}}}}})",
		R"({"format":"tavro-glyphs/1","families":{"Xbox":{"keys":{"A":{}}},"xbox":{"keys":{"B":{"icon":"../../../x.svg"}}}}})",
		"\xEF\xBB\xBF{\"format\":\"tavro-glyphs/1\",\"families\":{\"mouse\":{\"keys\":{\"LeftMouseButton\":{\"text\":\"\\u00e9\\ud83d\\ude00\"}}}}}",
	};
	// One manifest serves all rounds, so a failed read must also clear the families that an
	// earlier good one left.
	FZQGlyphManifest Manifest;
	Manifest.Folder = ResourcesDir();
	std::mt19937 Random(31337);
	int32 Read = 0;
	for (int32 Index = 0; Index < 30000; ++Index)
	{
		const FExactBytes Input(Mutate(Seeds[Index % UE_ARRAY_COUNT(Seeds)], Random));
		FString Error;
		const bool bRead = Manifest.Read(Input.View(), Error);
		// An error text is set exactly when the read fails.
		ASSERT_EQ(bRead, Error.IsEmpty());
		ASSERT_TRUE(bRead || Manifest.Families.IsEmpty());
		Read += bRead ? 1 : 0;
	}
	EXPECT_GT(Read, 100);
}
