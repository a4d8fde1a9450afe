// The process-wide look revision that tells a loading-screen plugin when to read the look again,
// and the last layers text, kept per revision.
#include "Flow/ZQLoadingExportCache.h"

#include "Containers/Ticker.h"
#include "Flow/ZQLoadingExportFacts.h"
#include "Flow/ZQLoadingScreen.h"
#include "Runtime/ZQRuntime.h"
#include "TavroSettingsProjectSettings.h"
#include "UObject/ObjectMacros.h"
#include "ZQText.h"

// Keeps a signature of the look and a revision that moves on when that signature differs from the
// kept one. Changes arrive in two ways: ComputeRevision compares when a caller asks, and the
// runtime's events compare or bump through the handlers. Only the event path schedules a
// notification, which the core ticker delivers later, one at a time. The single instance is held
// by a shared reference because AsShared, AddSP and the ticker's weak pointer need one.
FZQLoadingExportCache& FZQLoadingExportCache::Get()
{
	static const TSharedRef<FZQLoadingExportCache> Cache = MakeShared<FZQLoadingExportCache>();
	return *Cache;
}

uint32 FZQLoadingExportCache::ComputeRevision(FZQRuntime& Runtime)
{
	const TSharedPtr<FZQRuntime> Followed = this->Runtime.Pin();
	// A followed runtime that has been destroyed pins to null, which can't equal the argument's
	// address, so the code goes on to watch the new one.
	if (Followed.Get() == &Runtime)
	{
		// No notification here: the caller is already asking and gets the new revision as the
		// result.
		Refresh(Runtime, false);
		return Revision;
	}
	// Read before Watch sets the flag. The first runtime leaves the revision at 1; changing to a
	// second one makes it 2.
	const bool bWasWatching = bWatching;
	Unbind();
	Watch(Runtime);
	Signature = ZQBridge::ComputeLookSignature(Runtime);
	if (bWasWatching)
	{
		++Revision;
	}
	return Revision;
}

const FString* FZQLoadingExportCache::FindLayers(int32 LayersRevision) const
{
	// Only the latest stored text is kept, so an older revision misses. The pointer is into the
	// cache and its text changes with the next StoreLayers.
	return Counter != 0 && Counter == LayersRevision ? &CachedText : nullptr;
}

void FZQLoadingExportCache::StoreLayers(int32 LayersRevision, const FString& Text)
{
	Counter = LayersRevision;
	CachedText = Text;
}

void FZQLoadingExportCache::Watch(FZQRuntime& InRuntime)
{
	Runtime = InRuntime.AsShared();
	bWatching = true;
	const TSharedRef<FZQLoadingExportCache> Self = AsShared();
	RecipesReloadedHandle = InRuntime.OnRecipesReloaded().AddSP(Self, &FZQLoadingExportCache::HandleRecipesReloaded);
	ValuesChangedHandle = InRuntime.OnValuesChanged().AddSP(Self, &FZQLoadingExportCache::HandleValuesChanged);
	SettingChangedHandle = InRuntime.OnSettingChanged().AddSP(Self, &FZQLoadingExportCache::HandleSettingChanged);
	// Removed with the listener's other handlers of this object when it unbinds.
	InRuntime.OnChanged().AddSP(Self, &FZQLoadingExportCache::HandleValuesChanged);
}

void FZQLoadingExportCache::Refresh(FZQRuntime& InRuntime, bool bNotify)
{
	FString Current = ZQBridge::ComputeLookSignature(InRuntime);
	// Case counts, so renaming a theme from "Dark" to "dark" moves the revision on.
	if (!Current.Equals(Signature, ESearchCase::CaseSensitive))
	{
		Signature = MoveTemp(Current);
		BumpRevision(bNotify);
	}
}

void FZQLoadingExportCache::BumpRevision(bool bNotify)
{
	// The count moves even while a tick is pending: three changes before the tick give three steps
	// but one notification.
	++Revision;
	if (!bNotify || Ticker.IsValid())
	{
		return;
	}
	const TWeakPtr<FZQLoadingExportCache> Weak = AsShared();
	// A zero delay runs this on the ticker's next pass, and returning false removes it after that
	// one run.
	Ticker = FTSTicker::GetCoreTicker().AddTicker(TEXT("TavroSettings.NotifyLookChanged"), 0.0f, [Weak](float) {
		if (const TSharedPtr<FZQLoadingExportCache> Cache = Weak.Pin())
		{
			Cache->DeliverNotify();
		}
		return false;
	});
}

void FZQLoadingExportCache::HandleRecipesReloaded()
{
	if (const TSharedPtr<FZQRuntime> Followed = Runtime.Pin())
	{
		// A reload bumps without comparing. The signature is still renewed, or the next Refresh
		// would count the same reload a second time.
		Signature = ZQBridge::ComputeLookSignature(*Followed);
	}
	BumpRevision(true);
}

void FZQLoadingExportCache::HandleValuesChanged()
{
	if (const TSharedPtr<FZQRuntime> Followed = Runtime.Pin())
	{
		Refresh(*Followed, true);
	}
}

void FZQLoadingExportCache::HandleSettingChanged(const FString& /*SettingId*/, ULocalPlayer* /*Player*/)
{
	HandleValuesChanged();
}

void FZQLoadingExportCache::DeliverNotify()
{
	// Cleared before the call, so a change made during the notification can schedule another one.
	Ticker.Reset();
	ZQLoadingScreen::CallNotifyLookChanged();
}

namespace ZQBridge
{
	FString ComputeLookSignature(FZQRuntime& Runtime)
	{
		FString Signature;
		if (const UTavroSettingsProjectSettings* Project = GetDefault<UTavroSettingsProjectSettings>())
		{
			Signature += Project->Theme;
			Signature += FString::Printf(TEXT("|%.6g"), double(Project->FontScale));
			TArray<FString> Overrides;
			for (const TPair<FName, FLinearColor>& Override : Project->PaletteOverrides)
			{
				Overrides.Add(Override.Key.ToString() + TEXT("=") + Override.Value.ToString());
			}
			// Sorted so that the same overrides in another map order give the same signature.
			Overrides.Sort([](const FString& A, const FString& B) { return A.Compare(B, ESearchCase::IgnoreCase) < 0; });
			Signature += TEXT("|") + FString::Join(Overrides, TEXT(","));
			FString Edits;
			FTavroStyleEdits::StaticStruct()->ExportText(Edits, &Project->StyleEdits, nullptr, nullptr, PPF_None, nullptr);
			Signature += TEXT("|") + Edits;
		}
		Signature += FString::Printf(TEXT("|r%u"), Runtime.GetRecipeRevision());
		// No player is passed, so a value that only one player has doesn't move the revision.
		for (const FLoadingFact& Fact : CollectLoadingFacts(Runtime, nullptr))
		{
			Signature += TEXT("|") + ZQText::ToFString(Fact.Name) + TEXT("=") + ZQText::ToFString(Fact.Value.ToText());
		}
		return Signature;
	}

	uint32 ComputeLookRevision(FZQRuntime& Runtime)
	{
		return FZQLoadingExportCache::Get().ComputeRevision(Runtime);
	}
}
