// The setting-row widget bases. Until the runtime serves them, a row keeps its last state and
// changes nothing.
#include "TavroSettingWidget.h"

FTavroSettingInfo UTavroSettingWidget::GetInfo() const
{
	return Info;
}

void UTavroSettingWidget::Refresh()
{
}

void UTavroSettingWidget::ResetToDefault()
{
}

bool UTavroSettingWidget::SetValue(const FTavroSettingsValue& /*Value*/)
{
	return false;
}

void UTavroSettingWidget::Step(int32 /*Direction*/)
{
}

void UTavroToggleSettingWidget::HandleCheckStateChanged(bool /*bIsChecked*/)
{
}

void UTavroSliderSettingWidget::HandleSliderValueChanged(float /*NewValue*/)
{
}

void UTavroChoiceSettingWidget::HandleComboSelectionChanged(FString /*SelectedItem*/, ESelectInfo::Type /*SelectionType*/)
{
}

void UTavroChoiceSettingWidget::HandleNextClicked()
{
}

void UTavroChoiceSettingWidget::HandlePrevClicked()
{
}

void UTavroActionSettingWidget::RunAction()
{
}

void UTavroActionSettingWidget::HandleButtonClicked()
{
}
