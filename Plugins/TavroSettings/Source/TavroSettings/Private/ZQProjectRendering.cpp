// The project's rendering set-up. The renderer settings it reads arrive with the rendering
// drivers; until then a record only says that it was read.
#include "ZQProjectRendering.h"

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
