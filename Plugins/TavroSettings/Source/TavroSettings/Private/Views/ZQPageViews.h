// The views the runtime builds for widgets: pages with their sections and rows, and the settings
// the selected image technology locks.
#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"

struct FZQPlayerContext;

// One option of a choice row as the menus show it.
struct FZQOptionView
{
	FString Id;
	FText Label;
	bool bEnabled = true;
	// Why the option cannot be chosen.
	FText Reason;
	// The fallback option of a preset setting.
	bool bFallback = false;
	FText GroupLabel;
	FText ModeLabel;
};

// An id with the label a menu shows for it.
struct FZQLabeledId
{
	FString Id;
	FText Label;
};

// One row of a page as one local player sees it: a setting, or a key binding (kind 5).
struct FZQSettingView
{
	FString Id;
	// 0 toggle, 1 slider, 2 choice, 3 button, 4 info, 5 key binding.
	uint8 Kind = 0;
	FText Label;
	FText Description;
	FText SearchText;
	bool bValue = false;
	double Value = 0.0;
	double Min = 0.0;
	double Max = 1.0;
	double Step = 0.05;
	// The value's place in the slider's range, 0 .. 1.
	double Fraction = 0.0;
	bool bWholeNumbers = false;
	FText ValueText;
	TArray<FZQOptionView> Options;
	int32 SelectedIndex = -1;
	bool bEnabled = true;
	FText DisabledReason;
	bool bSetByOtherPlayer = false;
	bool bPerPlayer = false;
	// A key-binding row of the gamepad.
	bool bGamepad = false;
	bool bChanged = false;
	bool bPending = false;
	bool bRestartRequired = false;
	bool bAdvanced = false;
	// 0 none, 1 minor, 2 moderate, 3 major, 255 not given.
	uint8 CostGpu = 255;
	uint8 CostVram = 255;
	uint8 CostCpu = 255;
	FName PreviewKind;
	FString PreviewImage;
	FName Icon;
	FString Action;
	FText ConfirmText;
	// Key-binding rows: the device kind, the bound and the default key of each slot.
	uint8 Device = 0;
	TArray<FKey> Keys;
	TArray<FKey> DefaultKeys;
	FText Category;
	bool bLocked = false;
	FString GroupId;
	FText GroupLabel;
};

// One section of a page.
struct FZQSectionView
{
	FString Id;
	FText Label;
	// The menu puts the section behind its advanced toggle.
	bool bAdvanced = false;
	TArray<FZQSettingView> Rows;
};

// One page; a short view in a page list carries only its id, label, icon and bindings flag.
struct FZQPageView
{
	FString Id;
	FText Label;
	FName Icon;
	bool bBindings = false;
	// The page's first key-binding block is for gamepads.
	bool bGamepad = false;
	// Key slots per binding row of the page's first block.
	int32 Slots = 1;
	// The input groups of the page's binding rows, in row order.
	TArray<FZQLabeledId> Groups;
	TArray<FZQSectionView> Sections;

	// The index of the page of that id (two empty ids are equal); -1 when there is none.
	static int32 FindIndex(const TArray<FZQPageView>& Pages, const FString& Id);
	// The setting views of every section whose value differs from its default.
	int32 CountChangedSettings() const;
};

// The pages a local player may open, with the menu's title.
struct FZQPageList
{
	FText Title;
	TArray<FZQPageView> Pages;
};

// The value the selected image technology imposes on a setting, and why.
struct FZQLockedSetting
{
	FString Value;
	FText Reason;
};

namespace ZQPageViews
{
	// True when every toggle, slider and choice row of the page holds shared values that the
	// restricted player of the context may not change (a page without such rows too).
	bool HasOnlySharedRows(const FZQPageView& Page, const FZQPlayerContext& Context);
}
