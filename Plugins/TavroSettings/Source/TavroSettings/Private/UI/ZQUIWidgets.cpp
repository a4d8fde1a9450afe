// The UMG widgets' shared glue: text styles from the skin, binding-row actions and labels.
#include "UI/ZQUIWidgets.h"

#include "Components/TextBlock.h"
#include "Input/ZQInputService.h"
#include "InputAction.h"
#include "Runtime/ZQRuntime.h"
#include "TavroSettingsSubsystem.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQSkinRegistry.h"
#include "UI/ZQUI.h"
#include "Views/ZQPageViews.h"

namespace ZQUI
{
	TSharedPtr<FZQMenuSkin> GetWidgetSkin()
	{
		FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime();
		return Runtime ? FZQSkinRegistry::FindOrCreate(*Runtime, FString()) : nullptr;
	}

	void ApplyTextStyle(UTextBlock* Text, const FZQMenuSkin& Skin, FName Part)
	{
		if (!Text)
		{
			return;
		}
		const FZQTextStyle& Style = Skin.GetTextStyle(Part);
		Text->SetFont(Skin.GetFont(Style, 1.0f));
		Text->SetColorAndOpacity(FSlateColor(Style.Color));
		// None is set explicitly so that a control styled in upper case before loses it when the
		// new style does not ask for it.
		Text->SetTextTransformPolicy(Style.bUpper ? ETextTransformPolicy::ToUpper : ETextTransformPolicy::None);
	}

	TMap<UInputAction*, int32> CountBindingRowsByAction(FZQRuntime* Runtime, bool bGamepad, ULocalPlayer* Player)
	{
		TMap<UInputAction*, int32> Counts;
		if (!Runtime)
		{
			return Counts;
		}
		for (const FZQSettingView& Row : Runtime->GetInputService().BuildBindingRowViews(bGamepad, Player))
		{
			// Rows that resolve to no action, such as the pause binding, are left out, so the map
			// never holds a null key. An action with two rows of this device kind counts 2.
			if (UInputAction* Action = ResolveBindingAction(Row, Player))
			{
				++Counts.FindOrAdd(Action);
			}
		}
		return Counts;
	}

	FText GetActionLabel(FZQRuntime* Runtime, const UInputAction* Action, bool bGamepad, ULocalPlayer* Player)
	{
		if (!Action)
		{
			return FText();
		}
		if (Runtime)
		{
			for (const FZQSettingView& Row : Runtime->GetInputService().BuildBindingRowViews(bGamepad, Player))
			{
				// The label is checked first because resolving a row can mean a search through a
				// key profile or a mapping context. The first labelled row of the action wins.
				if (!Row.Label.IsEmpty() && ResolveBindingAction(Row, Player) == Action)
				{
					return Row.Label;
				}
			}
		}
		if (!Action->ActionDescription.IsEmpty())
		{
			return Action->ActionDescription;
		}
		// The false says the name is not that of a boolean, so a leading "b" is not stripped;
		// "MoveForward" becomes "Move Forward".
		return FText::FromString(FName::NameToDisplayString(Action->GetName(), false));
	}
}
