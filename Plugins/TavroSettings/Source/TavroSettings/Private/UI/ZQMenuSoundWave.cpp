// Menu sounds from WAV files: the reader, the transient sound wave and its sound generator.
#include "UI/ZQMenuSoundWave.h"

#include <cstring>

namespace
{
	// Builds the value from single bytes, so it works at odd offsets and on a host of any byte
	// order. The caller makes sure that At + 1 lies inside Bytes.
	uint32 WavU16(TConstArrayView<uint8> Bytes, uint64 At)
	{
		return uint32(Bytes[int32(At)]) | (uint32(Bytes[int32(At + 1)]) << 8);
	}

	uint32 WavU32(TConstArrayView<uint8> Bytes, uint64 At)
	{
		return WavU16(Bytes, At) | (WavU16(Bytes, At + 2) << 16);
	}

	bool WavIdIs(TConstArrayView<uint8> Bytes, uint64 At, const char (&Id)[5])
	{
		return std::memcmp(Bytes.GetData() + At, Id, 4) == 0;
	}
}

const TCHAR* ZQWav::Read(TConstArrayView<uint8> Bytes, TArray<uint8>& OutPcm, int32& OutSampleRate, int32& OutChannels)
{
	// Emptied before the first check, so each failure leaves no samples behind. The rate and
	// channel count are written on success only.
	OutPcm.Reset();
	const uint64 Size = uint64(Bytes.Num());
	if (Size < 12 || !WavIdIs(Bytes, 0, "RIFF") || !WavIdIs(Bytes, 8, "WAVE"))
	{
		return TEXT("not a RIFF/WAVE file");
	}
	if (Size < 20)
	{
		return TEXT("missing fmt or data chunk");
	}

	bool bHasFormat = false;
	uint32 Channels = 0;
	uint32 SampleRate = 0;
	uint32 BlockAlign = 0;
	uint32 BitsPerSample = 0;
	bool bHasData = false;
	uint64 DataStart = 0;
	uint64 DataLength = 0;
	// Offsets in 64 bits: a declared size near 4 GiB moves past the end and ends the walk.
	for (uint64 Chunk = 12; Chunk + 8 <= Size;)
	{
		const uint64 Declared = WavU32(Bytes, Chunk + 4);
		const uint64 Start = Chunk + 8;
		// Cut to the bytes present, so a data chunk that declares more than the file holds is read
		// up to the end.
		const uint64 Length = FMath::Min(Declared, Size - Start);
		if (WavIdIs(Bytes, Chunk, "fmt ") && Length >= 16)
		{
			uint32 FormatTag = WavU16(Bytes, Start);
			// The extensible format keeps its real tag in the first two bytes of the sub-format
			// GUID, 24 bytes into the chunk. A chunk too short for that yields 0 and is refused
			// below.
			if (FormatTag == 0xFFFE)
			{
				FormatTag = Length >= 26 ? WavU16(Bytes, Start + 24) : 0;
			}
			if (FormatTag != 1)
			{
				return TEXT("compressed WAV (16-bit PCM expected)");
			}
			bHasFormat = true;
			Channels = WavU16(Bytes, Start + 2);
			SampleRate = WavU32(Bytes, Start + 4);
			BlockAlign = WavU16(Bytes, Start + 12);
			BitsPerSample = WavU16(Bytes, Start + 14);
		}
		else if (WavIdIs(Bytes, Chunk, "data"))
		{
			bHasData = true;
			DataStart = Start;
			DataLength = Length;
		}
		// Chunks start on even offsets and the pad byte is not in the declared size: 5 bytes
		// declared at 20 put the next chunk at 26.
		Chunk = Start + Declared + (Declared & 1);
	}
	if (!bHasFormat || !bHasData)
	{
		return TEXT("missing fmt or data chunk");
	}
	// The block size must match the channels, 4 bytes for stereo, which also keeps the division
	// below from dividing by zero.
	if (BitsPerSample != 16 || Channels < 1 || Channels > 8 || SampleRate < 8000 || SampleRate > 192000 || BlockAlign != Channels * 2)
	{
		return TEXT("unsupported format (16-bit PCM, 1-8 channels, 8-192 kHz expected)");
	}
	// Whole frames only: 103 bytes of stereo give 25 frames, and the last 3 bytes are dropped.
	const uint64 Frames = DataLength / BlockAlign;
	if (Frames < 16)
	{
		return TEXT("too short");
	}
	OutPcm.Append(Bytes.GetData() + DataStart, int32(Frames * BlockAlign));
	OutSampleRate = int32(SampleRate);
	OutChannels = int32(Channels);
	return nullptr;
}

FZQMenuSoundGenerator::FZQMenuSoundGenerator(FZQMenuSoundSamples InSamples, int32 InChannels) : Samples(MoveTemp(InSamples)), Channels(FMath::Max(InChannels, 1))
{
}

int32 FZQMenuSoundGenerator::OnGenerateAudio(float* OutAudio, int32 NumSamples)
{
	const int32 Count = Samples ? Samples->Num() : 0;
	const int32 Wanted = FMath::Max(NumSamples, 0);
	// With 1000 samples, Position 900 and 512 wanted, 100 are copied and 412 become silence. The
	// end is reported by IsFinished, not by a short count.
	const int32 Written = FMath::Clamp(Count - Position, 0, Wanted);
	const int16* Source = Written > 0 ? Samples->GetData() + Position : nullptr;
	for (int32 Index = 0; Index < Written; ++Index)
	{
		OutAudio[Index] = float(Source[Index]) / 32768.0f;
	}
	for (int32 Index = Written; Index < Wanted; ++Index)
	{
		OutAudio[Index] = 0.0f;
	}
	Position += Written;
	return NumSamples;
}

bool FZQMenuSoundGenerator::IsFinished() const
{
	return !Samples || Position >= Samples->Num();
}

void UZQMenuSoundWave::SetSamples(const TArray<uint8>& Pcm, int32 InSampleRate, int32 InChannels)
{
	TArray<int16> Values;
	Values.SetNumZeroed(Pcm.Num() / 2);
	for (int32 Index = 0; Index < Values.Num(); ++Index)
	{
		Values[Index] = int16(uint16(Pcm[Index * 2]) | (uint16(Pcm[Index * 2 + 1]) << 8));
	}
	const int32 SafeChannels = FMath::Max(InChannels, 1);
	const int32 SafeRate = FMath::Max(InSampleRate, 1);
	// A new array instead of a change in place, so generators already made keep reading their own
	// samples.
	Samples = MakeShared<const TArray<int16>, ESPMode::ThreadSafe>(MoveTemp(Values));
	NumChannels = InChannels;
	SetSampleRate(uint32(FMath::Max(InSampleRate, 0)));
	// Counted in frames: 96000 stereo samples at 48000 Hz last one second.
	Duration = float(double(Samples->Num() / SafeChannels) / double(SafeRate));
}

ISoundGeneratorPtr UZQMenuSoundWave::CreateSoundGenerator(const FSoundGeneratorInitParams& InParams)
{
	(void)InParams;
	// The generators share the samples, but each has its own Position.
	return MakeShared<FZQMenuSoundGenerator, ESPMode::ThreadSafe>(Samples, NumChannels);
}
