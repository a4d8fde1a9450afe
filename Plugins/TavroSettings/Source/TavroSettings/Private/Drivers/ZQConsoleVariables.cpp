// Console variables as the framework writes and checks them.
#include "Drivers/ZQConsoleVariables.h"

#include "HAL/IConsoleManager.h"
#include "Reflection/ZQReflection.h"
#include "ZQModel.h"
#include "ZQText.h"

#include <optional>

namespace
{
	// An empty name answers null without asking the console manager, so callers treat it like a
	// missing variable.
	IConsoleVariable* FindFrameworkVariable(const FString& Name)
	{
		return Name.IsEmpty() ? nullptr : IConsoleManager::Get().FindConsoleVariable(*Name);
	}

	// The framework's priority: game override, or the variable's own when that is higher.
	uint32 FrameworkPriority(const IConsoleVariable& Variable)
	{
		return FMath::Max(ZQCVars::CurrentPriority(Variable), static_cast<uint32>(ECVF_SetByGameOverride));
	}

	// Text that is empty after trimming is no number, and ValueEquals then falls back to comparing
	// texts.
	std::optional<double> NumberOf(const FString& Text)
	{
		const FString Trimmed = Text.TrimStartAndEnd();
		const std::string Utf8 = ZQText::ToStdString(Trimmed);
		double Number = 0.0;
		return !Utf8.empty() && zq::ParseNumber(Utf8.data(), Utf8.size(), Number) ? std::optional<double>(Number) : std::nullopt;
	}

	// Does no checks of its own: callers test protection and choose the priority first. The tag
	// sent with the value is what UnsetFrameworkValue later passes to withdraw it.
	void WriteTagged(IConsoleVariable& Variable, const FString& Value, uint32 Priority)
	{
		Variable.Set(*Value, IConsoleVariable::FSetContext(static_cast<EConsoleVariableFlags>(Priority), ZQCVars::GetSetByTag()));
	}
}

namespace ZQCVars
{
	FName GetSetByTag()
	{
		static const FName Tag(TEXT("TavroSettings"));
		return Tag;
	}

	TOptional<uint32> PriorityOfWord(const std::string& Word)
	{
		if (Word == "game")
		{
			return static_cast<uint32>(ECVF_SetByGameSetting);
		}
		if (Word == "override")
		{
			return static_cast<uint32>(ECVF_SetByGameOverride);
		}
		if (Word == "code")
		{
			return static_cast<uint32>(ECVF_SetByCode);
		}
		return TOptional<uint32>();
	}

	uint32 CurrentPriority(const IConsoleVariable& Variable)
	{
		// The set-by priority shares one flags word with unrelated bits; masking them off leaves
		// values that can be ordered with < and compared with ==.
		return static_cast<uint32>(Variable.GetFlags()) & static_cast<uint32>(ECVF_SetByMask);
	}

	bool IsProtected(const IConsoleVariable& Variable)
	{
		return Variable.TestFlags(ECVF_ReadOnly) || Variable.TestFlags(ECVF_Cheat);
	}

	bool ValueEquals(const IConsoleVariable& Variable, const FString& Text)
	{
		const FString Current = Variable.GetString();
		const std::optional<double> A = NumberOf(Current);
		const std::optional<double> B = NumberOf(Text);
		// "1" and "1.0" are equal here, and so are "0.5" and "0.50005". If only one side is a
		// number, as with "1" and "high", the texts decide.
		if (A && B)
		{
			return FMath::Abs(*A - *B) <= 1e-4;
		}
		return Current.Equals(Text, ESearchCase::IgnoreCase);
	}

	zq::Value ReadValue(const IConsoleVariable& Variable)
	{
		if (Variable.IsVariableBool())
		{
			return zq::Value::FromBool(Variable.GetBool());
		}
		if (Variable.IsVariableInt())
		{
			return zq::Value::FromNumber(Variable.GetInt());
		}
		if (Variable.IsVariableFloat())
		{
			return zq::Value::FromNumber(Variable.GetFloat());
		}
		return zq::Value::FromString(ZQText::ToStdString(Variable.GetString()));
	}

	EZQCVarSetResult SetConsoleVariable(const FString& Name, const FString& Value, TOptional<uint32> Priority)
	{
		IConsoleVariable* Variable = FindFrameworkVariable(Name);
		if (!Variable)
		{
			return EZQCVarSetResult::NoSuchVariable;
		}
		const uint32 Current = CurrentPriority(*Variable);
		// What the player typed into the console is the player's, not a recipe's.
		if (IsProtected(*Variable) || Current == static_cast<uint32>(ECVF_SetByConsole))
		{
			return EZQCVarSetResult::Refused;
		}
		uint32 Level = 0;
		if (Priority)
		{
			// The engine ignores a write below the priority that holds the variable, so this is
			// answered as a refusal before trying.
			if (*Priority < Current)
			{
				return EZQCVarSetResult::Refused;
			}
			// An equal value held at a lower priority is still written, because the caller also
			// asked for the higher priority.
			if (*Priority == Current && ValueEquals(*Variable, Value))
			{
				return EZQCVarSetResult::AlreadySo;
			}
			Level = *Priority;
		}
		else
		{
			// Without a requested priority the value alone decides, and an equal value keeps
			// whatever priority it has.
			if (ValueEquals(*Variable, Value))
			{
				return EZQCVarSetResult::AlreadySo;
			}
			Level = FrameworkPriority(*Variable);
		}
		WriteTagged(*Variable, Value, Level);
		// The variable is read back, since a write may be ignored or changed on the way; only the
		// value that arrived counts as set.
		return ValueEquals(*Variable, Value) ? EZQCVarSetResult::Set : EZQCVarSetResult::Refused;
	}

	void SetConsoleVariableText(const FString& Name, const FString& Value)
	{
		IConsoleVariable* Variable = FindFrameworkVariable(Name);
		if (!Variable || IsProtected(*Variable))
		{
			return;
		}
		const uint32 Level = FrameworkPriority(*Variable);
		// Stricter than ValueEquals: "1" over "1.0" is written, and the same text held below game
		// override is written again to raise its priority.
		if (CurrentPriority(*Variable) == Level && Variable->GetString().Equals(Value, ESearchCase::CaseSensitive))
		{
			return;
		}
		WriteTagged(*Variable, Value, Level);
	}

	bool SetIfDifferent(const FString& Name, const FString& Value)
	{
		IConsoleVariable* Variable = FindFrameworkVariable(Name);
		if (!Variable)
		{
			return false;
		}
		// Tested before protection, so a read-only or cheat variable that already holds the value
		// answers true.
		if (ValueEquals(*Variable, Value))
		{
			return true;
		}
		if (IsProtected(*Variable))
		{
			return false;
		}
		WriteTagged(*Variable, Value, FrameworkPriority(*Variable));
		return ValueEquals(*Variable, Value);
	}

	void UnsetFrameworkValue(const FString& Name)
	{
		if (IConsoleVariable* Variable = FindFrameworkVariable(Name))
		{
			// Withdraws by priority and tag together, so game-override values under other tags are
			// left standing.
			Variable->Unset(ECVF_SetByGameOverride, ZQCVars::GetSetByTag());
		}
	}

	bool ForceOff(const TCHAR* Name)
	{
		IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(Name);
		if (!Variable)
		{
			return true;
		}
		// A value held above game override (console, command line) stays; the answer tells it.
		if (CurrentPriority(*Variable) <= uint32(ECVF_SetByGameOverride))
		{
			SetConsoleVariable(Name, TEXT("0"), uint32(ECVF_SetByGameOverride));
		}
		// Judged by the value rather than by the result of the write: a variable that the console
		// holds at 0 also counts as off.
		return Variable->GetInt() == 0;
	}

	bool IsForcedOff(const TCHAR* Name)
	{
		const IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(Name);
		// Looks at priority and value, not at the tag. A missing variable is not forced off,
		// although ForceOff answers true for it.
		return Variable && CurrentPriority(*Variable) == uint32(ECVF_SetByGameOverride) && Variable->GetInt() == 0;
	}

	void WithdrawForcedOff(std::initializer_list<const TCHAR*> Names)
	{
		for (const TCHAR* Name : Names)
		{
			if (IsForcedOff(Name))
			{
				UnsetFrameworkValue(Name);
			}
		}
	}

	FString ExpandStepValue(const zq::ActionStep& Step, const FZQValueContext& Context)
	{
		if (Step.value.kind == zq::TokenKind::Number)
		{
			return ZQText::ToFString(zq::FormatNumber(Step.value.number));
		}
		const FString Text = ZQText::ToFString(std::string(Step.value.text));
		if (Step.value.kind == zq::TokenKind::String)
		{
			// A quoted text is expanded only when it begins with "$"; a "$" further in stays
			// literal. Unquoted words go through the expansion in any case.
			return Text.StartsWith(TEXT("$")) ? ZQDrivers::ExpandValuePlaceholders(Text, Context) : Text;
		}
		return ZQDrivers::ExpandValuePlaceholders(Text, Context);
	}

	bool CheckLines(const std::vector<zq::ActionStep>& Lines, const FZQValueContext& Context, FString& OutMessage)
	{
		for (const zq::ActionStep& Line : Lines)
		{
			// Only steps of kind 1 name a variable to compare. The check ends at the first
			// mismatch, so the message describes one variable even when several differ.
			if (Line.kind != 1 || std::string_view(Line.value.text).starts_with('$'))
			{
				continue;
			}
			const FString Name = ZQText::ToFString(Line.cvar);
			const IConsoleVariable* Variable = FindFrameworkVariable(Name);
			const FString Expected = ExpandStepValue(Line, Context);
			if (Variable && !ValueEquals(*Variable, Expected))
			{
				OutMessage = FString::Printf(TEXT("%s is %s, not %s"), *Name, *Variable->GetString(), *Expected);
				return false;
			}
		}
		return true;
	}

	// Both counters start from zero for each call. With three plain lines, one naming a missing
	// variable, one matching and one differing, the result is 2 present and 1 matched.
	void CountLines(const std::vector<zq::ActionStep>& Lines, const FZQValueContext& Context, int32& OutPresent, int32& OutMatched)
	{
		OutPresent = 0;
		OutMatched = 0;
		for (const zq::ActionStep& Line : Lines)
		{
			if (Line.kind != 1 || std::string_view(Line.value.text).starts_with('$'))
			{
				continue;
			}
			if (const IConsoleVariable* Variable = FindFrameworkVariable(ZQText::ToFString(Line.cvar)))
			{
				++OutPresent;
				OutMatched += ValueEquals(*Variable, ExpandStepValue(Line, Context)) ? 1 : 0;
			}
		}
	}
}
