#pragma once

// Reading and writing the text forms of property values: "(X=1,Y=2)", "(a,b)", quoted strings.

#include "CoreMinimal.h"

namespace UE::CoreUObject::Private::PropertyText
{
	const TCHAR* SkipWhitespace(const TCHAR* Buffer);
	// A quoted string with \" \\ \n \r \t escapes; Buffer is at the opening quote. Null on error.
	const TCHAR* ReadQuoted(const TCHAR* Buffer, FString& Out);
	// A value token. Delimited: up to a ',' or ')' outside parentheses (quoted strings are read
	// whole); otherwise the rest of the text. The token is trimmed.
	const TCHAR* ReadToken(const TCHAR* Buffer, FString& Out, bool bDelimited);
	void AppendQuoted(FString& Out, const FString& Value);

	bool ParseDouble(const FString& Text, double& Out);
	bool ParseInteger(const FString& Text, int64& Out);
	// true/false, yes/no, on/off, 1/0, ignoring case.
	bool ParseBool(const FString& Text, bool& Out);
	FString FormatDouble(double Value);
	FString FormatFloat(float Value);
}
