// The runtime's project style and texts, as the recipes in force give them, and the text of a value
// in a row.
#include "Runtime/ZQRuntime.h"

#include "Recipes/ZQRecipeSources.h"
#include "Recipes/ZQValueFormats.h"
#include "Views/ZQPageViews.h"
#include "ZQModel.h"
#include "ZQText.h"

// Passes the runtime's theme, catalog and text requests on to Recipes and adds what the runtime
// itself holds: options, read roots, the resources folder, the note about an unknown theme and the
// broadcast after the text cache is cleared. FormatValue builds on this, turning a setting's value
// into row text by the setting's kind, with GetText for the toggle words and ZQFormats for slider
// numbers.
bool FZQRuntime::CompileProjectStyle()
{
	return Recipes.CompileProjectStyle(Options, GetReadRoots());
}

const std::vector<zq::Theme>& FZQRuntime::GetThemesInForce() const
{
	return Recipes.GetThemesInForce();
}

void FZQRuntime::CheckProjectTheme()
{
	if (!Recipes.CheckProjectTheme())
	{
		NoteMissingAdapter(TEXT("unknown_theme"));
	}
}

const zq::Theme* FZQRuntime::FindTheme(const FString& ThemeId, FString& OutUsedId) const
{
	return Recipes.FindTheme(ThemeId, OutUsedId);
}

void FZQRuntime::LoadCatalogs()
{
	Recipes.LoadCatalogs(ResourcesFolder, Options);
}

void FZQRuntime::ClearTextCache()
{
	Recipes.ClearTextCache();
	// Sent after the clearing, so a listener that asks for its texts again gets them made anew.
	OnValuesChanged().Broadcast();
}

FText FZQRuntime::MakeText(const zq::Text& Text)
{
	return Recipes.MakeText(Text);
}

FText FZQRuntime::GetText(const FString& Key, const FString& Default) const
{
	return Recipes.GetText(Key, Default);
}

FText FZQRuntime::FormatValue(const zq::Setting& Setting, const zq::Value& Value, zq::Store& Store)
{
	switch (Setting.kind)
	{
	case zq::SettingKind::Toggle:
		return Value.IsTruthy() ? GetText(TEXT("on"), TEXT("On")) : GetText(TEXT("off"), TEXT("Off"));
	case zq::SettingKind::Slider:
		return ZQFormats::FormatNumber(*this, Setting, Value.ToNumber());
	case zq::SettingKind::Choice:
	{
		// The stored text is matched to an option id with case; a value that no option carries is
		// shown as its raw id instead of a blank.
		const FString Id = ZQText::ToFString(Value.ToText());
		for (const FZQOptionView& Option : BuildSettingOptions(Setting, Store))
		{
			if (Option.Id.Equals(Id, ESearchCase::CaseSensitive))
			{
				return Option.Label;
			}
		}
		return FText::FromString(Id);
	}
	case zq::SettingKind::Info:
		return FText::FromString(ZQText::ToFString(Value.ToText()));
	case zq::SettingKind::Button:
		break;
	}
	return FText::GetEmpty();
}
