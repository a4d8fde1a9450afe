// The project's rendering set-up. The renderer settings it reads arrive with the rendering
// drivers; until then a record only says that it was read.
#include "Project/ZQProjectRendering.h"

namespace ZQProjectRendering
{
	FZQProjectRendering ReadSettings()
	{
		FZQProjectRendering Record;
		Record.bSet = true;
		return Record;
	}

	FZQProjectRendering Detect(const FZQProjectRendering& Record)
	{
		return Record;
	}

	FString Describe(const FZQProjectRendering&)
	{
		return FString();
	}

	void PublishFacts(const FZQProjectRendering&, FZQFactMap&)
	{
	}
}

bool FZQProjectRendering::IsEffectUnknown(const FString& Effect) const
{
	const bool bDetectable = Effect.Equals(TEXT("bloom"), ESearchCase::IgnoreCase) || Effect.Equals(TEXT("motion_blur"), ESearchCase::IgnoreCase) ||
		Effect.Equals(TEXT("lens_flares"), ESearchCase::IgnoreCase);
	return bSet && bDetectable && !EffectsOn.Contains(Effect.ToLower()) && !EffectsSeen.Contains(Effect.ToLower());
}
