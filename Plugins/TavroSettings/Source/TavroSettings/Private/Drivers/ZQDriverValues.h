// Setting values as drivers take them: numbers clamped into range (never refused), and the text
// forms the drivers share (numbers, matches, console-variable texts).
#pragma once

#include "CoreMinimal.h"
#include "ZQValue.h"

#include <optional>

namespace zq
{
	struct Setting;
}

namespace ZQDrivers
{
	// The value's number clamped to Min..Max; Fallback when it has no number (not a number, or a
	// text that does not read as one).
	float ClampNumber(const zq::Value& Value, double Min, double Max, double Fallback);
	// "true" gives 1 and "false" 0 (ignoring case); else a non-empty numeric text; else nothing.
	std::optional<double> ParseNumberText(const FString& Text);
	// Numbers match within a relative 0.0001 of the second; other texts trimmed, ignoring case.
	bool TextMatches(const FString& A, const FString& B);
	// "%.6f" without trailing zeros or point; "-0" is "0".
	FString FloatText(double Value);
	// The same into Out, which keeps its room.
	void FloatText(double Value, FString& Out);
	// The texts that stand for a value of the setting: a toggle's three spellings, a slider's number.
	TArray<FString> ValueTexts(const zq::Setting& Setting, const zq::Value& Value);
	// A value of the setting's kind read from text; none for a slider text that is no number.
	zq::Value ValueFromText(const zq::Setting& Setting, const FString& Text);
	// The value's text; empty for none.
	FString ValueToString(const zq::Value& Value);
	// The drivers' setter (ZQCVars::SetConsoleVariableText); with a Priority, ZQCVars::SetConsoleVariable
	// at that priority.
	void SetConsoleVariable(const TCHAR* Name, const FString& Value, uint32 Priority = 0);
	// The set-by tag of every console variable value the framework writes.
	FName GetSetByTag();
	// Bound to one of the image-technology drivers, whose engine side exists only once every module
	// is loaded.
	bool IsImageTechnologySetting(const zq::Setting& Setting);
}
