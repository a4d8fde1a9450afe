// The WAV reader's answers for the files menu sounds meet, and the sound generator that renders a
// menu sound wave's samples.
#include "MenuTestSupport.h"
#include "StandIn/AudioStandIn.h"
#include "UI/ZQMenuSoundWave.h"
#include "UObject/Package.h"

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace ZQTestWav;

namespace
{
	// "ok <rate> <channels> <bytes>" or the reader's reason.
	std::string ReadWav(const std::string& Bytes)
	{
		TArray<uint8> Pcm;
		int32 Rate = 48000;
		int32 Channels = 1;
		// The view borrows the string's memory without copying it, so the string must outlive the
		// call.
		const TCHAR* Problem = ZQWav::Read(TConstArrayView<uint8>(reinterpret_cast<const uint8*>(Bytes.data()), int32(Bytes.size())), Pcm, Rate, Channels);
		// Null means success, and anything else is the reason as text. A refused file must also
		// leave Pcm empty, so a caller never finds half-read samples.
		if (Problem)
		{
			EXPECT_EQ(Pcm.Num(), 0);
			return TCHAR_TO_UTF8(Problem);
		}
		return "ok " + std::to_string(Rate) + " " + std::to_string(Channels) + " " + std::to_string(Pcm.Num());
	}
}

TEST(WavReaderTest, OnlyUncompressed16BitPcmWithEnoughFramesIsRead)
{
	// The numbers are format tag, channels, sample rate, block align and bits per sample, with a
	// sub-format as an optional sixth. Block align is channels times bytes per sample, here 2 x 2
	// = 4.
	const std::string Stereo = Fmt({1, 2, 44100, 4, 16});
	const std::string Unsupported = "unsupported format (16-bit PCM, 1-8 channels, 8-192 kHz expected)";
	const std::string Compressed = "compressed WAV (16-bit PCM expected)";
	const std::string Missing = "missing fmt or data chunk";
	struct FCase
	{
		const char* Name;
		std::string Bytes;
		std::string Expected;
	};
	// Expected ends in bytes, not frames: 16 mono frames of 2 bytes give 32, while 32 stereo
	// samples are 16 frames and 64 bytes. A data size of 100000 over 40 real bytes is cut to those
	// 40. The short rows probe the header sizes: 11 bytes miss the 12-byte RIFF header, and 19
	// bytes leave 7 where a chunk header takes 8.
	const FCase Cases[] = {
		{"mono, 16 frames", Mono(16), "ok 48000 1 32"},
		{"mono, 15 frames", Mono(15), "too short"},
		{"stereo, 16 frames", Riff(Stereo + Chunk("data", Ramp(32))), "ok 44100 2 64"},
		// Whole frames only: a trailing odd byte is left out.
		{"a part frame at the end", Riff(Fmt({}) + Chunk("data", Ramp(16) + "x")), "ok 48000 1 32"},
		{"another chunk between fmt and data", Riff(Fmt({}) + Chunk("LIST", "INFOabcd") + Chunk("data", Ramp(16))), "ok 48000 1 32"},
		{"odd chunk sizes keep their pad byte", Riff(Chunk("junk", "abc") + Fmt({}) + Chunk("odd ", "12345") + Chunk("data", Ramp(16))), "ok 48000 1 32"},
		{"a data chunk longer than the file", Riff(Fmt({}) + Chunk("data", Ramp(20), 100000)), "ok 48000 1 40"},
		{"a chunk size near 4 GiB ends the walk", Riff(Fmt({}) + Chunk("junk", "ab", 0xFFFFFFF0) + Chunk("data", Ramp(16))), Missing},
		{"extensible PCM", Riff(Fmt({0xFFFE, 1, 48000, 2, 16, 1}) + Chunk("data", Ramp(16))), "ok 48000 1 32"},
		{"extensible float", Riff(Fmt({0xFFFE, 1, 48000, 4, 32, 3}) + Chunk("data", Ramp(32))), Compressed},
		{"extensible without its sub-format", Riff(Fmt({0xFFFE, 1, 48000, 2, 16}) + Chunk("data", Ramp(16))), Compressed},
		{"IEEE float", Riff(Fmt({3, 1, 48000, 4, 32}) + Chunk("data", Ramp(32))), Compressed},
		// A compressed format ends the reading at once, before a later chunk could replace it.
		{"compressed, then PCM", Riff(Fmt({3, 1, 48000, 4, 32}) + Fmt({}) + Chunk("data", Ramp(16))), Compressed},
		{"a later fmt replaces an earlier one", Riff(Fmt({1, 1, 48000, 2, 8}) + Fmt({1, 1, 22050, 2, 16}) + Chunk("data", Ramp(16))), "ok 22050 1 32"},
		{"a later data chunk replaces an earlier one", Riff(Fmt({}) + Chunk("data", Ramp(40)) + Chunk("data", Ramp(16))), "ok 48000 1 32"},
		{"24-bit", Riff(Fmt({1, 1, 48000, 3, 24}) + Chunk("data", Ramp(30))), Unsupported},
		{"96 kHz with 9 channels", Riff(Fmt({1, 9, 96000, 18, 16}) + Chunk("data", Ramp(200))), Unsupported},
		{"stereo whose block align says 2", Riff(Fmt({1, 2, 48000, 2, 16}) + Chunk("data", Ramp(32))), Unsupported},
		{"no channels", Riff(Fmt({1, 0, 48000, 0, 16}) + Chunk("data", Ramp(32))), Unsupported},
		{"7 kHz", Riff(Fmt({1, 1, 7999, 2, 16}) + Chunk("data", Ramp(32))), Unsupported},
		{"a short fmt chunk is ignored", Riff(Chunk("fmt ", std::string(14, '\1')) + Chunk("data", Ramp(16))), Missing},
		{"no data chunk", Riff(Fmt({})), Missing},
		{"no fmt chunk", Riff(Chunk("data", Ramp(16))), Missing},
		{"a RIFF header alone", Riff(""), Missing},
		{"19 bytes", Riff("fmt 123"), Missing},
		{"a chunk header without data", Riff("fmt 1234"), Missing},
		{"not RIFF", "RIFX" + Mono(16).substr(4), "not a RIFF/WAVE file"},
		{"not WAVE", Mono(16).substr(0, 8) + "AVI " + Mono(16).substr(12), "not a RIFF/WAVE file"},
		{"11 bytes", Mono(16).substr(0, 11), "not a RIFF/WAVE file"},
		{"nothing", "", "not a RIFF/WAVE file"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		EXPECT_EQ(ReadWav(Case.Bytes), Case.Expected);
	}

	// The samples are the first whole frames of the data chunk, as they are in the file.
	TArray<uint8> Pcm;
	int32 Rate = 0;
	int32 Channels = 0;
	// 33 stereo samples are 16 whole frames and one lone left sample, so the reader must return 32
	// samples, or 64 bytes.
	const std::string Bytes = Riff(Stereo + Chunk("data", Ramp(33, 300)));
	ASSERT_EQ(ZQWav::Read(TConstArrayView<uint8>(reinterpret_cast<const uint8*>(Bytes.data()), int32(Bytes.size())), Pcm, Rate, Channels), nullptr);
	const std::string Expected = Ramp(32, 300);
	EXPECT_EQ(std::string(reinterpret_cast<const char*>(Pcm.GetData()), size_t(Pcm.Num())), Expected);
}

TEST(MenuSoundGeneratorTest, ABlockPastTheEndIsFilledWithSilenceAndTheGeneratorFinishes)
{
	TArray<int16> Values;
	for (int32 Index = 0; Index < 100; ++Index)
	{
		// The values run from -16384 to 99 x 300 - 16384 = 13316, so both signs are covered and
		// nothing leaves the int16 range.
		Values.Add(int16(Index * 300 - 16384));
	}
	FZQMenuSoundGenerator Generator(MakeShared<const TArray<int16>, ESPMode::ThreadSafe>(Values), 2);
	// The block is 256 frames times the channel count, here 256 x 2 = 512 samples.
	EXPECT_EQ(Generator.GetDesiredNumSamplesToRenderPerCallback(), 512);
	EXPECT_FALSE(Generator.IsFinished());
	TArray<float> Out;
	Out.SetNumZeroed(512);
	for (float& Sample : Out)
	{
		// 7 lies outside the range of audio samples, so any slot the generator fails to write
		// shows up. Zeros left in the buffer would pass for silence.
		Sample = 7.0f;
	}
	// The return value counts the padding too: 512 samples, though only 100 are real.
	EXPECT_EQ(Generator.OnGenerateAudio(Out.GetData(), 512), 512);
	for (int32 Index = 0; Index < 512; ++Index)
	{
		// Dividing by 32768, a power of two, is exact in float, so strict equality holds: -16384
		// becomes -0.5.
		EXPECT_EQ(Out[Index], Index < 100 ? float(Values[Index]) / 32768.0f : 0.0f) << Index;
	}
	EXPECT_TRUE(Generator.IsFinished());
	// A finished generator still fills what it is asked for. Out[0] held -0.5 after the first
	// block, so a zero there proves it was overwritten.
	EXPECT_EQ(Generator.OnGenerateAudio(Out.GetData(), 16), 16);
	EXPECT_EQ(Out[0], 0.0f);

	// No samples at all: finished from the start, a channel count of at least 1.
	FZQMenuSoundGenerator Empty(nullptr, 0);
	// A null sample array counts as an empty one.
	EXPECT_TRUE(Empty.IsFinished());
	EXPECT_EQ(Empty.GetDesiredNumSamplesToRenderPerCallback(), 256);
}

class FTavroMenuSoundWaveTest : public FEngineTest
{
};

TEST_F(FTavroMenuSoundWaveTest, AWaveRendersTheFilesSamplesThroughItsGenerator)
{
	// 1000 samples in two channels are 500 frames. Their values pass the int16 limit at index 886,
	// where 886 x 37 = 32782 wraps to -32754; the expected value below goes through the same int16
	// cast.
	const std::string Bytes = Riff(Fmt({1, 2, 22050, 4, 16}) + Chunk("data", Ramp(1000, 37)));
	TArray<uint8> Pcm;
	int32 Rate = 0;
	int32 Channels = 0;
	ASSERT_EQ(ZQWav::Read(TConstArrayView<uint8>(reinterpret_cast<const uint8*>(Bytes.data()), int32(Bytes.size())), Pcm, Rate, Channels), nullptr);
	UZQMenuSoundWave* Wave = NewObject<UZQMenuSoundWave>(GetTransientPackage());
	Wave->SetSamples(Pcm, Rate, Channels);
	EXPECT_EQ(Wave->NumChannels, 2);
	EXPECT_EQ(Wave->GetSampleRateForCurrentPlatform(), 22050.0f);
	// Duration counts frames, not samples: 500 / 22050 is about 0.023 seconds.
	EXPECT_FLOAT_EQ(Wave->Duration, 500.0f / 22050.0f);

	const StandIn::FRenderedSound Rendered = StandIn::RenderSoundWave(*Wave);
	EXPECT_TRUE(Rendered.bFinished);
	// 1,000 samples in blocks of 512: two callbacks, the second padded with silence.
	EXPECT_EQ(Rendered.NumCallbacks, 2);
	// The loop below indexes up to this count, so a wrong size has to stop the test here.
	ASSERT_EQ(Rendered.Samples.Num(), 1024);
	for (int32 Index = 0; Index < Rendered.Samples.Num(); ++Index)
	{
		const float Expected = Index < 1000 ? float(int16(Index * 37)) / 32768.0f : 0.0f;
		ASSERT_EQ(Rendered.Samples[Index], Expected) << Index;
	}
	// Each generator starts at the beginning of the same shared samples.
	EXPECT_EQ(StandIn::RenderSoundWave(*Wave).Samples, Rendered.Samples);
}

// Every sound the plugin ships reads through the menus' own reader as 48 kHz mono of 20 to 400 ms.
TEST(WavReaderTest, EveryShippedMenuSoundReadsAsTheMenusPlayIt)
{
	const std::filesystem::path Sounds = std::filesystem::path(TAVRO_PLUGIN_DIR) / "Resources/TavroSettings/sounds";
	int32 Files = 0;
	for (const std::filesystem::directory_entry& Entry : std::filesystem::recursive_directory_iterator(Sounds))
	{
		// The comparison is case-sensitive: a file ending in ".WAV" is skipped and does not count
		// towards the total below.
		if (Entry.path().extension() != ".wav")
		{
			continue;
		}
		++Files;
		// Binary mode keeps the bytes as they are; text mode on Windows would translate line
		// endings inside the samples.
		std::ifstream Stream(Entry.path(), std::ios::binary);
		// The extra parentheses around the first iterator keep this from being parsed as a
		// function declaration.
		const std::string Bytes((std::istreambuf_iterator<char>(Stream)), std::istreambuf_iterator<char>());
		TArray<uint8> Pcm;
		int32 Rate = 0;
		int32 Channels = 0;
		const TCHAR* Problem = ZQWav::Read(TConstArrayView<uint8>(reinterpret_cast<const uint8*>(Bytes.data()), int32(Bytes.size())), Pcm, Rate, Channels);
		const std::string Name = std::filesystem::relative(Entry.path(), Sounds).generic_string();
		// The streamed message is evaluated only when the assertion fails, so Problem is not null
		// when it is converted to text.
		ASSERT_EQ(Problem, nullptr) << Name << ": " << TCHAR_TO_UTF8(Problem);
		EXPECT_EQ(Rate, 48000) << Name;
		EXPECT_EQ(Channels, 1) << Name;
		// Two bytes make a frame only because the sound is 16-bit mono; with two channels this
		// would count samples.
		const int32 Frames = Pcm.Num() / 2;
		EXPECT_GE(Frames, 48000 / 50) << Name;
		// Multiplying first matters in integer arithmetic: 48000 * 2 / 5 is 19200 frames, or 400
		// ms, while 2 / 5 alone would be 0. The lower bound is 960 frames, or 20 ms.
		EXPECT_LE(Frames, 48000 * 2 / 5) << Name;
	}
	// The exact count keeps the test from passing on an empty folder. Adding or removing a shipped
	// sound means changing this number.
	EXPECT_EQ(Files, 60);
}
