// Console variables as the framework writes and checks them: priorities, the framework's tag,
// variables it leaves alone, and the test of a step list's console-variable lines.
#pragma once

#include "CoreMinimal.h"
#include "ZQValue.h"

#include <initializer_list>
#include <string>
#include <vector>

class IConsoleVariable;
struct FZQValueContext;

namespace zq
{
	struct ActionStep;
}

// What setting a console variable did.
enum class EZQCVarSetResult : uint8
{
	Set = 0,
	AlreadySo = 1,
	NoSuchVariable = 2,
	Refused = 3,
};

namespace ZQCVars
{
	// The set-by tag of every console-variable value the framework writes.
	FName GetSetByTag();
	// The set-by priority of a step's priority word: "game", "override", "code"; none for "current",
	// an empty word or any other.
	TOptional<uint32> PriorityOfWord(const std::string& Word);
	// The variable's current set-by priority.
	uint32 CurrentPriority(const IConsoleVariable& Variable);
	// Read-only and cheat variables are never written by the framework.
	bool IsProtected(const IConsoleVariable& Variable);
	// Numbers within 1e-4 when both texts are numbers, else the texts ignoring case.
	bool ValueEquals(const IConsoleVariable& Variable, const FString& Text);
	// The value by the variable's type: bool, integer, float, else text.
	zq::Value ReadValue(const IConsoleVariable& Variable);

	// Sets the value with the framework's tag. With a priority, a variable held higher refuses it;
	// without one it is written at game override, or at the variable's higher current priority.
	// A protected variable, and one the player set from the console, refuse the value.
	EZQCVarSetResult SetConsoleVariable(const FString& Name, const FString& Value, TOptional<uint32> Priority = TOptional<uint32>());
	// The drivers' setter: at game override or the higher current priority; nothing when the
	// variable is missing or protected, or already holds exactly that text at that priority.
	void SetConsoleVariableText(const FString& Name, const FString& Value);
	// Writes at game override (or the higher current priority) unless the variable is missing,
	// protected or already holds the value; true when it now holds the value.
	bool SetIfDifferent(const FString& Name, const FString& Value);
	// Withdraws the framework's game-override value, so that the next lower one holds again.
	void UnsetFrameworkValue(const FString& Name);
	// Sets "0" at game override unless the variable is held higher; a missing variable answers
	// true, else whether it now reads 0.
	bool ForceOff(const TCHAR* Name);
	// The variable holds a value at game override and it reads 0.
	bool IsForcedOff(const TCHAR* Name);
	// Withdraws the game-override value of each variable that is forced off.
	void WithdrawForcedOff(std::initializer_list<const TCHAR*> Names);

	// The step's value with its placeholders expanded: a number its shortest text, the words true
	// and false "1" and "0".
	FString ExpandStepValue(const zq::ActionStep& Step, const FZQValueContext& Context);
	// False, with "name is value, not expected", when a cvar line's variable holds another value;
	// other lines, placeholder values and missing variables are skipped.
	bool CheckLines(const std::vector<zq::ActionStep>& Lines, const FZQValueContext& Context, FString& OutMessage);
	// Among the same lines: those whose variable exists and those whose value matches.
	void CountLines(const std::vector<zq::ActionStep>& Lines, const FZQValueContext& Context, int32& OutPresent, int32& OutMatched);
}
