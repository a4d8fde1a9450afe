#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ReflectionGenerator
{
	enum class ETokenKind
	{
		Identifier,
		Number,
		String,
		Char,
		Punct,
		Directive, // a whole preprocessor line, without the '#'
		End,
	};

	struct FToken
	{
		ETokenKind Kind = ETokenKind::End;
		std::string Text;
		int Line = 0;
		int EndLine = 0; // last line of the token (directives and raw strings can span lines)

		bool Is(std::string_view Value) const { return Kind != ETokenKind::String && Kind != ETokenKind::Char && Text == Value; }
		bool IsIdentifier() const { return Kind == ETokenKind::Identifier; }
	};

	// Splits a header into tokens. Comments vanish; preprocessor lines become Directive tokens;
	// the lines of `#if` regions the build compiles out (WITH_EDITOR, WITH_EDITORONLY_DATA, 0) are dropped.
	// Returns false with a message for text it cannot read (an unterminated comment, string or #if).
	bool Tokenize(const std::string& Source, std::vector<FToken>& OutTokens, std::string& OutError, int& OutErrorLine);
}
