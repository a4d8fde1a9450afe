// The option rows of a choice as a player's store sees them, the text an info row shows, and
// stepping a row to its next value.
#include "Drivers/ZQSettingDriver.h"
#include "Runtime/ZQRuntime.h"
#include "TavroSettingsLog.h"
#include "Views/ZQPageViews.h"
#include "ZQModel.h"
#include "ZQStore.h"
#include "ZQText.h"

// Puts the shown recipe options first, in recipe order, and the rows of the source or driver after
// them. A recipe option that cannot be chosen stays in the list, disabled and with its reason; one
// that is not shown is left out.
TArray<FZQOptionView> FZQRuntime::BuildSettingOptions(const zq::Setting& Setting, zq::Store& Store)
{
	TArray<FZQOptionView> Rows;
	Rows.Reserve(int32(Setting.options.size()));
	const bool bPreset = zq::IsPresetSetting(Setting);
	for (const zq::Option& Option : Setting.options)
	{
		if (!Store.IsOptionShown(Setting, Option))
		{
			continue;
		}
		FZQOptionView& Row = Rows.AddDefaulted_GetRef();
		Row.Id = ZQText::ToFString(Option.id);
		Row.Label = Option.label.source.empty() ? FText::FromString(Row.Id) : MakeText(Option.label);
		Row.bFallback = bPreset && Option.id == Setting.fallback;
		zq::Text Reason;
		Row.bEnabled = Store.IsOptionAvailable(Setting, Option, &Reason);
		if (!Row.bEnabled)
		{
			Row.Reason = MakeText(Reason);
		}
	}

	// Rows of the setting's option source, or of its driver; recipe options win over equal ids.
	TArray<FZQDriverOption> SourceRows;
	FZQSettingDriver* Driver = FindDriver(Setting);
	// The options are asked for without a player, so the context's last member stays null.
	const FZQDriverContext Context{this, &Setting, nullptr};
	// A named source is looked for among the registered providers first and then left to the
	// driver; with neither, the recipe options stand alone and the miss is logged.
	if (!Setting.optionSource.empty())
	{
		const FString SourceName = ZQText::ToFString(Setting.optionSource);
		const FName ProviderName = ZQText::ToName(SourceName);
		const FOptionsProvider* Provider = ProviderName.IsNone() ? nullptr : Registry.FindOptionsProvider(ProviderName);
		if (Provider)
		{
			(*Provider)(*this, Setting, SourceRows);
		}
		else if (Driver)
		{
			Driver->GetOptions(Context, SourceRows);
		}
		else if (NoteMissingAdapter(TEXT("options:") + SourceName))
		{
			UE_LOG(LogTavroSettings, Warning, TEXT("%s: no option source '%s' in this adapter."), *MakeEngineId(Setting), *SourceName);
		}
	}
	else if (Setting.options.empty() && Driver)
	{
		Driver->GetOptions(Context, SourceRows);
	}
	for (FZQDriverOption& Source : SourceRows)
	{
		// Rows grows as the loop runs, so this also drops a source row whose id came earlier from
		// the same source.
		if (Rows.ContainsByPredicate([&Source](const FZQOptionView& Row) { return Row.Id.Equals(Source.Id, ESearchCase::CaseSensitive); }))
		{
			continue;
		}
		FZQOptionView& Row = Rows.AddDefaulted_GetRef();
		Row.Id = Source.Id;
		Row.Label = Source.Label.IsEmpty() ? FText::FromString(Source.Id) : Source.Label;
		Row.bEnabled = Source.bAvailable;
		Row.Reason = Source.Reason;
		Row.bFallback = Source.bFallback;
		Row.GroupLabel = Source.GroupLabel;
		Row.ModeLabel = Source.ModeLabel;
	}
	return Rows;
}

// A named value source settles the answer, even with empty text when no provider is registered.
// Without a name, the driver's reading comes before the shared store's pending or current value.
FText FZQRuntime::GetSourceValueText(const zq::Setting& Setting)
{
	if (!Setting.valueSource.empty())
	{
		const FString SourceName = ZQText::ToFString(Setting.valueSource);
		const FName ProviderName = ZQText::ToName(SourceName);
		if (const FValueProvider* Provider = ProviderName.IsNone() ? nullptr : Registry.FindValueProvider(ProviderName))
		{
			return (*Provider)(*this);
		}
		if (NoteMissingAdapter(TEXT("value:") + SourceName))
		{
			UE_LOG(LogTavroSettings, Warning, TEXT("%s: no value source '%s' in this adapter."), *MakeEngineId(Setting), *SourceName);
		}
		return FText::GetEmpty();
	}
	if (const FZQSettingDriver* Driver = FindDriver(Setting))
	{
		const FZQDriverContext Context{this, &Setting, nullptr};
		return FText::FromString(ZQText::ToFString(Driver->Read(Context).ToText()));
	}
	const zq::Store* Store = GetSharedStore();
	return Store ? FText::FromString(ZQText::ToFString(Store->GetPendingOrCurrentValue(Setting.id).ToText())) : FText::GetEmpty();
}

void FZQRuntime::StepSettingValue(const FString& SettingId, int32 Direction, bool bApplyNow, ULocalPlayer* Player)
{
	const zq::Setting* Setting = GetModel().FindSetting(ZQText::ToStdString(SettingId));
	if (!Setting || !SharedValues.Store)
	{
		return;
	}
	// Zero counts as a step forward.
	const int32 Step = Direction < 0 ? -1 : 1;
	const FZQPlayerContext Context = GetPlayerContext(Player);
	// The early return on a missing shared store makes this dereference valid, as SelectStore
	// falls back to that store.
	zq::Store& Store = *SelectStore(*Setting, Context);
	const zq::Value Current = Store.GetPendingOrCurrentValue(Setting->id);

	zq::Value Next;
	switch (Setting->kind)
	{
	case zq::SettingKind::Toggle:
		Next = zq::Value::FromBool(!Current.IsTruthy());
		break;
	case zq::SettingKind::Slider:
	{
		const double Min = Setting->hasRange ? Setting->min : 0.0;
		const double Max = Setting->hasRange ? Setting->max : 1.0;
		// A whole-number slider moves to the next value its coercion keeps, so that a step always moves.
		const double StepSize = Setting->wholeNumbers && Setting->step > 0.0 ? zq::StoreOps::WholeNumberSpacing(*Setting) : Setting->step > 0.0 ? Setting->step : (Max - Min) * 0.05;
		// Without a step of its own the slider moves by a twentieth of its range: 0 to 10 gives
		// 0.5. An empty or reversed range then gives no positive size, and the value stays.
		if (!(StepSize > 0.0))
		{
			return;
		}
		Next = zq::Value::FromNumber(FMath::Clamp(Current.ToNumber() + Step * StepSize, FMath::Min(Min, Max), FMath::Max(Min, Max)));
		break;
	}
	case zq::SettingKind::Choice:
	{
		TArray<FZQOptionView> Rows = BuildSettingOptions(*Setting, *Context.Store);
		const bool bPreset = zq::IsPresetSetting(*Setting);
		const FString Fallback = ZQText::ToFString(Setting->fallback);
		// Stepping passes over disabled options and a preset's fallback, so neither can be reached
		// this way.
		Rows.RemoveAll([bPreset, &Fallback](const FZQOptionView& Row) { return !Row.bEnabled || (bPreset && Row.Id.Equals(Fallback, ESearchCase::IgnoreCase)); });
		if (Rows.Num() == 0)
		{
			return;
		}
		const FString CurrentId = ZQText::ToFString(bPreset ? Store.MatchingPresetOption(*Setting) : Current.ToText());
		const int32 Found = Rows.IndexOfByPredicate([&CurrentId](const FZQOptionView& Row) { return Row.Id.Equals(CurrentId, ESearchCase::CaseSensitive); });
		const int32 Count = Rows.Num();
		// Adding Count keeps the remainder from going negative: with three rows, one step back
		// from 0 is (3 + 0 - 1) % 3 = 2. A current id that is not among the rows, such as a
		// preset's fallback, starts at the first row going forward and at the last going back.
		const int32 Target = Found != INDEX_NONE ? (Count + Found + Step) % Count : (Step < 0 ? Count - 1 : 0);
		Next = zq::Value::FromString(ZQText::ToStdString(Rows[Target].Id));
		break;
	}
	case zq::SettingKind::Button:
		ExecuteAction(SettingId, Player);
		// The action stands in for a value change, so nothing goes to SetSettingValue.
		return;
	case zq::SettingKind::Info:
		return;
	}
	SetSettingValue(*Setting, Next, bApplyNow, Player);
}
