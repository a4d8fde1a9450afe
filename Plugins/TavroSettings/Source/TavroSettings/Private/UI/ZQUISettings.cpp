// The switches widgets read from the runtime for a look.
#include "UI/ZQUISettings.h"

#include "Fonts/SlateFontInfo.h"
#include "Runtime/ZQRuntime.h"
#include "Styling/CoreStyle.h"
#include "UI/ZQStyleRecords.h"
#include "UI/ZQRuntimeLook.h"
#include "ZQValue.h"

bool ZQUI::GetBoolSetting(FZQRuntime* Runtime, const FString& Key)
{
	if (!Runtime)
	{
		return false;
	}
	// The runtime's fact is asked first and settles the answer only when it is truthy. A false
	// fact is no veto: with a fact of false and a bound setting of true, the result is true.
	if (ZQRuntimeLook::ResolveFact(*Runtime, Key).IsTruthy())
	{
		return true;
	}
	const TOptional<zq::Value> Bound = ZQRuntimeLook::FindBoundSettingValue(*Runtime, Key);
	return Bound.IsSet() && Bound->IsTruthy();
}

FSlateFontInfo ZQUI::DefaultFontResolver(const FZQTextStyle& Style, float Scale)
{
	return FCoreStyle::GetDefaultFontStyle(FName(TEXT("Regular")), FMath::Max(1.0f, Style.Size * Scale * 0.75f));
}
