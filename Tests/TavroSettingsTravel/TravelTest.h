// What the travel tests share: readable UTF-8 of engine strings for failure messages.
#pragma once

#include "CoreMinimal.h"

#include <string>

namespace TravelTest
{
	inline std::string U8(const FString& Text)
	{
		return std::string(TCHAR_TO_UTF8(*Text));
	}
}
