// The project recipe's token rules, its order, the custom-setting pages and the field-of-view override.
#include "Project/ZQProjectRecipe.h"

#include "InputCoreTypes.h"
#include "Project/ZQProjectRecipeLines.h"
#include "TavroSettingsProjectSettings.h"
#include "ZQModel.h"
#include "ZQText.h"
#include "ZQValue.h"

#include <cmath>

namespace ZQProjectRecipe
{
	namespace
	{
		// The slider format words a custom setting may name, matched with case.
		const TCHAR* const FormatWords[] = {
			TEXT("int"), TEXT("decimal1"), TEXT("decimal2"), TEXT("percent"), TEXT("percent100"),
			TEXT("degrees"), TEXT("ms"), TEXT("fps"), TEXT("nits"), TEXT("multiplier"),
		};

		bool IsFormatWord(const FString& Format)
		{
			for (const TCHAR* Word : FormatWords)
			{
				if (Format.Equals(Word, ESearchCase::CaseSensitive))
				{
					return true;
				}
			}
			return false;
		}

		// An optional "-", digits, and optionally "." and digits: the lexer's number without a unit.
		bool IsBareNumber(const FString& Text)
		{
			int32 Index = Text.StartsWith(TEXT("-"), ESearchCase::CaseSensitive) ? 1 : 0;
			const int32 Whole = Index;
			while (Index < Text.Len() && FChar::IsDigit(Text[Index]))
			{
				++Index;
			}
			// At least one digit must come before any point, so "", "-" and ".5" all end here.
			if (Index == Whole)
			{
				return false;
			}
			if (Index < Text.Len() && Text[Index] == TEXT('.'))
			{
				const int32 Fraction = ++Index;
				while (Index < Text.Len() && FChar::IsDigit(Text[Index]))
				{
					++Index;
				}
				// A point needs a digit after it: "1." is refused, "1.0" is not.
				if (Index == Fraction)
				{
					return false;
				}
			}
			// Anything left over, such as the unit in "60fps" or the exponent in "1e5", means this
			// is not a bare number.
			if (Index != Text.Len())
			{
				return false;
			}
			// Too many digits read as infinity, which the lexer refuses.
			const std::string Digits = ZQText::ToStdString(Text);
			double Value = 0.0;
			// Only the success of the parse matters; the value itself is dropped.
			return zq::ParseNumber(Digits.data(), Digits.size(), Value);
		}

		// The custom settings of one section of one page, in array order.
		struct FSectionGroup
		{
			FString Section;
			// These point into the settings array given to GroupCustomSettings, so a group must
			// not outlive or overlap a change to that array.
			TArray<const FTavroSettingsCustomSetting*> Settings;
		};

		struct FPageGroup
		{
			FString Page;
			TArray<FSectionGroup> Sections;
		};

		// Finds the group whose Name member equals Id regardless of case, or appends one, so the
		// first spelling met is the one written. The returned reference points into Groups and
		// holds only until the next group is added to that same array.
		template <class FGroup>
		FGroup& FindOrAddGroup(TArray<FGroup>& Groups, const FString& Id, FString FGroup::*Name)
		{
			for (FGroup& Group : Groups)
			{
				if ((Group.*Name).Equals(Id, ESearchCase::IgnoreCase))
				{
					return Group;
				}
			}
			FGroup& Added = Groups.AddDefaulted_GetRef();
			Added.*Name = Id;
			return Added;
		}

		// Sorts the settings into pages and sections, both in order of first appearance. The page
		// is the id up to its first dot: "audio.voice.gain" with no section goes to page "audio",
		// section "main".
		TArray<FPageGroup> GroupCustomSettings(const TArray<FTavroSettingsCustomSetting>& CustomSettings)
		{
			TArray<FPageGroup> Pages;
			for (const FTavroSettingsCustomSetting& Setting : CustomSettings)
			{
				int32 Dot = INDEX_NONE;
				// An id without a dot names no page, so it is left out along with malformed ids.
				if (!IsDottedId(Setting.Id) || !Setting.Id.FindChar(TEXT('.'), Dot))
				{
					continue;
				}
				const FString Section = Setting.Section.IsEmpty() ? FString(TEXT("main")) : Setting.Section;
				if (!IsDottedId(Section))
				{
					continue;
				}
				FPageGroup& Page = FindOrAddGroup(Pages, Setting.Id.Left(Dot), &FPageGroup::Page);
				FindOrAddGroup(Page.Sections, Section, &FSectionGroup::Section).Settings.Add(&Setting);
			}
			return Pages;
		}

		void WriteCustomPages(const TArray<FTavroSettingsCustomSetting>& CustomSettings, const zq::Model& Base, FString& Text)
		{
			for (const FPageGroup& Page : GroupCustomSettings(CustomSettings))
			{
				FString Head = TEXT("page ") + Page.Page;
				// A label is written only for a page the base model lacks; an existing page is
				// named by its id alone.
				if (Base.FindPage(ZQText::ToStdString(Page.Page)) == nullptr)
				{
					Head += TEXT(" ") + AutoLabel(Page.Page);
				}
				AppendLine(Text, Head + TEXT(" {"));
				for (const FSectionGroup& Section : Page.Sections)
				{
					int32 Dot = INDEX_NONE;
					// A section containing a dot is taken as a full id, any other is looked up
					// under its page: "hdr" on page "graphics" becomes "graphics.hdr". Only the
					// lookup uses this; the line written keeps the section as entered.
					const FString FullId = Section.Section.FindChar(TEXT('.'), Dot) ? Section.Section : Page.Page + TEXT(".") + Section.Section;
					FString SectionHead = FString(IndentUnit) + TEXT("section ") + Section.Section;
					if (Base.FindSection(ZQText::ToStdString(FullId)) == nullptr && !Section.Section.Equals(TEXT("main"), ESearchCase::IgnoreCase))
					{
						SectionHead += TEXT(" ") + AutoLabel(Section.Section);
					}
					AppendLine(Text, SectionHead + TEXT(" {"));
					for (const FTavroSettingsCustomSetting* Setting : Section.Settings)
					{
						WriteCustomSetting(*Setting, FString(IndentUnit) + IndentUnit, Text);
					}
					AppendLine(Text, FString(IndentUnit) + TEXT("}"));
				}
				AppendLine(Text, TEXT("}"));
			}
		}

		// The slider's body lines; false when Min is not below Max.
		bool WriteSliderLines(const FTavroSettingsCustomSetting& Setting, const FString& Inner, FString& Body)
		{
			// Infinite bounds cannot be written as numbers, so they leave the slider out like an empty range.
			if (!(Setting.Min < Setting.Max) || !std::isfinite(Setting.Min) || !std::isfinite(Setting.Max))
			{
				// The negated comparison also brings a NaN bound here, since every ordering test
				// against NaN is false.
				return false;
			}
			AppendLine(Body, Inner + TEXT("range ") + FormatNumber(Setting.Min) + TEXT(" .. ") + FormatNumber(Setting.Max));
			// A zero, negative or non-finite step writes no step line, and the slider is still
			// kept.
			if (Setting.Step > 0.0 && std::isfinite(Setting.Step))
			{
				AppendLine(Body, Inner + TEXT("step ") + FormatNumber(Setting.Step));
			}
			// A default that is not a number starts the slider at its minimum.
			const double Default = std::isnan(Setting.Default) ? Setting.Min : FMath::Clamp(Setting.Default, Setting.Min, Setting.Max);
			// The clamp keeps the default within the range just written: with 0 .. 10 a default of
			// 25 is written as 10, and so is positive infinity.
			AppendLine(Body, Inner + TEXT("default ") + FormatNumber(Default));
			// A known format word goes out bare and a pattern holding {0} goes out quoted; any
			// other text gives no format line.
			if (IsFormatWord(Setting.Format))
			{
				AppendLine(Body, Inner + TEXT("format ") + Setting.Format);
			}
			else if (Setting.Format.Contains(TEXT("{0}"), ESearchCase::CaseSensitive))
			{
				AppendLine(Body, Inner + TEXT("format ") + Quote(Setting.Format));
			}
			return true;
		}

		// The choice's options block and default; false when no option has a plain-word id.
		bool WriteChoiceLines(const FTavroSettingsCustomSetting& Setting, const FString& Inner, FString& Body)
		{
			TArray<FString> Written;
			// Options are gathered apart from Body, so a choice without usable options adds
			// nothing to it.
			FString Options;
			for (const FTavroSettingsCustomOption& Option : Setting.Options)
			{
				if (!IsPlainWord(Option.Id))
				{
					continue;
				}
				Written.Add(Option.Id);
				const FString Label = Option.Label.IsEmpty() ? AutoLabel(Option.Id) : Quote(Option.Label.ToString());
				AppendLine(Options, Inner + IndentUnit + Option.Id + TEXT(" ") + Label);
			}
			if (Written.Num() == 0)
			{
				return false;
			}
			AppendLine(Body, Inner + TEXT("options {"));
			Body += Options;
			AppendLine(Body, Inner + TEXT("}"));
			// The default must match a written option with case. Otherwise the first written
			// option takes its place, so the default line cannot name an option that was skipped
			// above.
			const bool bDefaultWritten = Written.ContainsByPredicate(
				[&Setting](const FString& Id) { return Id.Equals(Setting.DefaultOption, ESearchCase::CaseSensitive); });
			AppendLine(Body, Inner + TEXT("default ") + (bDefaultWritten ? Setting.DefaultOption : Written[0]));
			return true;
		}

		// Writes one override block for each base setting bound to "camera.fov", making the
		// project's reference field of view its default.
		void WriteFovOverrides(float ReferenceFov, const zq::Model& Base, FString& Text)
		{
			// "default nan" would not read back; the recipe's own default stays.
			if (!std::isfinite(ReferenceFov))
			{
				return;
			}
			const double Fov = ReferenceFov;
			for (const zq::Setting& Setting : Base.settings)
			{
				if (Setting.bind.kind != 1 || Setting.bind.name != "camera.fov")
				{
					continue;
				}
				AppendLine(Text, TEXT("override ") + ZQText::ToFString(Setting.id) + TEXT(" {"));
				AppendLine(Text, FString(IndentUnit) + TEXT("default ") + FormatNumber(Fov));
				// The range is widened just far enough to hold the new default: 60 .. 100 with a
				// value of 110 becomes 60 .. 110, and with 50 it becomes 50 .. 100.
				if (Setting.hasRange && (Fov < Setting.min || Fov > Setting.max))
				{
					AppendLine(Text, FString(IndentUnit) + TEXT("range ") + FormatNumber(FMath::Min(Fov, Setting.min)) + TEXT(" .. ") +
						FormatNumber(FMath::Max(Setting.max, Fov)));
				}
				AppendLine(Text, TEXT("}"));
			}
		}
	}

	void AppendLine(FString& Text, const FString& Line)
	{
		Text += Line;
		Text += TEXT('\n');
	}

	// Builds the text top to bottom in one string, with Base only read. Each writer filters its
	// own entries, so an unusable one is dropped without stopping the rest.
	FString Write(const UTavroSettingsProjectSettings& Settings, const zq::Model& Base)
	{
		FString Text;
		AppendLine(Text, TEXT("zqset 1"));
		AppendLine(Text, TEXT("namespace ") + Quote(TEXT("TavroSettings.Project")));
		WriteIdLines(Text, TEXT("hide"), Settings.HiddenPages);
		WriteIdLines(Text, TEXT("hide"), Settings.HiddenSettings);
		WriteIdLines(Text, TEXT("enable"), Settings.EnabledOptionalSettings);
		WriteCustomPages(Settings.CustomSettings, Base, Text);
		WriteInputBlock(Settings, Text);
		WriteMenus(Settings, Base, Text);
		WriteRenderOverrides(Settings, Base, Text);
		WriteFovOverrides(Settings.ReferenceFov, Base, Text);
		return Text;
	}

	void WriteIdLines(FString& Text, const TCHAR* Keyword, const TArray<FString>& Ids)
	{
		for (const FString& Id : Ids)
		{
			if (IsDottedId(Id))
			{
				AppendLine(Text, FString(Keyword) + TEXT(" ") + Id);
			}
		}
	}

	// The body is built first and the head written last, so the early returns for an unusable
	// slider or choice leave Text untouched, with no half-open block.
	void WriteCustomSetting(const FTavroSettingsCustomSetting& Setting, const FString& Indent, FString& Text)
	{
		const FString Inner = Indent + IndentUnit;
		FString Body;
		if (!Setting.Description.IsEmpty())
		{
			AppendLine(Body, Inner + TEXT("desc ") + Quote(Setting.Description.ToString()));
		}
		const TCHAR* KindWord = nullptr;
		switch (Setting.Kind)
		{
		case ETavroSettingsCustomKind::Toggle:
			KindWord = TEXT("toggle");
			AppendLine(Body, Inner + TEXT("default ") + (Setting.bDefaultOn ? TEXT("true") : TEXT("false")));
			break;
		case ETavroSettingsCustomKind::Slider:
			KindWord = TEXT("slider");
			if (!WriteSliderLines(Setting, Inner, Body))
			{
				return;
			}
			break;
		case ETavroSettingsCustomKind::Choice:
			KindWord = TEXT("choice");
			if (!WriteChoiceLines(Setting, Inner, Body))
			{
				return;
			}
			break;
		// Leaving on an unknown kind also guarantees that KindWord is set when the head line uses
		// it.
		default:
			return;
		}
		AppendLine(Body, Inner + TEXT("scope ") + (Setting.bPerMachine ? TEXT("machine") : TEXT("user")));

		// Without a label of its own the setting is named after its last id segment:
		// "audio.voice_gain" gives "Voice gain".
		int32 Dot = INDEX_NONE;
		const FString Label = !Setting.Label.IsEmpty() ? Quote(Setting.Label.ToString())
			: AutoLabel(Setting.Id.FindLastChar(TEXT('.'), Dot) ? Setting.Id.RightChop(Dot + 1) : Setting.Id);
		AppendLine(Text, Indent + KindWord + TEXT(" ") + Setting.Id + TEXT(" ") + Label + TEXT(" {"));
		Text += Body;
		AppendLine(Text, Indent + TEXT("}"));
	}

	bool IsPlainWord(const FString& Text)
	{
		// The empty test comes first because Text[0] needs at least one character.
		if (Text.IsEmpty() || FChar::IsDigit(Text[0]))
		{
			return false;
		}
		for (const TCHAR Char : Text)
		{
			if (!FChar::IsIdentifier(Char))
			{
				return false;
			}
		}
		return true;
	}

	// Checks one segment per pass. For "graphics.preset" the first runs from 0 to 8 and the second
	// from 9 to 15, the text's length, which ends the loop. Leading, trailing and doubled dots
	// each yield an empty segment, which IsPlainWord refuses.
	bool IsDottedId(const FString& Text)
	{
		if (Text.IsEmpty())
		{
			return false;
		}
		int32 Start = 0;
		while (true)
		{
			int32 End = Text.Find(TEXT("."), ESearchCase::CaseSensitive, ESearchDir::FromStart, Start);
			if (End == INDEX_NONE)
			{
				End = Text.Len();
			}
			if (!IsPlainWord(Text.Mid(Start, End - Start)))
			{
				return false;
			}
			if (End == Text.Len())
			{
				return true;
			}
			// After a trailing dot Start equals the length, so the next pass sees an empty segment
			// and returns false.
			Start = End + 1;
		}
	}

	FString Quote(const FString& Text)
	{
		FString Quoted;
		Quoted.Reserve(Text.Len() + 2);
		Quoted += TEXT('"');
		for (const TCHAR Char : Text)
		{
			switch (Char)
			{
			case TEXT('\t'):
				Quoted += TEXT("\\t");
				break;
			case TEXT('\n'):
				Quoted += TEXT("\\n");
				break;
			case TEXT('"'):
				Quoted += TEXT("\\\"");
				break;
			case TEXT('\\'):
				Quoted += TEXT("\\\\");
				break;
			case TEXT('\r'):
			case TEXT('\0'):
				// A string holds no NUL character at all, and carriage returns only come with line feeds.
				break;
			default:
				// A raw control character is an error inside a recipe string; its escape is not.
				if (!FChar::IsPrint(Char))
				{
					Quoted += FString::Printf(TEXT("\\u{%X}"), uint32(Char));
				}
				else
				{
					Quoted += Char;
				}
				break;
			}
		}
		Quoted += TEXT('"');
		return Quoted;
	}

	FString QuoteIfNeeded(const FString& Text)
	{
		const FString Trimmed = Text.TrimStartAndEnd();
		if (Trimmed.IsEmpty())
		{
			// The unquoted empty result is a signal to callers: WritePresetLevel turns it into an
			// unset line and CheckRule rejects the rule.
			return FString();
		}
		// So "high" and "1.5" stay bare, while "very high" and "60fps" are quoted.
		if (IsPlainWord(Trimmed) || IsBareNumber(Trimmed))
		{
			return Trimmed;
		}
		return Quote(Trimmed);
	}

	// Prints six decimals, then trims from the end. "2.500000" stops at "2.5"; "60.000000" loses
	// all its zeros and then the point, leaving "60". Callers keep infinities and NaN out, as
	// those would not print as numbers.
	FString FormatNumber(double Value)
	{
		FString Text = FString::Printf(TEXT("%.6f"), Value);
		int32 Point = INDEX_NONE;
		if (Text.FindChar(TEXT('.'), Point))
		{
			int32 End = Text.Len();
			// Stopping just after the point protects the zeros of the whole part, such as the one
			// in "60".
			while (End > Point + 1 && Text[End - 1] == TEXT('0'))
			{
				--End;
			}
			if (End == Point + 1)
			{
				--End;
			}
			Text.LeftInline(End);
		}
		// A tiny negative such as -0.0000001 prints as "-0.000000" and is trimmed to "-0", which
		// becomes "0" here.
		return Text.Equals(TEXT("-0"), ESearchCase::CaseSensitive) ? FString(TEXT("0")) : Text;
	}

	FString AutoLabel(const FString& Id)
	{
		FString Label = Id.Replace(TEXT("_"), TEXT(" "), ESearchCase::CaseSensitive);
		if (!Label.IsEmpty() && FChar::IsLower(Label[0]))
		{
			Label[0] = FChar::ToUpper(Label[0]);
		}
		return Quote(Label);
	}

	FString KeyToken(const FKey& Key)
	{
		const FString Name = Key.ToString();
		return IsPlainWord(Name) ? Name : Quote(Name);
	}
}
