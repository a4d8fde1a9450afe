// Mirrors the engine's Types/SlateEnums.h: alignments and the navigation enumerations.
#pragma once

#include "CoreMinimal.h"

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
