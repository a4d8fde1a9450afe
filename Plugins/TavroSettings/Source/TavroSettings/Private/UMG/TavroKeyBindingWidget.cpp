// The key-binding row. Until key capture serves it, a capture does not begin and no key is bound.
#include "TavroKeyBindingWidget.h"

bool UTavroKeyBindingWidget::BeginCapture()
{
	return false;
}

FKey UTavroKeyBindingWidget::GetKey() const
{
	return {};
}

bool UTavroKeyBindingWidget::IsCapturing() const
{
	return false;
}

void UTavroKeyBindingWidget::Refresh()
{
}

void UTavroKeyBindingWidget::HandleBindingsChanged()
{
}

void UTavroKeyBindingWidget::HandleGlyphFamilyChanged(ETavroGlyphFamily /*NewFamily*/)
{
}

void UTavroKeyBindingWidget::HandleKeyButtonClicked()
{
}

void UTavroKeyBindingWidget::HandleKeyCaptureFinished(const UInputAction* /*CaptureAction*/, ETavroInputDevice /*CaptureDevice*/, int32 /*CaptureSlot*/, bool /*bBound*/, FKey /*NewKey*/)
{
}
