// Conversions between the engine's strings and the core library's UTF-8 standard strings.
#include "ZQText.h"

#include "Containers/StringConv.h"

#include <algorithm>

namespace ZQText
{
	std::string ToStdString(const FString& Text)
	{
		std::string Out;
		ToStdString(Text, Out);
		return Out;
	}

	void ToStdString(const FString& Text, std::string& Out)
	{
		// Ids are short ASCII words: those are narrowed in place, without a conversion.
		const TCHAR* const Chars = Text.GetData();
		const int32 Length = Text.Len();
		// An empty string passes this test as well and leaves Out empty.
		if (std::all_of(Chars, Chars + Length, [](TCHAR Char) { return Char < 0x80; }))
		{
			// The size is set first because transform writes into existing characters and does not
			// grow the string.
			Out.resize(size_t(Length));
			std::transform(Chars, Chars + Length, Out.begin(), [](TCHAR Char) { return char(Char); });
			return;
		}
		// The explicit length carries NUL characters inside the text through the conversion.
		const FTCHARToUTF8 Converted(Chars, Length);
		Out.assign(Converted.Get(), size_t(Converted.Length()));
	}

	FString ToFString(std::string_view Text)
	{
		FString Out;
		ToFString(Text, Out);
		return Out;
	}

	void ToFString(std::string_view Text, FString& Out)
	{
		// Short ASCII texts are widened on the stack in one pass.
		constexpr size_t ShortText = 128;
		// Exactly 128 bytes still fit, as AppendChars takes a count and needs no terminator.
		if (Text.size() <= ShortText)
		{
			TCHAR Wide[ShortText];
			unsigned char Bits = 0;
			for (size_t Index = 0; Index < Text.size(); ++Index)
			{
				const unsigned char Byte = static_cast<unsigned char>(Text[Index]);
				// One high bit anywhere survives the OR: 0x61 | 0xC3 is 0xE3, so a single test
				// after the loop finds non-ASCII text.
				Bits |= Byte;
				Wide[Index] = TCHAR(Byte);
			}
			if (Bits < 0x80)
			{
				Out.Reset();
				Out.AppendChars(Wide, int32(Text.size()));
				return;
			}
		}
		const FUTF8ToTCHAR Converted(Text.data(), int32(Text.size()));
		Out.Reset();
		Out.AppendChars(Converted.Get(), Converted.Length());
	}

	std::string NameToUtf8(FName Name)
	{
		return ToStdString(Name.ToString());
	}

	std::string ToUtf8String(const FString& Text)
	{
		// The converter is a temporary, so its bytes are copied before the statement ends.
		return std::string(FTCHARToUTF8(*Text).Get());
	}

	FString CStrToFString(const std::string& Text)
	{
		return FString(UTF8_TO_TCHAR(Text.c_str()));
	}

	FName ToName(const FString& Text)
	{
		// Len leaves out the terminator, so the longest accepted text has NAME_SIZE - 1
		// characters.
		return Text.Len() < NAME_SIZE ? FName(Text) : FName();
	}

	bool EqualsIgnoringAsciiCase(std::string_view A, std::string_view B)
	{
		const auto Fold = [](char Byte) { return Byte >= 'A' && Byte <= 'Z' ? char(Byte - 'A' + 'a') : Byte; };
		// The size test must come first, since equal reads as many bytes from B as A has. Bytes
		// outside A to Z compare exactly, so accented letters keep their case.
		return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [&Fold](char X, char Y) { return Fold(X) == Fold(Y); });
	}
}
