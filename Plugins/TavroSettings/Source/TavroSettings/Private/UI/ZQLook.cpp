// The look choices that widgets outside the menus read of the runtime.
#include "UI/ZQLook.h"

#include "Runtime/IZQRuntimeServices.h"

#include <string>

namespace ZQLook
{
	bool IsHighContrast(const IZQRuntimeServices* Runtime)
	{
		if (!Runtime)
		{
			return false;
		}
		// Made once: asked on every look check of the FPS counter, which allocates nothing.
		static const FString FactName(TEXT("access.high_contrast"));
		static const std::string SettingId("access.high_contrast");
		if (const zq::Value* Fact = Runtime->FindFact(FactName); Fact && Fact->IsTruthy())
		{
			return true;
		}
		const TOptional<zq::Value> Value = Runtime->GetSettingValue(SettingId);
		return Value.IsSet() && Value->IsTruthy();
	}
}
