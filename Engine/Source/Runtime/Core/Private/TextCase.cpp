/*
 * Maps UTF-16 text to upper or lower case and builds folded keys for comparison. The public
 * functions walk the text one code unit at a time, deal with the Turkic letters and the one
 * expanding letter themselves, and pass the rest to the lookup helpers. Folding lower-cases first
 * and then strips accents from that result. Units outside the handled ranges, surrogates included,
 * are copied unchanged.
 */
#include "TextCase.h"

namespace
{
	char16_t UpperOf(char16_t C)
	{
		if (C >= u'a' && C <= u'z')
		{
			return char16_t(C - 32);
		}
		if (C == 0xB5)
		{
			return 0x39C;
		}
		if ((C >= 0xE0 && C <= 0xFE && C != 0xF7))
		{
			return char16_t(C - 32);
		}
		if (C == 0xFF)
		{
			return 0x178;
		}
		// Cases alternate here with capitals on even values, so an odd unit steps back by one:
		// 0x101 becomes 0x100. Dotless i (0x131) is left out because its capital is plain I.
		if (C >= 0x100 && C <= 0x137 && C != 0x131)
		{
			return (C & 1) ? char16_t(C - 1) : C;
		}
		if (C == 0x131)
		{
			return u'I';
		}
		// Parity flips in this block: capitals are odd, so 0x13A becomes 0x139.
		if (C >= 0x139 && C <= 0x148)
		{
			return (C & 1) ? C : char16_t(C - 1);
		}
		if (C >= 0x14A && C <= 0x177)
		{
			return (C & 1) ? char16_t(C - 1) : C;
		}
		if (C == 0x17A || C == 0x17C || C == 0x17E)
		{
			return char16_t(C - 1);
		}
		if (C == 0x17F)
		{
			return u'S';
		}
		if (C >= 0x3B1 && C <= 0x3C9 && C != 0x3C2)
		{
			return char16_t(C - 32);
		}
		// Final sigma shares its capital with ordinary sigma; subtracting 32 would give 0x3A2,
		// which is not a letter.
		if (C == 0x3C2)
		{
			return 0x3A3;
		}
		if (C == 0x3AC)
		{
			return 0x386;
		}
		if (C >= 0x3AD && C <= 0x3AF)
		{
			return char16_t(C - 37);
		}
		if (C == 0x3CC)
		{
			return 0x38C;
		}
		if (C == 0x3CD || C == 0x3CE)
		{
			return char16_t(C - 63);
		}
		if (C >= 0x430 && C <= 0x44F)
		{
			return char16_t(C - 32);
		}
		if (C >= 0x450 && C <= 0x45F)
		{
			return char16_t(C - 80);
		}
		return C;
	}

	char16_t LowerOf(char16_t C)
	{
		if (C >= u'A' && C <= u'Z')
		{
			return char16_t(C + 32);
		}
		if (C >= 0xC0 && C <= 0xDE && C != 0xD7)
		{
			return char16_t(C + 32);
		}
		if (C == 0x178)
		{
			return 0xFF;
		}
		if (C >= 0x100 && C <= 0x137 && C != 0x130)
		{
			return (C & 1) ? C : char16_t(C + 1);
		}
		if (C == 0x130)
		{
			return u'i';
		}
		if (C >= 0x139 && C <= 0x148)
		{
			return (C & 1) ? char16_t(C + 1) : C;
		}
		if (C >= 0x14A && C <= 0x177)
		{
			return (C & 1) ? C : char16_t(C + 1);
		}
		if (C == 0x179 || C == 0x17B || C == 0x17D)
		{
			return char16_t(C + 1);
		}
		if (C >= 0x391 && C <= 0x3A9 && C != 0x3A2)
		{
			return char16_t(C + 32);
		}
		if (C == 0x386)
		{
			return 0x3AC;
		}
		if (C >= 0x388 && C <= 0x38A)
		{
			return char16_t(C + 37);
		}
		if (C == 0x38C)
		{
			return 0x3CC;
		}
		if (C == 0x38E || C == 0x38F)
		{
			return char16_t(C + 63);
		}
		if (C >= 0x410 && C <= 0x42F)
		{
			return char16_t(C + 32);
		}
		if (C >= 0x400 && C <= 0x40F)
		{
			return char16_t(C + 80);
		}
		return C;
	}

	char16_t StripAccent(char16_t C)
	{
		// Latin-1 letters with diacritics, lower case, to their base letter.
		static const char16_t Latin1Base[] = u"aaaaaaaceeeeiiiidnooooo\0ouuuuyty";
		if (C >= 0xE0 && C <= 0xFF && C != 0xF7)
		{
			// The table starts at 0xE0, so 0xE9 reads entry 9, an e. The null entry only holds the
			// place of the division sign.
			const char16_t Base = Latin1Base[C - 0xE0];
			return Base ? Base : C;
		}
		return C;
	}
}

namespace UE::Core::Private
{
	std::u16string ToUpperFull(std::u16string_view Text, bool bTurkic)
	{
		std::u16string Result;
		Result.reserve(Text.size());
		for (char16_t C : Text)
		{
			if (C == 0xDF)
			{
				// One unit becomes two, so the result can outgrow the reserved size.
				Result += u"SS";
			}
			else if (C == u'i' && bTurkic)
			{
				Result.push_back(0x130);
			}
			else
			{
				Result.push_back(UpperOf(C));
			}
		}
		return Result;
	}

	std::u16string ToLowerFull(std::u16string_view Text, bool bTurkic)
	{
		std::u16string Result;
		Result.reserve(Text.size());
		for (char16_t C : Text)
		{
			if (C == u'I' && bTurkic)
			{
				Result.push_back(0x131);
			}
			else
			{
				Result.push_back(LowerOf(C));
			}
		}
		return Result;
	}

	std::u16string FoldForComparison(std::u16string_view Text, bool bIgnoreAccents)
	{
		// Lower casing comes first because StripAccent handles only lower-case letters: 0xC9
		// becomes 0xE9 and then e.
		std::u16string Result = ToLowerFull(Text, false);
		if (bIgnoreAccents)
		{
			for (char16_t& C : Result)
			{
				C = StripAccent(C);
			}
		}
		return Result;
	}
}
