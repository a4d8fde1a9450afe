/*
 * Turns header text into a flat token list while resolving the preprocessor conditionals that
 * decide which lines count. One pass skips whitespace and comments, sends a '#' at the start of a
 * line to the directive reader and splits the rest into identifiers, literals, numbers and
 * punctuation. Directives keep a stack of conditional levels whose top tells whether tokens are
 * kept, and conditions evaluate to true, false or unknown. A reflection marker met under an
 * unknown condition is remembered during the pass and becomes an error after it.
 */
#include "HeaderLexer.h"

#include <cctype>
#include <map>
#include <optional>

namespace ReflectionGenerator
{
	namespace
	{
		bool IsIdentStart(char C) { return std::isalpha(static_cast<unsigned char>(C)) || C == '_'; }
		bool IsIdentChar(char C) { return std::isalnum(static_cast<unsigned char>(C)) || C == '_'; }

		bool IsReflectionMarker(std::string_view Name)
		{
			return Name == "UCLASS" || Name == "USTRUCT" || Name == "UENUM" || Name == "UINTERFACE" || Name == "UPROPERTY"
				|| Name == "UFUNCTION" || Name == "GENERATED_BODY" || Name == "UDELEGATE" || Name.starts_with("DECLARE_DYNAMIC_");
		}

		// Values of the build switches that decide which lines of a header the compiler sees.
		const std::map<std::string, int, std::less<>>& KnownSwitches()
		{
			// A name listed with 0 is known to be false, which differs from a missing name: the
			// first drops its branch, the second makes the condition unknown. defined() and #ifdef
			// test for presence in the table, so WITH_EDITOR counts as defined although its value
			// is 0.
			static const std::map<std::string, int, std::less<>> Switches = {
				{"WITH_EDITOR", 0}, {"WITH_EDITORONLY_DATA", 0}, {"CPP", 1}, {"UE_EDITOR", 0}, {"UE_GAME", 1},
				{"UE_SERVER", 0}, {"UE_BUILD_SHIPPING", 0}, {"UE_BUILD_DEVELOPMENT", 1}, {"WITH_ENGINE", 1},
			};
			return Switches;
		}

		// Evaluates the condition of an #if line; nullopt when it depends on something the generator does not know.
		class FConditionEvaluator
		{
		public:
			explicit FConditionEvaluator(std::string_view InText) : Text(InText) {}

			// Recursive descent in which || binds loosest. Text left over means an operator
			// outside this grammar, so the result is unknown: in 'WITH_ENGINE == 1' the name gives
			// 1, '== 1' remains and nullopt is returned.
			std::optional<long long> Evaluate()
			{
				std::optional<long long> Value = ParseOr();
				SkipSpace();
				if (Pos != Text.size())
				{
					return std::nullopt;
				}
				return Value;
			}

		private:
			std::string_view Text;
			size_t Pos = 0;

			void SkipSpace()
			{
				while (Pos < Text.size() && std::isspace(static_cast<unsigned char>(Text[Pos])))
				{
					++Pos;
				}
			}

			bool Accept(std::string_view Op)
			{
				SkipSpace();
				if (Text.substr(Pos, Op.size()) == Op)
				{
					Pos += Op.size();
					return true;
				}
				return false;
			}

			// Three-valued or: one known nonzero side decides, two known zeros give 0, and other
			// mixes stay unknown. 'CPP || FOO' is 1 while 'WITH_EDITOR || FOO' is unknown. The
			// right side is parsed even when the left decides, because its text has to be
			// consumed.
			std::optional<long long> ParseOr()
			{
				std::optional<long long> Left = ParseAnd();
				while (Accept("||"))
				{
					std::optional<long long> Right = ParseAnd();
					if ((Left && *Left) || (Right && *Right))
					{
						Left = 1;
					}
					else if (!Left || !Right)
					{
						Left = std::nullopt;
					}
					else
					{
						Left = 0;
					}
				}
				return Left;
			}

			// Here one known zero decides: 'WITH_EDITOR && FOO' is 0 although FOO is unknown, so
			// that region is dropped without becoming uncertain.
			std::optional<long long> ParseAnd()
			{
				std::optional<long long> Left = ParseUnary();
				while (Accept("&&"))
				{
					std::optional<long long> Right = ParseUnary();
					if ((Left && !*Left) || (Right && !*Right))
					{
						Left = 0;
					}
					else if (!Left || !Right)
					{
						Left = std::nullopt;
					}
					else
					{
						Left = 1;
					}
				}
				return Left;
			}

			// Negating an unknown value keeps it unknown. A name or defined() query missing from
			// the table is unknown too, not 0, since the real build may define it elsewhere.
			std::optional<long long> ParseUnary()
			{
				if (Accept("!"))
				{
					std::optional<long long> Value = ParseUnary();
					return Value ? std::optional<long long>(!*Value) : std::nullopt;
				}
				if (Accept("("))
				{
					std::optional<long long> Value = ParseOr();
					if (!Accept(")"))
					{
						return std::nullopt;
					}
					return Value;
				}
				SkipSpace();
				if (Pos < Text.size() && std::isdigit(static_cast<unsigned char>(Text[Pos])))
				{
					long long Value = 0;
					while (Pos < Text.size() && std::isdigit(static_cast<unsigned char>(Text[Pos])))
					{
						Value = Value * 10 + (Text[Pos] - '0');
						++Pos;
					}
					while (Pos < Text.size() && IsIdentChar(Text[Pos]))
					{
						++Pos; // integer suffixes
					}
					return Value;
				}
				std::string Name = ReadIdentifier();
				if (Name.empty())
				{
					Pos = Text.size() + 1; // forces the caller to give up
					return std::nullopt;
				}
				if (Name == "defined")
				{
					bool bParen = Accept("(");
					std::string Macro = ReadIdentifier();
					if (bParen && !Accept(")"))
					{
						return std::nullopt;
					}
					auto Found = KnownSwitches().find(Macro);
					return Found != KnownSwitches().end() ? std::optional<long long>(1) : std::nullopt;
				}
				auto Found = KnownSwitches().find(Name);
				if (Found != KnownSwitches().end())
				{
					return Found->second;
				}
				return std::nullopt;
			}

			std::string ReadIdentifier()
			{
				SkipSpace();
				size_t Start = Pos;
				if (Pos < Text.size() && IsIdentStart(Text[Pos]))
				{
					while (Pos < Text.size() && IsIdentChar(Text[Pos]))
					{
						++Pos;
					}
				}
				return std::string(Text.substr(Start, Pos - Start));
			}
		};

		// One entry per open #if. bParentActive is captured on entry so that a later #elif or
		// #else cannot switch on lines inside a dropped outer region, and bBranchTaken lets at
		// most one branch of the chain be read.
		struct FConditionalLevel
		{
			bool bParentActive = true;
			bool bActive = true;
			bool bBranchTaken = false;
			bool bUncertain = false; // the outcome of this level's conditions is not known
			int Line = 0;
		};

		// Keeps references to the source and the token list, so both must outlive it. Code that
		// steps over a newline must also advance Line, or later tokens and diagnostics carry wrong
		// line numbers.
		class FLexer
		{
		public:
			FLexer(const std::string& InSource, std::vector<FToken>& InTokens) : Source(InSource), Tokens(InTokens) {}

			bool Run(std::string& OutError, int& OutLine)
			{
				// Whitespace and comments leave this flag alone, so an indented '#' still starts a
				// directive. The first token on a line clears it, and a later '#' is plain
				// punctuation.
				bool bLineStart = true;
				while (Pos < Source.size())
				{
					char C = Source[Pos];
					if (C == '\n')
					{
						++Line;
						++Pos;
						bLineStart = true;
						continue;
					}
					if (std::isspace(static_cast<unsigned char>(C)))
					{
						++Pos;
						continue;
					}
					if (C == '\\' && Pos + 1 < Source.size() && Source[Pos + 1] == '\n')
					{
						Pos += 2;
						++Line;
						continue;
					}
					if (C == '/' && Peek(1) == '/')
					{
						while (Pos < Source.size() && Source[Pos] != '\n')
						{
							++Pos;
						}
						continue;
					}
					if (C == '/' && Peek(1) == '*')
					{
						int StartLine = Line;
						Pos += 2;
						while (Pos < Source.size() && !(Source[Pos] == '*' && Peek(1) == '/'))
						{
							if (Source[Pos] == '\n')
							{
								++Line;
							}
							++Pos;
						}
						if (Pos >= Source.size())
						{
							OutError = "unterminated comment";
							OutLine = StartLine;
							return false;
						}
						Pos += 2;
						continue;
					}
					if (C == '#' && bLineStart)
					{
						if (!ReadDirective(OutError, OutLine))
						{
							return false;
						}
						bLineStart = true;
						continue;
					}
					bLineStart = false;
					if (!ReadToken(OutError, OutLine))
					{
						return false;
					}
				}
				if (!Levels.empty())
				{
					OutError = "#if without #endif";
					OutLine = Levels.back().Line;
					return false;
				}
				// The parser clamps its lookahead to the last token, so the list must end with
				// this one, even for an empty source.
				FToken EndToken;
				EndToken.Kind = ETokenKind::End;
				EndToken.Line = EndToken.EndLine = Line;
				Tokens.push_back(EndToken);
				return true;
			}

		private:
			const std::string& Source;
			std::vector<FToken>& Tokens;
			size_t Pos = 0;
			int Line = 1;
			std::vector<FConditionalLevel> Levels;

			char Peek(size_t Offset) const { return Pos + Offset < Source.size() ? Source[Pos + Offset] : '\0'; }

			bool Active() const { return Levels.empty() || Levels.back().bActive; }

			// All open levels are searched, because a known condition nested in an unknown one is
			// still reached by a guess.
			bool InsideUncertainRegion() const
			{
				for (const FConditionalLevel& Level : Levels)
				{
					if (Level.bUncertain)
					{
						return true;
					}
				}
				return false;
			}

			void Emit(ETokenKind Kind, std::string Text, int StartLine)
			{
				// The marker test comes before the Active() check so that a marker in the dropped
				// #else of an unknown #if is caught as well. The first such line is kept; 0 can
				// stand for none because lines count from 1.
				if (Kind == ETokenKind::Identifier && IsReflectionMarker(Text) && InsideUncertainRegion() && PendingUncertainMarkerLine == 0)
				{
					PendingUncertainMarkerLine = StartLine;
				}
				if (!Active())
				{
					return;
				}
				FToken Token;
				Token.Kind = Kind;
				Token.Text = std::move(Text);
				Token.Line = StartLine;
				Token.EndLine = Line;
				Tokens.push_back(std::move(Token));
			}

		public:
			int PendingUncertainMarkerLine = 0;

		private:
			// Gathers one logical line, joining backslash continuations and turning block comments
			// into a space, then acts on its name. Conditionals change the level stack and produce
			// no token. The closing newline is left for Run, which counts it.
			bool ReadDirective(std::string& OutError, int& OutLine)
			{
				int StartLine = Line;
				++Pos;
				std::string Text;
				while (Pos < Source.size() && Source[Pos] != '\n')
				{
					if (Source[Pos] == '\\' && Peek(1) == '\n')
					{
						Pos += 2;
						++Line;
						Text += ' ';
						continue;
					}
					if (Source[Pos] == '/' && Peek(1) == '/')
					{
						while (Pos < Source.size() && Source[Pos] != '\n')
						{
							++Pos;
						}
						break;
					}
					if (Source[Pos] == '/' && Peek(1) == '*')
					{
						Pos += 2;
						while (Pos < Source.size() && !(Source[Pos] == '*' && Peek(1) == '/'))
						{
							if (Source[Pos] == '\n')
							{
								++Line;
							}
							++Pos;
						}
						Pos += 2;
						Text += ' ';
						continue;
					}
					Text += Source[Pos];
					++Pos;
				}
				size_t First = Text.find_first_not_of(" \t");
				Text = First == std::string::npos ? std::string() : Text.substr(First);
				size_t NameEnd = 0;
				while (NameEnd < Text.size() && IsIdentChar(Text[NameEnd]))
				{
					++NameEnd;
				}
				std::string Name = Text.substr(0, NameEnd);
				std::string Rest = Text.substr(NameEnd);

				if (Name == "if" || Name == "ifdef" || Name == "ifndef")
				{
					FConditionalLevel Level;
					Level.Line = StartLine;
					Level.bParentActive = Active();
					std::optional<long long> Value;
					if (Name == "if")
					{
						Value = FConditionEvaluator(Rest).Evaluate();
					}
					else
					{
						size_t S = Rest.find_first_not_of(" \t");
						std::string Ident = S == std::string::npos ? std::string() : Rest.substr(S);
						while (!Ident.empty() && !IsIdentChar(Ident.back()))
						{
							Ident.pop_back();
						}
						// The switch's value plays no part here. An unlisted name leaves the
						// condition unknown, and that includes a classic include guard: a
						// reflection marker inside '#ifndef FOO_H' makes Tokenize fail.
						auto Found = KnownSwitches().find(Ident);
						if (Found != KnownSwitches().end())
						{
							Value = Name == "ifdef" ? 1 : 0;
						}
					}
					if (Value)
					{
						Level.bActive = Level.bParentActive && *Value != 0;
						Level.bBranchTaken = *Value != 0;
					}
					else
					{
						// Unknown switch: the first branch is read, later ones are dropped; reflected
						// declarations must not depend on it.
						Level.bUncertain = Level.bParentActive;
						Level.bActive = Level.bParentActive;
						Level.bBranchTaken = true;
					}
					Levels.push_back(Level);
					return true;
				}
				if (Name == "elif" || Name == "else")
				{
					if (Levels.empty())
					{
						OutError = "#" + Name + " without #if";
						OutLine = StartLine;
						return false;
					}
					FConditionalLevel& Level = Levels.back();
					// Once a branch is taken the rest of the chain is off and an #elif condition
					// is not even evaluated. bUncertain stays set, so markers in these lines still
					// count as depending on the unknown switch.
					if (Level.bBranchTaken)
					{
						Level.bActive = false;
						return true;
					}
					if (Name == "else")
					{
						Level.bActive = Level.bParentActive;
						Level.bBranchTaken = true;
						return true;
					}
					std::optional<long long> Value = FConditionEvaluator(Rest).Evaluate();
					if (!Value)
					{
						Level.bUncertain = Level.bParentActive;
						Level.bActive = Level.bParentActive;
						Level.bBranchTaken = true;
						return true;
					}
					Level.bActive = Level.bParentActive && *Value != 0;
					Level.bBranchTaken = *Value != 0;
					return true;
				}
				if (Name == "endif")
				{
					if (Levels.empty())
					{
						OutError = "#endif without #if";
						OutLine = StartLine;
						return false;
					}
					Levels.pop_back();
					return true;
				}
				if (Active())
				{
					FToken Token;
					Token.Kind = ETokenKind::Directive;
					Token.Text = Text;
					Token.Line = StartLine;
					Token.EndLine = Line;
					Tokens.push_back(std::move(Token));
				}
				return true;
			}

			// Dropped regions are scanned as well, since line counts and nested directives must
			// stay right; Emit discards the result. Literals are tried before identifiers, or a
			// prefix such as L would be split off as a name.
			bool ReadToken(std::string& OutError, int& OutLine)
			{
				int StartLine = Line;
				char C = Source[Pos];

				// String and character literals, with their encoding prefixes and raw strings.
				size_t PrefixLength = 0;
				if (C == 'u' && Peek(1) == '8')
				{
					PrefixLength = 2;
				}
				else if (C == 'u' || C == 'U' || C == 'L')
				{
					PrefixLength = 1;
				}
				// A prefix counts only when a quote or R" follows directly. uint32 gets prefix
				// length 1, but the next character is 'i', so it falls through to the identifier
				// case.
				bool bRaw = Peek(PrefixLength) == 'R' && Peek(PrefixLength + 1) == '"';
				if (bRaw || ((PrefixLength > 0 || C == '"' || C == '\'') && (Peek(PrefixLength) == '"' || Peek(PrefixLength) == '\'')))
				{
					if (C == '"' || C == '\'')
					{
						PrefixLength = 0;
					}
					size_t Start = Pos;
					Pos += PrefixLength;
					if (bRaw)
					{
						Pos += 2;
						std::string Delimiter;
						while (Pos < Source.size() && Source[Pos] != '(')
						{
							Delimiter += Source[Pos++];
						}
						// The string ends at its own delimiter: R"x(a)" b)x" closes at )x" and the
						// inner )" is content. Newlines are counted separately because find()
						// jumps over them.
						std::string Closing = ")" + Delimiter + "\"";
						size_t End = Source.find(Closing, Pos);
						if (End == std::string::npos)
						{
							OutError = "unterminated raw string";
							OutLine = StartLine;
							return false;
						}
						for (size_t I = Pos; I < End; ++I)
						{
							if (Source[I] == '\n')
							{
								++Line;
							}
						}
						Pos = End + Closing.size();
						Emit(ETokenKind::String, Source.substr(Start, Pos - Start), StartLine);
						return true;
					}
					char Quote = Source[Pos];
					++Pos;
					while (Pos < Source.size() && Source[Pos] != Quote)
					{
						if (Source[Pos] == '\\')
						{
							++Pos;
						}
						if (Pos < Source.size() && Source[Pos] == '\n')
						{
							OutError = "unterminated literal";
							OutLine = StartLine;
							return false;
						}
						++Pos;
					}
					if (Pos >= Source.size())
					{
						OutError = "unterminated literal";
						OutLine = StartLine;
						return false;
					}
					++Pos;
					Emit(Quote == '"' ? ETokenKind::String : ETokenKind::Char, Source.substr(Start, Pos - Start), StartLine);
					return true;
				}
				if (IsIdentStart(C))
				{
					size_t Start = Pos;
					while (Pos < Source.size() && IsIdentChar(Source[Pos]))
					{
						++Pos;
					}
					Emit(ETokenKind::Identifier, Source.substr(Start, Pos - Start), StartLine);
					return true;
				}
				if (std::isdigit(static_cast<unsigned char>(C)) || (C == '.' && std::isdigit(static_cast<unsigned char>(Peek(1)))))
				{
					size_t Start = Pos;
					// 1'000, 0x1F and 1.5e-3f each become one token. A sign belongs to the number
					// only directly after an exponent letter, so 1+2 splits into three tokens.
					while (Pos < Source.size())
					{
						char D = Source[Pos];
						if (IsIdentChar(D) || D == '.' || D == '\'')
						{
							++Pos;
						}
						else if ((D == '+' || D == '-') && (Source[Pos - 1] == 'e' || Source[Pos - 1] == 'E' || Source[Pos - 1] == 'p' || Source[Pos - 1] == 'P'))
						{
							++Pos;
						}
						else
						{
							break;
						}
					}
					Emit(ETokenKind::Number, Source.substr(Start, Pos - Start), StartLine);
					return true;
				}
				// '>' stays single so that nested template argument lists close one at a time.
				static const char* const MultiCharPuncts[] = {"::", "->", "&&", "||", "==", "!=", "<=", "+=", "-=", "*=", "/=", "|=", "&=", "^=", "<<", "++", "--", "..."};
				// The parser relies on these joined forms: '::' must not look like the ':' of a
				// bit-field or access label, '&&' identifies an rvalue reference, and '==' must
				// not pass for the '=' of an initialiser.
				for (const char* Punct : MultiCharPuncts)
				{
					std::string_view P(Punct);
					if (Source.compare(Pos, P.size(), P) == 0)
					{
						Pos += P.size();
						Emit(ETokenKind::Punct, std::string(P), StartLine);
						return true;
					}
				}
				++Pos;
				Emit(ETokenKind::Punct, std::string(1, C), StartLine);
				return true;
			}
		};
	}

	bool Tokenize(const std::string& Source, std::vector<FToken>& OutTokens, std::string& OutError, int& OutErrorLine)
	{
		OutTokens.clear();
		FLexer Lexer(Source, OutTokens);
		if (!Lexer.Run(OutError, OutErrorLine))
		{
			return false;
		}
		if (Lexer.PendingUncertainMarkerLine != 0)
		{
			OutError = "reflected declarations under an #if/#else whose condition the generator cannot evaluate; "
					   "only WITH_EDITOR, WITH_EDITORONLY_DATA and constants are understood";
			OutErrorLine = Lexer.PendingUncertainMarkerLine;
			return false;
		}
		return true;
	}
}
