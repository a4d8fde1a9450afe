#include "Containers/StringConv.h"

#include "Misc/CString.h"

#include <cstring>

namespace
{
	constexpr char32_t ReplacementCharacter = 0xFFFD;

	void AppendUTF8(std::string& Out, char32_t CodePoint)
	{
		if (CodePoint < 0x80)
		{
			Out.push_back(char(CodePoint));
		}
		else if (CodePoint < 0x800)
		{
			Out.push_back(char(0xC0 | (CodePoint >> 6)));
			Out.push_back(char(0x80 | (CodePoint & 0x3F)));
		}
		else if (CodePoint < 0x10000)
		{
			Out.push_back(char(0xE0 | (CodePoint >> 12)));
			Out.push_back(char(0x80 | ((CodePoint >> 6) & 0x3F)));
			Out.push_back(char(0x80 | (CodePoint & 0x3F)));
		}
		else
		{
			Out.push_back(char(0xF0 | (CodePoint >> 18)));
			Out.push_back(char(0x80 | ((CodePoint >> 12) & 0x3F)));
			Out.push_back(char(0x80 | ((CodePoint >> 6) & 0x3F)));
			Out.push_back(char(0x80 | (CodePoint & 0x3F)));
		}
	}

	void AppendUTF16(std::u16string& Out, char32_t CodePoint)
	{
		if (CodePoint < 0x10000)
		{
			Out.push_back(char16_t(CodePoint));
		}
		else
		{
			CodePoint -= 0x10000;
			Out.push_back(char16_t(0xD800 + (CodePoint >> 10)));
			Out.push_back(char16_t(0xDC00 + (CodePoint & 0x3FF)));
		}
	}
}

namespace UE::Core::Private
{
	std::string ConvertTCHARToUTF8(const TCHAR* Source, int32 Length)
	{
		std::string Out;
		if (!Source)
		{
			return Out;
		}
		const int32 Count = Length < 0 ? FCString::Strlen(Source) : Length;
		Out.reserve(std::size_t(Count));
		for (int32 Index = 0; Index < Count; ++Index)
		{
			const char32_t Unit = Source[Index];
			if (Unit >= 0xD800 && Unit <= 0xDBFF && Index + 1 < Count && Source[Index + 1] >= 0xDC00 && Source[Index + 1] <= 0xDFFF)
			{
				AppendUTF8(Out, 0x10000 + ((Unit - 0xD800) << 10) + (char32_t(Source[Index + 1]) - 0xDC00));
				++Index;
			}
			else if (Unit >= 0xD800 && Unit <= 0xDFFF)
			{
				AppendUTF8(Out, ReplacementCharacter);
			}
			else
			{
				AppendUTF8(Out, Unit);
			}
		}
		return Out;
	}

	std::u16string ConvertUTF8ToTCHAR(const ANSICHAR* Source, int32 Length)
	{
		std::u16string Out;
		if (!Source)
		{
			return Out;
		}
		const int32 Count = Length < 0 ? int32(std::strlen(Source)) : Length;
		const unsigned char* Bytes = reinterpret_cast<const unsigned char*>(Source);
		Out.reserve(std::size_t(Count));
		int32 Index = 0;
		while (Index < Count)
		{
			const unsigned char Lead = Bytes[Index];
			int32 Extra = 0;
			char32_t CodePoint = 0;
			char32_t Minimum = 0;
			if (Lead < 0x80)
			{
				Out.push_back(char16_t(Lead));
				++Index;
				continue;
			}
			else if (Lead >= 0xC2 && Lead <= 0xDF)
			{
				Extra = 1;
				CodePoint = Lead & 0x1F;
				Minimum = 0x80;
			}
			else if (Lead >= 0xE0 && Lead <= 0xEF)
			{
				Extra = 2;
				CodePoint = Lead & 0x0F;
				Minimum = 0x800;
			}
			else if (Lead >= 0xF0 && Lead <= 0xF4)
			{
				Extra = 3;
				CodePoint = Lead & 0x07;
				Minimum = 0x10000;
			}
			else
			{
				Out.push_back(char16_t(ReplacementCharacter));
				++Index;
				continue;
			}
			int32 Consumed = 1;
			bool bValid = true;
			for (; Consumed <= Extra; ++Consumed)
			{
				if (Index + Consumed >= Count || (Bytes[Index + Consumed] & 0xC0) != 0x80)
				{
					bValid = false;
					break;
				}
				CodePoint = (CodePoint << 6) | (Bytes[Index + Consumed] & 0x3F);
			}
			if (!bValid || CodePoint < Minimum || CodePoint > 0x10FFFF || (CodePoint >= 0xD800 && CodePoint <= 0xDFFF))
			{
				// A malformed sequence becomes one replacement character; its bytes are skipped.
				Out.push_back(char16_t(ReplacementCharacter));
				Index += bValid ? Consumed : (Consumed > 1 ? Consumed : 1);
				continue;
			}
			AppendUTF16(Out, CodePoint);
			Index += Consumed;
		}
		return Out;
	}

	std::string ConvertTCHARToAnsi(const TCHAR* Source, int32 Length)
	{
		std::string Out;
		if (!Source)
		{
			return Out;
		}
		const int32 Count = Length < 0 ? FCString::Strlen(Source) : Length;
		for (int32 Index = 0; Index < Count; ++Index)
		{
			Out.push_back(Source[Index] < 0x100 ? char(Source[Index]) : '?');
		}
		return Out;
	}

	std::u16string ConvertAnsiToTCHAR(const ANSICHAR* Source, int32 Length)
	{
		std::u16string Out;
		if (!Source)
		{
			return Out;
		}
		const int32 Count = Length < 0 ? int32(std::strlen(Source)) : Length;
		for (int32 Index = 0; Index < Count; ++Index)
		{
			Out.push_back(char16_t(static_cast<unsigned char>(Source[Index])));
		}
		return Out;
	}
}
