// Tests of the shipped menu sounds: every set has a file for each theme sound event, in the one
// format the menus' WAV reader plays.
#include "ShippedContentSupport.h"

#include "ZQThemeSchema.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace zq::shipped
{
namespace
{

// Reads size bytes starting at at as one little-endian number. There is no bounds check, so the
// caller must make sure at + size lies inside bytes, and size may be at most 4 to fit the result.
std::uint32_t ReadLe(const std::vector<std::uint8_t>& bytes, std::size_t at, int size)
{
    std::uint32_t value = 0;
    // Runs from the last byte to the first, because the last is the most significant: 80 BB 00 00
    // gives 0, 0, 0xBB, then 0xBB80, which is 48000.
    for (int i = size - 1; i >= 0; --i)
    {
        value = (value << 8) | bytes[at + static_cast<std::size_t>(i)];
    }
    return value;
}

// What a RIFF WAVE file holds, read chunk by chunk as the menus read it.
struct WaveFacts
{
    std::string problem; // empty when the file is a WAVE file with both chunks
    std::uint32_t format = 0;
    std::uint32_t channels = 0;
    std::uint32_t rate = 0;
    // Bytes per frame over all channels: one 16-bit channel gives 2.
    std::uint32_t blockAlign = 0;
    std::uint32_t bits = 0;
    std::vector<std::int16_t> samples;
};

WaveFacts ReadWave(const fs::path& path)
{
    WaveFacts facts;
    std::vector<std::uint8_t> bytes;
    // The size test comes before the tag comparisons, which would otherwise read past the end of a
    // short file.
    if (!ReadBytes(path, bytes) || bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF" ||
        std::string(bytes.begin() + 8, bytes.begin() + 12) != "WAVE")
    {
        facts.problem = "not a RIFF/WAVE file";
        return facts;
    }
    bool fmt = false;
    bool data = false;
    // A chunk header takes 8 bytes, a four-letter id and a length, so fewer bytes than that left
    // over end the walk.
    for (std::size_t at = 12; at + 8 <= bytes.size();)
    {
        const std::string id(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at) + 4);
        const std::uint32_t declared = ReadLe(bytes, at + 4, 4);
        const std::size_t start = at + 8;
        // Clamps the length to the bytes really present, so a chunk declaring 100 bytes with 40
        // left is read as 40.
        const std::size_t length = std::min<std::size_t>(declared, bytes.size() - start);
        if (id == "fmt " && length >= 16)
        {
            fmt = true;
            facts.format = ReadLe(bytes, start, 2);
            facts.channels = ReadLe(bytes, start + 2, 2);
            facts.rate = ReadLe(bytes, start + 4, 4);
            // The byte rate at offset 8 is passed over; no test looks at it.
            facts.blockAlign = ReadLe(bytes, start + 12, 2);
            facts.bits = ReadLe(bytes, start + 14, 2);
        }
        else if (id == "data")
        {
            data = true;
            // Should a file hold several data chunks, the samples of the last one are kept.
            facts.samples.clear();
            // Steps by whole 16-bit samples, so an odd last byte is ignored.
            for (std::size_t i = 0; i + 1 < length; i += 2)
            {
                facts.samples.push_back(static_cast<std::int16_t>(ReadLe(bytes, start + i, 2)));
            }
        }
        // RIFF pads chunks to an even length, so a declared 5 moves on by 6. Without the pad the
        // next id would be read one byte early.
        at = start + declared + (declared & 1u);
    }
    if (!fmt || !data)
    {
        facts.problem = "missing fmt or data chunk";
    }
    return facts;
}

TEST(ShippedSounds, EverySetHasEveryEventAsMono48kHz16BitPcmWithinTheLimits)
{
    // 32767 * 10^(-3/20) is about 23197.
    const int peakLimit = 23197; // -3 dBFS
    std::vector<std::string> failures;
    for (const char* set : {"chip", "crisp", "deep", "soft"})
    {
        for (const std::string& event : SoundEvents())
        {
            const std::string name = std::string(set) + "/" + event + ".wav";
            const WaveFacts wave = ReadWave(ResourcesDir() / "sounds" / name);
            if (!wave.problem.empty())
            {
                failures.push_back(name + ": " + wave.problem);
                // The remaining checks would only repeat the problem with fields that were never
                // filled.
                continue;
            }
            if (wave.format != 1 || wave.channels != 1 || wave.rate != 48000 || wave.blockAlign != 2 || wave.bits != 16)
            {
                failures.push_back(name + ": not mono 48 kHz 16-bit PCM");
                continue;
            }
            const std::size_t frames = wave.samples.size();
            // With one channel a sample is a frame: 960 / 48000 is 20 ms and 19200 / 48000 is 400
            // ms.
            if (frames < 960 || frames > 19200)
            {
                failures.push_back(name + ": " + std::to_string(frames) + " frames, not 20 to 400 ms");
            }
            int peak = 0;
            for (const std::int16_t sample : wave.samples)
            {
                // Widened to int first, since the magnitude of -32768 does not fit in 16 bits.
                peak = std::max(peak, std::abs(static_cast<int>(sample)));
            }
            if (peak == 0 || peak > peakLimit)
            {
                failures.push_back(name + ": peak " + std::to_string(peak) + ", not 1 to -3 dBFS");
            }
            // front() and back() are undefined on an empty vector, hence the frames test.
            if (frames > 0 && (wave.samples.front() != 0 || wave.samples.back() != 0))
            {
                failures.push_back(name + ": does not start and end in silence");
            }
        }
    }
    EXPECT_EQ(failures, std::vector<std::string>{});
}

// The sound folder holds the four sets and nothing else: every file is one a theme can name.
TEST(ShippedSounds, TheSoundFolderHoldsOnlyTheFourSets)
{
    std::vector<std::string> sets;
    for (const fs::directory_entry& entry : fs::directory_iterator(ResourcesDir() / "sounds"))
    {
        // Loose files are listed too, so a stray one fails the comparison at the end.
        sets.push_back(entry.path().filename().string());
        if (entry.is_directory())
        {
            std::size_t files = 0;
            for (const fs::directory_entry& file : fs::directory_iterator(entry.path()))
            {
                const std::string event = file.path().stem().string();
                EXPECT_TRUE(file.path().extension() == ".wav" &&
                            std::find(SoundEvents().begin(), SoundEvents().end(), event) != SoundEvents().end())
                    << file.path();
                ++files;
            }
            // File names in a folder are distinct and each was matched to an event above, so an
            // equal count means no event lacks its file.
            EXPECT_EQ(files, SoundEvents().size()) << entry.path();
        }
    }
    // Directory iteration has no fixed order, so the names are sorted to match the alphabetical
    // list.
    std::sort(sets.begin(), sets.end());
    EXPECT_EQ(sets, (std::vector<std::string>{"chip", "crisp", "deep", "soft"}));
}

} // namespace
} // namespace zq::shipped
