// The rebind button. Until key capture serves it, a capture does not begin.
#include "TavroRebindButton.h"

bool UTavroRebindButton::BeginCapture()
{
	return false;
}

bool UTavroRebindButton::IsCapturing() const
{
	return false;
}

void UTavroRebindButton::HandleBindingsChanged()
{
}

void UTavroRebindButton::HandleGlyphFamilyChanged(ETavroGlyphFamily /*NewFamily*/)
{
}

void UTavroRebindButton::HandleKeyCaptureFinished(const UInputAction* /*CaptureAction*/, ETavroInputDevice /*CaptureDevice*/, int32 /*CaptureSlot*/, bool /*bBound*/, FKey /*NewKey*/)
{
}
