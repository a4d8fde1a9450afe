// Mirrors the engine's Framework/Application/NavigationConfig.h: which keys navigate, accept and go back.
#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "Types/SlateEnums.h"

struct FKeyEvent;

// The keys that move focus (the arrows, the D-pad, the left stick; Tab and Shift+Tab for next and
// previous) and the keys that accept (Enter, SpaceBar, the bottom face button, Virtual_Accept) or
// go back (Escape, the right face button, Virtual_Back).
class FNavigationConfig : public TSharedFromThis<FNavigationConfig>
{
public:
	FNavigationConfig();
	virtual ~FNavigationConfig();

	virtual EUINavigation GetNavigationDirectionFromKey(const FKeyEvent& InKeyEvent) const;
	virtual EUINavigationAction GetNavigationActionFromKey(const FKeyEvent& InKeyEvent) const;
	virtual EUINavigationAction GetNavigationActionForKey(const FKey& InKey) const;

	bool bTabNavigation = true;
	bool bKeyNavigation = true;
	bool bAnalogNavigation = true;

	TMap<FKey, EUINavigation> KeyEventRules;
	TMap<FKey, EUINavigationAction> KeyActionRules;
};

// A configuration under which no key navigates, accepts or goes back.
class FNullNavigationConfig : public FNavigationConfig
{
public:
	FNullNavigationConfig();
};
