// What the driver tests share: the call context of a setting of a runtime's model by id, and
// engine strings as UTF-8 for exact comparisons (FString's own comparison ignores case).
#pragma once

#include "CoreMinimal.h"
#include "Drivers/ZQSettingDriver.h"
#include "ZQModel.h"
#include "ZQRuntime.h"
#include "ZQText.h"

#include <gtest/gtest.h>

#include <string>

inline std::string U8(const FString& Text)
{
	return ZQText::ToStdString(Text);
}

// The context of the setting with that id; a test failure and no setting when the model lacks it.
inline FZQDriverContext SettingContext(FZQRuntime& Runtime, const char* Id)
{
	for (const zq::Setting& Setting : Runtime.Compilation.model.settings)
	{
		if (Setting.id == Id)
		{
			return FZQDriverContext{&Runtime, &Setting, nullptr};
		}
	}
	ADD_FAILURE() << "no setting " << Id;
	return FZQDriverContext{&Runtime, nullptr, nullptr};
}
