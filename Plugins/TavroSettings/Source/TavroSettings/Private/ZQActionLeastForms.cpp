// Least forms of the resets, pending values and quality benchmark that button actions call, until
// the pending-values and engine-value work lands: they act on the shared values, and only for
// callers that may change them.
#include "ZQModel.h"
#include "ZQRuntime.h"
#include "ZQText.h"

namespace
{
	TArray<FString> ToChangedIds(const std::vector<std::string>& Ids)
	{
		TArray<FString> Out;
		for (const std::string& Id : Ids)
		{
			Out.Add(ZQText::ToFString(Id));
		}
		return Out;
	}
}

void FZQRuntime::ResetPage(const FString& PageId, ULocalPlayer* Player)
{
	const zq::Page* Page = Compilation.model.FindPage(ZQText::ToStdString(PageId));
	if (!SharedStore || !Page || !CanPlayerEditSharedValues(Player))
	{
		return;
	}
	std::vector<std::string> Changed;
	SharedStore->ResetPage(*Page, &Changed);
	ApplyChangeSet(ToChangedIds(Changed), 3);
}

void FZQRuntime::ResetAll(ULocalPlayer* Player)
{
	if (!SharedStore || !CanPlayerEditSharedValues(Player))
	{
		return;
	}
	std::vector<std::string> Changed;
	SharedStore->ResetAll(&Changed);
	ApplyChangeSet(ToChangedIds(Changed), 3);
}

void FZQRuntime::ApplyPending(ULocalPlayer* Player)
{
	if (SharedStore && CanPlayerEditSharedValues(Player))
	{
		ApplyChangeSet(ToChangedIds(SharedStore->ApplyPending()), 0);
	}
}

void FZQRuntime::DiscardPending(ULocalPlayer* Player)
{
	if (SharedStore && CanPlayerEditSharedValues(Player))
	{
		SharedStore->DiscardAllPending();
		OnValuesChanged.Broadcast();
	}
}

bool FZQRuntime::RunQualityBenchmark()
{
	return false;
}
