// The project settings' defaults, their place in the editor and the options offered for Theme.
#include "TavroSettingsProjectSettings.h"

#include "Project/ZQThemeIds.h"

namespace
{
	// The styles that ship with the plugin, in the order the editor offers them.
	const TCHAR* const BuiltInThemeIds[] = {TEXT("arcade"), TEXT("chronicle"), TEXT("holo"), TEXT("noir"), TEXT("vanguard"),
		TEXT("paper"), TEXT("pixel"), TEXT("cozy"), TEXT("sport"), TEXT("rebel"), TEXT("fathom"), TEXT("phosphor"), TEXT("retrowave"),
		TEXT("sumi"), TEXT("implant"), TEXT("somber"), TEXT("eerie"), TEXT("frontier"), TEXT("orbit"), TEXT("fjord")};

	// The source sits in a function-local static, so it is built on first use and exists whichever
	// of SetCompiledSource and GetThemeIds runs first.
	ZQThemeIds::FCompiledSource& GetCompiledSource()
	{
		static ZQThemeIds::FCompiledSource Source;
		return Source;
	}
}

void ZQThemeIds::SetCompiledSource(FCompiledSource Source)
{
	// One source is held at a time, so a later call replaces the earlier one.
	GetCompiledSource() = MoveTemp(Source);
}

// Built-in ids come first in their table order, then the other compiled ids in the order given:
// {base, noir, mine, arcade} becomes {arcade, noir, mine}.
TArray<FString> ZQThemeIds::Order(const TArray<FString>& CompiledThemeIds)
{
	// FString's == ignores case; only the shared base theme's own id is left out, exactly.
	TArray<FString> Collected;
	for (const FString& Id : CompiledThemeIds)
	{
		if (!Id.Equals(TEXT("base"), ESearchCase::CaseSensitive))
		{
			Collected.AddUnique(Id);
		}
	}
	TArray<FString> Ids;
	for (const TCHAR* Id : BuiltInThemeIds)
	{
		// With nothing collected, because the list was empty or held just "base", the whole
		// built-in table is offered.
		if (Collected.IsEmpty() || Collected.Contains(FString(Id)))
		{
			Ids.Add(Id);
		}
	}
	for (const FString& Id : Collected)
	{
		// AddUnique ignores case too, so a compiled "Noir" stays listed under the built-in
		// spelling "noir".
		Ids.AddUnique(Id);
	}
	return Ids;
}

UTavroSettingsProjectSettings::UTavroSettingsProjectSettings(const FObjectInitializer& ObjectInitializer) : Super(ObjectInitializer)
{
	PauseKeys = {EKeys::Escape, EKeys::Gamepad_Special_Right};
}

const UTavroSettingsProjectSettings* UTavroSettingsProjectSettings::Get()
{
	return GetDefault<UTavroSettingsProjectSettings>();
}

bool UTavroSettingsProjectSettings::IsPauseMenuEnabled()
{
	const UTavroSettingsProjectSettings* Settings = Get();
	// Missing settings count as enabled here, whereas the two queries below treat them as off.
	return Settings == nullptr || Settings->bPauseMenu;
}

bool UTavroSettingsProjectSettings::EscapeOpensPauseMenuInEditor()
{
	const UTavroSettingsProjectSettings* Settings = Get();
	return Settings && Settings->bPauseMenu && Settings->bEscapeOpensPauseMenuInEditor;
}

bool UTavroSettingsProjectSettings::IsMainMenuEnabled()
{
	const UTavroSettingsProjectSettings* Settings = Get();
	return Settings != nullptr && Settings->bMainMenu;
}

FName UTavroSettingsProjectSettings::GetContainerName() const
{
	return FName(TEXT("Project"));
}

FName UTavroSettingsProjectSettings::GetCategoryName() const
{
	return FName(TEXT("Plugins"));
}

FName UTavroSettingsProjectSettings::GetSectionName() const
{
	return FName(TEXT("TavroSettings"));
}

TArray<FString> UTavroSettingsProjectSettings::GetThemeIds()
{
	const ZQThemeIds::FCompiledSource& Source = GetCompiledSource();
	// The source is asked again on each call, and without one the empty list makes Order return
	// the built-in table.
	return ZQThemeIds::Order(Source ? Source() : TArray<FString>());
}
