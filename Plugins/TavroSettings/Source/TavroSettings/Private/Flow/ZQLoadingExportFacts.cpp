// The loading facts handed to a loading-screen plugin, and the look flags they are read with.
#include "Flow/ZQLoadingExportFacts.h"

#include "Internationalization/Internationalization.h"
#include "Runtime/ZQRuntime.h"
#include "ZQModel.h"
#include "ZQText.h"

namespace ZQBridge
{
	bool ReadLookFlag(FZQRuntime& Runtime, const std::string& Key, ULocalPlayer* Player)
	{
		// A truthy fact settles it. A false or missing fact doesn't mean off yet: the bound
		// setting is asked next and can still turn the flag on.
		if (Runtime.ResolveFact(Key).IsTruthy())
		{
			return true;
		}
		if (const zq::Setting* Bound = Runtime.FindSettingBoundToDriver(Key))
		{
			return Runtime.GetSettingValueForPlayer(ZQText::ToFString(Bound->id.View()), Player).IsTruthy();
		}
		return false;
	}

	std::vector<FLoadingFact> CollectLoadingFacts(FZQRuntime& Runtime, ULocalPlayer* Player)
	{
		std::vector<FLoadingFact> Facts;
		// The look signature and the written facts line both take the facts in this order, so
		// reordering them changes both.
		Facts.reserve(4);
		Facts.push_back({"access.reduce_motion", zq::Value::FromBool(ReadLookFlag(Runtime, "access.reduce_motion", Player))});
		Facts.push_back({"access.high_contrast", zq::Value::FromBool(ReadLookFlag(Runtime, "access.high_contrast", Player))});

		double UiScale = 1.0;
		if (const zq::Setting* Scale = Runtime.FindSettingBoundToDriver("display.ui_scale"))
		{
			const zq::Value Value = Runtime.GetSettingValueForPlayer(ZQText::ToFString(Scale->id.View()), Player);
			// A setting without a value keeps the scale at 1.0, as does having no bound setting;
			// converting it regardless would let an absent value replace that default.
			if (Value.kind != zq::ValueKind::None)
			{
				UiScale = Value.ToNumber();
			}
		}
		Facts.push_back({"access.ui_scale", zq::Value::FromNumber(UiScale)});
		// Read on every call: the plugin sees a language change at once.
		Facts.push_back({"culture", zq::Value::FromString(ZQText::ToStdString(FInternationalization::Get().GetCurrentLanguage()->GetName()))});
		return Facts;
	}
}
