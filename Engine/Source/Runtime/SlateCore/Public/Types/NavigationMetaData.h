// Mirrors the engine's Types/NavigationMetaData.h: a widget's navigation rule per direction.
#pragma once

#include "CoreMinimal.h"
#include "Types/ISlateMetaData.h"
#include "Types/SlateEnums.h"

// Keeps one navigation rule per direction in an array indexed by EUINavigation, carried as
// metadata that is found by its type. The setters go through one private function that writes a
// rule and its focus recipient together, and the getters read the same entry back. The recipient
// is held weakly, so a reader has to pin it and cope with a widget that has gone.
class SWidget;

// What navigating out of a widget in each direction does; without this metadata every
// direction escapes.
class FNavigationMetaData : public ISlateMetaData
{
public:
	SLATE_METADATA_TYPE(FNavigationMetaData, ISlateMetaData)

	FNavigationMetaData()
	{
		for (FNavigationRule& Rule : Rules)
		{
			Rule.BoundaryRule = EUINavigationRule::Escape;
		}
	}

	EUINavigationRule GetBoundaryRule(EUINavigation InNavigation) const { return Rules[Index(InNavigation)].BoundaryRule; }
	const TWeakPtr<SWidget>& GetFocusRecipient(EUINavigation InNavigation) const { return Rules[Index(InNavigation)].FocusRecipient; }

	void SetNavigationEscape(EUINavigation InNavigation) { Set(InNavigation, EUINavigationRule::Escape, nullptr); }
	void SetNavigationStop(EUINavigation InNavigation) { Set(InNavigation, EUINavigationRule::Stop, nullptr); }
	void SetNavigationExplicit(EUINavigation InNavigation, TSharedPtr<SWidget> InFocusRecipient) { Set(InNavigation, EUINavigationRule::Explicit, InFocusRecipient); }
	void SetNavigationWrap(EUINavigation InNavigation) { Set(InNavigation, EUINavigationRule::Wrap, nullptr); }

private:
	struct FNavigationRule
	{
		TWeakPtr<SWidget> FocusRecipient;
		EUINavigationRule BoundaryRule = EUINavigationRule::Escape;
	};

	static int32 Index(EUINavigation InNavigation)
	{
		// Num and Invalid come last in the enumeration, so one comparison rejects both before they
		// index past the array.
		check(InNavigation < EUINavigation::Num);
		return static_cast<int32>(InNavigation);
	}
	void Set(EUINavigation InNavigation, EUINavigationRule InRule, TSharedPtr<SWidget> InFocusRecipient)
	{
		FNavigationRule& Rule = Rules[Index(InNavigation)];
		Rule.BoundaryRule = InRule;
		// Escape, Stop and Wrap pass null, which drops a recipient left by an earlier
		// SetNavigationExplicit.
		Rule.FocusRecipient = InFocusRecipient;
	}

	FNavigationRule Rules[static_cast<int32>(EUINavigation::Num)];
};
