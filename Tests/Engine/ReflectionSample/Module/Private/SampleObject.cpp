/*
 * Small, predictable bodies for functions that are called by name or bound to dynamic delegates.
 * The handlers append a line of text to Received, so the order of calls can be read back from that
 * array. The rest answer from their arguments alone, through a return value or reference
 * parameters, except that SetTarget also stores the object it is given.
 */
#include "SampleObject.h"

int32 USampleObject::AddNumbers(int32 A, int32 B) const
{
	return A + B;
}

FString USampleObject::Describe(ESampleQuality Quality, const FSampleEntry& Entry)
{
	return FString::Printf(TEXT("%s:%d:%s"), *UEnum::GetValueAsString(Quality), Entry.Count, *Entry.Label);
}

bool USampleObject::SplitSize(const FIntPoint& Size, int32& OutWidth, int32& OutHeight)
{
	OutWidth = Size.X;
	OutHeight = Size.Y;
	return Size.X > 0 && Size.Y > 0;
}

ESampleQuality USampleObject::NextQuality(ESampleQuality Quality) const
{
	// Epic is the last enumerator and wraps to Low; without that case the cast would give 4, which
	// names no quality.
	return Quality == ESampleQuality::Epic ? ESampleQuality::Low : static_cast<ESampleQuality>(static_cast<uint8>(Quality) + 1);
}

TArray<FName> USampleObject::GetTags() const
{
	return {TEXT("Alpha"), TEXT("Beta"), TEXT("Gamma")};
}

void USampleObject::SetTarget(UObject* InTarget, float& Weight)
{
	Target = InTarget;
	Weight *= 2.0f;
}

bool USampleObject::PresentScreen_Implementation(const FSampleEntry& Request)
{
	// Recorded before the decision, so a declined request appears in Received too.
	Received.Add(FString::Printf(TEXT("native:%s"), *Request.Label));
	return Request.Count >= 4;
}

void USampleObject::HandleValueChanged(const FString& SettingId, int32 Value)
{
	Received.Add(FString::Printf(TEXT("%s=%d"), *SettingId, Value));
}

void USampleObject::HandleSimple()
{
	Received.Add(TEXT("simple"));
}

int32 USampleObject::Score(int32 Input)
{
	return Input * 10;
}

void USampleObject::HandleCode(int32 Code)
{
	Received.Add(FString::Printf(TEXT("code:%d"), Code));
}

void USampleObject::HandleSelection(FString Item, ESampleLegacy::Type Selection)
{
	Received.Add(FString::Printf(TEXT("%s/%d"), *Item, static_cast<int32>(Selection)));
}
