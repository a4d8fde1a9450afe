#include "Containers/UnrealString.h"

#include "Misc/AssertionMacros.h"

#include <cstdio>
#include <string>

namespace
{
	using UE::Core::Private::FPrintfArg;

	struct FSpec
	{
		std::string Flags;
		int32 Width = -1;
		int32 Precision = -1;
		std::string Length;
		char Conversion = 0;
	};

	[[noreturn]] void BadFormat(const TCHAR* Format, const char* Problem)
	{
		::UE::Assert::Private::CheckFailed(Problem, __FILE__, __LINE__, Format);
	}

	std::string NarrowSpec(const FSpec& Spec, const char* LengthModifier, char Conversion)
	{
		std::string Result = "%";
		Result += Spec.Flags;
		if (Spec.Width >= 0)
		{
			Result += std::to_string(Spec.Width);
		}
		if (Spec.Precision >= 0)
		{
			Result += '.';
			Result += std::to_string(Spec.Precision);
		}
		Result += LengthModifier;
		Result += Conversion;
		return Result;
	}

	template <typename ValueType>
	void AppendFormatted(std::u16string& Out, const std::string& NarrowFormat, ValueType Value)
	{
		char Buffer[128];
		int Needed = std::snprintf(Buffer, sizeof(Buffer), NarrowFormat.c_str(), Value);
		if (Needed < 0)
		{
			return;
		}
		if (std::size_t(Needed) < sizeof(Buffer))
		{
			Out.append(Buffer, Buffer + Needed);
			return;
		}
		std::string Large(std::size_t(Needed) + 1, '\0');
		std::snprintf(Large.data(), Large.size(), NarrowFormat.c_str(), Value);
		Out.append(Large.begin(), Large.begin() + Needed);
	}

	void AppendPadded(std::u16string& Out, const std::u16string& Text, const FSpec& Spec)
	{
		std::u16string Body = Text;
		if (Spec.Precision >= 0 && Body.size() > std::size_t(Spec.Precision))
		{
			Body.resize(std::size_t(Spec.Precision));
		}
		const bool bLeft = Spec.Flags.find('-') != std::string::npos;
		const std::size_t Pad = Spec.Width > 0 && std::size_t(Spec.Width) > Body.size() ? std::size_t(Spec.Width) - Body.size() : 0;
		if (!bLeft)
		{
			Out.append(Pad, u' ');
		}
		Out += Body;
		if (bLeft)
		{
			Out.append(Pad, u' ');
		}
	}

	// The integer as the C conversion would see it for the given length modifier.
	uint64 TruncateForLength(uint64 Bits, const std::string& Length, bool bSigned, bool& bOutNegative)
	{
		int32 BitsWide = 32;
		if (Length == "ll" || Length == "l" || Length == "j" || Length == "z" || Length == "t" || Length == "I64" || Length == "q")
		{
			BitsWide = 64;
		}
		else if (Length == "h")
		{
			BitsWide = 16;
		}
		else if (Length == "hh")
		{
			BitsWide = 8;
		}
		const uint64 Mask = BitsWide == 64 ? ~uint64(0) : ((uint64(1) << BitsWide) - 1);
		uint64 Value = Bits & Mask;
		bOutNegative = false;
		if (bSigned && BitsWide < 64 && (Value >> (BitsWide - 1)) & 1)
		{
			Value |= ~Mask;
		}
		if (bSigned)
		{
			bOutNegative = int64(Value) < 0;
		}
		return Value;
	}
}

namespace UE::Core::Private
{
	FString FormatPrintf(const TCHAR* Format, const FPrintfArg* Args, int32 NumArgs)
	{
		std::u16string Out;
		if (!Format)
		{
			return FString();
		}
		int32 NextArg = 0;
		auto TakeArg = [&](const char* Problem) -> const FPrintfArg& {
			if (NextArg >= NumArgs)
			{
				BadFormat(Format, Problem);
			}
			return Args[NextArg++];
		};

		for (const TCHAR* Cursor = Format; *Cursor; ++Cursor)
		{
			if (*Cursor != TEXT('%'))
			{
				Out.push_back(*Cursor);
				continue;
			}
			++Cursor;
			if (*Cursor == TEXT('%'))
			{
				Out.push_back(u'%');
				continue;
			}
			FSpec Spec;
			while (*Cursor == TEXT('-') || *Cursor == TEXT('+') || *Cursor == TEXT(' ') || *Cursor == TEXT('#') || *Cursor == TEXT('0'))
			{
				Spec.Flags.push_back(char(*Cursor));
				++Cursor;
			}
			if (*Cursor == TEXT('*'))
			{
				const FPrintfArg& WidthArg = TakeArg("Printf: missing width argument");
				Spec.Width = int32(WidthArg.Kind == FPrintfArg::EKind::Unsigned ? int64(WidthArg.Unsigned) : WidthArg.Signed);
				if (Spec.Width < 0)
				{
					Spec.Flags.push_back('-');
					Spec.Width = -Spec.Width;
				}
				++Cursor;
			}
			else
			{
				while (FChar::IsDigit(*Cursor))
				{
					Spec.Width = (Spec.Width < 0 ? 0 : Spec.Width) * 10 + (*Cursor - TEXT('0'));
					++Cursor;
				}
			}
			if (*Cursor == TEXT('.'))
			{
				++Cursor;
				Spec.Precision = 0;
				if (*Cursor == TEXT('*'))
				{
					const FPrintfArg& PrecisionArg = TakeArg("Printf: missing precision argument");
					Spec.Precision = int32(PrecisionArg.Kind == FPrintfArg::EKind::Unsigned ? int64(PrecisionArg.Unsigned) : PrecisionArg.Signed);
					++Cursor;
				}
				else
				{
					while (FChar::IsDigit(*Cursor))
					{
						Spec.Precision = Spec.Precision * 10 + (*Cursor - TEXT('0'));
						++Cursor;
					}
				}
			}
			if (Spec.Width > 4096)
			{
				Spec.Width = 4096;
			}
			if (Spec.Precision > 4096)
			{
				Spec.Precision = 4096;
			}
			static const char* const LengthModifiers[] = {"I64", "I32", "hh", "ll", "h", "l", "L", "j", "z", "t", "q"};
			for (const char* Modifier : LengthModifiers)
			{
				std::size_t Index = 0;
				while (Modifier[Index] && Cursor[Index] == TCHAR(Modifier[Index]))
				{
					++Index;
				}
				if (!Modifier[Index])
				{
					Spec.Length = Modifier;
					Cursor += Index;
					break;
				}
			}
			if (!*Cursor)
			{
				BadFormat(Format, "Printf: the format ends inside a conversion");
			}
			Spec.Conversion = char(*Cursor);
			switch (Spec.Conversion)
			{
			case 'd':
			case 'i':
			case 'u':
			case 'x':
			case 'X':
			case 'o':
			{
				const FPrintfArg& Arg = TakeArg("Printf: too few arguments");
				if (Arg.Kind != FPrintfArg::EKind::Signed && Arg.Kind != FPrintfArg::EKind::Unsigned)
				{
					BadFormat(Format, "Printf: an integer conversion was given a non-integer argument");
				}
				const bool bSignedConversion = Spec.Conversion == 'd' || Spec.Conversion == 'i';
				bool bNegative = false;
				const uint64 Value = TruncateForLength(Arg.Unsigned, Spec.Length, bSignedConversion, bNegative);
				if (bSignedConversion)
				{
					AppendFormatted(Out, NarrowSpec(Spec, "ll", Spec.Conversion), static_cast<long long>(Value));
				}
				else
				{
					AppendFormatted(Out, NarrowSpec(Spec, "ll", Spec.Conversion), static_cast<unsigned long long>(Value));
				}
				break;
			}
			case 'f':
			case 'F':
			case 'e':
			case 'E':
			case 'g':
			case 'G':
			case 'a':
			case 'A':
			{
				const FPrintfArg& Arg = TakeArg("Printf: too few arguments");
				double Value = 0.0;
				if (Arg.Kind == FPrintfArg::EKind::Float)
				{
					Value = Arg.Float;
				}
				else
				{
					BadFormat(Format, "Printf: a floating-point conversion was given a non-floating-point argument");
				}
				AppendFormatted(Out, NarrowSpec(Spec, "", Spec.Conversion), Value);
				break;
			}
			case 'c':
			{
				const FPrintfArg& Arg = TakeArg("Printf: too few arguments");
				if (Arg.Kind != FPrintfArg::EKind::Signed && Arg.Kind != FPrintfArg::EKind::Unsigned)
				{
					BadFormat(Format, "Printf: %c was given a non-character argument");
				}
				AppendPadded(Out, std::u16string(1, char16_t(Arg.Unsigned & 0xffff)), Spec);
				break;
			}
			case 's':
			case 'S':
			{
				const FPrintfArg& Arg = TakeArg("Printf: too few arguments");
				std::u16string Text;
				if (Arg.Kind == FPrintfArg::EKind::WideString)
				{
					Text = Arg.WideString ? Arg.WideString : u"(null)";
				}
				else if (Arg.Kind == FPrintfArg::EKind::NarrowString)
				{
					Text = Arg.NarrowString ? UE::Core::Private::ConvertUTF8ToTCHAR(Arg.NarrowString, -1) : u"(null)";
				}
				else if (Arg.Kind == FPrintfArg::EKind::Pointer && Arg.Pointer == nullptr)
				{
					Text = u"(null)";
				}
				else
				{
					BadFormat(Format, "Printf: %s was given a non-string argument");
				}
				AppendPadded(Out, Text, Spec);
				break;
			}
			case 'p':
			{
				const FPrintfArg& Arg = TakeArg("Printf: too few arguments");
				const void* Pointer = Arg.Kind == FPrintfArg::EKind::Pointer ? Arg.Pointer : reinterpret_cast<const void*>(static_cast<UPTRINT>(Arg.Unsigned));
				AppendFormatted(Out, NarrowSpec(Spec, "", 'p'), Pointer);
				break;
			}
			default:
				BadFormat(Format, "Printf: unknown conversion");
			}
		}
		FString Result;
		UE::Core::Private::GetStringData(Result) = MoveTemp(Out);
		return Result;
	}
}
