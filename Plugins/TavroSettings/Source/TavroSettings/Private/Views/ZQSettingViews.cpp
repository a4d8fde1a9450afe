// The rows of settings: whether a setting becomes a row for a player, the view of one row (value,
// texts, options, why it cannot be changed, flags, costs and preview) and whether a page shows any.
#include "Views/ZQSettingViews.h"

#include "Algo/Count.h"
#include "Drivers/ZQImageQualityResolver.h"
#include "Drivers/ZQSettingDriver.h"
#include "Engine/LocalPlayer.h"
#include "Misc/Paths.h"
#include "Recipes/ZQRecipeSources.h"
#include "Recipes/ZQValueFormats.h"
#include "Runtime/ZQRuntime.h"
#include "TavroSettingsLog.h"
#include "Views/ZQPageViews.h"
#include "ZQModel.h"
#include "ZQText.h"

namespace ZQSettingViews
{
	bool IsValueKind(const zq::Setting& Setting)
	{
		return Setting.kind == zq::SettingKind::Toggle || Setting.kind == zq::SettingKind::Slider || Setting.kind == zq::SettingKind::Choice;
	}

	// Kind 1 names its driver and counts as bound once the name is filled; kinds 2 and 3 need no
	// name, as GetBindingName supplies a fixed one for them.
	bool HasDriverBinding(const zq::Setting& Setting)
	{
		return (Setting.bind.kind == 1 && !Setting.bind.name.empty()) || Setting.bind.kind == 2 || Setting.bind.kind == 3;
	}

	FString GetBindingName(const zq::Setting& Setting)
	{
		switch (Setting.bind.kind)
		{
		case 2:
			return TEXT("cvar");
		case 3:
			return TEXT("reflect");
		default:
			return ZQText::ToFString(Setting.bind.name);
		}
	}

	void AppendToDescription(FText& Description, const FText& Line)
	{
		Description = Description.IsEmpty() ? Line : FText::Format(FTextFormat::FromString(TEXT("{0} {1}")), Description, Line);
	}

	namespace
	{
		void AddNameOnce(TArray<FString>& Names, const FString& Name)
		{
			if (!Names.ContainsByPredicate([&Name](const FString& Listed) { return Listed.Equals(Name, ESearchCase::IgnoreCase); }))
			{
				Names.Add(Name);
			}
		}

		int32 CountWithGroupLabel(const TArray<const FZQOptionView*>& Options, const FString& GroupLabel)
		{
			return Algo::CountIf(Options, [&GroupLabel](const FZQOptionView* Option) { return Option->GroupLabel.ToString().Equals(GroupLabel, ESearchCase::IgnoreCase); });
		}

		// The names of one reason's options: labels, providers alone or providers with their modes.
		TArray<FString> NameGroup(const TArray<const FZQOptionView*>& Group, const TArray<const FZQOptionView*>& AllOptions, const FText& ModesPattern)
		{
			// Each provider is handled at its first option: the inner loop gathers its modes from
			// the whole group, and later options of that provider are skipped.
			TArray<FString> Names;
			TArray<FString> SeenProviders;
			for (const FZQOptionView* Option : Group)
			{
				const FString Provider = Option->GroupLabel.ToString();
				if (Provider.IsEmpty())
				{
					AddNameOnce(Names, Option->Label.ToString());
					continue;
				}
				if (SeenProviders.ContainsByPredicate([&Provider](const FString& Seen) { return Seen.Equals(Provider, ESearchCase::IgnoreCase); }))
				{
					continue;
				}
				SeenProviders.Add(Provider);
				TArray<FString> Modes;
				for (const FZQOptionView* Other : Group)
				{
					if (Other->GroupLabel.ToString().Equals(Provider, ESearchCase::IgnoreCase))
					{
						AddNameOnce(Modes, Other->ModeLabel.ToString());
					}
				}
				// A provider stands alone when the modes gathered for this reason are as many as
				// its options in the full list. With three modes, all three barred gives the
				// provider's name; two barred gives the name and those two through ModesPattern.
				AddNameOnce(Names, Modes.Num() == CountWithGroupLabel(AllOptions, Provider)
						? Provider
						: FText::Format(FTextFormat(ModesPattern), FText::FromString(Provider), FText::FromString(FString::Join(Modes, TEXT(", ")))).ToString());
			}
			return Names;
		}
	}

	// Makes one line per distinct reason, in the order the reasons first occur. The groups hold
	// pointers into Options, which must not change until the lines are made.
	TArray<FText> DescribeUnavailableOptions(const TArray<FZQOptionView>& Options, const FText& UnavailablePattern, const FText& ModesPattern)
	{
		TArray<const FZQOptionView*> AllOptions;
		TArray<TArray<const FZQOptionView*>> Groups;
		for (const FZQOptionView& Option : Options)
		{
			AllOptions.Add(&Option);
			// FillState asks the same three questions before it calls this; change both together.
			if (Option.bEnabled || Option.bFallback || Option.Reason.IsEmpty())
			{
				continue;
			}
			TArray<const FZQOptionView*>* Group =
				Groups.FindByPredicate([&Option](const TArray<const FZQOptionView*>& Listed) { return Listed[0]->Reason.EqualTo(Option.Reason); });
			(Group ? *Group : Groups.AddDefaulted_GetRef()).Add(&Option);
		}
		TArray<FText> Lines;
		for (const TArray<const FZQOptionView*>& Group : Groups)
		{
			const FString Names = FString::Join(NameGroup(Group, AllOptions, ModesPattern), TEXT(", "));
			Lines.Add(FText::Format(FTextFormat(UnavailablePattern), FText::FromString(Names), Group[0]->Reason));
		}
		return Lines;
	}

	// An empty or absolute path stays as it is. For a recipe under the resources folder the image
	// is looked up from that folder, whatever subfolder the recipe is in; otherwise from the
	// recipe's own folder, so fog.png named by Mods/Sky/a.json becomes Mods/Sky/fog.png.
	FString JoinPreviewPath(const FString& ImagePath, const FString& RecipeFile, const FString& ResourcesFolder)
	{
		if (ImagePath.IsEmpty() || !FPaths::IsRelative(ImagePath))
		{
			return ImagePath;
		}
		if (!ResourcesFolder.IsEmpty() && !RecipeFile.IsEmpty() && FPaths::IsUnderDirectory(RecipeFile, ResourcesFolder))
		{
			return FPaths::Combine(ResourcesFolder, ImagePath);
		}
		const FString RecipeFolder = FPaths::GetPath(RecipeFile);
		return RecipeFolder.IsEmpty() ? ImagePath : FPaths::Combine(RecipeFolder, ImagePath);
	}
}

// Picks the store that holds the value: the player's for ids it keeps, the shared one for the
// rest. The result is null when the shared store is needed and missing. Conditions are a different
// matter and are judged on Context.Store by the callers.
zq::Store* FZQRuntime::SelectStore(const zq::Setting& Setting, const FZQPlayerContext& Context) const
{
	return Context.Entry && Context.Entry->Store && Context.Entry->Holds(Setting.id) ? Context.Entry->Store.Get() : SharedValues.Store.Get();
}

// Names a player for per-player drivers and for settings that IsLocalPlayerReflect accepts; other
// drivers get null, as they do without an entry.
ULocalPlayer* FZQRuntime::GetDriverPlayer(const zq::Setting& Setting, const FZQSettingDriver& Driver, const FZQPlayerContext& Context) const
{
	return Context.Entry && (Driver.IsPerPlayer() || IsLocalPlayerReflect(Setting)) ? Context.Entry->Player.Get() : nullptr;
}

// Decides whether a setting becomes a row, and must pass before BuildSettingView is used for a
// page. The tests run from the setting's own flags over its conditions and the player's rights to
// the driver, so a hidden setting causes no notice of a missing driver.
bool FZQRuntime::BindDriver(const zq::Setting& Setting, const FZQPlayerContext& Context)
{
	if (Setting.hidden || (Setting.optin && !Setting.optinEnabled) || !Context.Store)
	{
		return false;
	}
	if (!zq::StoreOps::GetSettingState(*Context.Store, Setting).bVisible)
	{
		return false;
	}
	// Info rows stay, and so do buttons that leave shared values alone. A context without an entry
	// holds nothing, so its value rows all go.
	if (Context.bSharedHidden)
	{
		if (ZQSettingViews::IsValueKind(Setting) && !(Context.Entry && Context.Entry->Holds(Setting.id)))
		{
			return false;
		}
		if (Setting.kind == zq::SettingKind::Button && ActionTouchesSharedValues(Setting, Context))
		{
			return false;
		}
	}
	if (!ZQSettingViews::HasDriverBinding(Setting))
	{
		return true;
	}
	if (const FZQSettingDriver* Driver = FindDriver(Setting))
	{
		const FZQDriverContext DriverContext{this, &Setting, GetDriverPlayer(Setting, *Driver, Context)};
		return Driver->IsAvailable(DriverContext);
	}
	const FString Name = ZQSettingViews::GetBindingName(Setting);
	if (NoteMissingAdapter(TEXT("driver:") + Name))
	{
		UE_LOG(LogTavroSettings, Warning, TEXT("%s: no driver '%s' in this adapter; the setting is hidden."), *MakeEngineId(Setting), *Name);
	}
	return false;
}

// Fills the view in a fixed order. The shown value comes first because it also fills the options
// FillState reads; FillState settles whether the row is enabled; the read-only rule comes last so
// that it wins. Without a store the view stops at id, kind and texts.
FZQSettingView FZQRuntime::BuildSettingView(const zq::Setting& Setting, const TMap<FString, FZQLockedSetting>& LockedSettings, const FZQPlayerContext& Context,
	bool bSearchText)
{
	FZQSettingView View;
	View.Id = MakeEngineId(Setting);
	View.Kind = uint8(Setting.kind);
	View.Label = Setting.label.source.empty() ? FText::FromString(View.Id) : MakeText(Setting.label);
	View.Description = MakeText(Setting.desc);
	if (bSearchText)
	{
		// The description is taken before FillState adds notes and reasons to it, so those lines
		// are not part of the search text.
		const FText Keywords = MakeText(Setting.keywords);
		FString Search;
		Search.Reserve(View.Label.ToString().Len() + View.Description.ToString().Len() + Keywords.ToString().Len() + 2);
		Search += View.Label.ToString();
		Search += TEXT(" ");
		Search += View.Description.ToString();
		Search += TEXT(" ");
		Search += Keywords.ToString();
		Search.ToLowerInline();
		View.SearchText = FText::FromString(MoveTemp(Search));
	}
	zq::Store* const Store = SelectStore(Setting, Context);
	if (!Context.Store || !Store)
	{
		return View;
	}
	FZQSettingDriver* const Driver = FindDriver(Setting);
	const FZQDriverContext DriverContext{this, &Setting, Driver ? GetDriverPlayer(Setting, *Driver, Context) : nullptr};
	const FZQLockedSetting* Lock = LockedSettings.IsEmpty() ? nullptr : LockedSettings.Find(View.Id);
	// A lock may be listed under the binding's name instead of the setting's id; the id goes
	// first.
	if (!Lock && !LockedSettings.IsEmpty() && Setting.bind.kind == 1 && !Setting.bind.name.empty())
	{
		Lock = LockedSettings.Find(ZQText::ToFString(Setting.bind.name));
	}

	const zq::StoreEntry* Entry = Store->FindEntry(Setting.id);
	// The entry comes from the store that holds the value, but the conditions are judged on the
	// context's store.
	const zq::SettingState State = zq::StoreOps::GetSettingState(*Context.Store, Setting);
	FillShownValue(View, Setting, *Store, Entry, State, Lock, Context);
	FillState(View, Setting, State, Context, Driver, DriverContext, Lock);
	FillFlags(View, Setting, Entry, Context, Driver, DriverContext);

	// Shared values the player may only read override every earlier reason.
	const bool bShared = ZQSettingViews::IsValueKind(Setting) ? !(Context.Entry && Context.Entry->Holds(Setting.id))
															   : Setting.kind == zq::SettingKind::Button && ActionTouchesSharedValues(Setting, Context);
	if (Context.bSharedReadOnly && bShared)
	{
		View.bEnabled = false;
		View.bSetByOtherPlayer = true;
		View.DisabledReason = Context.Entry && Context.Entry->Mode == EZQPlayerMode::InMemory ? GetText(TEXT("set_in_first_game"), TEXT("Set in the first game window"))
																							  : GetText(TEXT("set_by_player_1"), TEXT("Set by Player 1"));
	}
	return View;
}

// Later sources win: the pending or current value, then a value forced by a rule, then the lock's.
// The imposed values go into the view alone; the store's entry is not changed by them.
void FZQRuntime::FillShownValue(FZQSettingView& View, const zq::Setting& Setting, zq::Store& Store, const zq::StoreEntry* Entry, const zq::SettingState& State,
	const FZQLockedSetting* Lock, const FZQPlayerContext& Context)
{
	zq::Value Shown = Entry ? Entry->PendingOrCurrent() : zq::Value();
	// Only a force rule that holds gives a forced value.
	zq::Value Forced = State.bForced ? Context.Store->GetForcedValue(Setting.id) : zq::Value();
	const bool bForced = Forced.kind != zq::ValueKind::None;
	if (bForced)
	{
		Shown = MoveTemp(Forced);
	}
	if (Lock)
	{
		zq::Value Locked = zq::StoreOps::CoerceValue(Store, Setting, zq::Value::FromString(ZQText::ToStdString(Lock->Value)));
		// A lock value the setting cannot take coerces to None and leaves the earlier value shown.
		if (Locked.kind != zq::ValueKind::None)
		{
			Shown = MoveTemp(Locked);
		}
	}
	switch (Setting.kind)
	{
	case zq::SettingKind::Toggle:
		View.bValue = Shown.IsTruthy();
		View.ValueText = FormatValue(Setting, Shown, *Context.Store);
		break;
	case zq::SettingKind::Slider:
		View.Min = Setting.hasRange ? Setting.min : 0.0;
		View.Max = Setting.hasRange ? Setting.max : 1.0;
		View.Step = Setting.step > 0.0 ? Setting.step : (View.Max - View.Min) * 0.05;
		View.Value = Shown.kind == zq::ValueKind::None ? 0.0 : Shown.ToNumber();
		// Position in the range, held to 0 .. 1 in two steps: 50 in 0 .. 200 gives 0.25, 250 gives
		// 1, and a value under the minimum gives 0 on the next line. An empty range gives 0 rather
		// than dividing by zero. View.Value itself is not clamped here.
		View.Fraction = View.Min < View.Max ? FMath::Min((View.Value - View.Min) / (View.Max - View.Min), 1.0) : 0.0;
		View.Fraction = View.Fraction > 0.0 ? View.Fraction : 0.0;
		View.bWholeNumbers = Setting.wholeNumbers;
		View.ValueText = ZQFormats::FormatNumber(*this, Setting, View.Value);
		break;
	case zq::SettingKind::Choice:
	{
		View.Options = BuildSettingOptions(Setting, *Context.Store);
		// A preset asks the store which option matches, but a locked or forced one shows the
		// imposed value instead.
		const bool bMatchesPreset = zq::IsPresetSetting(Setting) && !Lock && !bForced;
		const FString CurrentId = ZQText::ToFString(bMatchesPreset ? Store.MatchingPresetOption(Setting) : Shown.ToText());
		View.SelectedIndex = View.Options.IndexOfByPredicate([&CurrentId](const FZQOptionView& Option) { return Option.Id.Equals(CurrentId, ESearchCase::CaseSensitive); });
		// A current id that is not among the options appears as its own text, with an index of -1.
		View.ValueText = View.SelectedIndex != INDEX_NONE ? View.Options[View.SelectedIndex].Label : FText::FromString(CurrentId);
		break;
	}
	case zq::SettingKind::Button:
		View.Action = ZQText::ToFString(Setting.action);
		View.ConfirmText = MakeText(Setting.confirm);
		break;
	case zq::SettingKind::Info:
		View.ValueText = GetSourceValueText(Setting);
		break;
	}
}

// The sources of a disabled row are asked in turn: conditions, driver, image quality, lock. Each
// later one is asked while the row is still enabled, so the first reason found stays.
// FillShownValue must have run, since the options are read here.
void FZQRuntime::FillState(FZQSettingView& View, const zq::Setting& Setting, const zq::SettingState& State, const FZQPlayerContext& Context,
	const FZQSettingDriver* Driver, const FZQDriverContext& DriverContext, const FZQLockedSetting* Lock)
{
	View.bEnabled = State.bEnabled;
	if (!State.bEnabled)
	{
		View.DisabledReason = MakeText(State.Reason);
		if (View.DisabledReason.IsEmpty() && State.bForced)
		{
			View.DisabledReason = GetText(TEXT("forced_by_rule"), TEXT("Set by another setting."));
		}
	}
	if (!Setting.notes.empty())
	{
		for (const zq::TitleLine* Note : zq::StoreOps::ActiveNotes(*Context.Store, Setting))
		{
			ZQSettingViews::AppendToDescription(View.Description, MakeText(Note->text));
		}
	}
	const bool bAnyUnavailable =
		View.Options.ContainsByPredicate([](const FZQOptionView& Option) { return !Option.bEnabled && !Option.bFallback && !Option.Reason.IsEmpty(); });
	if (bAnyUnavailable)
	{
		const FText Unavailable = GetText(TEXT("option_unavailable"), TEXT("{0}: {1}"));
		const FText Modes = GetText(TEXT("option_group_modes"), TEXT("{0} {1}"));
		for (const FText& Line : ZQSettingViews::DescribeUnavailableOptions(View.Options, Unavailable, Modes))
		{
			ZQSettingViews::AppendToDescription(View.Description, Line);
		}
	}
	const auto Disable = [&View](const FText& Reason) {
		View.bEnabled = false;
		View.DisabledReason = Reason;
	};
	if (View.bEnabled && Driver)
	{
		const FText Reason = Driver->GetUnavailableReason(DriverContext);
		if (!Reason.IsEmpty())
		{
			Disable(Reason);
		}
	}
	// The same conditions as in GetLockedSettings: outside them the image quality resolver has no
	// say.
	if (View.bEnabled && bStarted && !HasStorageFolder() && ImageQuality)
	{
		FText Reason;
		if (ImageQuality->IsOwnedSetting(View.Id, &Reason) ||
			(Setting.bind.kind == 1 && !Setting.bind.name.empty() && ImageQuality->IsOwnedSetting(ZQText::ToFString(Setting.bind.name), &Reason)))
		{
			Disable(Reason);
		}
	}
	if (View.bEnabled && Lock)
	{
		Disable(Lock->Reason);
	}
}

// Without an entry the changed, pending and restart flags keep their false defaults; bPending can
// still be set by a waiting confirmation.
void FZQRuntime::FillFlags(FZQSettingView& View, const zq::Setting& Setting, const zq::StoreEntry* Entry, const FZQPlayerContext& Context, FZQSettingDriver* Driver,
	const FZQDriverContext& DriverContext)
{
	if (Entry)
	{
		// As the store's DiffersFromDefault tells it, from the entry in hand.
		View.bChanged = !zq::Value::Equals(Entry->PendingOrCurrent(), Entry->Default);
		View.bPending = Entry->Pending.kind != zq::ValueKind::None;
		// The driver is asked about the current value, not the pending one.
		View.bRestartRequired = Entry->bRestartRequired || (Driver && Driver->RequiresRestart(DriverContext, Entry->Current));
	}
	// A change that waits for confirmation shows as pending although the store has no pending
	// value for it. A value the player's own store holds is left out, even when the confirmation
	// names the same id.
	if (!View.bPending && Confirmation.IsWaiting())
	{
		View.bPending = !(Context.Entry && Context.Entry->Holds(Setting.id)) && Confirmation.Contains(Setting.id);
	}
	// Only values of the user's scope are ever kept per player.
	View.bPerPlayer = Setting.scope == zq::SettingScope::User && ZQSettingViews::IsValueKind(Setting) && PerPlayerIds.count(Setting.id) > 0;
	View.bAdvanced = Setting.advanced;
	View.CostGpu = Setting.costGpu;
	View.CostVram = Setting.costVram;
	View.CostCpu = Setting.costCpu;
	View.PreviewKind = Setting.preview.empty() ? NAME_None : ZQText::ToName(ZQText::ToFString(Setting.preview));
	View.Icon = Setting.icon.empty() ? NAME_None : ZQText::ToName(ZQText::ToFString(Setting.icon));
	View.PreviewImage = ResolvePreviewImage(Setting);
}

FString FZQRuntime::ResolvePreviewImage(const zq::Setting& Setting)
{
	if (Setting.previewImage.empty())
	{
		return FString();
	}
	const FString Joined = ZQSettingViews::JoinPreviewPath(ZQText::ToFString(Setting.previewImage), ZQText::ToFString(Setting.location.FileName()), ResourcesFolder);
	// Only a file inside the folders recipes may read is handed to the menus, as checked.
	if (GetReadRoots().Contains(Joined))
	{
		return ZQFiles::MakeAbsolute(Joined);
	}
	if (NoteMissingAdapter(TEXT("file:") + Joined))
	{
		UE_LOG(LogTavroSettings, Warning, TEXT("The file '%s' lies outside the plugin and project folders; it is not read."), *Joined);
	}
	return FString();
}

// Walks the page as AddSettingSections does and stops at the first row that would be shown, so the
// page list need not build whole pages.
bool FZQRuntime::PageHasVisibleSetting(const zq::Page& Page, const FZQPlayerContext& Context, const TMap<FString, FZQLockedSetting>& LockedSettings)
{
	if (!Context.Store)
	{
		return false;
	}
	for (const std::string& SectionId : Page.sections)
	{
		const zq::Section* Section = GetModel().FindSection(SectionId);
		if (!Section || Section->hidden || !Context.Store->IsSectionShown(*Section))
		{
			continue;
		}
		for (const zq::Setting* Setting : GetModel().GetSectionSettings(*Section))
		{
			// BindDriver is enough for other kinds; a choice needs its view built, because it
			// counts as a row once it has an option. Search texts are left out, as the view is
			// thrown away.
			if (BindDriver(*Setting, Context) && (Setting->kind != zq::SettingKind::Choice || !BuildSettingView(*Setting, LockedSettings, Context, false).Options.IsEmpty()))
			{
				return true;
			}
		}
	}
	return false;
}
