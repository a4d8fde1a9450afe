// Mirrors the engine's Input/NavigationReply.h: FNavigationReply, a widget's answer to a navigation.
#pragma once

#include "CoreMinimal.h"
#include "Types/SlateEnums.h"

class SWidget;

// How a widget's boundary treats a navigation: let it escape to the parent, stop it, or send
// focus to a named widget.
class FNavigationReply
{
public:
	static FNavigationReply Escape() { return FNavigationReply(EUINavigationRule::Escape, nullptr); }
	static FNavigationReply Stop() { return FNavigationReply(EUINavigationRule::Stop, nullptr); }
	static FNavigationReply Explicit(TSharedPtr<SWidget> InFocusRecipient) { return FNavigationReply(EUINavigationRule::Explicit, InFocusRecipient); }

	EUINavigationRule GetBoundaryRule() const { return BoundaryRule; }
	const TSharedPtr<SWidget>& GetFocusRecipient() const { return FocusRecipient; }

private:
	FNavigationReply(EUINavigationRule InBoundaryRule, TSharedPtr<SWidget> InFocusRecipient) : FocusRecipient(InFocusRecipient), BoundaryRule(InBoundaryRule) {}

	TSharedPtr<SWidget> FocusRecipient;
	EUINavigationRule BoundaryRule = EUINavigationRule::Escape;
};
