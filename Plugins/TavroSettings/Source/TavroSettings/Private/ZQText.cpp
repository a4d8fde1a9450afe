// Conversions between the engine's strings and the core library's UTF-8 standard strings.
#include "ZQText.h"

#include "Containers/StringConv.h"

namespace ZQText
{
	std::string ToStdString(const FString& Text)
	{
		if (Text.Len() == 0)
		{
			return std::string();
		}
		const FTCHARToUTF8 Converted(*Text, Text.Len());
		return std::string(Converted.Get(), size_t(Converted.Length()));
	}

	FString ToFString(const std::string& Text)
	{
		if (Text.empty())
		{
			return FString();
		}
		const FUTF8ToTCHAR Converted(Text.data(), int32(Text.size()));
		return FString(Converted.Length(), Converted.Get());
	}

	std::string ToUtf8String(const FString& Text)
	{
		return std::string(FTCHARToUTF8(*Text).Get());
	}

	FString CStrToFString(const std::string& Text)
	{
		return FString(UTF8_TO_TCHAR(Text.c_str()));
	}
}
