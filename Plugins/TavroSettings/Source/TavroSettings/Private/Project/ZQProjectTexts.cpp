// The texts the project settings give for the text keys of the project recipe, localized with the
// project settings themselves.
#include "Project/ZQProjectTexts.h"

#include "TavroSettingsProjectSettings.h"

bool ZQText::FindProjectText(const FString& Key, FText& OutText)
{
	const UTavroSettingsProjectSettings* Settings = GetDefault<UTavroSettingsProjectSettings>();
	if (!Settings)
	{
		return false;
	}
	const auto Found = [&OutText](const FText& Text) {
		OutText = Text;
		return !Text.IsEmpty();
	};
	if (Key.Equals(TEXT("menu.main.title.0"), ESearchCase::IgnoreCase))
	{
		return Found(Settings->GameTitle);
	}
	static const FString GroupPrefix = TEXT("input.group.");
	if (Key.StartsWith(GroupPrefix, ESearchCase::CaseSensitive))
	{
		const FString Name = Key.RightChop(GroupPrefix.Len());
		for (const FTavroInputConflictGroup& Group : Settings->ConflictGroups)
		{
			if (Group.Id.ToString().Equals(Name, ESearchCase::CaseSensitive))
			{
				return Found(Group.Label);
			}
		}
		return false;
	}
	for (const FTavroSettingsCustomSetting& Custom : Settings->CustomSettings)
	{
		const FString Prefix = Custom.Id + TEXT(".");
		if (Custom.Id.IsEmpty() || !Key.StartsWith(Prefix, ESearchCase::CaseSensitive))
		{
			continue;
		}
		const FString Suffix = Key.RightChop(Prefix.Len());
		if (Suffix.Equals(TEXT("label"), ESearchCase::IgnoreCase))
		{
			return Found(Custom.Label);
		}
		if (Suffix.Equals(TEXT("desc"), ESearchCase::IgnoreCase))
		{
			return Found(Custom.Description);
		}
		if (Suffix.StartsWith(TEXT("opt."), ESearchCase::CaseSensitive))
		{
			const FString OptionId = Suffix.RightChop(4);
			for (const FTavroSettingsCustomOption& Option : Custom.Options)
			{
				if (Option.Id.Equals(OptionId, ESearchCase::CaseSensitive))
				{
					return Found(Option.Label);
				}
			}
		}
	}
	return false;
}
