// The process-wide skins of each live runtime: one per theme id and contrast mode.
#include "UI/ZQSkinRegistry.h"

#include "UI/ZQMenuSkin.h"
#include "UI/ZQRuntimeLook.h"
#include "UI/ZQUISettings.h"
#include "ZQText.h"
#include "ZQTheme.h"

namespace
{
	// Frees every entry at exit; an entry's event handler is removed while its runtime lives.
	struct FZQSkinEntries
	{
		// Entries are held by pointer so that a reference from FindOrAddEntry stays good when the
		// array grows.
		TArray<TUniquePtr<FZQSkinRegistry::FEntry>> Entries;

		~FZQSkinEntries() { FZQSkinRegistry::DestroyEntries(Entries); }
	};

	// What a built skin depends on besides its key: a scale of 1.25, revision 7 and the theme noir
	// give "1.250|7|noir". Scales that agree to three decimals count as the same.
	FString SkinSignature(const FZQRuntime& Runtime, const zq::Theme& Theme)
	{
		return FString::Printf(TEXT("%.3f|%u"), ZQRuntimeLook::GetUiScale(Runtime), ZQRuntimeLook::GetCompileGeneration(Runtime)) + TEXT("|") + ZQText::ToFString(Theme.Id);
	}
}

TSharedPtr<FZQMenuSkin> FZQSkinRegistry::FindOrCreate(FZQRuntime& Runtime, const FString& ThemeId)
{
	const zq::Theme* Theme = ZQRuntimeLook::FindTheme(Runtime, ThemeId);
	if (!Theme)
	{
		return nullptr;
	}
	const bool bHighContrast = ZQUI::GetBoolSetting(&Runtime, TEXT("access.high_contrast"));
	// The key holds the id as asked for, not the theme it led to, so an empty id and the id of the
	// theme it falls to have separate skins.
	const FString Key = FString::Printf(TEXT("%s|%d"), *ThemeId, bHighContrast ? 1 : 0);
	const FString Signature = SkinSignature(Runtime, *Theme);

	FEntry& Entry = FindOrAddEntry(Runtime);
	FSkinElement* Element = Entry.Skins.Find(Key);
	if (!Element)
	{
		Element = &AddSkin(Entry.Skins, Key);
	}
	const bool bReusable = Element->Theme == Theme && Element->Signature.Equals(Signature, ESearchCase::IgnoreCase) && Element->Skin && Element->Skin->HasTheme();
	if (!bReusable)
	{
		// A new skin is made instead of rebuilding the old one in place, so whoever still holds
		// the old one sees no change under it.
		Element->Skin = MakeShared<FZQMenuSkin>();
		Element->Skin->Build(Runtime, ThemeId, bHighContrast);
		Element->Theme = Theme;
		Element->Signature = Signature;
	}
	// A build that ends without a theme gives null, and since HasTheme is part of the reuse test,
	// the next call builds again.
	return Element->Skin->HasTheme() ? Element->Skin : nullptr;
}

TArray<TUniquePtr<FZQSkinRegistry::FEntry>>& FZQSkinRegistry::Get()
{
	static FZQSkinEntries Registry;
	return Registry.Entries;
}

FZQSkinRegistry::FEntry& FZQSkinRegistry::FindOrAddEntry(FZQRuntime& Runtime)
{
	TArray<TUniquePtr<FEntry>>& Entries = Get();
	// Entries of dead runtimes must go before the search: a new runtime can be allocated at an old
	// one's address, and the raw pointer comparison below would then match the wrong entry.
	Entries.RemoveAll([](const TUniquePtr<FEntry>& Entry) { return !Entry->Runtime.IsValid(); });
	for (const TUniquePtr<FEntry>& Entry : Entries)
	{
		if (Entry->RuntimePtr == &Runtime)
		{
			return *Entry;
		}
	}
	TUniquePtr<FEntry> Added = MakeUnique<FEntry>();
	Added->Runtime = ZQRuntimeLook::GetWeak(Runtime);
	Added->RuntimePtr = &Runtime;
	const TWeakPtr<FZQRuntime> WeakRuntime = Added->Runtime;
	// The handler captures the runtime weakly, so the runtime's own event does not keep it alive.
	Added->RecipesReloadedHandle = ZQRuntimeLook::AddRecipesReloadedHandler(Runtime, [WeakRuntime]() { HandleRuntimeChanged(WeakRuntime); });
	return *Entries.Add_GetRef(MoveTemp(Added));
}

FZQSkinRegistry::FSkinElement& FZQSkinRegistry::AddSkin(TMap<FString, FSkinElement>& Skins, const FString& Key)
{
	FSkinElement& Element = Skins.Add(Key);
	Element.Key = Key;
	Element.Skin = MakeShared<FZQMenuSkin>();
	return Element;
}

void FZQSkinRegistry::ClearSkins(TMap<FString, FSkinElement>& Skins)
{
	Skins.Empty();
}

void FZQSkinRegistry::HandleRuntimeChanged(const TWeakPtr<FZQRuntime>& Runtime)
{
	const TSharedPtr<FZQRuntime> Pinned = Runtime.Pin();
	if (!Pinned)
	{
		return;
	}
	for (const TUniquePtr<FEntry>& Entry : Get())
	{
		if (Entry->RuntimePtr == Pinned.Get())
		{
			// Only the skins go; the entry and its handler stay for the next reload. A skin still
			// held elsewhere lives on until its last holder lets go.
			ClearSkins(Entry->Skins);
		}
	}
}

// The array is passed in, not fetched through Get, because this runs from the destructor of the
// very static that Get returns.
void FZQSkinRegistry::DestroyEntries(TArray<TUniquePtr<FEntry>>& Entries)
{
	for (const TUniquePtr<FEntry>& Entry : Entries)
	{
		// A runtime that is already gone needs no removal, so its entry is simply freed.
		if (const TSharedPtr<FZQRuntime> Runtime = Entry->Runtime.Pin())
		{
			ZQRuntimeLook::RemoveRecipesReloadedHandler(*Runtime, Entry->RecipesReloadedHandle);
		}
	}
	Entries.Empty();
}
