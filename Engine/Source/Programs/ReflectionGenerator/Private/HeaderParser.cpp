/*
 * Builds the declaration model of one header from its tokens. ParseHeader tokenizes the source,
 * derives the base name and runs a recursive-descent parser, which walks global scope and hands
 * marked enums, classes, structs and delegates to their own routines. Class bodies are read member
 * by member: marked members are parsed and their types validated, and unmarked ones are skipped
 * while function names are noted. The routines share one cursor into the token list and append
 * finished declarations to the header model. The first problem fills the diagnostic and ends the
 * parse.
 */
#include "HeaderParser.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace ReflectionGenerator
{
	// Compares keys without regard to case and returns the first match, or null. The length test
	// must come first, because std::equal walks as many characters of Key as the specifier has.
	// The pointer refers into the vector, so it becomes invalid when the vector grows.
	const FSpecifier* FindSpecifier(const std::vector<FSpecifier>& Specifiers, const char* Key)
	{
		for (const FSpecifier& Specifier : Specifiers)
		{
			if (Specifier.Key.size() == std::char_traits<char>::length(Key)
				&& std::equal(Specifier.Key.begin(), Specifier.Key.end(), Key,
					[](char A, char B) { return std::tolower(static_cast<unsigned char>(A)) == std::tolower(static_cast<unsigned char>(B)); }))
			{
				return &Specifier;
			}
		}
		return nullptr;
	}

	bool HasSpecifier(const std::vector<FSpecifier>& Specifiers, const char* Key)
	{
		return FindSpecifier(Specifiers, Key) != nullptr;
	}

	// Drops one leading capital when a second capital follows: UObject becomes Object and FString
	// becomes String, while a name such as Enum is returned unchanged.
	std::string StripPrefix(const std::string& TypeName)
	{
		if (TypeName.size() > 1 && std::isupper(static_cast<unsigned char>(TypeName[0])) && std::isupper(static_cast<unsigned char>(TypeName[1])))
		{
			return TypeName.substr(1);
		}
		return TypeName;
	}

	namespace
	{
		std::string Lower(std::string Text)
		{
			for (char& C : Text)
			{
				C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
			}
			return Text;
		}

		// A single letter does not qualify, so a template parameter or type named T is not
		// mistaken for a macro.
		bool IsMacroLike(const std::string& Name)
		{
			if (Name.size() < 2)
			{
				return false;
			}
			for (char C : Name)
			{
				if (!(std::isupper(static_cast<unsigned char>(C)) || std::isdigit(static_cast<unsigned char>(C)) || C == '_'))
				{
					return false;
				}
			}
			return true;
		}

		// Comparing identifiers only keeps a string literal that spells a marker from counting as
		// one.
		bool IsMarker(const FToken& Token)
		{
			if (!Token.IsIdentifier())
			{
				return false;
			}
			const std::string& T = Token.Text;
			return T == "UCLASS" || T == "USTRUCT" || T == "UENUM" || T == "UINTERFACE" || T == "UPROPERTY" || T == "UFUNCTION"
				|| T == "GENERATED_BODY" || T == "GENERATED_UCLASS_BODY" || T == "GENERATED_USTRUCT_BODY" || T == "UDELEGATE"
				|| T.starts_with("DECLARE_DYNAMIC_");
		}

		// The capital after the prefix is what separates UObject or AActor from ordinary words
		// such as Use or Add.
		bool IsObjectClassName(const std::string& Name)
		{
			return Name.size() > 1 && (Name[0] == 'U' || Name[0] == 'A') && std::isupper(static_cast<unsigned char>(Name[1]));
		}

		// The suffix is six characters long, so the size test demands a name before it:
		// EColor::Type passes and a bare ::Type does not.
		bool IsNamespacedEnumName(const std::string& Name)
		{
			return Name.size() > 6 && Name.ends_with("::Type");
		}

		// Keywords, with their values, for the specifiers the generator knows. Anything else is refused,
		// so a misspelt specifier fails the build instead of being dropped.
		const std::set<std::string>& KnownClassSpecifiers()
		{
			// Entries in this and the following specifier tables must be lower case, because
			// CheckSpecifiers lowers the key before the lookup. An entry with a capital would
			// never match, and the specifier would be refused.
			static const std::set<std::string> Known = {
				"abstract", "config", "defaultconfig", "globaluserconfig", "projectuserconfig", "transient", "nontransient",
				"blueprintable", "notblueprintable", "blueprinttype", "notblueprinttype", "minimalapi", "within", "const",
				"deprecated", "hidecategories", "showcategories", "hidefunctions", "autoexpandcategories", "autocollapsecategories",
				"collapsecategories", "dontcollapsecategories", "editinlinenew", "noteditinlinenew", "placeable", "notplaceable",
				"defaulttoinstanced", "hidedropdown", "hidden", "meta", "classgroup", "perobjectconfig", "configdonotcheckdefaults",
				"optional", "customconstructor", "prioritizecategories", "sparseclassdatatypes", "intrinsic", "editorconfig"};
			return Known;
		}

		const std::set<std::string>& KnownStructSpecifiers()
		{
			static const std::set<std::string> Known = {"blueprinttype", "notblueprinttype", "atomic", "immutable", "meta", "noexport", "hidden"};
			return Known;
		}

		const std::set<std::string>& KnownEnumSpecifiers()
		{
			static const std::set<std::string> Known = {"blueprinttype", "meta", "flags"};
			return Known;
		}

		const std::set<std::string>& KnownPropertySpecifiers()
		{
			static const std::set<std::string> Known = {
				"editanywhere", "editdefaultsonly", "editinstanceonly", "visibleanywhere", "visibledefaultsonly", "visibleinstanceonly",
				"blueprintreadwrite", "blueprintreadonly", "blueprintassignable", "blueprintcallable", "blueprintauthorityonly",
				"blueprintgetter", "blueprintsetter", "config", "globalconfig", "transient", "duplicatetransient", "nonpietransient",
				"nonpieduplicatetransient", "nontransactional", "instanced", "export", "editfixedsize", "simpledisplay",
				"advanceddisplay", "category", "meta", "savegame", "assetregistrysearchable", "interp", "noclear", "replicated",
				"replicatedusing", "notreplicated", "textexporttransient", "skipserialization", "setter", "getter"};
			return Known;
		}

		const std::set<std::string>& KnownFunctionSpecifiers()
		{
			static const std::set<std::string> Known = {
				"blueprintcallable", "blueprintpure", "blueprintnativeevent", "blueprintimplementableevent", "blueprintauthorityonly",
				"blueprintcosmetic", "callineditor", "category", "meta", "exec", "sealedevent", "blueprintinternaluseonly",
				"blueprintgetter", "blueprintsetter", "const"};
			return Known;
		}

		const std::map<std::string, int>& ParamCountWords()
		{
			// These are the macro name endings after the underscore. A name without such an ending
			// means no parameters and is handled by ParseDelegate before it looks here.
			static const std::map<std::string, int> Words = {
				{"OneParam", 1}, {"TwoParams", 2}, {"ThreeParams", 3}, {"FourParams", 4}, {"FiveParams", 5},
				{"SixParams", 6}, {"SevenParams", 7}, {"EightParams", 8}, {"NineParams", 9}};
			return Words;
		}

		// Works on a token list that must end with an End token and must not change while the
		// parser runs: references returned by Peek and Next stay in use after the cursor has moved
		// on. Methods that return bool leave the cursor after what they read on success; on
		// failure its position has no meaning, since the parse stops.
		class FParser
		{
		public:
			FParser(const std::string& InPath, std::vector<FToken>& InTokens, FHeaderDecl& InHeader, FDiagnostic& InError)
				: Path(InPath), Tokens(InTokens), Header(InHeader), Error(InError)
			{
			}

			// Walks global scope and counts the braces of namespaces, functions and unmarked
			// classes. The braces of marked types do not reach this count, because ParseEnum and
			// ParseClass consume them. Unrecognised tokens are stepped over, so ordinary C++
			// between marked declarations needs no understanding.
			bool Run()
			{
				bool bSeenGeneratedInclude = false;
				int ScopeDepth = 0;
				const std::string GeneratedName = Header.BaseName + ".generated.h";
				while (Peek().Kind != ETokenKind::End)
				{
					const FToken& Token = Peek();
					if (Token.Kind == ETokenKind::End)
					{
						break;
					}
					if (Token.Kind == ETokenKind::Directive)
					{
						if (Token.Text.starts_with("include"))
						{
							std::string Included = IncludedName(Token.Text);
							// The last path component alone is compared, so "Sub/Foo.generated.h"
							// also counts as the header's own include when the base name is Foo.
							// Once that include has been seen, a different include after it is an
							// error.
							std::string IncludedFile = Included.substr(Included.find_last_of('/') == std::string::npos ? 0 : Included.find_last_of('/') + 1);
							if (IncludedFile == GeneratedName)
							{
								bSeenGeneratedInclude = true;
								Header.bIncludesGeneratedHeader = true;
							}
							else if (IncludedFile.ends_with(".generated.h"))
							{
								return Fail(Token.Line, "includes " + IncludedFile + "; a header includes only its own " + GeneratedName);
							}
							else if (bSeenGeneratedInclude)
							{
								return Fail(Token.Line, GeneratedName + " must be the last #include of the header");
							}
						}
						Next();
						continue;
					}
					// Tested before the individual markers so that a marked type in a namespace,
					// or a UPROPERTY in an unmarked class, is reported by its scope and not
					// parsed.
					if (IsMarker(Token) && ScopeDepth > 0)
					{
						return Fail(Token.Line, Token.Text + " must be used at global scope, outside namespaces, classes and functions");
					}
					if (Token.Is("UENUM"))
					{
						if (!RequireGeneratedInclude(bSeenGeneratedInclude, Token))
						{
							return false;
						}
						if (!ParseEnum())
						{
							return false;
						}
						continue;
					}
					if (Token.Is("USTRUCT") || Token.Is("UCLASS"))
					{
						if (!RequireGeneratedInclude(bSeenGeneratedInclude, Token))
						{
							return false;
						}
						if (!ParseClass(Token.Is("USTRUCT")))
						{
							return false;
						}
						continue;
					}
					if (Token.Is("UINTERFACE"))
					{
						return Fail(Token.Line, "UINTERFACE is not supported; declare an abstract UCLASS instead");
					}
					if (Token.Is("UDELEGATE"))
					{
						// The specifiers are read to move past them and are then dropped. The
						// delegate macro itself stays unread, and the next round of the loop
						// parses it; the check below makes sure that it is there.
						Next();
						std::vector<FSpecifier> Ignored;
						if (!ParseSpecifiers(Ignored))
						{
							return false;
						}
						if (!Peek().IsIdentifier() || !Peek().Text.starts_with("DECLARE_DYNAMIC_"))
						{
							return Fail(Peek().Line, "UDELEGATE must be followed by a DECLARE_DYNAMIC_ delegate declaration");
						}
						continue;
					}
					if (Token.IsIdentifier() && Token.Text.starts_with("DECLARE_DYNAMIC_"))
					{
						if (!RequireGeneratedInclude(bSeenGeneratedInclude, Token))
						{
							return false;
						}
						FDelegateDecl Delegate;
						if (!ParseDelegate(std::string(), Delegate))
						{
							return false;
						}
						Header.Delegates.push_back(std::move(Delegate));
						continue;
					}
					// Markers with a meaning at global scope have been handled above, so what
					// arrives here, such as UPROPERTY or GENERATED_BODY, belongs inside a class
					// body.
					if (IsMarker(Token))
					{
						return Fail(Token.Line, Token.Text + " is only allowed inside the body of a UCLASS or USTRUCT");
					}
					if (Token.Is("{"))
					{
						++ScopeDepth;
					}
					else if (Token.Is("}"))
					{
						--ScopeDepth;
						if (ScopeDepth < 0)
						{
							return Fail(Token.Line, "unbalanced '}'");
						}
					}
					Next();
				}
				return true;
			}

		private:
			const std::string& Path;
			std::vector<FToken>& Tokens;
			FHeaderDecl& Header;
			FDiagnostic& Error;
			size_t Pos = 0;

			// Looking past the end yields the End token, so callers can test Peek(1) without
			// checking bounds.
			const FToken& Peek(size_t Offset = 0) const
			{
				return Tokens[std::min(Pos + Offset, Tokens.size() - 1)];
			}

			// The cursor does not move past the End token; at the end of the list the same token
			// is returned again. A loop that calls this until it finds some token must therefore
			// test for End as well, or it would run forever.
			const FToken& Next()
			{
				const FToken& Token = Tokens[Pos];
				if (Pos + 1 < Tokens.size())
				{
					++Pos;
				}
				return Token;
			}

			bool Accept(std::string_view Text)
			{
				if (Peek().Is(Text))
				{
					Next();
					return true;
				}
				return false;
			}

			bool Expect(std::string_view Text, const std::string& Context)
			{
				if (Accept(Text))
				{
					return true;
				}
				return Fail(Peek().Line, "expected '" + std::string(Text) + "' " + Context + ", found '" + Describe(Peek()) + "'");
			}

			static std::string Describe(const FToken& Token)
			{
				return Token.Kind == ETokenKind::End ? std::string("end of file") : Token.Text;
			}

			// Returns false in all cases, so callers can report and leave in a single return
			// statement.
			bool Fail(int Line, const std::string& Message)
			{
				Error.Path = Path;
				Error.Line = Line;
				Error.Message = Message;
				return false;
			}

			bool RequireGeneratedInclude(bool bSeen, const FToken& Token)
			{
				if (!bSeen)
				{
					return Fail(Token.Line, Token.Text + " needs #include \"" + Header.BaseName + ".generated.h\" as the last include before it");
				}
				return true;
			}

			// Given include "A/B.h" it returns A/B.h. An include that names a macro has no quote
			// or bracket and gives an empty string, as does an unclosed one.
			static std::string IncludedName(const std::string& Directive)
			{
				size_t Open = Directive.find_first_of("\"<");
				if (Open == std::string::npos)
				{
					return std::string();
				}
				char Close = Directive[Open] == '"' ? '"' : '>';
				size_t End = Directive.find(Close, Open + 1);
				return End == std::string::npos ? std::string() : Directive.substr(Open + 1, End - Open - 1);
			}

			// Skips a bracketed group starting at the current opening token; returns the closing token's line.
			bool SkipBalanced(int* OutCloseLine = nullptr)
			{
				// The current token must be an opening bracket; an ordinary token would be
				// consumed alone and reported as success. The stack holds the closers still
				// expected, so '(]' is refused as well as a missing end. On success the cursor is
				// one past the closer, which is why callers use Pos - 1 as its index. Angle
				// brackets are not tracked.
				const FToken& Open = Peek();
				std::vector<char> Stack;
				do
				{
					const FToken& Token = Peek();
					if (Token.Kind == ETokenKind::End)
					{
						return Fail(Open.Line, "'" + Open.Text + "' is never closed");
					}
					if (Token.Kind == ETokenKind::Punct)
					{
						char C = Token.Text.size() == 1 ? Token.Text[0] : '\0';
						if (C == '(' || C == '[' || C == '{')
						{
							Stack.push_back(C == '(' ? ')' : C == '[' ? ']' : '}');
						}
						else if (C == ')' || C == ']' || C == '}')
						{
							if (Stack.empty() || Stack.back() != C)
							{
								return Fail(Token.Line, std::string("unbalanced '") + C + "'");
							}
							Stack.pop_back();
							if (Stack.empty() && OutCloseLine)
							{
								*OutCloseLine = Token.Line;
							}
						}
					}
					Next();
				} while (!Stack.empty());
				return true;
			}

			// Drops the outer quotes and each escaping backslash, so "a\"b" becomes a"b. Text
			// without plain quotes at both ends, such as an identifier or a number, comes back
			// unchanged.
			static std::string Unquote(const std::string& Text)
			{
				if (Text.size() >= 2 && Text.front() == '"' && Text.back() == '"')
				{
					std::string Out;
					for (size_t I = 1; I + 1 < Text.size(); ++I)
					{
						if (Text[I] == '\\' && I + 2 < Text.size())
						{
							++I;
						}
						Out += Text[I];
					}
					return Out;
				}
				return Text;
			}

			// Reads "( Key, Key = Value, Key = (A, B), meta = (...) )".
			bool ParseSpecifiers(std::vector<FSpecifier>& Out)
			{
				// Serves the reflection macros as well as UMETA and UPARAM; checking the keys is
				// left to the caller. An empty list is accepted, and so is a comma before the
				// closing parenthesis, because the loop tests for ')' again after each comma.
				if (!Expect("(", "after the reflection macro"))
				{
					return false;
				}
				while (!Peek().Is(")"))
				{
					const FToken& KeyToken = Peek();
					if (!KeyToken.IsIdentifier())
					{
						return Fail(KeyToken.Line, "expected a specifier name, found '" + Describe(KeyToken) + "'");
					}
					FSpecifier Specifier;
					Specifier.Key = Next().Text;
					if (Accept("="))
					{
						Specifier.bHasValue = true;
						if (Peek().Is("("))
						{
							size_t Start = Pos;
							if (!SkipBalanced())
							{
								return false;
							}
							// Takes the tokens strictly between the parentheses and puts a space
							// after each one. Quotes are kept here, unlike in the single-value
							// form: meta = (DisplayName = "X") gives the value DisplayName = "X"
							// with a trailing space.
							for (size_t I = Start + 1; I + 1 < Pos; ++I)
							{
								Specifier.Value += Tokens[I].Text;
								Specifier.Value += ' ';
							}
						}
						else
						{
							// A value is one token, or a dotted/qualified run such as /Script/Foo.Bar without quotes.
							std::string Value;
							// Pieces are joined without a separator, so the unquoted Foo|Bar
							// arrives as Foo|Bar. The End test is needed because Next stays on the
							// last token of an unclosed list.
							while (!Peek().Is(",") && !Peek().Is(")") && Peek().Kind != ETokenKind::End)
							{
								Value += Unquote(Next().Text);
							}
							Specifier.Value = Value;
						}
					}
					Out.push_back(std::move(Specifier));
					if (!Accept(","))
					{
						break;
					}
				}
				return Expect(")", "to close the specifier list");
			}

			// Lowers the key for the lookup but reports it as written. The line is that of the
			// macro, even when the list spans several lines.
			bool CheckSpecifiers(const std::vector<FSpecifier>& Specifiers, const std::set<std::string>& Known, const char* What, int Line)
			{
				for (const FSpecifier& Specifier : Specifiers)
				{
					if (!Known.count(Lower(Specifier.Key)))
					{
						return Fail(Line, "unknown " + std::string(What) + " specifier '" + Specifier.Key + "'");
					}
				}
				return true;
			}

			// Accepts 'enum EFoo : uint8', 'enum class EFoo' and 'namespace EFoo { enum Type :
			// uint8 { ... }; }'. In the last form the model's name is EFoo while the C++ type is
			// EFoo::Type, and one more '}' has to be consumed after the enum's own semicolon.
			bool ParseEnum()
			{
				int Line = Next().Line; // UENUM
				FEnumDecl Enum;
				Enum.Line = Line;
				if (!ParseSpecifiers(Enum.Specifiers) || !CheckSpecifiers(Enum.Specifiers, KnownEnumSpecifiers(), "UENUM", Line))
				{
					return false;
				}
				bool bNamespace = false;
				if (Accept("namespace"))
				{
					bNamespace = true;
					if (!Peek().IsIdentifier())
					{
						return Fail(Peek().Line, "expected the enum's namespace name");
					}
					Enum.Name = Next().Text;
					if (!Expect("{", "after the enum namespace") || !Expect("enum", "inside the enum namespace"))
					{
						return false;
					}
					if (!Accept("Type"))
					{
						return Fail(Peek().Line, "a namespaced UENUM declares 'enum Type'");
					}
					Enum.Form = EEnumForm::Namespaced;
					Enum.CppType = Enum.Name + "::Type";
				}
				else
				{
					if (!Expect("enum", "after UENUM(...)"))
					{
						return false;
					}
					Enum.Form = Accept("class") ? EEnumForm::EnumClass : EEnumForm::Regular;
					if (!Peek().IsIdentifier())
					{
						return Fail(Peek().Line, "expected the enum's name");
					}
					Enum.Name = Next().Text;
					Enum.CppType = Enum.Name;
				}
				if (Accept(":"))
				{
					// Several words are joined with spaces, so 'unsigned char' is kept whole.
					while (Peek().IsIdentifier())
					{
						if (!Enum.Underlying.empty())
						{
							Enum.Underlying += ' ';
						}
						Enum.Underlying += Next().Text;
					}
				}
				// An enum class may leave its underlying type out, as the language then fixes it
				// to int. For the other two forms the compiler would pick the type, so it has to
				// be spelled out.
				if (Enum.Underlying.empty() && Enum.Form != EEnumForm::EnumClass)
				{
					return Fail(Line, "UENUM " + Enum.Name + " needs an underlying type (enum " + std::string(bNamespace ? "Type" : Enum.Name) + " : uint8)");
				}
				if (Enum.Name.empty() || Enum.Name[0] != 'E')
				{
					return Fail(Line, "enum names start with E: " + Enum.Name);
				}
				if (!Expect("{", "to open the enum body"))
				{
					return false;
				}
				while (!Peek().Is("}"))
				{
					const FToken& NameToken = Peek();
					if (!NameToken.IsIdentifier())
					{
						return Fail(NameToken.Line, "expected an enumerator name, found '" + Describe(NameToken) + "'");
					}
					FEnumeratorDecl Enumerator;
					Enumerator.Name = Next().Text;
					Enumerator.Line = NameToken.Line;
					// Runs to the ',' or '}' that ends the enumerator. Bracketed groups are
					// skipped whole, so the comma in 'A = MAKE(1, 2)' does not end it early. The
					// value is not stored, and UMETA contributes only its DisplayName.
					while (!Peek().Is(",") && !Peek().Is("}"))
					{
						if (Peek().Is("UMETA"))
						{
							Next();
							std::vector<FSpecifier> Meta;
							if (!ParseSpecifiers(Meta))
							{
								return false;
							}
							if (const FSpecifier* Display = FindSpecifier(Meta, "DisplayName"))
							{
								Enumerator.DisplayName = Display->Value;
							}
							continue;
						}
						if (Peek().Kind == ETokenKind::End)
						{
							return Fail(NameToken.Line, "the enum body is never closed");
						}
						if (Peek().Is("(") || Peek().Is("["))
						{
							if (!SkipBalanced())
							{
								return false;
							}
							continue;
						}
						Next(); // the value expression; the compiler computes it
					}
					Enum.Enumerators.push_back(std::move(Enumerator));
					Accept(",");
				}
				Next(); // }
				if (!Expect(";", "after the enum body"))
				{
					return false;
				}
				if (bNamespace && !Expect("}", "to close the enum namespace"))
				{
					return false;
				}
				Header.Enums.push_back(std::move(Enum));
				return true;
			}

			// Reads the specifiers, the head with its bases, and then the body up to the closing
			// '};'. The class joins the header model only after the whole body has parsed and a
			// GENERATED_BODY was found, so a failure leaves no half-read class in the list.
			bool ParseClass(bool bStruct)
			{
				const FToken& Macro = Next();
				FClassDecl Class;
				Class.bStruct = bStruct;
				Class.Line = Macro.Line;
				if (!ParseSpecifiers(Class.Specifiers)
					|| !CheckSpecifiers(Class.Specifiers, bStruct ? KnownStructSpecifiers() : KnownClassSpecifiers(), Macro.Text.c_str(), Macro.Line))
				{
					return false;
				}
				if (!Accept(bStruct ? "struct" : "class"))
				{
					// The other keyword is tolerated, as C++ treats class and struct alike apart
					// from default access. Whether the type is handled as a struct depends on the
					// macro, not on this keyword.
					if (!Accept(bStruct ? "class" : "struct"))
					{
						return Fail(Peek().Line, std::string("expected '") + (bStruct ? "struct" : "class") + "' after " + Macro.Text + "(...)");
					}
				}
				// Export macros (MODULE_API) and attributes come before the name.
				while (true)
				{
					if (Peek().IsIdentifier() && Peek().Text.ends_with("_API"))
					{
						Next();
						continue;
					}
					if (Peek().Is("alignas") || Peek().Is("UE_DEPRECATED"))
					{
						Next();
						if (!SkipBalanced())
						{
							return false;
						}
						continue;
					}
					// An attribute's double bracket needs no special case: the skip starts at the
					// outer '[' and balances the inner one.
					if (Peek().Is("["))
					{
						if (!SkipBalanced())
						{
							return false;
						}
						continue;
					}
					break;
				}
				if (!Peek().IsIdentifier())
				{
					return Fail(Peek().Line, "expected the name of the " + std::string(bStruct ? "struct" : "class"));
				}
				Class.Name = Next().Text;
				Accept("final");
				if (bStruct ? Class.Name[0] != 'F' : !IsObjectClassName(Class.Name))
				{
					return Fail(Class.Line, bStruct ? "USTRUCT names start with F: " + Class.Name : "UCLASS names start with U or A: " + Class.Name);
				}
				if (Accept(":"))
				{
					// Only the first base becomes Super; further bases are read to get past them
					// and are not stored. Access words and virtual are dropped before each name.
					bool bFirst = true;
					while (true)
					{
						while (Peek().Is("public") || Peek().Is("protected") || Peek().Is("private") || Peek().Is("virtual"))
						{
							Next();
						}
						std::string Base;
						while (Peek().IsIdentifier() || Peek().Is("::"))
						{
							Base += Next().Text;
						}
						if (Base.empty())
						{
							return Fail(Peek().Line, "expected a base class name");
						}
						if (Peek().Is("<"))
						{
							// A template base is copied token by token until its angle brackets
							// balance. This works for nested lists because the lexer delivers '>>'
							// as two separate tokens.
							int Depth = 0;
							do
							{
								if (Peek().Is("<"))
								{
									++Depth;
								}
								else if (Peek().Is(">"))
								{
									--Depth;
								}
								else if (Peek().Kind == ETokenKind::End)
								{
									return Fail(Class.Line, "unterminated base class template");
								}
								Base += Next().Text;
							} while (Depth > 0);
						}
						if (bFirst)
						{
							Class.Super = Base;
						}
						bFirst = false;
						if (!Accept(","))
						{
							break;
						}
					}
				}
				// Requiring a base keeps the next test meaningful, since an empty name would be
				// reported there as a wrong base. A struct may do without a base.
				if (!bStruct && Class.Super.empty())
				{
					return Fail(Class.Line, "UCLASS " + Class.Name + " needs a base class (UObject or one of its subclasses)");
				}
				if (!bStruct && !IsObjectClassName(Class.Super))
				{
					return Fail(Class.Line, "the first base of " + Class.Name + " must be a UObject class, not " + Class.Super);
				}
				if (bStruct && !Class.Super.empty() && Class.Super[0] != 'F')
				{
					return Fail(Class.Line, "the base of USTRUCT " + Class.Name + " must be a USTRUCT, not " + Class.Super);
				}
				if (!Expect("{", "to open the body of " + Class.Name))
				{
					return false;
				}
				// Follows the language defaults and is updated at each access label. The value
				// current at a marked property or function is stored with it, so labels have to be
				// handled before members are parsed.
				std::string Access = bStruct ? "public" : "private";
				bool bBody = false;
				while (true)
				{
					const FToken& Token = Peek();
					if (Token.Kind == ETokenKind::End)
					{
						return Fail(Class.Line, "the body of " + Class.Name + " is never closed");
					}
					if (Token.Is("}"))
					{
						Next();
						if (!Expect(";", "after the body of " + Class.Name))
						{
							return false;
						}
						break;
					}
					if (Token.Kind == ETokenKind::Directive || Token.Is(";"))
					{
						Next();
						continue;
					}
					if ((Token.Is("public") || Token.Is("protected") || Token.Is("private")) && Peek(1).Is(":"))
					{
						Access = Token.Text;
						Next();
						Next();
						continue;
					}
					if (Token.Is("GENERATED_BODY") || Token.Is("GENERATED_UCLASS_BODY") || Token.Is("GENERATED_USTRUCT_BODY"))
					{
						if (bBody)
						{
							return Fail(Token.Line, Class.Name + " has more than one GENERATED_BODY()");
						}
						if (Token.Is("GENERATED_UCLASS_BODY") && bStruct)
						{
							return Fail(Token.Line, "GENERATED_UCLASS_BODY() in a USTRUCT; use GENERATED_BODY()");
						}
						bBody = true;
						Class.bLegacyClassBody = Token.Is("GENERATED_UCLASS_BODY");
						// The line range of the macro is recorded, since its argument list may end
						// on a later line than it starts. The first line comes from the macro name
						// and the last from the closing parenthesis.
						Class.BodyFirstLine = Token.Line;
						Next();
						if (!Peek().Is("("))
						{
							return Fail(Token.Line, "expected '(' after " + Token.Text);
						}
						if (!SkipBalanced(&Class.BodyLastLine))
						{
							return false;
						}
						Accept(";");
						// The macro leaves classes private and structs public, as the engine's does.
						Access = bStruct ? "public" : (Class.bLegacyClassBody ? "public" : "private");
						continue;
					}
					if (Token.Is("UPROPERTY"))
					{
						if (!ParseProperty(Class, Access))
						{
							return false;
						}
						continue;
					}
					if (Token.Is("UFUNCTION"))
					{
						if (bStruct)
						{
							return Fail(Token.Line, "UFUNCTION is not allowed in a USTRUCT");
						}
						if (!ParseFunction(Class, Access))
						{
							return false;
						}
						continue;
					}
					if (Token.IsIdentifier() && Token.Text.starts_with("DECLARE_DYNAMIC_"))
					{
						FDelegateDecl Delegate;
						if (!ParseDelegate(Class.Name, Delegate))
						{
							return false;
						}
						Header.Delegates.push_back(std::move(Delegate));
						continue;
					}
					// Reported here with a clear message; otherwise SkipDeclaration would meet the
					// marker and complain about an unreadable declaration.
					if (Token.Is("UCLASS") || Token.Is("USTRUCT") || Token.Is("UENUM") || Token.Is("UINTERFACE"))
					{
						return Fail(Token.Line, Token.Text + " cannot be nested inside " + Class.Name);
					}
					if (!SkipDeclaration(Class))
					{
						return false;
					}
				}
				// The missing macro is noticed only once the body has ended, because it may stand
				// anywhere among the members.
				if (!bBody)
				{
					return Fail(Class.Line, Class.Name + " needs GENERATED_BODY() in its body");
				}
				Header.Classes.push_back(std::move(Class));
				return true;
			}

			// Skips one member declaration that carries no reflection markup, noting the names it declares.
			bool SkipDeclaration(FClassDecl& Class)
			{
				// Steps through one declaration without building a model of it. It ends at ';',
				// after a function body, or before the '}' of the class, which the caller
				// consumes. The flags record what came before the current token, because the
				// meaning of '{' depends on it. Previous points to the last token passed, or to
				// the closer of a group just skipped.
				const int StartLine = Peek().Line;
				bool bFunction = false;
				bool bAssign = false;
				bool bInitList = false;
				bool bStatic = false;
				const FToken* Previous = nullptr;
				bool bFirst = true;
				while (true)
				{
					const FToken& Token = Peek();
					if (Token.Kind == ETokenKind::End)
					{
						return Fail(StartLine, "the declaration is never finished");
					}
					if (IsMarker(Token))
					{
						// Reaching a marker means the skipped text had no recognisable end. Going
						// on would swallow the marked member without a word, so the parse fails
						// and names both lines.
						return Fail(StartLine, "cannot read the declaration at line " + std::to_string(StartLine) + " that precedes " + Token.Text + " (line " + std::to_string(Token.Line) + ")");
					}
					if (Token.Is("}"))
					{
						return true; // end of the class body; the caller reports a missing ';' if any
					}
					if (Token.Is(";"))
					{
						Next();
						return true;
					}
					if (bFirst && Token.IsIdentifier() && IsMacroLike(Token.Text))
					{
						// A macro on its own line (PRAGMA_..._WARNINGS) or a macro declaration (DECLARE_DELEGATE(...)).
						if (!Peek(1).Is("("))
						{
							// The macro is consumed as a declaration of its own. For 'FORCEINLINE
							// int32 GetA()' that removes FORCEINLINE, and the next call reads the
							// rest as an ordinary function.
							Next();
							return true;
						}
						// These macros may stand without a semicolon, so the closing parenthesis
						// ends them. Other macros with arguments go through the general path and
						// run on to a ';' or a body.
						if (Token.Text.starts_with("DECLARE_") || Token.Text.starts_with("GENERATED_") || Token.Text.starts_with("UE_DECLARE"))
						{
							Next();
							if (!SkipBalanced())
							{
								return false;
							}
							Accept(";");
							return true;
						}
					}
					bFirst = false;
					if (Token.Is("static"))
					{
						bStatic = true;
					}
					if (Token.Is("("))
					{
						// The first '(' before any '=' follows a function's name. Later groups,
						// such as noexcept(...) or member initialisers, must not replace it, and a
						// call in a field initialiser is ruled out by bAssign. A symbolic operator
						// has no identifier before the '(' and records no name.
						if (!bAssign && !bFunction)
						{
							bFunction = true;
							if (Previous && Previous->IsIdentifier())
							{
								// A destructor is recorded as ~Name, so that Name alone means a constructor.
								const bool bDestructor = Pos >= 2 && Tokens[Pos - 2].Is("~");
								Class.MemberNames.insert(bDestructor ? "~" + Previous->Text : Previous->Text);
								if (Previous->Text == "AddReferencedObjects" && bStatic)
								{
									Class.bDeclaresAddReferencedObjects = true;
								}
							}
						}
						Previous = &Token;
						if (!SkipBalanced())
						{
							return false;
						}
						Previous = &Tokens[Pos - 1];
						continue;
					}
					if (Token.Is("["))
					{
						if (!SkipBalanced())
						{
							return false;
						}
						Previous = &Tokens[Pos - 1];
						continue;
					}
					if (Token.Is("="))
					{
						bAssign = true;
					}
					// In 'Foo() : A(1)' the colon follows the ')' of the parameter list, which
					// marks a constructor's initialiser list. A colon before any parameter list,
					// as in a bit-field or a base clause, is ignored.
					if (Token.Is(":") && bFunction && Previous && (Previous->Is(")") || Previous->IsIdentifier()))
					{
						bInitList = true;
					}
					if (Token.Is("{"))
					{
						// Tells a function body from a braced initialiser. In 'Foo() : A(1), B{2}
						// {}' the first brace follows the identifier B, so it is skipped and
						// reading goes on; the second follows '}' and is the body. Without a
						// function before it, as in 'int32 X{5};' or a nested struct, the
						// declaration runs on to its semicolon.
						bool bBodyBrace = bFunction && !bAssign && (!bInitList || (Previous && (Previous->Is(")") || Previous->Is("}"))));
						if (!SkipBalanced())
						{
							return false;
						}
						Previous = &Tokens[Pos - 1];
						if (bBodyBrace)
						{
							Accept(";");
							return true;
						}
						continue;
					}
					Previous = &Token;
					Next();
				}
			}

			// Reads the tokens of a type up to (not including) the declarator name.
			bool ParseTypeTokens(size_t Begin, size_t End, FTypeRef& Out, int Line)
			{
				// The type must fill the range exactly; a leftover token means syntax the type
				// reader does not know. Text is rebuilt from the parsed parts, so 'FString const&'
				// and 'const FString&' both end up as 'const FString&'.
				size_t Cursor = Begin;
				if (!ParseTypeAt(Cursor, End, Out, Line))
				{
					return false;
				}
				if (Cursor != End)
				{
					return Fail(Line, "cannot read the type '" + JoinTokens(Begin, End) + "'");
				}
				Out.Text = TypeToString(Out, false);
				return true;
			}

			// Used for messages. A space goes between two identifiers and nowhere else, so 'const
			// FString&' reads as it was written.
			std::string JoinTokens(size_t Begin, size_t End) const
			{
				std::string Text;
				for (size_t I = Begin; I < End; ++I)
				{
					if (!Text.empty() && Tokens[I].IsIdentifier() && (Tokens[I - 1].IsIdentifier()))
					{
						Text += ' ';
					}
					Text += Tokens[I].Text;
				}
				return Text;
			}

			// Reads one type starting at Cursor and leaves Cursor behind it, which lets template
			// arguments recurse through the same code. The order is fixed: leading qualifiers,
			// name, arguments, trailing const, stars, reference. Elaborated keywords are dropped,
			// so 'class UFoo*' is stored as UFoo with pointer depth 1. Tokens that do not fit are
			// left for the caller to judge.
			bool ParseTypeAt(size_t& Cursor, size_t End, FTypeRef& Out, int Line)
			{
				auto At = [&](size_t I) -> const FToken& { return Tokens[std::min(I, Tokens.size() - 1)]; };
				while (Cursor < End && (At(Cursor).Is("const") || At(Cursor).Is("class") || At(Cursor).Is("struct") || At(Cursor).Is("enum") || At(Cursor).Is("typename") || At(Cursor).Is("volatile")))
				{
					if (At(Cursor).Is("const"))
					{
						Out.bConst = true;
					}
					if (At(Cursor).Is("volatile"))
					{
						return Fail(Line, "volatile types cannot be reflected");
					}
					++Cursor;
				}
				// Builtin types of several words are collected into one name, such as 'unsigned
				// int'. They are read here although they cannot be reflected, so that
				// ValidatePropertyType can name the type to use in their place.
				static const std::set<std::string> Builtins = {"unsigned", "signed", "long", "short", "char", "int"};
				if (Cursor < End && At(Cursor).IsIdentifier() && Builtins.count(At(Cursor).Text))
				{
					while (Cursor < End && At(Cursor).IsIdentifier() && Builtins.count(At(Cursor).Text))
					{
						if (!Out.Name.empty())
						{
							Out.Name += ' ';
						}
						Out.Name += At(Cursor++).Text;
					}
				}
				else
				{
					if (Cursor < End && At(Cursor).Is("::"))
					{
						++Cursor;
					}
					if (Cursor >= End || !At(Cursor).IsIdentifier())
					{
						return Fail(Line, "expected a type name");
					}
					Out.Name = At(Cursor++).Text;
					while (Cursor + 1 < End && At(Cursor).Is("::") && At(Cursor + 1).IsIdentifier())
					{
						Out.Name += "::" + At(Cursor + 1).Text;
						Cursor += 2;
					}
					if (Cursor < End && At(Cursor).Is("<"))
					{
						// Each nested call stops at the ',' or '>' it does not understand, and
						// this level consumes it. For TMap<FName, TArray<int32>> the inner call
						// takes the first '>' and this one takes the second.
						++Cursor;
						while (true)
						{
							FTypeRef Arg;
							if (Cursor < End && (At(Cursor).Kind == ETokenKind::Number))
							{
								return Fail(Line, "template arguments other than types cannot be reflected (" + Out.Name + ")");
							}
							if (!ParseTypeAt(Cursor, End, Arg, Line))
							{
								return false;
							}
							Arg.Text = TypeToString(Arg, false);
							Out.Args.push_back(std::move(Arg));
							if (Cursor < End && At(Cursor).Is(","))
							{
								++Cursor;
								continue;
							}
							if (Cursor < End && At(Cursor).Is(">"))
							{
								++Cursor;
								break;
							}
							return Fail(Line, "cannot read the template arguments of " + Out.Name);
						}
					}
				}
				if (Cursor < End && At(Cursor).Is("const"))
				{
					// A const after the name means the same as one before it. With a pointer,
					// bConst describes the object pointed to.
					Out.bConst = true;
					++Cursor;
				}
				while (Cursor < End && At(Cursor).Is("*"))
				{
					++Out.PointerDepth;
					++Cursor;
					if (Cursor < End && At(Cursor).Is("const"))
					{
						++Cursor; // a const pointer behaves as the pointer itself here
					}
				}
				if (Cursor < End && (At(Cursor).Is("&") || At(Cursor).Is("&&")))
				{
					if (At(Cursor).Is("&&"))
					{
						return Fail(Line, "rvalue references cannot be reflected");
					}
					Out.bReference = true;
					++Cursor;
				}
				return true;
			}

			// Finds the end of a declarator's type: the index of the name token.
			bool FindDeclaratorName(size_t Begin, const std::set<std::string>& Terminators, size_t& OutName, size_t& OutEnd, int Line)
			{
				// Scans to the first terminator outside angle brackets, or to a '(' there, and
				// takes the token before it as the name. In 'TMap<FName, int32> Counts = ...' the
				// comma lies at depth 1 and is ignored, '=' stops the scan and Counts is the name.
				// OutEnd is the index of the stopping token, which tells the caller what kind of
				// declaration it has.
				int Angle = 0;
				size_t Cursor = Begin;
				while (true)
				{
					const FToken& Token = Tokens[Cursor];
					if (Token.Kind == ETokenKind::End)
					{
						return Fail(Line, "the declaration is never finished");
					}
					if (Token.Is("<"))
					{
						++Angle;
					}
					else if (Token.Is(">"))
					{
						--Angle;
					}
					else if (Angle == 0 && Token.Kind == ETokenKind::Punct && Terminators.count(Token.Text))
					{
						break;
					}
					else if (Token.Is("(") && Angle == 0)
					{
						break;
					}
					++Cursor;
				}
				if (Cursor == Begin || !Tokens[Cursor - 1].IsIdentifier())
				{
					return Fail(Line, "expected a name in the declaration");
				}
				OutName = Cursor - 1;
				OutEnd = Cursor;
				return true;
			}

			// Finds the name first and then reads the type from the tokens before it, because a
			// type's length is not known in advance. The property is stored only after its type
			// has been validated and its semicolon reached.
			bool ParseProperty(FClassDecl& Class, const std::string& Access)
			{
				const FToken& Macro = Next();
				FPropertyDecl Property;
				Property.Line = Macro.Line;
				Property.Access = Access;
				if (!ParseSpecifiers(Property.Specifiers) || !CheckSpecifiers(Property.Specifiers, KnownPropertySpecifiers(), "UPROPERTY", Macro.Line))
				{
					return false;
				}
				while (Peek().Is("UE_DEPRECATED"))
				{
					Next();
					if (!SkipBalanced())
					{
						return false;
					}
				}
				if (Peek().Is("static"))
				{
					return Fail(Macro.Line, "static members cannot be UPROPERTYs");
				}
				Accept("mutable");
				size_t Begin = Pos;
				size_t NameIndex = 0;
				size_t End = 0;
				// ':' and ',' are among the terminators only so that bit-fields and several names
				// in one declaration can be recognised and refused with their own messages below.
				if (!FindDeclaratorName(Begin, {";", "=", "{", "[", ":", ","}, NameIndex, End, Macro.Line))
				{
					return false;
				}
				if (Tokens[End].Is("("))
				{
					return Fail(Macro.Line, "UPROPERTY on a function; use UFUNCTION");
				}
				if (Tokens[End].Is(":"))
				{
					return Fail(Macro.Line, "bit-field UPROPERTY " + Tokens[NameIndex].Text + " is not supported; declare it as bool");
				}
				if (Tokens[End].Is(","))
				{
					return Fail(Macro.Line, "declare one UPROPERTY per line");
				}
				if (!ParseTypeTokens(Begin, NameIndex, Property.Type, Macro.Line))
				{
					return false;
				}
				Property.Name = Tokens[NameIndex].Text;
				Pos = End;
				if (Peek().Is("["))
				{
					Next();
					// A named constant is refused because its value is not known at this point;
					// preprocessor and constexpr names are not resolved here.
					if (Peek().Kind != ETokenKind::Number || !Peek(1).Is("]"))
					{
						return Fail(Macro.Line, "the size of the fixed array " + Property.Name + " must be a number");
					}
					Property.ArrayDim = std::stoi(Next().Text);
					Next();
				}
				if (Property.Type.bReference)
				{
					return Fail(Macro.Line, "reference members cannot be UPROPERTYs");
				}
				std::string Message;
				// Passing false applies the stricter rule for stored members, under which a bare
				// namespaced enum is not accepted.
				if (!ValidatePropertyType(Property.Type, false, Message))
				{
					return Fail(Macro.Line, "UPROPERTY " + Property.Name + ": " + Message);
				}
				// The initialiser, if any.
				while (!Peek().Is(";"))
				{
					if (Peek().Kind == ETokenKind::End || Peek().Is("}"))
					{
						return Fail(Macro.Line, "expected ';' after UPROPERTY " + Property.Name);
					}
					// Groups are skipped whole, so a ';' inside a lambda body or a brace in an
					// initialiser does not end the property.
					if (Peek().Is("(") || Peek().Is("{") || Peek().Is("["))
					{
						if (!SkipBalanced())
						{
							return false;
						}
						continue;
					}
					Next();
				}
				Next();
				// Properties share the name set with functions, so a lookup there does not tell
				// the two apart.
				Class.MemberNames.insert(Property.Name);
				Class.Properties.push_back(std::move(Property));
				return true;
			}

			// Works on indices between the two parentheses, which the caller has already balanced,
			// and does not rely on the shared cursor. Both () and (void) give an empty list. Each
			// parameter is cut out at a comma of depth 0, then split into an optional UPARAM,
			// type, name and default value.
			bool ParseParams(size_t Open, size_t Close, std::vector<FParamDecl>& Out)
			{
				size_t Cursor = Open + 1;
				if (Cursor == Close)
				{
					return true;
				}
				if (Cursor + 1 == Close && Tokens[Cursor].Is("void"))
				{
					return true;
				}
				while (Cursor < Close)
				{
					// One parameter: up to a ',' at depth 0.
					size_t Start = Cursor;
					int Depth = 0;
					while (Cursor < Close)
					{
						const FToken& Token = Tokens[Cursor];
						if (Token.Is("(") || Token.Is("<") || Token.Is("[") || Token.Is("{"))
						{
							++Depth;
						}
						else if (Token.Is(")") || Token.Is(">") || Token.Is("]") || Token.Is("}"))
						{
							--Depth;
						}
						else if (Token.Is(",") && Depth == 0)
						{
							break;
						}
						++Cursor;
					}
					size_t ParamEnd = Cursor;
					FParamDecl Param;
					Param.Line = Tokens[Start].Line;
					size_t TypeBegin = Start;
					if (Tokens[TypeBegin].Is("UPARAM"))
					{
						// ParseSpecifiers reads at the shared cursor, so the cursor is moved to
						// the UPARAM list and put back afterwards. Without the restore the caller
						// would go on in the middle of the parameters instead of behind them.
						size_t Save = Pos;
						Pos = TypeBegin + 1;
						std::vector<FSpecifier> Specifiers;
						if (!ParseSpecifiers(Specifiers))
						{
							return false;
						}
						TypeBegin = Pos;
						Pos = Save;
						Param.bRefSpecifier = HasSpecifier(Specifiers, "ref");
					}
					size_t DeclEnd = ParamEnd;
					// Only the presence of a default is kept. Cutting the range at '=' makes the
					// name the last token of the declaration.
					for (size_t I = TypeBegin; I < ParamEnd; ++I)
					{
						if (Tokens[I].Is("="))
						{
							DeclEnd = I;
							Param.bHasDefault = true;
							break;
						}
					}
					static const std::set<std::string> Qualifiers = {"const", "class", "struct", "enum", "typename", "unsigned", "signed"};
					size_t NameIndex = DeclEnd - 1;
					// The last token is the name only if a real type precedes it. In 'const
					// FString' only a qualifier does, and in 'EFoo::Type' the token before it is
					// '::', so both count as unnamed. Without this test Type or FString would
					// become the parameter's name.
					bool bNamed = DeclEnd > TypeBegin + 1 && Tokens[NameIndex].IsIdentifier();
					if (bNamed)
					{
						bool bOnlyQualifiersBefore = true;
						for (size_t I = TypeBegin; I < NameIndex; ++I)
						{
							if (!(Tokens[I].IsIdentifier() && Qualifiers.count(Tokens[I].Text)))
							{
								bOnlyQualifiersBefore = false;
							}
						}
						bNamed = !bOnlyQualifiersBefore && !Tokens[NameIndex - 1].Is("::");
					}
					if (!bNamed)
					{
						return Fail(Param.Line, "every parameter of a reflected function needs a name ('" + JoinTokens(TypeBegin, DeclEnd) + "')");
					}
					Param.Name = Tokens[NameIndex].Text;
					if (!ParseTypeTokens(TypeBegin, NameIndex, Param.Type, Param.Line))
					{
						return false;
					}
					Out.push_back(std::move(Param));
					if (Cursor < Close)
					{
						++Cursor; // ,
					}
				}
				return true;
			}

			// Reads leading specifiers, return type and name, parameters, trailing qualifiers and
			// then the end or body of one member function. Whole-function rules, such as those for
			// events and overloads, are checked after the declaration has been consumed, when its
			// specifiers, flags and types are all known.
			bool ParseFunction(FClassDecl& Class, const std::string& Access)
			{
				const FToken& Macro = Next();
				FFunctionDecl Function;
				Function.Line = Macro.Line;
				Function.Access = Access;
				if (!ParseSpecifiers(Function.Specifiers) || !CheckSpecifiers(Function.Specifiers, KnownFunctionSpecifiers(), "UFUNCTION", Macro.Line))
				{
					return false;
				}
				while (true)
				{
					if (Peek().Is("static"))
					{
						Function.bStatic = true;
						Next();
					}
					else if (Peek().Is("virtual"))
					{
						Function.bVirtual = true;
						Next();
					}
					else if (Peek().Is("inline") || Peek().Is("FORCEINLINE") || Peek().Is("FORCENOINLINE") || Peek().Is("explicit")
						|| Peek().Is("constexpr") || Peek().Is("UE_NODISCARD"))
					{
						Next();
					}
					else if (Peek().Is("UE_DEPRECATED") || Peek().Is("["))
					{
						if (Peek().Is("UE_DEPRECATED"))
						{
							Next();
						}
						if (!SkipBalanced())
						{
							return false;
						}
					}
					else
					{
						break;
					}
				}
				size_t Begin = Pos;
				size_t NameIndex = 0;
				size_t End = 0;
				if (!FindDeclaratorName(Begin, {";", "{", "="}, NameIndex, End, Macro.Line))
				{
					return false;
				}
				if (!Tokens[End].Is("("))
				{
					return Fail(Macro.Line, "UFUNCTION on something that is not a function");
				}
				Function.Name = Tokens[NameIndex].Text;
				// With nothing between the specifiers and the name there is no return type, as in
				// a constructor.
				if (NameIndex == Begin)
				{
					return Fail(Macro.Line, "UFUNCTION " + Function.Name + " has no return type (constructors cannot be reflected)");
				}
				if (!ParseTypeTokens(Begin, NameIndex, Function.ReturnType, Macro.Line))
				{
					return false;
				}
				Pos = End;
				// The parameter list is balanced first to learn where it ends. This already moves
				// the cursor behind it, ready for the trailing qualifiers, while ParseParams works
				// on the saved indices.
				size_t Open = Pos;
				if (!SkipBalanced())
				{
					return false;
				}
				size_t Close = Pos - 1;
				if (!ParseParams(Open, Close, Function.Params))
				{
					return false;
				}
				// Trailing qualifiers, then ';' or a body.
				while (true)
				{
					if (Accept("const"))
					{
						Function.bConst = true;
						continue;
					}
					if (Accept("override") || Accept("final") || Accept("noexcept"))
					{
						continue;
					}
					if (Peek().Is("PURE_VIRTUAL"))
					{
						Next();
						if (!SkipBalanced())
						{
							return false;
						}
						continue;
					}
					// Covers '= 0' and '= default'. The semicolon is left in place for the check
					// after the loop.
					if (Accept("="))
					{
						while (!Peek().Is(";") && Peek().Kind != ETokenKind::End)
						{
							Next();
						}
						continue;
					}
					break;
				}
				if (Peek().Is("{"))
				{
					if (!SkipBalanced())
					{
						return false;
					}
					Accept(";");
				}
				else if (!Expect(";", "after the declaration of " + Function.Name))
				{
					return false;
				}
				// The function's kind comes from its specifiers; without an event specifier it
				// keeps its default. The two event kinds exclude each other, and both rule out
				// static and virtual below.
				if (HasSpecifier(Function.Specifiers, "BlueprintNativeEvent"))
				{
					Function.Kind = EFunctionKind::NativeEvent;
				}
				if (HasSpecifier(Function.Specifiers, "BlueprintImplementableEvent"))
				{
					if (Function.Kind == EFunctionKind::NativeEvent)
					{
						return Fail(Macro.Line, Function.Name + " cannot be both BlueprintNativeEvent and BlueprintImplementableEvent");
					}
					Function.Kind = EFunctionKind::ImplementableEvent;
				}
				if (Function.Kind != EFunctionKind::Native && Function.bStatic)
				{
					return Fail(Macro.Line, "Blueprint events cannot be static (" + Function.Name + ")");
				}
				if (Function.Kind != EFunctionKind::Native && Function.bVirtual)
				{
					return Fail(Macro.Line, "Blueprint event " + Function.Name + " must not be virtual; override " + Function.Name + "_Implementation instead");
				}
				std::string Message;
				if (!Function.ReturnType.IsVoid())
				{
					if (Function.ReturnType.bReference)
					{
						return Fail(Macro.Line, Function.Name + " returns a reference; reflected functions return values");
					}
					if (!ValidatePropertyType(Function.ReturnType, true, Message))
					{
						return Fail(Macro.Line, "return type of " + Function.Name + ": " + Message);
					}
				}
				for (const FParamDecl& Param : Function.Params)
				{
					// The return value goes by the name ReturnValue, so a parameter may use that
					// name only when the function returns void.
					if (Param.Name == "ReturnValue" && !Function.ReturnType.IsVoid())
					{
						return Fail(Param.Line, Function.Name + ": a parameter named ReturnValue clashes with the return value");
					}
					if (!ValidatePropertyType(Param.Type, true, Message))
					{
						return Fail(Param.Line, "parameter " + Param.Name + " of " + Function.Name + ": " + Message);
					}
				}
				// Compares with the functions already read from this class, so the second of two
				// equal names is the one reported. Names from base classes are not looked at.
				for (const FFunctionDecl& Other : Class.Functions)
				{
					if (Other.Name == Function.Name)
					{
						return Fail(Macro.Line, "reflected functions cannot be overloaded: " + Function.Name);
					}
				}
				Class.MemberNames.insert(Function.Name);
				Class.Functions.push_back(std::move(Function));
				return true;
			}

			// Takes the macro name apart from left to right, then checks the argument count it
			// implies. DECLARE_DYNAMIC_DELEGATE_RetVal_OneParam loses its prefix, then DELEGATE,
			// then _RetVal, and the remaining _OneParam gives 1. OuterClass is empty for a
			// delegate declared at global scope.
			bool ParseDelegate(const std::string& OuterClass, FDelegateDecl& Out)
			{
				const FToken& Macro = Next();
				Out.FirstLine = Macro.Line;
				Out.OuterClass = OuterClass;
				std::string Rest = Macro.Text.substr(std::string("DECLARE_DYNAMIC_").size());
				// Must come before the general MULTICAST_ test, which would strip that part and
				// end in a message about an unknown macro.
				if (Rest.starts_with("MULTICAST_SPARSE"))
				{
					return Fail(Macro.Line, "sparse dynamic delegates are not supported; use DECLARE_DYNAMIC_MULTICAST_DELEGATE");
				}
				if (Rest.starts_with("MULTICAST_"))
				{
					Out.bMulticast = true;
					Rest = Rest.substr(std::string("MULTICAST_").size());
				}
				if (!Rest.starts_with("DELEGATE"))
				{
					return Fail(Macro.Line, "unknown delegate macro " + Macro.Text);
				}
				Rest = Rest.substr(std::string("DELEGATE").size());
				if (Rest.starts_with("_RetVal"))
				{
					Out.bHasReturn = true;
					Rest = Rest.substr(std::string("_RetVal").size());
				}
				int Expected = 0;
				if (!Rest.empty())
				{
					// The remainder must be an underscore and a known count word. Both a wrong
					// first character and an unknown word lead to end() and the same message.
					auto Found = Rest[0] == '_' ? ParamCountWords().find(Rest.substr(1)) : ParamCountWords().end();
					if (Found == ParamCountWords().end())
					{
						return Fail(Macro.Line, "unknown delegate macro " + Macro.Text);
					}
					Expected = Found->second;
				}
				if (Out.bMulticast && Out.bHasReturn)
				{
					return Fail(Macro.Line, "multicast delegates cannot return a value");
				}
				if (!Peek().Is("("))
				{
					return Fail(Macro.Line, "expected '(' after " + Macro.Text);
				}
				size_t Open = Pos;
				if (!SkipBalanced(&Out.LastLine))
				{
					return false;
				}
				size_t Close = Pos - 1;
				Accept(";");
				// Split the arguments at commas of depth 0.
				std::vector<std::pair<size_t, size_t>> Args;
				size_t Start = Open + 1;
				int Depth = 0;
				// The closing parenthesis ends the last argument, so the loop includes it. Commas
				// inside brackets do not split: TMap<FName, int32> is one argument here, although
				// the preprocessor itself would see two.
				for (size_t I = Open + 1; I <= Close; ++I)
				{
					const FToken& Token = Tokens[I];
					if (I == Close || (Token.Is(",") && Depth == 0))
					{
						Args.emplace_back(Start, I);
						Start = I + 1;
						continue;
					}
					if (Token.Is("(") || Token.Is("<") || Token.Is("["))
					{
						++Depth;
					}
					else if (Token.Is(")") || Token.Is(">") || Token.Is("]"))
					{
						--Depth;
					}
				}
				// Each parameter takes two arguments, a type and a name; the delegate's name adds
				// one and a return type another. TwoParams needs 2 * 2 + 1 = 5, and
				// RetVal_OneParam needs 2 + 1 + 1 = 4. The exact match is what keeps the indexing
				// below in range.
				size_t Needed = static_cast<size_t>(Expected * 2 + 1 + (Out.bHasReturn ? 1 : 0));
				if (Args.size() != Needed)
				{
					return Fail(Macro.Line, Macro.Text + " takes " + std::to_string(Needed) + " arguments, found " + std::to_string(Args.size()));
				}
				size_t Index = 0;
				if (Out.bHasReturn)
				{
					if (!ParseTypeTokens(Args[0].first, Args[0].second, Out.ReturnType, Macro.Line))
					{
						return false;
					}
					std::string Message;
					if (!ValidatePropertyType(Out.ReturnType, true, Message))
					{
						return Fail(Macro.Line, "return type of delegate: " + Message);
					}
					Index = 1;
				}
				// An argument that is a name must be exactly one identifier. This also catches
				// empty parentheses, which the split above turns into one empty argument.
				if (Args[Index].second != Args[Index].first + 1 || !Tokens[Args[Index].first].IsIdentifier())
				{
					return Fail(Macro.Line, "expected the delegate's name");
				}
				Out.Name = Tokens[Args[Index].first].Text;
				if (Out.Name[0] != 'F')
				{
					return Fail(Macro.Line, "delegate names start with F: " + Out.Name);
				}
				++Index;
				// Index stands on the first type here. The count check guarantees complete pairs,
				// so Index + 1 exists in each round.
				for (; Index < Args.size(); Index += 2)
				{
					FParamDecl Param;
					Param.Line = Tokens[Args[Index].first].Line;
					if (!ParseTypeTokens(Args[Index].first, Args[Index].second, Param.Type, Param.Line))
					{
						return false;
					}
					if (Args[Index + 1].second != Args[Index + 1].first + 1 || !Tokens[Args[Index + 1].first].IsIdentifier())
					{
						return Fail(Param.Line, "expected a parameter name in " + Out.Name);
					}
					Param.Name = Tokens[Args[Index + 1].first].Text;
					std::string Message;
					if (!ValidatePropertyType(Param.Type, true, Message))
					{
						return Fail(Param.Line, "parameter " + Param.Name + " of " + Out.Name + ": " + Message);
					}
					Out.Params.push_back(std::move(Param));
				}
				return true;
			}
		};
	}

	// Rebuilds the spelling from the parsed parts. The value form drops the reference and the
	// const of a non-pointer, so 'const FString&' becomes 'FString'. It keeps const on 'const
	// UFoo*', because that const belongs to the object pointed to. Template arguments are written
	// in full in both forms.
	std::string TypeToString(const FTypeRef& Type, bool bValueForm)
	{
		std::string Text;
		bool bConstValue = Type.bConst && (!bValueForm || Type.PointerDepth > 0);
		if (bConstValue)
		{
			Text += "const ";
		}
		Text += Type.Name;
		if (!Type.Args.empty())
		{
			Text += '<';
			for (size_t I = 0; I < Type.Args.size(); ++I)
			{
				if (I > 0)
				{
					Text += ", ";
				}
				Text += TypeToString(Type.Args[I], false);
			}
			Text += '>';
		}
		Text += std::string(static_cast<size_t>(Type.PointerDepth), '*');
		if (Type.bReference && !bValueForm)
		{
			Text += '&';
		}
		return Text;
	}

	// Decides by name alone whether a type can be reflected, and explains a refusal in OutMessage.
	// The order of the tests matters: refused builtins come first so that 'char*' gets its hint
	// and not the general pointer message, and pointers and templates are settled before plain
	// names. Type.Text must already be filled, since several messages quote it.
	bool ValidatePropertyType(const FTypeRef& Type, bool bFunctionParameter, std::string& OutMessage)
	{
		static const std::set<std::string> Plain = {
			"bool", "int8", "int16", "int32", "int64", "uint8", "uint16", "uint32", "uint64", "float", "double", "FString", "FName", "FText"};
		static const std::map<std::string, std::string> Refused = {
			{"int", "use int32"}, {"unsigned int", "use uint32"}, {"unsigned", "use uint32"}, {"char", "use uint8 or FString"},
			{"unsigned char", "use uint8"}, {"long", "use int64"}, {"long long", "use int64"}, {"short", "use int16"},
			{"unsigned short", "use uint16"}, {"signed char", "use int8"}, {"TCHAR", "use FString"}};
		auto RefusedIt = Refused.find(Type.Name);
		if (RefusedIt != Refused.end())
		{
			OutMessage = "type '" + Type.Name + "' cannot be reflected; " + RefusedIt->second;
			return false;
		}
		if (Type.Name == "void")
		{
			OutMessage = "void cannot be a property or parameter type";
			return false;
		}
		if (Type.PointerDepth > 1)
		{
			OutMessage = "pointers to pointers cannot be reflected";
			return false;
		}
		if (Type.PointerDepth == 1)
		{
			// A pointer is accepted only for names with a U or A prefix and no template arguments,
			// so 'FVector*' and 'int32*' are refused.
			if (!Type.Args.empty() || !IsObjectClassName(Type.Name))
			{
				OutMessage = "only pointers to UObject classes can be reflected, not " + Type.Text;
				return false;
			}
			return true;
		}
		if (!Type.Args.empty())
		{
			auto CheckObjectArg = [&](const FTypeRef& Arg) {
				if (Arg.PointerDepth != 0 || !Arg.Args.empty() || !IsObjectClassName(Arg.Name))
				{
					OutMessage = Type.Name + " takes a UObject class, not " + TypeToString(Arg, false);
					return false;
				}
				return true;
			};
			// Elements follow the rules for stored members even when the container is a parameter,
			// because false is passed on. TArray<EFoo::Type> is therefore refused, while
			// TArray<TEnumAsByte<EFoo::Type>> is accepted. A pointer element may point to const; a
			// const value may not be an element.
			auto CheckElement = [&](const FTypeRef& Arg) {
				if (Arg.Name == "TArray" || Arg.Name == "TMap" || Arg.Name == "TSet")
				{
					OutMessage = "containers of containers cannot be reflected (" + Type.Text + ")";
					return false;
				}
				if (Arg.bReference || (Arg.bConst && Arg.PointerDepth == 0))
				{
					OutMessage = "container elements cannot be const or references (" + Type.Text + ")";
					return false;
				}
				return ValidatePropertyType(Arg, false, OutMessage);
			};
			if (Type.Name == "TArray" || Type.Name == "TSet")
			{
				if (Type.Args.size() != 1)
				{
					OutMessage = Type.Name + " with an allocator cannot be reflected";
					return false;
				}
				return CheckElement(Type.Args[0]);
			}
			if (Type.Name == "TMap")
			{
				if (Type.Args.size() != 2)
				{
					OutMessage = "TMap takes a key and a value type";
					return false;
				}
				return CheckElement(Type.Args[0]) && CheckElement(Type.Args[1]);
			}
			if (Type.Name == "TObjectPtr" || Type.Name == "TWeakObjectPtr" || Type.Name == "TSoftObjectPtr" || Type.Name == "TSoftClassPtr"
				|| Type.Name == "TSubclassOf" || Type.Name == "TLazyObjectPtr")
			{
				// Listed among the object wrappers so that it gets a message naming the
				// replacement instead of the general one for templates.
				if (Type.Name == "TLazyObjectPtr")
				{
					OutMessage = "TLazyObjectPtr is not supported; use TSoftObjectPtr";
					return false;
				}
				return Type.Args.size() == 1 && CheckObjectArg(Type.Args[0]);
			}
			if (Type.Name == "TEnumAsByte")
			{
				if (Type.Args.size() != 1 || Type.Args[0].PointerDepth != 0 || Type.Args[0].Name.empty() || Type.Args[0].Name[0] != 'E')
				{
					OutMessage = "TEnumAsByte takes an enum type";
					return false;
				}
				return true;
			}
			OutMessage = "template " + Type.Name + " cannot be reflected";
			return false;
		}
		if (Plain.count(Type.Name))
		{
			return true;
		}
		if (IsNamespacedEnumName(Type.Name))
		{
			// The one rule that depends on bFunctionParameter: a parameter or return value may
			// name EFoo::Type directly, while a property has to wrap it in TEnumAsByte.
			if (!bFunctionParameter)
			{
				OutMessage = "a namespaced enum property is declared as TEnumAsByte<" + Type.Name + ">";
				return false;
			}
			return true;
		}
		if (Type.Name.size() > 1 && (Type.Name[0] == 'F' || Type.Name[0] == 'E') && std::isupper(static_cast<unsigned char>(Type.Name[1])))
		{
			return true; // a struct, a dynamic delegate or an enum; the compiler checks which
		}
		// Reached only by an object class written by value, since the pointer forms and wrappers
		// have returned above.
		if (IsObjectClassName(Type.Name))
		{
			OutMessage = "UObject classes are held by pointer: " + Type.Name + "* or TObjectPtr<" + Type.Name + ">";
			return false;
		}
		OutMessage = "type '" + Type.Text + "' cannot be reflected";
		return false;
	}

	// Gathers the U and A classes a type mentions, as a pointer or as a template argument at any
	// depth. TMap<FName, UFoo*> yields UFoo through the recursion, and TSubclassOf<UFoo> yields it
	// directly. Names are appended without removing duplicates, and existing entries are kept. A
	// bare class name outside a template adds nothing.
	void CollectClassNames(const FTypeRef& Type, std::vector<std::string>& OutNames)
	{
		if (Type.PointerDepth == 1 && IsObjectClassName(Type.Name))
		{
			OutNames.push_back(Type.Name);
			return;
		}
		for (const FTypeRef& Arg : Type.Args)
		{
			if (Type.Name == "TEnumAsByte")
			{
				continue;
			}
			if (Arg.PointerDepth == 0 && Arg.Args.empty() && IsObjectClassName(Arg.Name))
			{
				OutNames.push_back(Arg.Name);
			}
			else
			{
				CollectClassNames(Arg, OutNames);
			}
		}
	}

	// Runs both stages and reports the failure of either through OutError. The model is filled as
	// parsing goes on, so after a false return OutHeader may hold the declarations read before the
	// error. It is not cleared on entry.
	bool ParseHeader(const std::string& Path, const std::string& Source, FHeaderDecl& OutHeader, FDiagnostic& OutError)
	{
		std::vector<FToken> Tokens;
		std::string Message;
		int Line = 0;
		if (!Tokenize(Source, Tokens, Message, Line))
		{
			OutError = {Path, Line, Message};
			return false;
		}
		OutHeader.Path = Path;
		// Both slash styles are accepted. 'Public/Foo.h' gives the base name Foo, from which the
		// parser forms the Foo.generated.h that it expects as the last include, so this must be
		// set before Run.
		size_t Slash = Path.find_last_of("/\\");
		std::string File = Slash == std::string::npos ? Path : Path.substr(Slash + 1);
		OutHeader.BaseName = File.ends_with(".h") ? File.substr(0, File.size() - 2) : File;
		FParser Parser(Path, Tokens, OutHeader, OutError);
		return Parser.Run();
	}
}
