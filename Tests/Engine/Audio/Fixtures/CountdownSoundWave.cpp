/*
 * Renders a rising count that makes each sample's place in the output visible, and journals
 * creation, begin, each block and end. The wave creates the generator, which keeps its own
 * position but reads the length from the wave and writes to the wave's journal, so the wave has to
 * outlive it.
 */
#include "CountdownSoundWave.h"

namespace
{
	class FCountdownGenerator final : public ISoundGenerator
	{
	public:
		FCountdownGenerator(UCountdownSoundWave& InWave, int32 InChannels) : Wave(InWave), Channels(InChannels) {}

		int32 OnGenerateAudio(float* OutAudio, int32 NumSamples) override
		{
			Wave.Journal.Add(FString::Printf(TEXT("generate %d"), NumSamples));
			// With 10 to render and 8 done, a request for 8 gives a Count of 2, and the rest of
			// the block is filled with zeros. The lower bound keeps Count from going negative if
			// the wave's length is reduced midway.
			const int32 Count = FMath::Clamp(Wave.NumSamplesToRender - Position, 0, NumSamples);
			for (int32 Index = 0; Index < NumSamples; ++Index)
			{
				OutAudio[Index] = Index < Count ? float(Position + Index + 1) : 0.0f;
			}
			Position += Count;
			return NumSamples;
		}
		int32 GetDesiredNumSamplesToRenderPerCallback() const override { return Channels * 4; }
		void OnBeginGenerate() override { Wave.Journal.Add(TEXT("begin")); }
		void OnEndGenerate() override { Wave.Journal.Add(TEXT("end")); }
		bool IsFinished() const override { return Position >= Wave.NumSamplesToRender; }

	private:
		UCountdownSoundWave& Wave;
		int32 Channels;
		int32 Position = 0;
	};
}

ISoundGeneratorPtr UCountdownSoundWave::CreateSoundGenerator(const FSoundGeneratorInitParams& InParams)
{
	Journal.Add(FString::Printf(TEXT("create %d channels at %g"), InParams.NumChannels, InParams.SampleRate));
	return MakeShared<FCountdownGenerator, ESPMode::ThreadSafe>(*this, FMath::Max(InParams.NumChannels, 1));
}
