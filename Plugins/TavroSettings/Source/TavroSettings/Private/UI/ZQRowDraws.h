// What a setting row's painter keeps from frame to frame in the row's record: its styles resolved
// for its states and blend weights, its label made ready, and its toggle's look, so that a row whose
// states, weights, look and room are those of the last frame only draws.
#pragma once

#include "CoreMinimal.h"
#include "UI/ZQPageDraws.h"
#include "UI/ZQStyleRecords.h"

// The row's padding, label and value styles and label offset, resolved for its states, its hover,
// focus and press weights, the look revision and the reduced motion switch.
struct FZQRowLook
{
	FMargin Padding;
	FZQTextStyle Label;
	FZQTextStyle Value;
	float Offset = 0.0f;
	uint32 States = 0;
	FVector3f Weights = FVector3f(0.0f, 0.0f, 0.0f);
	uint32 LookRevision = 0;
	bool bReduceMotion = false;
	bool bKept = false;

	bool IsFor(uint32 InStates, const FVector3f& InWeights, uint32 InLookRevision, bool bInReduceMotion) const
	{
		return bKept && States == InStates && Weights == InWeights && LookRevision == InLookRevision && bReduceMotion == bInReduceMotion;
	}
};

// The row's box between its base, hover, focus and press looks, resolved for its states, weights,
// the look revision and the reduced motion switch (which holds the box still).
struct FZQRowBoxLook
{
	FZQBoxStyle Box;
	uint32 States = 0;
	FVector3f Weights = FVector3f(0.0f, 0.0f, 0.0f);
	uint32 LookRevision = 0;
	bool bReduceMotion = false;
	bool bKept = false;

	bool IsFor(uint32 InStates, const FVector3f& InWeights, uint32 InLookRevision, bool bInReduceMotion) const
	{
		return bKept && States == InStates && Weights == InWeights && LookRevision == InLookRevision && bReduceMotion == bInReduceMotion;
	}
};

// A toggle's kind, fills and styles, and a switch's track and knob boxes and sizes, resolved for the
// cell's states, on or off, focus weight, height and the look revision. A switch track's background
// is the blend of its off and on fills at the colour position it was last drawn at.
struct FZQToggleLook
{
	FZQFill TrackOff;
	FZQFill TrackOn;
	FZQBoxStyle Track;
	FZQBoxStyle Knob;
	FZQTextStyle Value;
	float Height = 0.0f;
	float Width = 0.0f;
	float KnobSize = 0.0f;
	float TrackColour = -1.0f;
	// 0 the switch, 1 segmented, 2 a checkbox, 3 state text.
	uint8 Kind = 0;
	bool bShowValue = false;
	uint32 States = 0;
	bool bOn = false;
	float Focus = 0.0f;
	float CellHeight = 0.0f;
	uint32 LookRevision = 0;
	bool bKept = false;

	bool IsFor(uint32 InStates, bool bInOn, float InFocus, float InCellHeight, uint32 InLookRevision) const
	{
		return bKept && States == InStates && bOn == bInOn && Focus == InFocus && CellHeight == InCellHeight && LookRevision == InLookRevision;
	}
};

// A toggle's or slider's value cell width, measured for the value text, the look, fonts and texts
// and the value column's scale.
struct FZQCellWidth
{
	float Width = 0.0f;
	FZQLabelInputs Inputs;
	FText ValueText;
	bool bKept = false;
};

// What a row's painter keeps in the row's record.
struct FZQRowDraws
{
	FZQRowBoxLook Box;
	FZQRowLook Look;
	FZQCellWidth Cell;
	FZQLabelDraw Label;
	FZQToggleLook Toggle;
};
