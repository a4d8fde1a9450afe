// Mirrors the engine's Types/SlateEnums.h: alignments, the navigation enumerations and how a selection was made.
#pragma once

#include "CoreMinimal.h"
#include "SlateEnums.generated.h"

enum EHorizontalAlignment : int
{
	HAlign_Fill,
	HAlign_Left,
	HAlign_Center,
	HAlign_Right,
};

enum EVerticalAlignment : int
{
	VAlign_Fill,
	VAlign_Top,
	VAlign_Center,
	VAlign_Bottom,
};

// A direction focus can move in.
enum class EUINavigation : uint8
{
	Left,
	Right,
	Up,
	Down,
	Next,
	Previous,
	Num,
	Invalid,
};

// What a key means to the menus beyond moving focus.
enum class EUINavigationAction : uint8
{
	Accept,
	Back,
	Num,
	Invalid,
};

// What happens when focus moves past a widget's boundary in a direction.
enum class EUINavigationRule : uint8
{
	Escape,
	Explicit,
	Wrap,
	Stop,
	Custom,
	CustomBoundary,
	Invalid,
};

// Where a navigation came from.
enum class ENavigationGenesis : uint8
{
	Keyboard,
	Controller,
	User,
};

// Along which axis something is laid out.
enum EOrientation : int
{
	Orient_Horizontal,
	Orient_Vertical,
};

// How a selection was made: by a key, by navigation, by a mouse click, or by code.
UENUM()
namespace ESelectInfo
{
	enum Type : int
	{
		OnKeyPress,
		OnNavigation,
		OnMouseClick,
		Direct,
	};
}
