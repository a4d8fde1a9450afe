// Building the framework's own dialog specs.
#include "Screens/ZQDialogSpecs.h"

#include "Runtime/ZQRuntime.h"
#include "TavroSettingsSubsystem.h"

namespace ZQDialogs
{
	FText LabelOrDefault(const FText& Label, const TCHAR* Key, const TCHAR* EnglishDefault)
	{
		if (!Label.IsEmpty())
		{
			return Label;
		}
		if (const FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime())
		{
			return Runtime->GetText(Key, EnglishDefault);
		}
		// Text made from a string is not localised, so this fallback stays the same in each
		// language.
		return FText::FromString(EnglishDefault);
	}

	void AddButton(FTavroDialogSpec& Spec, const TCHAR* Id, const FText& Label, ETavroDialogButtonStyle Style)
	{
		// The reference is valid only until the array grows again, so the new last button is
		// filled in immediately.
		FTavroDialogButton& Button = Spec.Buttons.AddDefaulted_GetRef();
		Button.Id = FName(Id);
		Button.Label = Label;
		Button.Style = Style;
	}
}
