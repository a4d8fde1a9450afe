// The shipped styles of the demo and the project's current one.
#include "TavroDemoStyles.h"

#include "Interfaces/IPluginManager.h"
#include "PluginDescriptor.h"
#include "TavroSettingsProjectSettings.h"

// Builds the style list from a fixed row of ids and looks up the project's Theme in it, so an
// index from GetCurrentIndex fits the array from GetStyles. The plugin version is read separately
// from the plugin manager.
const TArray<FTavroDemoStyle>& TavroDemoStyles::GetStyles()
{
	static const TArray<FTavroDemoStyle> Styles = [] {
		const TCHAR* const Ids[] = {TEXT("vanguard"), TEXT("noir"), TEXT("arcade"), TEXT("holo"), TEXT("chronicle"), TEXT("paper"), TEXT("pixel"),
			TEXT("cozy"), TEXT("sport"), TEXT("rebel"), TEXT("fathom"), TEXT("phosphor"), TEXT("retrowave"), TEXT("sumi"), TEXT("implant"), TEXT("somber"),
			TEXT("eerie"), TEXT("frontier"), TEXT("orbit"), TEXT("fjord")};
		TArray<FTavroDemoStyle> Made;
		for (const TCHAR* Id : Ids)
		{
			FString Name = Id;
			// Only a to z is upper-cased: the names are plain, untranslated texts.
			if (!Name.IsEmpty() && Name[0] >= TEXT('a') && Name[0] <= TEXT('z'))
			{
				// Shifts one letter and leaves the id alone: 'n' - 'a' + 'A' is 'N', so "noir" is
				// shown as "Noir".
				Name[0] = TCHAR(Name[0] - TEXT('a') + TEXT('A'));
			}
			Made.Add({Id, FText::FromString(Name)});
		}
		return Made;
	}();
	return Styles;
}

int32 TavroDemoStyles::GetCurrentIndex()
{
	const UTavroSettingsProjectSettings* Settings = UTavroSettingsProjectSettings::Get();
	if (!Settings || Settings->Theme.IsEmpty())
	{
		return INDEX_NONE;
	}
	const TArray<FTavroDemoStyle>& Styles = GetStyles();
	for (int32 Index = 0; Index < Styles.Num(); ++Index)
	{
		// A Theme of "NOIR" matches the id "noir" and gives index 1.
		if (Styles[Index].Id.Equals(Settings->Theme, ESearchCase::IgnoreCase))
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

FString TavroDemoStyles::GetPluginVersion()
{
	// The pointer is null when no such plugin is found, and the fallback below then answers.
	const TSharedPtr<IPlugin> Plugin = IPluginManager::Get().FindPlugin(TEXT("TavroSettings"));
	if (Plugin && !Plugin->GetDescriptor().VersionName.IsEmpty())
	{
		return Plugin->GetDescriptor().VersionName;
	}
	return TEXT("1.0.0");
}
