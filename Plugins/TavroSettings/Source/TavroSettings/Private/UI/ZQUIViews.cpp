// The UI glue's descriptions: the view of one row, the Blueprint descriptions of settings and
// pages built from the runtime's views, and the Enhanced Input action behind a key-binding row.
#include "Blueprint/ZQLibraryValues.h"
#include "Engine/LocalPlayer.h"
#include "EnhancedInputSubsystems.h"
#include "InputAction.h"
#include "InputMappingContext.h"
#include "Runtime/ZQRuntime.h"
#include "TavroSettingsPageTypes.h"
#include "TavroSettingsValueTypes.h"
#include "UI/ZQUI.h"
#include "UserSettings/EnhancedInputUserSettings.h"
#include "Views/ZQPageViews.h"
#include "ZQModel.h"
#include "ZQStore.h"
#include "ZQText.h"

namespace
{
	// The store the player's pages are shown for: the player's own, else the shared one.
	zq::Store* FindViewStore(FZQRuntime& Runtime, ULocalPlayer* Player)
	{
		// A player without a store of their own falls back to the shared store, so the result is
		// null only when the runtime returns no shared store either.
		zq::Store* Store = Player ? Runtime.FindPlayerStore(Player) : nullptr;
		return Store ? Store : Runtime.GetSharedStore();
	}

	// The model's page of that id when it is neither hidden nor kept from the player's store.
	const zq::Page* FindShownPage(FZQRuntime& Runtime, const std::string& PageId, ULocalPlayer* Player)
	{
		const zq::Page* Page = Runtime.GetModel().FindPage(PageId);
		// The store is looked up only for a page that exists and is not hidden, so a null store
		// here covers an unknown page, a hidden page and a missing store alike.
		zq::Store* Store = Page && !Page->hidden ? FindViewStore(Runtime, Player) : nullptr;
		return Store && Store->IsPageShown(*Page) ? Page : nullptr;
	}

	// Any kind from 4 up becomes Info. BuildPageInfo takes key-binding rows, kind 5, aside before
	// it describes a setting row, so they do not end up here as Info.
	ETavroSettingKind ToSettingKind(uint8 Kind)
	{
		switch (Kind)
		{
		case 0:
			return ETavroSettingKind::Toggle;
		case 1:
			return ETavroSettingKind::Slider;
		case 2:
			return ETavroSettingKind::Choice;
		case 3:
			return ETavroSettingKind::Button;
		default:
			return ETavroSettingKind::Info;
		}
	}

	ETavroApplyMode ToApplyMode(zq::ApplyMode Mode)
	{
		switch (Mode)
		{
		case zq::ApplyMode::Confirm:
			return ETavroApplyMode::Confirm;
		case zq::ApplyMode::Restart:
			return ETavroApplyMode::Restart;
		case zq::ApplyMode::Pending:
			return ETavroApplyMode::Pending;
		default:
			return ETavroApplyMode::Instant;
		}
	}

	// A cost byte as the signed figure of the description: 255 (not given) is -1.
	int32 ToCost(uint8 Cost)
	{
		// The byte is reread as signed: 0 to 127 keep their value, 255 becomes -1, and 128 to 254
		// come out as -128 to -2.
		return int32(static_cast<int8>(Cost));
	}

	FTavroBindingInfo MakeBindingInfo(const FZQSettingView& Row, const FZQPageView& Page, ULocalPlayer* Player)
	{
		FTavroBindingInfo Binding;
		Binding.Action = ZQUI::ResolveBindingAction(Row, Player);
		Binding.Label = Row.Label;
		Binding.GroupId = Row.GroupId.IsEmpty() ? NAME_None : FName(*Row.GroupId);
		Binding.GroupLabel = Row.GroupLabel;
		// The row's own group label has priority. The page's list is searched only when the row
		// names a group but brings no label, and the label stays empty when no id matches.
		if (Binding.GroupLabel.IsEmpty() && !Row.GroupId.IsEmpty())
		{
			// The last group of that id wins, as the menu reads the list.
			for (const FZQLabeledId& Group : Page.Groups)
			{
				// This comparison respects case, while the FName made from the same id above does
				// not tell "Move" from "move".
				if (Group.Id.Equals(Row.GroupId, ESearchCase::CaseSensitive))
				{
					Binding.GroupLabel = Group.Label;
				}
			}
		}
		Binding.Keys = Row.Keys;
		Binding.bLocked = Row.bLocked;
		return Binding;
	}

	UInputAction* ResolveMappableKeyAction(const FString& MappingName, ULocalPlayer* Player)
	{
		// Each step from the player to the mapping row may be missing. A null at one step makes
		// the later ones null too, so the single check on Row covers the whole chain.
		const UEnhancedInputLocalPlayerSubsystem* Input = Player ? Player->GetSubsystem<UEnhancedInputLocalPlayerSubsystem>() : nullptr;
		const UEnhancedInputUserSettings* Settings = Input ? Input->GetUserSettings() : nullptr;
		const UEnhancedPlayerMappableKeyProfile* Profile = Settings ? Settings->GetActiveKeyProfile() : nullptr;
		const FKeyMappingRow* Row = Profile ? Profile->FindKeyMappingRow(FName(*MappingName)) : nullptr;
		if (!Row)
		{
			return nullptr;
		}
		// A mapping name can have several key mappings; the first one with an associated action
		// decides.
		for (const FPlayerKeyMapping& Mapping : Row->Mappings)
		{
			if (const UInputAction* Action = Mapping.GetAssociatedInputAction())
			{
				return const_cast<UInputAction*>(Action);
			}
		}
		return nullptr;
	}
}

namespace ZQUI
{
	bool BuildRowView(FZQRuntime* Runtime, const FString& SettingId, ULocalPlayer* Player, FZQSettingView& OutView)
	{
		const zq::Setting* Setting = Runtime ? Runtime->GetModel().FindSetting(ZQText::ToStdString(SettingId)) : nullptr;
		if (!Setting)
		{
			OutView = FZQSettingView();
			return false;
		}
		// The row is looked for on the built page because finding it there is also the proof that
		// it is shown. This builds the whole page for one row, so code that needs many rows of a
		// page should use BuildPageInfo.
		if (const zq::Page* Page = FindShownPage(*Runtime, Setting->page.str(), Player))
		{
			const FZQPageView PageView = Runtime->BuildPageView(ZQText::ToFString(Page->id), Player);
			for (const FZQSectionView& Section : PageView.Sections)
			{
				for (const FZQSettingView& Row : Section.Rows)
				{
					// A key-binding row (kind 5) is passed over even if its id has the same text,
					// since the caller asked for a setting.
					if (Row.Kind != 5 && Row.Id.Equals(SettingId, ESearchCase::CaseSensitive))
					{
						OutView = Row;
						return true;
					}
				}
			}
		}
		// Hidden, not shown for the player, or filtered out by its conditions.
		OutView = Runtime->BuildRowView(SettingId, Player);
		return false;
	}

	// Joins two sources: page, section, format, scope and apply mode come from the setting's
	// record, while texts, state and value come from the view. The view must therefore belong to
	// the same setting and player.
	FTavroSettingInfo& MakeSettingInfo(FTavroSettingInfo& Out, FZQRuntime& Runtime, const zq::Setting& Setting, const FZQSettingView& View, bool bVisible,
		ULocalPlayer* Player)
	{
		// Every field is set below, so that a description made before is replaced whole.
		static const FTavroSettingInfo Defaults;
		Out.Id = View.Id;
		Out.Kind = ToSettingKind(View.Kind);
		Out.Label = View.Label;
		Out.Description = View.Description;
		Out.PageId = ZQText::ToFString(Setting.page.View());
		Out.SectionId = ZQText::ToFString(Setting.section.View());
		// Reset drops the options of an earlier description, so a reused one does not grow with
		// each call.
		Out.Options.Reset(View.Options.Num());
		for (const FZQOptionView& Option : View.Options)
		{
			FTavroSettingOption& Info = Out.Options.AddDefaulted_GetRef();
			Info.Id = Option.Id;
			Info.Label = Option.Label;
			Info.bEnabled = Option.bEnabled;
			Info.DisabledReason = Option.Reason;
		}
		// Only a slider (kind 1) has a range. Other kinds get the default bounds and an empty
		// format, whatever the view holds in those fields.
		const bool bSlider = View.Kind == 1;
		Out.Min = bSlider ? View.Min : Defaults.Min;
		Out.Max = bSlider ? View.Max : Defaults.Max;
		Out.Step = bSlider ? View.Step : Defaults.Step;
		Out.Format = bSlider ? ZQText::ToFString(Setting.format.View()) : FString();
		Out.Scope = Setting.scope == zq::SettingScope::User ? ETavroSettingScope::User : ETavroSettingScope::Machine;
		Out.ApplyMode = ToApplyMode(Setting.applyMode);
		Out.bAdvanced = View.bAdvanced;
		Out.bVisible = bVisible;
		Out.bEnabled = View.bEnabled;
		// A reason is passed on only for a disabled row, even if the view of an enabled one still
		// carries text.
		Out.DisabledReason = View.bEnabled ? FText::GetEmpty() : View.DisabledReason;
		Out.CostGpu = ToCost(View.CostGpu);
		Out.CostVram = ToCost(View.CostVram);
		Out.CostCpu = ToCost(View.CostCpu);
		switch (View.Kind)
		{
		case 0:
			Out.Value = ZQLibrary::ToSettingsValue(zq::Value::FromBool(View.bValue));
			break;
		case 1:
			Out.Value = ZQLibrary::ToSettingsValue(zq::Value::FromNumber(View.Value));
			break;
		case 2:
			// A value that matches no option is still the value the player has.
			Out.Value = View.Options.IsValidIndex(View.SelectedIndex)
				? ZQLibrary::ToSettingsValue(zq::Value::FromString(ZQText::ToStdString(View.Options[View.SelectedIndex].Id)))
				: ZQLibrary::ToSettingsValue(Runtime.GetSettingValueForPlayer(View.Id, Player));
			break;
		default:
			Out.Value = Defaults.Value;
			break;
		}
		Out.ValueText = View.ValueText;
		Out.bChanged = View.bChanged;
		Out.bPending = View.bPending;
		Out.bRestartRequired = View.bRestartRequired;
		Out.bPerPlayer = View.bPerPlayer;
		Out.bSetByOtherPlayer = View.bSetByOtherPlayer;
		return Out;
	}

	FTavroSettingInfo GetSettingInfo(FZQRuntime* Runtime, const FString& SettingId, ULocalPlayer* Player)
	{
		FTavroSettingInfo Info;
		const zq::Setting* Setting = Runtime ? Runtime->GetModel().FindSetting(ZQText::ToStdString(SettingId)) : nullptr;
		if (!Setting)
		{
			return Info;
		}
		FZQSettingView View;
		const bool bVisible = BuildRowView(Runtime, SettingId, Player, View);
		return MakeSettingInfo(Info, *Runtime, *Setting, View, bVisible, Player);
	}

	FTavroPageInfo BuildPageInfo(FZQRuntime* Runtime, const FString& PageId, ULocalPlayer* Player, TArray<FTavroSettingInfo>* OutRowInfos)
	{
		FTavroPageInfo Info;
		// On this return and the next one OutRowInfos is not touched; it is emptied only once the
		// page is known to be shown. A caller that reuses an array still finds its earlier entries
		// after a default description.
		if (!Runtime || !FindShownPage(*Runtime, ZQText::ToStdString(PageId), Player))
		{
			return Info;
		}
		// The Blueprint descriptions carry no search text.
		const FZQPageView Page = Runtime->BuildPageView(PageId, Player, false);
		// A page without sections is treated as not there, except a bindings page, which is
		// described even when it has no rows.
		if (Page.Id.IsEmpty() || (Page.Sections.IsEmpty() && !Page.bBindings))
		{
			return Info;
		}
		Info.Id = Page.Id;
		Info.Label = Page.Label;
		Info.Icon = Page.Icon;
		Info.bBindings = Page.bBindings;
		Info.Device = Page.bGamepad ? ETavroInputDevice::Gamepad : ETavroInputDevice::KeyboardMouse;
		Info.KeySlots = FMath::Max(Page.Slots, 1);
		if (OutRowInfos)
		{
			int32 Rows = 0;
			for (const FZQSectionView& Section : Page.Sections)
			{
				// The sum includes key-binding rows, which get no entry in OutRowInfos, so it is
				// an upper bound for the allocation and not the final count.
				Rows += Section.Rows.Num();
			}
			OutRowInfos->Reset(Rows);
		}
		Info.Sections.Reserve(Page.Sections.Num());
		for (const FZQSectionView& Section : Page.Sections)
		{
			FTavroSectionInfo& SectionInfo = Info.Sections.AddDefaulted_GetRef();
			SectionInfo.Id = Section.Id;
			SectionInfo.Label = Section.Label;
			SectionInfo.SettingIds.Reserve(Section.Rows.Num());
			for (const FZQSettingView& Row : Section.Rows)
			{
				if (Row.Kind == 5)
				{
					SectionInfo.Bindings.Add(MakeBindingInfo(Row, Page, Player));
					continue;
				}
				// The id and its description are added in the same pass, so the two stay in step
				// across sections: with two sections of 2 and 3 setting ids, entries 0 and 1
				// belong to the first and 2 to 4 to the second. Adding one without the other would
				// shift all later entries.
				SectionInfo.SettingIds.Add(Row.Id);
				if (!OutRowInfos)
				{
					continue;
				}
				// A row the model does not declare keeps the default description, whose id is empty.
				FTavroSettingInfo& RowInfo = OutRowInfos->AddDefaulted_GetRef();
				if (const zq::Setting* Setting = Runtime->GetModel().FindSetting(ZQText::ToStdString(Row.Id)))
				{
					// Visibility is passed as true because the row comes from a page that passed
					// the checks above. Going through GetSettingInfo instead would build the page
					// again for each row.
					MakeSettingInfo(RowInfo, *Runtime, *Setting, Row, true, Player);
				}
			}
		}
		return Info;
	}

	FTavroPageInfo BuildPageInfo(FZQRuntime* Runtime, const FString& PageId, ULocalPlayer* Player, TMap<FString, FTavroSettingInfo>* OutInfos)
	{
		if (!OutInfos)
		{
			// The cast selects the array overload; a plain nullptr would fit both pointer types
			// and be ambiguous.
			return BuildPageInfo(Runtime, PageId, Player, static_cast<TArray<FTavroSettingInfo>*>(nullptr));
		}
		TArray<FTavroSettingInfo> RowInfos;
		FTavroPageInfo Info = BuildPageInfo(Runtime, PageId, Player, &RowInfos);
		OutInfos->Reserve(OutInfos->Num() + RowInfos.Num());
		for (FTavroSettingInfo& RowInfo : RowInfos)
		{
			// Descriptions of ids the model lacks have an empty id and would all land under the
			// same empty key.
			if (!RowInfo.Id.IsEmpty())
			{
				// Entries already in the map stay unless a row has the same id, which replaces
				// them. FString keys ignore case in a TMap, so ids that differ only in case share
				// one entry and the later row wins.
				FTavroSettingInfo& Slot = OutInfos->FindOrAdd(RowInfo.Id);
				Slot = MoveTemp(RowInfo);
			}
		}
		return Info;
	}

	TArray<FString> GetVisiblePageIds(FZQRuntime* Runtime, ULocalPlayer* Player)
	{
		TArray<FString> Ids;
		if (!Runtime)
		{
			return Ids;
		}
		FZQPageList Pages;
		// The runtime decides which pages are listed and in what order; nothing is filtered or
		// sorted here.
		Runtime->BuildPages(Pages, Player);
		for (const FZQPageView& Page : Pages.Pages)
		{
			Ids.Add(Page.Id);
		}
		return Ids;
	}

	UInputAction* ResolveBindingAction(const FZQSettingView& Row, ULocalPlayer* Player)
	{
		const FString& Id = Row.Id;
		if (Id.StartsWith(TEXT("zq:pause:"), ESearchCase::IgnoreCase))
		{
			return nullptr;
		}
		if (Id.StartsWith(TEXT("ei:"), ESearchCase::IgnoreCase))
		{
			// "ei:" + mapping name + ":" + slot.
			int32 LastColon = INDEX_NONE;
			Id.FindLastChar(TEXT(':'), LastColon);
			// In "ei:Jump:0" the last colon is at 7, so Mid(3, 4) gives "Jump". A last colon at 2
			// means there is no slot part and one at 3 an empty name; both give null. Searching
			// from the end lets the name itself contain colons.
			return LastColon > 3 && Player ? ResolveMappableKeyAction(Id.Mid(3, LastColon - 3), Player) : nullptr;
		}
		FString ContextPath;
		FString ActionName;
		// The context is only looked up among loaded objects, so a row whose context is not in
		// memory resolves to null.
		const UInputMappingContext* Context = SplitBindingRowId(Id, ContextPath, ActionName) ? FindMappingContext(ContextPath) : nullptr;
		if (!Context)
		{
			return nullptr;
		}
		for (const FEnhancedActionKeyMapping& Mapping : Context->GetMappings())
		{
			// Mappings without an action are skipped, and the first action of that name wins. The
			// key part of the row id plays no role.
			if (Mapping.Action && Mapping.Action->GetName().Equals(ActionName, ESearchCase::IgnoreCase))
			{
				return const_cast<UInputAction*>(Mapping.Action.Get());
			}
		}
		return nullptr;
	}

	bool SplitBindingRowId(const FString& RowId, FString& OutContextPath, FString& OutActionName)
	{
		// The id is read from its end because the context path contains slashes itself.
		// "/Game/IMC.IMC/IA_Jump/SpaceBar" splits at the last two slashes into "/Game/IMC.IMC" and
		// "IA_Jump".
		const int32 Last = RowId.Find(TEXT("/"), ESearchCase::CaseSensitive, ESearchDir::FromEnd);
		if (Last <= 0)
		{
			return false;
		}
		int32 Before = Last - 1;
		while (Before >= 0 && RowId[Before] != TEXT('/'))
		{
			--Before;
		}
		// Before is -1 without a second slash and 0 when that slash is the leading one, as in
		// "/IA_Jump/SpaceBar"; either way no context path is left.
		if (Before <= 0)
		{
			return false;
		}
		OutContextPath = RowId.Left(Before);
		OutActionName = RowId.Mid(Before + 1, Last - Before - 1);
		// The outputs are already written when this fails: "a//K" gives the path "a", an empty
		// action name and false. Callers must go by the result.
		return !OutContextPath.IsEmpty() && !OutActionName.IsEmpty();
	}

	UInputMappingContext* FindMappingContext(const FString& Path)
	{
		if (Path.IsEmpty())
		{
			return nullptr;
		}
		if (UInputMappingContext* Context = FindObject<UInputMappingContext>(nullptr, *Path))
		{
			return Context;
		}
		int32 Dot = INDEX_NONE;
		// A path with a dot already names the object inside its package, so there is no second
		// form to try.
		if (Path.FindChar(TEXT('.'), Dot))
		{
			return nullptr;
		}
		int32 Slash = INDEX_NONE;
		Path.FindLastChar(TEXT('/'), Slash);
		// "/Game/Input/IMC" is tried as "/Game/Input/IMC.IMC". Without a slash, Slash is -1 and
		// Mid(0) takes the whole path, so "IMC" becomes "IMC.IMC".
		return FindObject<UInputMappingContext>(nullptr, *(Path + TEXT(".") + Path.Mid(Slash + 1)));
	}
}
