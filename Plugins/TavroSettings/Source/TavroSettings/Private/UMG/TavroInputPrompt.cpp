// The input prompt: what it shows.
#include "TavroInputPrompt.h"

void UTavroInputPrompt::SetAction(UInputAction* NewAction)
{
	Action = NewAction;
}

void UTavroInputPrompt::SetKey(FKey NewKey)
{
	Key = NewKey;
}

void UTavroInputPrompt::SetLabel(FText NewLabel)
{
	Label = NewLabel;
}

void UTavroInputPrompt::HandleBindingsChanged()
{
}

void UTavroInputPrompt::HandleGlyphFamilyChanged(ETavroGlyphFamily /*NewFamily*/)
{
}

void UTavroInputPrompt::HandleSettingChanged(FString /*ChangedSettingId*/, const FTavroSettingsValue& /*Value*/)
{
}
