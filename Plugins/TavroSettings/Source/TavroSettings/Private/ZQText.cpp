// Conversions between the engine's strings and the core library's UTF-8 standard strings.
#include "ZQText.h"

#include "Containers/StringConv.h"

#include <algorithm>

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

	FString ToFString(std::string_view Text)
	{
		if (Text.empty())
		{
			return FString();
		}
		// Ids and fact names are short ASCII words: those are widened on the stack, without a conversion.
		constexpr size_t ShortText = 128;
		if (Text.size() <= ShortText && std::all_of(Text.begin(), Text.end(), [](char Byte) { return static_cast<unsigned char>(Byte) < 0x80; }))
		{
			TCHAR Wide[ShortText];
			std::transform(Text.begin(), Text.end(), Wide, [](char Byte) { return TCHAR(Byte); });
			return FString(int32(Text.size()), Wide);
		}
		const FUTF8ToTCHAR Converted(Text.data(), int32(Text.size()));
		return FString(Converted.Length(), Converted.Get());
	}

	std::string NameToUtf8(FName Name)
	{
		return ToStdString(Name.ToString());
	}

	std::string ToUtf8String(const FString& Text)
	{
		return std::string(FTCHARToUTF8(*Text).Get());
	}

	FString CStrToFString(const std::string& Text)
	{
		return FString(UTF8_TO_TCHAR(Text.c_str()));
	}

	FName ToName(const FString& Text)
	{
		return Text.Len() < NAME_SIZE ? FName(Text) : FName();
	}

	bool EqualsIgnoringAsciiCase(std::string_view A, std::string_view B)
	{
		const auto Fold = [](char Byte) { return Byte >= 'A' && Byte <= 'Z' ? char(Byte - 'A' + 'a') : Byte; };
		return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [&Fold](char X, char Y) { return Fold(X) == Fold(Y); });
	}
}
