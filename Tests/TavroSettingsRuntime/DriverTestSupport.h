// What the driver tests share: engine strings as UTF-8 for exact comparisons (FString's own
// comparison ignores case).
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
