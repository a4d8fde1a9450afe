// The framework's own dialogs' labels and buttons.
#include "Screens/ZQDialogButtons.h"


namespace ZQDialogs
{
	FText LabelOrDefault(const FText& Label, const FText& Default)
	{
		return Label.IsEmpty() ? Default : Label;
	}

	void AddButton(FTavroDialogSpec& Spec, const TCHAR* Id, const FText& Label, ETavroDialogButtonStyle Style)
	{
		// This reference points into the array and is valid only until another button is added, so
		// the button is filled in at once.
		FTavroDialogButton& Button = Spec.Buttons.AddDefaulted_GetRef();
		Button.Id = FName(Id);
		Button.Label = Label;
		Button.Style = Style;
	}
}
