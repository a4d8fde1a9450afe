// The settings menu's row records: one entry of the row list, and the animation and input record
// of a focusable row, kept by row id across rebuilds.
#pragma once

#include "CoreMinimal.h"
#include "UI/ZQMenuLayout.h"
#include "UI/ZQRowDraws.h"
#include "ZQMotion.h"

// Row kinds; rows of kind Setting and Advanced take focus.
namespace EZQMenuRowKind
{
	enum Type : uint8
	{
		Group = 0,
		Section = 1,
		Setting = 2,
		Advanced = 3,
		Columns = 4,
	};
}

struct FZQMenuRow
{
	uint8 Kind = EZQMenuRowKind::Setting;
	// "group:<id>", "section:<id>", "advanced:<id>", "columns", or the setting's id.
	FString Id;
	// The row's view in the core's SettingViews; -1 for a heading.
	int32 SettingIndex = -1;
	FString SectionId;
	// Headings only; a setting row's label is its view's.
	FText Label;
	// An advanced row whose section lists its advanced settings.
	bool bExpanded = false;
	// Written by the row measure.
	float Top = 0.0f;
	float Height = 0.0f;
	int32 Ordinal = 0;
	TArray<FText> LabelLines;

	bool IsFocusable() const { return Kind == EZQMenuRowKind::Setting || Kind == EZQMenuRowKind::Advanced; }
};

struct FZQValueState
{
	float Hover = 0.0f;
	float Focus = 0.0f;
	float Press = 0.0f;
	// The slider's fraction of its range.
	zq::Spring NumberSpring;
	// Toggle 0 or 1, a choice's option index, otherwise 0.
	zq::Spring PositionSpring;
	// 1 once the value text's transition has finished.
	float ValueTextBlend = 1.0f;
	int32 ValueTextDirection = 0;
	FText PreviousValueText;
	float MarkerBlend = 1.0f;
	float ShakeTime = 0.0f;
	int32 SelectedSlot = 0;
	zq::Spring SlotSpring;
	bool bInitialised = false;
	// The slider's track as last painted, for dragging; the painter writes it.
	mutable float TrackLeft = 0.0f;
	mutable float TrackRight = 0.0f;
	// The row's hint targets of the last paint, in the page's space; no area for none. Found by
	// the keys "<id>|note", "|lock", "|restart" and "|cost" (FZQMenuCore::FindHintRegion).
	mutable FZQMenuRect NoteHint;
	mutable FZQMenuRect LockHint;
	mutable FZQMenuRect RestartHint;
	mutable FZQMenuRect CostHint;
	// The row painter's styles, label and control look as last drawn.
	mutable FZQRowDraws Draws;
	// What the last build saw of the view.
	int32 LastOptionIndex = -1;
	double LastFraction = 0.0;
	bool LastBool = false;
	bool bMarkerShown = false;
	FText ValueText;
	int64 LastBuild = 0;
};
