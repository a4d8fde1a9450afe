// The project recipe: the recipe text written from the project settings before every compile.
#pragma once

#include "CoreMinimal.h"
#include "UObject/SoftObjectPtr.h"

class UInputMappingContext;
class UTavroSettingsProjectSettings;
struct FKey;
struct FTavroMenuItem;
struct FTavroPresetLine;
struct FTavroSettingRule;
struct FTavroSettingsCustomSetting;

namespace zq
{
	struct Model;
}

namespace ZQProjectRecipe
{
	// The whole recipe over a base model of the plugin's catalog and engine providers, which tells
	// which pages, sections, settings, menu items and options already exist.
	FString Write(const UTavroSettingsProjectSettings& Settings, const zq::Model& Base);

	// One "<Keyword> <id>" line per entry that is a dotted id; other entries are left out.
	void WriteIdLines(FString& Text, const TCHAR* Keyword, const TArray<FString>& Ids);
	// The block of one custom setting, its head line at Indent; nothing when it cannot be written.
	void WriteCustomSetting(const FTavroSettingsCustomSetting& Setting, const FString& Indent, FString& Text);

	// The input block's conflict groups, the pause keys' reserve line and the shared contexts.
	void WriteInputGroups(const UTavroSettingsProjectSettings& Settings, FString& Body);
	// One eight-space "context" line per set reference.
	FString WriteContextLines(const TArray<TSoftObjectPtr<UInputMappingContext>>& Contexts);
	void WriteMenus(const UTavroSettingsProjectSettings& Settings, const zq::Model& Base, FString& Text);
	FString WriteMenuItems(const TArray<FTavroMenuItem>& Items, const FString& MenuId, const zq::Model& Base);
	// The item's own id within the menu (empty when it cannot be written); with a base model an id
	// that differs from a recipe item's only in case takes the recipe item's spelling.
	FString MenuItemId(const FTavroMenuItem& Item, const FString& MenuId, const zq::Model* Base);
	// The item's "action ..." line; empty when the item cannot be written.
	FString MenuItemAction(const FTavroMenuItem& Item, const FString& ItemId);
	void WriteRenderOverrides(const UTavroSettingsProjectSettings& Settings, const zq::Model& Base, FString& Text);
	FString GetPresetSettingId(const FTavroPresetLine& Line);
	// True when the rule can be written as a force line; without a model the setting need not exist.
	bool CheckRule(const FTavroSettingRule& Rule, const UTavroSettingsProjectSettings& Settings, const zq::Model* Model);

	// ASCII letters, digits and "_", not starting with a digit.
	bool IsPlainWord(const FString& Text);
	// Plain words joined by single dots, such as "graphics.preset".
	bool IsDottedId(const FString& Text);
	// The text as a recipe string literal on one line.
	FString Quote(const FString& Text);
	// The trimmed text bare when it reads back as that one word or number, else quoted; empty for
	// an empty or blank text.
	FString QuoteIfNeeded(const FString& Text);
	// Six decimals at most, trailing zeros and point dropped, never "-0".
	FString FormatNumber(double Value);
	// The quoted label made from an id: "_" as spaces, the first letter upper case.
	FString AutoLabel(const FString& Id);
	// A key's name bare when it is a plain word, else quoted.
	FString KeyToken(const FKey& Key);
}
