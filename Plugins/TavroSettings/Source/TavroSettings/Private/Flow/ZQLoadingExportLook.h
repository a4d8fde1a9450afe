// The look text and the facts text that a loading-screen plugin reads: their model, value forms
// and writer.
#pragma once

#include "CoreMinimal.h"
#include "Flow/ZQLoadingExportFacts.h"
#include "ZQTheme.h"

#include <string>
#include <utility>
#include <vector>

class FZQMenuSkin;
class FZQRuntime;
class ULocalPlayer;

namespace ZQBridge
{
	struct FLookColor
	{
		float R = 0.0f;
		float G = 0.0f;
		float B = 0.0f;
		float A = 1.0f;
	};

	struct FLookTheme
	{
		std::string Id;
		std::vector<std::pair<std::string, FLookColor>> Palette;
		// A text role and the absolute path of its font file.
		std::vector<std::pair<std::string, std::string>> Fonts;
		std::vector<std::pair<std::string, zq::ThemeMotion>> Motion;
	};

	// Built per export, never kept.
	struct FLoadingLook
	{
		std::string Source;
		int32 Revision = 0;
		float FontScale = 1.0f;
		std::vector<FLoadingFact> Facts;
		std::vector<FLookTheme> Themes;
	};

	// The look text of a theme (empty: the project's) and the facts text of a player (null: the
	// shared values), at that look revision.
	FString ExportLook(FZQRuntime& Runtime, const FString& ThemeId, int32 Revision);
	FString ExportFacts(FZQRuntime& Runtime, ULocalPlayer* Player, int32 Revision);

	FLoadingLook CollectThemeFacts(FZQRuntime& Runtime, const FString& ThemeId, int32 Revision);
	FLoadingLook MakeLookModel(FZQRuntime& Runtime, ULocalPlayer* Player, int32 Revision);
	// A fresh skin of the theme, in high contrast when the player asked for it; null without themes.
	TSharedPtr<FZQMenuSkin> MakeExportSkin(FZQRuntime& Runtime, const FString& ThemeId);
	// "TavroSettings " and the plugin's version name.
	FString GetSourceText();

	std::string WriteLoadingLook(const FLoadingLook& Look);

	// The value forms of the look text.
	std::string QuoteText(std::string_view Text);
	std::string FormatFloat(float Value);
	std::string FormatDouble(double Value);
	std::string FormatColor(const FLookColor& Color);
	std::string FormatMotion(const zq::ThemeMotion& Motion);
	std::string FormatPairs(const std::vector<std::pair<std::string, std::string>>& Pairs);
}
