// Conversions between the engine's strings and the core library's UTF-8 standard strings.
#pragma once

#include "CoreMinimal.h"

#include <string>
#include <string_view>

namespace ZQText
{
	// The engine string as UTF-8; an empty string gives an empty one.
	std::string ToStdString(const FString& Text);
	// The same into Out, which keeps its room: a caller that converts again and again allocates once.
	void ToStdString(const FString& Text, std::string& Out);
	// The UTF-8 bytes as an engine string; an empty string gives an empty one.
	FString ToFString(std::string_view Text);
	// The same into Out, which keeps its room.
	void ToFString(std::string_view Text, FString& Out);

	// The name's text as UTF-8.
	std::string NameToUtf8(FName Name);

	// The engine string as UTF-8, up to its first NUL character.
	std::string ToUtf8String(const FString& Text);
	// The UTF-8 C string of the standard string (up to its first NUL) as an engine string.
	FString CStrToFString(const std::string& Text);

	// The engine name of a text short enough to be one (below NAME_SIZE characters); none for a
	// longer text, which the engine refuses to make into a name.
	FName ToName(const FString& Text);

	// The UTF-8 texts are equal with ASCII letters compared without regard to case.
	bool EqualsIgnoringAsciiCase(std::string_view A, std::string_view B);
}
