// The texts the project settings give for the text keys of the project recipe, localized with the
// project settings themselves.
#include "Project/ZQProjectTexts.h"

#include "Algo/AllOf.h"
#include "Project/ZQProjectRecipe.h"
#include "TavroSettingsProjectSettings.h"

namespace
{
	// The text when it is not empty.
	bool Found(const FText& Text, FText& OutText)
	{
		// An empty text leaves OutText untouched and returns false, so a caller can go on to
		// another source.
		if (Text.IsEmpty())
		{
			return false;
		}
		OutText = Text;
		return true;
	}

	// The lookup also reports through bConfirm whether the key meant the item's confirmation text
	// or its label. An item whose text is empty counts as not found.
	bool FindMenuItemText(const UTavroSettingsProjectSettings& Settings, const FString& Key, FText& OutText)
	{
		bool bConfirm = false;
		const FTavroMenuItem* Item = Settings.FindMenuItemByKey(Key, bConfirm);
		return Item && Found(bConfirm ? Item->ConfirmText : Item->Label, OutText);
	}

	bool FindGroupText(const UTavroSettingsProjectSettings& Settings, const FString& Key, FText& OutText)
	{
		static const FString GroupPrefix = TEXT("input.group.");
		if (!Key.StartsWith(GroupPrefix, ESearchCase::CaseSensitive))
		{
			return false;
		}
		const FString Name = Key.RightChop(GroupPrefix.Len());
		// The id is compared as a string because comparing names directly would ignore case.
		const FTavroInputConflictGroup* Group =
			Settings.ConflictGroups.FindByPredicate([&Name](const FTavroInputConflictGroup& Entry) { return Entry.Id.ToString().Equals(Name, ESearchCase::CaseSensitive); });
		return Group && Found(Group->Label, OutText);
	}

	// The first custom setting whose id and a dot begin the key and whose suffix names one of its
	// texts decides.
	bool FindCustomSettingText(const UTavroSettingsProjectSettings& Settings, const FString& Key, FText& OutText)
	{
		for (const FTavroSettingsCustomSetting& Custom : Settings.CustomSettings)
		{
			// The dot belongs to the prefix, so the id "fov" does not claim the key "fov2.label".
			const FString Prefix = Custom.Id + TEXT(".");
			if (Custom.Id.IsEmpty() || !Key.StartsWith(Prefix, ESearchCase::CaseSensitive))
			{
				continue;
			}
			const FString Suffix = Key.RightChop(Prefix.Len());
			if (Suffix.Equals(TEXT("label"), ESearchCase::IgnoreCase))
			{
				// A matching suffix ends the search even when the text is empty; later settings
				// are not tried.
				return Found(Custom.Label, OutText);
			}
			if (Suffix.Equals(TEXT("desc"), ESearchCase::IgnoreCase))
			{
				return Found(Custom.Description, OutText);
			}
			// A suffix that matches nothing, or an unknown option, lets the loop go on. With the
			// ids "my" and "my.sub", the key "my.sub.label" leaves "sub.label" for the first and
			// is answered by the second.
			if (Suffix.StartsWith(TEXT("opt."), ESearchCase::CaseSensitive))
			{
				const FString OptionId = Suffix.RightChop(4);
				if (const FTavroSettingsCustomOption* Option =
						Custom.Options.FindByPredicate([&OptionId](const FTavroSettingsCustomOption& Entry) { return Entry.Id.Equals(OptionId, ESearchCase::CaseSensitive); }))
				{
					return Found(Option->Label, OutText);
				}
			}
		}
		return false;
	}

	// The part after the last occurrence of the marker, and the part before it; false without one.
	bool SplitAtLast(const FString& Key, const TCHAR* Marker, FString& OutBefore, FString& OutAfter)
	{
		// Searching from the end lets the part before the marker contain the marker too:
		// "a.opt.b.opt.c" splits at ".opt." into "a.opt.b" and "c".
		const int32 At = Key.Find(Marker, ESearchCase::CaseSensitive, ESearchDir::FromEnd);
		if (At == INDEX_NONE)
		{
			return false;
		}
		OutBefore = Key.Left(At);
		OutAfter = Key.RightChop(At + FCString::Strlen(Marker));
		return true;
	}

	bool IsDigits(const FString& Text)
	{
		// Nine digits at most, so the largest value, 999999999, still fits the int32 that Atoi
		// returns.
		return !Text.IsEmpty() && Text.Len() <= 9 && Algo::AllOf(Text, [](TCHAR Char) { return Char >= TEXT('0') && Char <= TEXT('9'); });
	}
}

bool UTavroSettingsProjectSettings::ResolveOptionTextKey(const FString& Key, FText& OutText) const
{
	FString Before;
	FString After;
	if (SplitAtLast(Key, TEXT(".force."), Before, After) && IsDigits(After))
	{
		int32 Remaining = FCString::Atoi(*After);
		for (const FTavroSettingRule& Rule : SettingRules)
		{
			// The number in the key counts only rules for this setting that pass CheckRule, so the
			// decrement must come last in the condition. For ".force.1" the first such rule sees 1
			// and lowers it to 0, and the second sees 0 and gives its reason.
			if (Rule.Setting.Equals(Before, ESearchCase::IgnoreCase) && ZQProjectRecipe::CheckRule(Rule, *this, nullptr) && Remaining-- == 0)
			{
				return Found(Rule.Reason, OutText);
			}
		}
		// A key with a valid ".force." number ends here and is not tried as an option key.
		return false;
	}
	if (SplitAtLast(Key, TEXT(".opt."), Before, After) && !After.Contains(TEXT(".")))
	{
		for (const FTavroPresetLine& Line : QualityPresetLines)
		{
			// A line without a label is passed over, so a later line for the same setting and
			// level can still supply one.
			if (ZQProjectRecipe::GetPresetSettingId(Line).Equals(Before, ESearchCase::IgnoreCase) && Line.Level.ToString().Equals(After, ESearchCase::IgnoreCase) &&
				!Line.LevelLabel.IsEmpty())
			{
				OutText = Line.LevelLabel;
				return true;
			}
		}
	}
	return false;
}

bool ZQText::FindProjectText(const FString& Key, FText& OutText)
{
	const UTavroSettingsProjectSettings* Settings = UTavroSettingsProjectSettings::Get();
	if (!Settings)
	{
		return false;
	}
	// The title key is settled here; with an empty game title the other sources are not asked.
	if (Key.Equals(TEXT("menu.main.title.0"), ESearchCase::IgnoreCase))
	{
		return Found(Settings->GameTitle, OutText);
	}
	// The first source with a non-empty text wins, so for an option key a preset line's label
	// comes before a custom setting's option label.
	return FindMenuItemText(*Settings, Key, OutText) || FindGroupText(*Settings, Key, OutText) || Settings->ResolveOptionTextKey(Key, OutText) ||
		FindCustomSettingText(*Settings, Key, OutText);
}
