// The look choices that widgets outside the menus read of the runtime.
#include "UI/ZQLook.h"

#include "Runtime/IZQRuntimeServices.h"
#include "ZQModel.h"

#include <string_view>

namespace
{
	bool IsHighContrastFactSet(const IZQRuntimeServices& Runtime)
	{
		// Made once: asked on every look check of the FPS counter.
		static const FString FactName(TEXT("access.high_contrast"));
		const zq::Value* Fact = Runtime.FindFact(FactName);
		return Fact && Fact->IsTruthy();
	}

	// The id of the first setting bound to the high-contrast driver, into Out (its room kept);
	// false when none is.
	bool FindHighContrastSetting(const IZQRuntimeServices& Runtime, std::string& Out)
	{
		static constexpr std::string_view DriverKey("access.high_contrast");
		for (const zq::Setting& Setting : Runtime.GetModel().settings)
		{
			if (Setting.bind.kind == 1 && Setting.bind.name == DriverKey)
			{
				Out.assign(Setting.id.View());
				return true;
			}
		}
		Out.clear();
		return false;
	}

	bool IsSettingOn(const IZQRuntimeServices& Runtime, const std::string& SettingId)
	{
		const TOptional<zq::Value> Value = Runtime.GetSettingValue(SettingId);
		return Value.IsSet() && Value->IsTruthy();
	}
}

namespace ZQLook
{
	bool IsHighContrast(const IZQRuntimeServices* Runtime)
	{
		if (!Runtime)
		{
			return false;
		}
		if (IsHighContrastFactSet(*Runtime))
		{
			return true;
		}
		// Game thread only; the id's room is kept, so a check allocates nothing.
		static std::string SettingId;
		return FindHighContrastSetting(*Runtime, SettingId) && IsSettingOn(*Runtime, SettingId);
	}
}

bool FZQHighContrastProbe::IsHighContrast(const IZQRuntimeServices* Runtime)
{
	if (!Runtime)
	{
		return false;
	}
	// The model changes only with a compile, which moves the recipe revision.
	const uint32 Revision = Runtime->GetRecipeRevision();
	if (!bSearched || SearchedRuntime != Runtime || SearchedRevision != Revision)
	{
		FindHighContrastSetting(*Runtime, SettingId);
		SearchedRuntime = Runtime;
		SearchedRevision = Revision;
		bSearched = true;
		bFactRead = false;
	}
	const uint32 Facts = Runtime->GetFactsRevision();
	if (!bFactRead || FactsRevision != Facts)
	{
		bFactOn = IsHighContrastFactSet(*Runtime);
		FactsRevision = Facts;
		bFactRead = true;
	}
	if (bFactOn)
	{
		return true;
	}
	return !SettingId.empty() && IsSettingOn(*Runtime, SettingId);
}
