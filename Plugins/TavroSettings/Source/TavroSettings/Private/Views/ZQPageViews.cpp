// What a page view tells about the player who sees it, and finding a page among the views.
#include "Views/ZQPageViews.h"

#include "Values/ZQPlayerEntry.h"
#include "ZQModel.h"
#include "ZQText.h"

// A context without an entry, one with neither shared flag set and a page with key bindings end in
// false before the rows are looked at, so the scan runs for restricted players alone.
bool ZQPageViews::HasOnlySharedRows(const FZQPageView& Page, const FZQPlayerContext& Context)
{
	if (!Context.Entry || (!Context.bSharedReadOnly && !Context.bSharedHidden) || Page.bBindings)
	{
		return false;
	}
	const zq::Store* PlayerStore = Context.Entry->Store.Get();
	for (const FZQSectionView& Section : Page.Sections)
	{
		for (const FZQSettingView& Row : Section.Rows)
		{
			// Kinds 0 to 2 carry values; buttons, info and binding rows do not count. Without a
			// player store, the first value row gives false.
			if (Row.Kind <= uint8(zq::SettingKind::Choice) && (!PlayerStore || PlayerStore->Serves(ZQText::ToStdString(Row.Id))))
			{
				return false;
			}
		}
	}
	return true;
}

int32 FZQPageView::FindIndex(const TArray<FZQPageView>& Pages, const FString& Id)
{
	return Pages.IndexOfByPredicate([&Id](const FZQPageView& Page) { return Page.Id.Equals(Id, ESearchCase::CaseSensitive); });
}

int32 FZQPageView::CountChangedSettings() const
{
	int32 Count = 0;
	for (const FZQSectionView& Section : Sections)
	{
		for (const FZQSettingView& View : Section.Rows)
		{
			Count += View.bChanged ? 1 : 0;
		}
	}
	return Count;
}
