// Page views: the pages a local player may open, the sections and rows of one page, single rows
// and the settings the selected image technology locks. The rows of settings are ZQSettingViews'.
#include "Runtime/ZQRuntime.h"

#include "Drivers/ZQDriverValues.h"
#include "Drivers/ZQImageQualityResolver.h"
#include "Drivers/ZQSettingDriver.h"
#include "Engine/LocalPlayer.h"
#include "Input/ZQInputService.h"
#include "Internationalization/Internationalization.h"
#include "TavroSettingsLog.h"
#include "TavroSettingsProjectSettings.h"
#include "Views/ZQPageViews.h"
#include "ZQCulture.h"
#include "ZQModel.h"
#include "ZQText.h"

namespace
{
	// Group ids compare case-sensitively, as the rows name them.
	int32 FindInBindingGroupOrder(const TArray<FString>& Order, const FString& GroupId)
	{
		return Order.IndexOfByPredicate([&GroupId](const FString& Id) { return Id.Equals(GroupId, ESearchCase::CaseSensitive); });
	}

	void AddToBindingGroupOrder(TArray<FString>& Order, const FString& GroupId)
	{
		if (FindInBindingGroupOrder(Order, GroupId) == INDEX_NONE)
		{
			Order.Add(GroupId);
		}
	}
}

// Gives an empty map before the start, while HasStorageFolder is true and without an image quality
// resolver. BuildSettingView looks a key up as the row's id first, then as the name of the
// setting's binding.
TMap<FString, FZQLockedSetting> FZQRuntime::GetLockedSettings() const
{
	TMap<FString, FZQLockedSetting> Locked;
	if (!bStarted || HasStorageFolder() || !ImageQuality)
	{
		return Locked;
	}
	TArray<TPair<FString, FString>> Values;
	TArray<FText> Reasons;
	ImageQuality->CollectLockedSettings(Values, Reasons);
	for (int32 Index = 0; Index < Values.Num(); ++Index)
	{
		// A key that comes twice keeps its last value, and a value without a matching reason gets
		// an empty one.
		Locked.Add(Values[Index].Key, FZQLockedSetting{Values[Index].Value, Reasons.IsValidIndex(Index) ? Reasons[Index] : FText::GetEmpty()});
	}
	return Locked;
}

void FZQRuntime::BuildPages(FZQPageList& Out, ULocalPlayer* Player)
{
	BuildPageList(Out, GetPlayerContext(Player));
}

// Fills the list with short views for an unrestricted player, which need no rows built. A
// restricted player's ordinary pages have to be built in full to learn whether to list them.
void FZQRuntime::BuildPageList(FZQPageList& Out, const FZQPlayerContext& Context)
{
	Out = FZQPageList();
	const UTavroSettingsProjectSettings* ProjectSettings = GetDefault<UTavroSettingsProjectSettings>();
	Out.Title = ProjectSettings && !ProjectSettings->MenuTitle.IsEmpty() ? ProjectSettings->MenuTitle : GetText(TEXT("title"), TEXT("Settings"));
	if (!Context.Store)
	{
		return;
	}
	const bool bRestricted = Context.Entry && (Context.bSharedReadOnly || Context.bSharedHidden);
	const bool bManaged = ManagesKeyBindings();
	const TMap<FString, FZQLockedSetting> Locked = GetLockedSettings();
	for (const zq::Page& Page : GetModel().pages)
	{
		if (Page.hidden || !Context.Store->IsPageShown(Page))
		{
			continue;
		}
		const bool bBindingsPage = bManaged && !Page.bindings.empty();
		FZQPageView Short;
		Short.Id = ZQText::ToFString(Page.id);
		Short.Label = Page.label.source.empty() ? FText::FromString(Short.Id) : MakeText(Page.label);
		Short.Icon = Page.icon.empty() ? NAME_None : ZQText::ToName(ZQText::ToFString(Page.icon));
		Short.bBindings = bBindingsPage;
		if (bRestricted && !bBindingsPage)
		{
			FZQPageView Full;
			BuildPage(Full, Short.Id, Context);
			// A page left with info rows and buttons alone counts as shared too, so it is not
			// listed for this player.
			if (!Full.Sections.IsEmpty() && !ZQPageViews::HasOnlySharedRows(Full, Context))
			{
				Out.Pages.Add(MoveTemp(Full));
			}
		}
		else if (bBindingsPage || PageHasVisibleSetting(Page, Context, Locked))
		{
			Out.Pages.Add(MoveTemp(Short));
		}
	}
	for (const std::string& Name : Context.Store->UnknownNames)
	{
		const FString Key = TEXT("path:") + ZQText::ToFString(Name);
		if (!ReportedNotices.Contains(Key))
		{
			NoteMissingAdapter(Key);
			UE_LOG(LogTavroSettings, Warning, TEXT("Unknown name '%s' in a condition: read as false."), *ZQText::ToFString(Name));
		}
	}
}

// An unknown page id or a context without a store leaves Out as an empty view with an empty Id,
// which callers can tell from a page that merely has no sections.
void FZQRuntime::BuildPage(FZQPageView& Out, const FString& PageId, const FZQPlayerContext& Context, bool bSearchTexts)
{
	Out = FZQPageView();
	const zq::Page* Page = GetModel().FindPage(ZQText::ToStdString(PageId));
	if (!Page || !Context.Store)
	{
		return;
	}
	Out.Id = PageId;
	Out.Label = Page->label.source.empty() ? FText::FromString(PageId) : MakeText(Page->label);
	Out.Icon = Page->icon.empty() ? NAME_None : ZQText::ToName(ZQText::ToFString(Page->icon));
	AddSettingSections(Out, *Page, Context, bSearchTexts);
	if (ManagesKeyBindings() && Input)
	{
		AddBindingSections(Out, *Page, Context);
	}
}

void FZQRuntime::AddSettingSections(FZQPageView& Out, const zq::Page& Page, const FZQPlayerContext& Context, bool bSearchTexts)
{
	const zq::Model& Model = GetModel();
	const TMap<FString, FZQLockedSetting> Locked = GetLockedSettings();
	for (const std::string& SectionId : Page.sections)
	{
		const zq::Section* Section = Model.FindSection(SectionId);
		if (!Section || Section->hidden || !Context.Store->IsSectionShown(*Section))
		{
			continue;
		}
		FZQSectionView SectionView;
		SectionView.Id = ZQText::ToFString(Section->id);
		SectionView.Label = MakeText(Section->label);
		SectionView.bAdvanced = Section->advanced;
		const auto& Settings = Model.GetSectionSettings(*Section);
		SectionView.Rows.Reserve(int32(Settings.size()));
		for (const zq::Setting* Setting : Settings)
		{
			// BuildSettingView does not ask whether a row may be seen, so BindDriver has to rule
			// first.
			if (!BindDriver(*Setting, Context))
			{
				continue;
			}
			FZQSettingView Row = BuildSettingView(*Setting, Locked, Context, bSearchTexts);
			// A choice without options is no row. PageHasVisibleSetting applies the same tests; if
			// the two drift apart, the page list offers empty pages or misses filled ones.
			if (Row.Kind != uint8(zq::SettingKind::Choice) || !Row.Options.IsEmpty())
			{
				SectionView.Rows.Add(MoveTemp(Row));
			}
		}
		if (!SectionView.Rows.IsEmpty())
		{
			Out.Sections.Add(MoveTemp(SectionView));
		}
	}
}

void FZQRuntime::AddBindingSections(FZQPageView& Out, const zq::Page& Page, const FZQPlayerContext& Context)
{
	// The input groups of the recipes first, then those the rows name, in the order met.
	TArray<FString> GroupOrder = {FString()};
	// The list starts with the empty id, so rows without a group sort first. With recipe groups a
	// and b and a row that names c, the order is empty, a, b, c.
	for (const zq::InputGroup& Group : GetModel().input.groups)
	{
		AddToBindingGroupOrder(GroupOrder, ZQText::ToFString(Group.id));
	}
	ULocalPlayer* Player = Context.Entry ? Context.Entry->Player.Get() : nullptr;
	for (int32 BlockIndex = 0; BlockIndex < int32(Page.bindings.size()); ++BlockIndex)
	{
		const zq::BindingsEntry& Block = Page.bindings[size_t(BlockIndex)];
		const bool bGamepad = Block.device == "gamepad";
		const int32 BlockSlots = FMath::Max(Block.slots, 1);
		// The page's own flags and slot count describe its first block; later blocks bring rows
		// and may have other slot counts.
		if (BlockIndex == 0)
		{
			Out.bBindings = true;
			Out.bGamepad = bGamepad;
			Out.Slots = BlockSlots;
		}
		TArray<FZQSettingView> Rows = Input->BuildBindingRowViews(bGamepad, Player);
		const bool bGrouped = Rows.ContainsByPredicate([](const FZQSettingView& Row) { return !Row.GroupId.IsEmpty(); });
		if (bGrouped)
		{
			for (const FZQSettingView& Row : Rows)
			{
				AddToBindingGroupOrder(GroupOrder, Row.GroupId);
			}
			// Every row's group is in the list by now, so no look-up gives -1. The stable sort
			// keeps the input service's order inside a group; sorting must be done before
			// AddBindingBlockRows, which joins neighbouring rows alone.
			Rows.StableSort([&GroupOrder](const FZQSettingView& A, const FZQSettingView& B) {
				return FindInBindingGroupOrder(GroupOrder, A.GroupId) < FindInBindingGroupOrder(GroupOrder, B.GroupId);
			});
		}
		AddBindingBlockRows(Out, Block, BlockSlots, bGamepad, bGrouped, Rows);
	}
}

void FZQRuntime::AddBindingBlockRows(FZQPageView& Out, const zq::BindingsEntry& Block, int32 BlockSlots, bool bGamepad, bool bGrouped, TArray<FZQSettingView>& Rows)
{
	// Rows of one category and group share a section, in the order they come.
	FZQSectionView Open;
	FString OpenCategory;
	FString OpenGroup;
	int32 Counter = 0;
	for (FZQSettingView& Row : Rows)
	{
		Row.bGamepad = bGamepad;
		// A row with one key in a block of two slots gets one empty key, so an index below the
		// slot count is valid. Rows with more keys are not cut.
		while (Row.Keys.Num() < BlockSlots)
		{
			Row.Keys.Add(FKey());
		}
		while (Row.DefaultKeys.Num() < BlockSlots)
		{
			Row.DefaultKeys.Add(FKey());
		}
		if (bGrouped && !Out.Groups.ContainsByPredicate([&Row](const FZQLabeledId& Group) { return Group.Id.Equals(Row.GroupId, ESearchCase::CaseSensitive); }))
		{
			Out.Groups.Add(FZQLabeledId{Row.GroupId, Row.GroupLabel.IsEmpty() ? FindInputGroupLabel(Row.GroupId) : Row.GroupLabel});
		}
		const FString Category = Row.Category.ToString();
		// The counter test makes the first row open a section even when its category and group are
		// empty like the initial ones. Rows are compared with the section before them, so
		// categories A, A, B, A give three sections, with the block's id followed by .0, .1 and
		// .2.
		const bool bJoins = Counter > 0 && Category.Equals(OpenCategory, ESearchCase::CaseSensitive) && Row.GroupId.Equals(OpenGroup, ESearchCase::CaseSensitive);
		if (!bJoins)
		{
			if (!Open.Rows.IsEmpty())
			{
				Out.Sections.Add(MoveTemp(Open));
			}
			Open = FZQSectionView();
			Open.Id = FString::Printf(TEXT("%s.%d"), *ZQText::ToFString(Block.id), Counter++);
			Open.Label = Category.IsEmpty() ? MakeText(Block.label) : Row.Category;
			OpenCategory = Category;
			OpenGroup = Row.GroupId;
		}
		// The row is moved away here, so its category and group must be read before this.
		Open.Rows.Add(MoveTemp(Row));
	}
	// The loop stores a section when the next one opens, which leaves the last one to be stored
	// here.
	if (!Open.Rows.IsEmpty())
	{
		Out.Sections.Add(MoveTemp(Open));
	}
}

FText FZQRuntime::FindInputGroupLabel(const FString& GroupId)
{
	for (const zq::InputGroup& Group : GetModel().input.groups)
	{
		if (ZQText::ToFString(Group.id).Equals(GroupId, ESearchCase::CaseSensitive))
		{
			return MakeText(Group.label);
		}
	}
	return FText::GetEmpty();
}

// A restricted player who opens a page of shared values alone gets a default view, the same answer
// as for an unknown id.
FZQPageView FZQRuntime::BuildPageView(const FString& PageId, ULocalPlayer* Player, bool bSearchTexts)
{
	const FZQPlayerContext Context = GetPlayerContext(Player);
	FZQPageView Page;
	BuildPage(Page, PageId, Context, bSearchTexts);
	if (ZQPageViews::HasOnlySharedRows(Page, Context))
	{
		return FZQPageView();
	}
	return Page;
}

// Settings are searched before key bindings, so a setting wins over a binding row of equal id. An
// id found in neither gives a default view with an empty Id.
FZQSettingView FZQRuntime::BuildRowView(const FString& Id, ULocalPlayer* Player)
{
	const FZQPlayerContext Context = GetPlayerContext(Player);
	if (const zq::Setting* Setting = GetModel().FindSetting(ZQText::ToStdString(Id)))
	{
		return BuildSettingView(*Setting, GetLockedSettings(), Context);
	}
	if (Input)
	{
		for (const bool bGamepad : {false, true})
		{
			for (FZQSettingView& Row : Input->BuildBindingRowViews(bGamepad, Player))
			{
				if (Row.Id.Equals(Id, ESearchCase::CaseSensitive))
				{
					// Pages get this flag from AddBindingBlockRows, which a single row does not
					// pass through.
					Row.bGamepad = bGamepad;
					return Row;
				}
			}
		}
	}
	return FZQSettingView();
}
