// The project recipe's input block, its menus and its rendering overrides (presets and forcing rules), and
// finding a project menu item by the key of its texts.
#include "Project/ZQProjectRecipe.h"

#include "InputCoreTypes.h"
#include "Project/ZQProjectRecipeLines.h"
#include "TavroSettingsProjectSettings.h"
#include "ZQModel.h"
#include "ZQStore.h"
#include "ZQText.h"

namespace ZQProjectRecipe
{
	namespace
	{
		// Four-space "reserve" line of the valid keys; nothing when none is valid.
		void WriteReserveLine(const TArray<FKey>& Keys, FString& Body)
		{
			FString Tokens;
			for (const FKey& Key : Keys)
			{
				if (Key.IsValid())
				{
					// Each token brings its own leading space, so the line reads "reserve Escape
					// Gamepad_Special_Right" and an empty Tokens means no valid key was found.
					Tokens += TEXT(" ") + KeyToken(Key);
				}
			}
			if (!Tokens.IsEmpty())
			{
				AppendLine(Body, FString(IndentUnit) + TEXT("reserve") + Tokens);
			}
		}

		// An empty body writes no block at all, so a menu the project adds nothing to does not
		// appear in the recipe.
		void WriteMenuBlock(const TCHAR* MenuId, const FString& Body, FString& Text)
		{
			if (!Body.IsEmpty())
			{
				AppendLine(Text, FString(TEXT("menu ")) + MenuId + TEXT(" {"));
				Text += Body;
				AppendLine(Text, TEXT("}"));
			}
		}

		bool ContainsIgnoringCase(const TArray<FString>& Ids, const FString& Id)
		{
			return Ids.ContainsByPredicate([&Id](const FString& Seen) { return Seen.Equals(Id, ESearchCase::IgnoreCase); });
		}

		// A condition is written as it stands, so it must not end the line or the block, open a
		// comment, start a statement or hold a character the lexer refuses.
		bool IsWritableCondition(const FString& Condition)
		{
			if (Condition.IsEmpty())
			{
				return false;
			}
			// This is a plain substring search, so a condition is refused even when one of these
			// stands inside quoted text.
			for (const TCHAR* Breaker : {TEXT("{"), TEXT("}"), TEXT(";"), TEXT("//"), TEXT("/*")})
			{
				if (Condition.Contains(Breaker, ESearchCase::CaseSensitive))
				{
					return false;
				}
			}
			for (const TCHAR Char : Condition)
			{
				// The refused codes are the control characters, tab and line breaks among them,
				// plus DEL and the range up to 0x9F.
				const uint32 Code = uint32(Char);
				if (Code < 0x20 || (Code >= 0x7F && Code <= 0x9F))
				{
					return false;
				}
			}
			return true;
		}

		// An exact match wins over an earlier one that differs in case: with options "High" and
		// "high", asking for "high" returns the second. The first case-insensitive match is the
		// fallback, and null means the level is new to the preset.
		const zq::Option* FindOptionIgnoringCase(const zq::Setting& Preset, const std::string& Id)
		{
			const zq::Option* Folded = nullptr;
			for (const zq::Option& Option : Preset.options)
			{
				if (Option.id == Id)
				{
					return &Option;
				}
				if (Folded == nullptr && ZQText::ToFString(Option.id).Equals(ZQText::ToFString(Id), ESearchCase::IgnoreCase))
				{
					Folded = &Option;
				}
			}
			return Folded;
		}

		// The usable preset lines of one level of one preset, in array order.
		struct FPresetLevel
		{
			FName Level;
			// These point into the settings' own array of lines, so that array must stay unchanged
			// until the text is written.
			TArray<const FTavroPresetLine*> Lines;
		};

		// One override block to be; Preset points into the base model and is set when the group is
		// created.
		struct FPresetGroup
		{
			FString PresetId;
			const zq::Setting* Preset = nullptr;
			TArray<FPresetLevel> Levels;
		};

		// Gathers lines scattered over the array into one group per preset and one level entry per
		// level, each in order of first appearance, so no preset or level is opened twice.
		TArray<FPresetGroup> GroupPresetLines(const TArray<FTavroPresetLine>& Lines, const zq::Model& Base)
		{
			TArray<FPresetGroup> Groups;
			for (const FTavroPresetLine& Line : Lines)
			{
				const FString PresetId = GetPresetSettingId(Line);
				const zq::Setting* Preset = Base.FindSetting(ZQText::ToStdString(PresetId));
				// A line counts only if its preset exists in the base model and is a preset
				// setting, its level is a plain word and its target is a dotted id. IsNone is
				// tested apart because an unset name prints as "None", which would pass as a plain
				// word.
				if (Preset == nullptr || !zq::IsPresetSetting(*Preset) || Line.Level.IsNone() ||
					!IsPlainWord(Line.Level.ToString()) || !IsDottedId(Line.Setting))
				{
					continue;
				}
				FPresetGroup* Group = Groups.FindByPredicate(
					[&PresetId](const FPresetGroup& Seen) { return Seen.PresetId.Equals(PresetId, ESearchCase::IgnoreCase); });
				if (Group == nullptr)
				{
					// Adding a group may move the others, so Group and Level are looked up anew
					// for each line and not kept.
					Group = &Groups.AddDefaulted_GetRef();
					Group->PresetId = PresetId;
					Group->Preset = Preset;
				}
				// FName equality ignores case, so "High" and "high" share one level under the
				// spelling met first.
				FPresetLevel* Level = Group->Levels.FindByPredicate([&Line](const FPresetLevel& Seen) { return Seen.Level == Line.Level; });
				if (Level == nullptr)
				{
					Level = &Group->Levels.AddDefaulted_GetRef();
					Level->Level = Line.Level;
				}
				Level->Lines.Add(&Line);
			}
			return Groups;
		}

		void WritePresetLevel(const zq::Setting& Preset, const FPresetLevel& Level, FString& Text)
		{
			const FString LevelText = Level.Level.ToString();
			const zq::Option* Existing = FindOptionIgnoringCase(Preset, ZQText::ToStdString(LevelText));
			FString Head = FString(IndentUnit) + IndentUnit;
			if (Existing != nullptr)
			{
				// The recipe's spelling is used and no label is written, so a project line for
				// "HIGH" extends the existing "high" and does not add a second option.
				Head += ZQText::ToFString(Existing->id);
			}
			else
			{
				// A new level takes its label from the first of its lines that has one, whatever
				// that line's position, and otherwise from its own name.
				const FTavroPresetLine* const* Labelled =
					Level.Lines.FindByPredicate([](const FTavroPresetLine* Line) { return !Line->LevelLabel.IsEmpty(); });
				Head += LevelText + TEXT(" ") + (Labelled != nullptr ? Quote((*Labelled)->LevelLabel.ToString()) : AutoLabel(LevelText));
			}
			AppendLine(Text, Head + TEXT(" {"));
			const FString Inner = FString(IndentUnit) + IndentUnit + IndentUnit;
			for (const FTavroPresetLine* Line : Level.Lines)
			{
				// A blank value yields an empty token and so an unset line; any other value yields
				// a set line with the token bare or quoted.
				const FString Token = QuoteIfNeeded(Line->Value);
				AppendLine(Text, Token.IsEmpty() ? Inner + TEXT("unset ") + Line->Setting : Inner + TEXT("set ") + Line->Setting + TEXT(" ") + Token);
			}
			AppendLine(Text, FString(IndentUnit) + IndentUnit + TEXT("}"));
		}

		void WritePresetOverrides(const TArray<FTavroPresetLine>& Lines, const zq::Model& Base, FString& Text)
		{
			for (const FPresetGroup& Group : GroupPresetLines(Lines, Base))
			{
				AppendLine(Text, TEXT("override ") + Group.PresetId + TEXT(" {"));
				AppendLine(Text, FString(IndentUnit) + TEXT("options {"));
				for (const FPresetLevel& Level : Group.Levels)
				{
					WritePresetLevel(*Group.Preset, Level, Text);
				}
				AppendLine(Text, FString(IndentUnit) + TEXT("}"));
				AppendLine(Text, TEXT("}"));
			}
		}

		// The id as the recipes spell it: a rule may name a custom setting in another case, but the
		// compiler finds settings by their exact id.
		FString RuleSettingId(const FTavroSettingRule& Rule, const UTavroSettingsProjectSettings& Settings, const zq::Model& Base)
		{
			// An id the base model already knows is kept as it is; only an unknown one is looked
			// up among the custom settings for its spelling.
			if (Base.FindSetting(ZQText::ToStdString(Rule.Setting)) == nullptr)
			{
				for (const FTavroSettingsCustomSetting& Custom : Settings.CustomSettings)
				{
					if (Custom.Id.Equals(Rule.Setting, ESearchCase::IgnoreCase))
					{
						return Custom.Id;
					}
				}
			}
			return Rule.Setting;
		}

		// Collects the rules of one setting into a single override block, at the place of its
		// first valid rule. Rules on A, B, A give a block for A with the first and third rule in
		// that order, then a block for B.
		void WriteRuleOverrides(const UTavroSettingsProjectSettings& Settings, const zq::Model& Base, FString& Text)
		{
			TArray<FString> Written;
			for (const FTavroSettingRule& Rule : Settings.SettingRules)
			{
				// A rule that fails the check is not recorded in Written, so a later valid rule on
				// the same setting can still open the block.
				if (ContainsIgnoringCase(Written, Rule.Setting) || !CheckRule(Rule, Settings, &Base))
				{
					continue;
				}
				Written.Add(Rule.Setting);
				AppendLine(Text, TEXT("override ") + RuleSettingId(Rule, Settings, Base) + TEXT(" {"));
				for (const FTavroSettingRule& Same : Settings.SettingRules)
				{
					// The check is repeated because the block's other rules have not been tested
					// yet, and a failing one must not add a line.
					if (!Same.Setting.Equals(Rule.Setting, ESearchCase::IgnoreCase) || !CheckRule(Same, Settings, &Base))
					{
						continue;
					}
					// CheckRule has already refused blank values, so the token between "force" and
					// "when" cannot be empty here.
					FString Line = FString(IndentUnit) + TEXT("force ") + QuoteIfNeeded(Same.Value) + TEXT(" when ") + Same.Condition;
					if (!Same.Reason.IsEmpty())
					{
						Line += TEXT(" ") + Quote(Same.Reason.ToString());
					}
					AppendLine(Text, Line);
				}
				AppendLine(Text, TEXT("}"));
			}
		}
	}

	// Writes the block even when no keys, contexts or groups are set, because the remap_unmappable
	// line is always part of it.
	void WriteInputBlock(const UTavroSettingsProjectSettings& Settings, FString& Text)
	{
		FString Body;
		WriteReserveLine(Settings.ReservedKeys, Body);
		for (const TSoftObjectPtr<UInputMappingContext>& Context : Settings.InputContexts)
		{
			if (!Context.IsNull())
			{
				AppendLine(Body, FString(IndentUnit) + TEXT("context ") + Quote(Context.ToString()));
			}
		}
		AppendLine(Body, FString(IndentUnit) + TEXT("remap_unmappable ") + (Settings.bRemapUnmappableActions ? TEXT("true") : TEXT("false")));
		WriteInputGroups(Settings, Body);
		AppendLine(Text, TEXT("input {"));
		Text += Body;
		AppendLine(Text, TEXT("}"));
	}

	void WriteInputGroups(const UTavroSettingsProjectSettings& Settings, FString& Body)
	{
		// The pause keys are reserved only while the pause menu is on and no PauseAction is set.
		// This line is separate from the one for ReservedKeys, so the block can hold two.
		if (Settings.bPauseMenu && Settings.PauseAction.IsNull())
		{
			WriteReserveLine(Settings.PauseKeys, Body);
		}
		TArray<FString> Seen;
		for (const FTavroInputConflictGroup& Group : Settings.ConflictGroups)
		{
			// An unset name would print as "None" and pass as a plain word, so it is turned into
			// an empty text, which the next check refuses.
			const FString Id = Group.Id.IsNone() ? FString() : Group.Id.ToString().TrimStartAndEnd();
			if (!IsPlainWord(Id) || ContainsIgnoringCase(Seen, Id))
			{
				continue;
			}
			// The id is taken before the contexts are looked at, so the first group with an id
			// decides, even if it is then left out for having no contexts.
			Seen.Add(Id);
			const FString Contexts = WriteContextLines(Group.Contexts);
			if (Contexts.IsEmpty())
			{
				continue;
			}
			const FString Label = Group.Label.IsEmpty() ? AutoLabel(Id) : Quote(Group.Label.ToString());
			AppendLine(Body, FString(IndentUnit) + TEXT("group ") + Id + TEXT(" ") + Label + TEXT(" {"));
			Body += Contexts;
			AppendLine(Body, FString(IndentUnit) + TEXT("}"));
		}
		const FString Shared = WriteContextLines(Settings.SharedContexts);
		if (!Shared.IsEmpty())
		{
			AppendLine(Body, FString(IndentUnit) + TEXT("shared {"));
			Body += Shared;
			AppendLine(Body, FString(IndentUnit) + TEXT("}"));
		}
	}

	// Both callers put these lines inside a nested block, hence the double indent. They also use
	// an empty result to leave out the whole block.
	FString WriteContextLines(const TArray<TSoftObjectPtr<UInputMappingContext>>& Contexts)
	{
		FString Lines;
		for (const TSoftObjectPtr<UInputMappingContext>& Context : Contexts)
		{
			if (!Context.IsNull())
			{
				AppendLine(Lines, FString(IndentUnit) + IndentUnit + TEXT("context ") + Quote(Context.ToString()));
			}
		}
		return Lines;
	}

	void WriteMenus(const UTavroSettingsProjectSettings& Settings, const zq::Model& Base, FString& Text)
	{
		FString Main;
		if (!Settings.GameTitle.IsEmpty())
		{
			AppendLine(Main, FString(IndentUnit) + TEXT("title ") + Quote(Settings.GameTitle.ToString().TrimStartAndEnd()));
		}
		Main += WriteMenuItems(Settings.ExtraMainMenuItems, TEXT("main"), Base);
		WriteMenuBlock(TEXT("main"), Main, Text);
		WriteMenuBlock(TEXT("pause"), WriteMenuItems(Settings.ExtraPauseMenuItems, TEXT("pause"), Base), Text);
		for (const FString& Id : Settings.HiddenMenuItems)
		{
			// Only items of the two menus can be hidden here, and the prefix is matched with case:
			// "pause.quit" is written, "Pause.quit" is not.
			if ((Id.StartsWith(TEXT("main."), ESearchCase::CaseSensitive) || Id.StartsWith(TEXT("pause."), ESearchCase::CaseSensitive)) &&
				IsDottedId(Id))
			{
				AppendLine(Text, TEXT("hide ") + Id);
			}
		}
	}

	// Writes one item block per usable entry. When two entries come to the same id regardless of
	// case, the first one decides.
	FString WriteMenuItems(const TArray<FTavroMenuItem>& Items, const FString& MenuId, const zq::Model& Base)
	{
		const FString Inner = FString(IndentUnit) + IndentUnit;
		FString Blocks;
		TArray<FString> Seen;
		for (const FTavroMenuItem& Item : Items)
		{
			const FString Id = MenuItemId(Item, MenuId, &Base);
			if (Id.IsEmpty() || ContainsIgnoringCase(Seen, Id))
			{
				continue;
			}
			Seen.Add(Id);
			const FString Action = MenuItemAction(Item, Id);
			// Only an OpenLevel item without a level gives an empty action; such an item is
			// dropped, though its id stays taken.
			if (Action.IsEmpty())
			{
				continue;
			}
			FString Head = FString(IndentUnit) + TEXT("item ") + Id;
			if (!Item.Label.IsEmpty())
			{
				Head += TEXT(" ") + Quote(Item.Label.ToString());
			}
			AppendLine(Blocks, Head + TEXT(" {"));
			AppendLine(Blocks, Inner + Action);
			if (Item.bConfirm)
			{
				AppendLine(Blocks, Inner + TEXT("confirm ") + Quote(Item.ConfirmText.IsEmpty() ? FString(TEXT("Are you sure?")) : Item.ConfirmText.ToString()));
			}
			else
			{
				// An empty question clears a confirmation the recipe's own item may ask.
				AppendLine(Blocks, Inner + TEXT("confirm ") + Quote(FString()));
			}
			// Both values are written out, as with confirm above, so the line states the project's
			// choice even when the recipe has an item with this id.
			AppendLine(Blocks, Inner + TEXT("destructive ") + (Item.bDestructive ? TEXT("true") : TEXT("false")));
			if (Item.bDesktopOnly)
			{
				AppendLine(Blocks, Inner + TEXT("visible when platform.desktop"));
			}
			AppendLine(Blocks, Inner + TEXT("order ") + FString::FromInt(Item.Order));
			AppendLine(Blocks, FString(IndentUnit) + TEXT("}"));
		}
		return Blocks;
	}

	FString MenuItemId(const FTavroMenuItem& Item, const FString& MenuId, const zq::Model* Base)
	{
		FString Id = Item.Id.IsNone() ? FString() : Item.Id.ToString().TrimStartAndEnd();
		// The id may be entered with or without its menu: in the main menu "main.play" and "play"
		// both give "play". What remains must be one word, so "main.extra.play" is refused.
		Id.RemoveFromStart(MenuId + TEXT("."), ESearchCase::IgnoreCase);
		if (!IsPlainWord(Id))
		{
			return FString();
		}
		// Without a model there is no recipe spelling to adopt; FindMenuItemByKey calls it this
		// way and compares without case instead.
		if (Base == nullptr)
		{
			return Id;
		}
		const std::string Menu = ZQText::ToStdString(MenuId);
		const FString FullId = MenuId + TEXT(".") + Id;
		for (const zq::Menu& Recipe : Base->menus)
		{
			if (Recipe.id != Menu)
			{
				continue;
			}
			const zq::MenuItem* Folded = nullptr;
			for (const zq::MenuItem& Existing : Recipe.items)
			{
				const FString ExistingId = ZQText::ToFString(Existing.id);
				// An exact match ends the search at once, so it wins over an item met earlier that
				// differs only in case.
				if (ExistingId.Equals(FullId, ESearchCase::CaseSensitive))
				{
					return Id;
				}
				if (Folded == nullptr && ExistingId.Equals(FullId, ESearchCase::IgnoreCase))
				{
					Folded = &Existing;
				}
			}
			if (Folded != nullptr)
			{
				// Recipe items carry full ids, so only the last segment is returned: "quit"
				// entered against a recipe's "main.Quit" becomes "Quit".
				return ZQText::ToFString(zq::LastIdSegment(Folded->id));
			}
		}
		return Id;
	}

	FString MenuItemAction(const FTavroMenuItem& Item, const FString& ItemId)
	{
		switch (Item.Action)
		{
		case ETavroMenuAction::Play:
			return TEXT("action play");
		case ETavroMenuAction::Resume:
			return TEXT("action resume");
		case ETavroMenuAction::Restart:
			return TEXT("action restart");
		case ETavroMenuAction::MainMenu:
			return TEXT("action main_menu");
		case ETavroMenuAction::Quit:
			return TEXT("action quit");
		case ETavroMenuAction::Settings:
			// A page that is empty or not one plain word is dropped, and the item then carries the
			// plain settings action.
			return IsPlainWord(Item.Page) ? TEXT("action settings ") + Item.Page : FString(TEXT("action settings"));
		case ETavroMenuAction::OpenLevel:
			// The long package name leaves out the object part, so "/Game/Maps/Arena.Arena" is
			// written as "/Game/Maps/Arena".
			return Item.Level.IsNull() ? FString() : TEXT("action open_level ") + Quote(Item.Level.GetLongPackageName());
		default:
			break;
		}
		// Every action without a case above is written as an event. One without a name uses the
		// item's id, so the quoted name is not blank.
		const FString EventName = Item.EventName.IsNone() ? FString() : Item.EventName.ToString().TrimStartAndEnd();
		return TEXT("action event ") + Quote(EventName.IsEmpty() ? ItemId : EventName);
	}

	void WriteRenderOverrides(const UTavroSettingsProjectSettings& Settings, const zq::Model& Base, FString& Text)
	{
		// The hide lines are written only for settings the base model has, so they cannot name one
		// that does not exist.
		if (!Settings.bShowLightingMethod && Base.FindSetting("graphics.lighting_method") != nullptr)
		{
			AppendLine(Text, TEXT("hide graphics.lighting_method"));
		}
		if (!Settings.bShowLumenHardwareRayTracing && Base.FindSetting("graphics.lumen_hwrt") != nullptr)
		{
			AppendLine(Text, TEXT("hide graphics.lumen_hwrt"));
		}
		WritePresetOverrides(Settings.QualityPresetLines, Base, Text);
		WriteRuleOverrides(Settings, Base, Text);
	}

	FString GetPresetSettingId(const FTavroPresetLine& Line)
	{
		// GroupPresetLines looks the result up in the base model, so lines with no preset and
		// lines naming "graphics.preset" end up in one group.
		return Line.Preset.IsEmpty() ? FString(TEXT("graphics.preset")) : Line.Preset;
	}

	bool CheckRule(const FTavroSettingRule& Rule, const UTavroSettingsProjectSettings& Settings, const zq::Model* Model)
	{
		// These tests need no model, so a rule with a malformed id, an unwritable condition or a
		// blank value fails either way.
		if (!IsDottedId(Rule.Setting) || !IsWritableCondition(Rule.Condition) || QuoteIfNeeded(Rule.Value).IsEmpty())
		{
			return false;
		}
		if (Model == nullptr || Model->FindSetting(ZQText::ToStdString(Rule.Setting)) != nullptr)
		{
			return true;
		}
		// A setting the model does not know may still be one of the project's own. Case is ignored
		// here because RuleSettingId later writes the custom setting's exact spelling.
		return Settings.CustomSettings.ContainsByPredicate(
			[&Rule](const FTavroSettingsCustomSetting& Custom) { return Custom.Id.Equals(Rule.Setting, ESearchCase::IgnoreCase); });
	}
}

// Takes a text key apart to find the project item behind it. "menu.pause.quit.confirm" selects the
// pause items, leaves "quit" as the id and sets bConfirm; the same key ending in ".label" clears
// it. The result points into the settings' own arrays.
const FTavroMenuItem* UTavroSettingsProjectSettings::FindMenuItemByKey(const FString& Key, bool& bConfirm) const
{
	bConfirm = false;
	const TPair<const TCHAR*, const TArray<FTavroMenuItem>*> Menus[] = {{TEXT("main"), &ExtraMainMenuItems}, {TEXT("pause"), &ExtraPauseMenuItems}};
	for (const TPair<const TCHAR*, const TArray<FTavroMenuItem>*>& Menu : Menus)
	{
		const FString MenuId = Menu.Key;
		const FString Prefix = TEXT("menu.") + MenuId + TEXT(".");
		if (!Key.StartsWith(Prefix, ESearchCase::CaseSensitive))
		{
			continue;
		}
		FString Rest = Key.RightChop(Prefix.Len());
		// bConfirm reflects the key's ending alone, so it can be true while the result is null
		// because no item has that id.
		bConfirm = Rest.RemoveFromEnd(TEXT(".confirm"), ESearchCase::CaseSensitive);
		if (!bConfirm && !Rest.RemoveFromEnd(TEXT(".label"), ESearchCase::CaseSensitive))
		{
			// A key of this menu with neither ending belongs to no item text, and no other prefix
			// could match it.
			return nullptr;
		}
		return Menu.Value->FindByPredicate([&Rest, &MenuId](const FTavroMenuItem& Item) {
			// Case is ignored because the key may carry a recipe item's spelling, while the id
			// without a model keeps the project's.
			return ZQProjectRecipe::MenuItemId(Item, MenuId, nullptr).Equals(Rest, ESearchCase::IgnoreCase);
		});
	}
	return nullptr;
}
