// The look choices that widgets outside the menus read of the runtime.
#include "UI/ZQLook.h"

#include "Runtime/IZQRuntimeServices.h"
#include "ZQModel.h"

#include <string>
#include <string_view>

namespace ZQLook
{
	bool IsHighContrast(const IZQRuntimeServices* Runtime)
	{
		if (!Runtime)
		{
			return false;
		}
		// Made once: asked on every look check of the FPS counter.
		static const FString FactName(TEXT("access.high_contrast"));
		static constexpr std::string_view DriverKey("access.high_contrast");
		if (const zq::Value* Fact = Runtime->FindFact(FactName); Fact && Fact->IsTruthy())
		{
			return true;
		}
		for (const zq::Setting& Setting : Runtime->GetModel().settings)
		{
			if (Setting.bind.kind == 1 && Setting.bind.name == DriverKey)
			{
				// Game thread only; the id's room is kept, so a frame's check allocates nothing.
				static std::string SettingId;
				SettingId.assign(Setting.id.View());
				const TOptional<zq::Value> Value = Runtime->GetSettingValue(SettingId);
				return Value.IsSet() && Value->IsTruthy();
			}
		}
		return false;
	}
}
