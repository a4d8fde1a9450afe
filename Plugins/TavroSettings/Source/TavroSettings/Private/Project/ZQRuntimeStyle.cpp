// The runtime's project style: the style edits compiled over the recipes in force, the project's
// default theme check and the theme lookup of the menus.
#include "Runtime/ZQRuntime.h"

#include "Misc/Paths.h"
#include "Project/ZQProjectStyle.h"
#include "Recipes/ZQRecipeCache.h"
#include "TavroSettingsLog.h"
#include "TavroSettingsProjectSettings.h"
#include "ZQText.h"
#include "ZQTheme.h"

// Returns true only when a style set was looked up or compiled and put in place; false means that
// StyleSet was left as it was.
bool FZQRuntime::CompileProjectStyle()
{
	if (!CompiledRecipes)
	{
		return false;
	}
	const UTavroSettingsProjectSettings* Settings = GetDefault<UTavroSettingsProjectSettings>();
	const ZQLookOverride& Override = ZQLookOverride::Get();
	// The override counts only if this runtime's options admit it and a host has marked it as set;
	// otherwise null is passed and the project's own edits are used.
	const FString Text = Settings
		? ZQProjectStyle::WriteThemeText(*Settings, CompiledRecipes->Compilation.themes, Options.bUseLookOverride && Override.bSet ? &Override : nullptr)
		: FString();
	// StyleSet is tested as well because LastStyleText may start out equal to an empty text, and
	// the first call must still produce a set.
	if (StyleSet && Text.Equals(LastStyleText, ESearchCase::IgnoreCase))
	{
		return false;
	}
	LastStyleText = Text;
	FString SourceName = FPaths::ConvertRelativePathToFull(FPaths::Combine(FPaths::ProjectConfigDir(), TEXT("TavroSettings")));
	// The name uses forward slashes on every platform. It only labels the source, since the text
	// itself is passed along with it.
	SourceName.ReplaceInline(TEXT("\\"), TEXT("/"));
	SourceName += TEXT("/<Project Settings: style>");
	StyleSet = FZQRecipeCache::Get().FindOrCompileStyle(CompiledRecipes.ToSharedRef(), SourceName, Text, ZQRuntimePrivate::MakeCompileOptions(GetReadRoots()));
	return true;
}

const std::vector<zq::Theme>& FZQRuntime::GetThemesInForce() const
{
	// Until a style set exists, the runtime's own compilation supplies the themes.
	if (!StyleSet)
	{
		return Compilation.themes;
	}
	return StyleSet->Base ? StyleSet->Base->Compilation.themes : StyleSet->Themes;
}

void FZQRuntime::CheckProjectTheme()
{
	const UTavroSettingsProjectSettings* Settings = GetDefault<UTavroSettingsProjectSettings>();
	const std::vector<zq::Theme>& Themes = GetThemesInForce();
	// An unset theme and an empty theme list are both passed over quietly; the warning is only for
	// a name that could have been found and was not.
	if (!Settings || Settings->Theme.IsEmpty() || Themes.empty() || zq::ThemeSet::Find(Themes, ZQText::ToStdString(Settings->Theme)))
	{
		return;
	}
	UE_LOG(LogTavroSettings, Warning, TEXT("Theme '%s' is not a style of the recipes; the menu uses Noir."), *Settings->Theme);
	ReportedNotices.Add(TEXT("unknown_theme"));
}

// An empty id stands for the project's Theme. The returned pointer refers into the list from
// GetThemesInForce and is good only as long as that list is.
const zq::Theme* FZQRuntime::FindTheme(const FString& ThemeId, FString& OutUsedId) const
{
	FString Id = ThemeId;
	const UTavroSettingsProjectSettings* Settings = GetDefault<UTavroSettingsProjectSettings>();
	if (Id.IsEmpty() && Settings)
	{
		Id = Settings->Theme;
	}
	OutUsedId = Id;
	const std::vector<zq::Theme>& Themes = GetThemesInForce();
	if (!Id.IsEmpty())
	{
		if (const zq::Theme* Theme = zq::ThemeSet::Find(Themes, ZQText::ToStdString(Id)))
		{
			return Theme;
		}
	}
	// When the wanted style is missing, "noir" is tried, then "base", then whichever theme comes
	// first, so null comes back only when there are no themes at all.
	for (const char* Fallback : {"noir", "base"})
	{
		if (const zq::Theme* Theme = zq::ThemeSet::Find(Themes, Fallback))
		{
			return Theme;
		}
	}
	return Themes.empty() ? nullptr : &Themes.front();
}
