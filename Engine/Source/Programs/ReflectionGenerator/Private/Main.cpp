// ReflectionGenerator: reads the reflection markup (UCLASS, USTRUCT, UENUM, UPROPERTY, UFUNCTION,
// dynamic delegates) of one module's headers and writes, per header, X.generated.h and X.gen.cpp,
// plus the module's registration list. Run by the build; see cmake/TavroReflection.cmake.

#include "CodeWriter.h"
#include "HeaderParser.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>

namespace
{
	using namespace ReflectionGenerator;

	// The parsed command line. Headers keeps the order of the arguments, with the lines of a
	// --headers-file inserted where that option stands. An empty Stamp means that no stamp file is
	// written.
	struct FOptions
	{
		FModuleSettings Module;
		std::filesystem::path IncludeDir;
		std::filesystem::path SourceDir;
		std::filesystem::path Stamp;
		std::vector<std::string> Headers;
	};

	void PrintUsage()
	{
		std::cerr << "usage: ReflectionGenerator --module <Name> --api <NAME_API> --include-dir <dir> --source-dir <dir>\n"
					 "                           [--package </Script/Name>] [--stamp <file>] [--headers-file <file>] <header.h>...\n";
	}

	// Prints the reason and returns false on a bad command line, which main turns into exit code
	// 2. When a single-value option is repeated the last one wins, while header paths accumulate.
	bool ParseArguments(int ArgCount, char** Args, FOptions& Out)
	{
		for (int I = 1; I < ArgCount; ++I)
		{
			std::string Arg = Args[I];
			// Advances the loop's own index, so the value it takes is not read again as an option
			// or a header path.
			auto Value = [&](std::string& Target) {
				if (I + 1 >= ArgCount)
				{
					std::cerr << "ReflectionGenerator: " << Arg << " needs a value\n";
					return false;
				}
				Target = Args[++I];
				return true;
			};
			// Value fills a std::string, so the path options and the name of the list file pass
			// through this buffer first.
			std::string Text;
			if (Arg == "--module")
			{
				if (!Value(Out.Module.ModuleName))
				{
					return false;
				}
			}
			else if (Arg == "--package")
			{
				if (!Value(Out.Module.PackageName))
				{
					return false;
				}
			}
			else if (Arg == "--api")
			{
				if (!Value(Out.Module.ApiMacro))
				{
					return false;
				}
			}
			else if (Arg == "--include-dir" || Arg == "--source-dir" || Arg == "--stamp")
			{
				if (!Value(Text))
				{
					return false;
				}
				(Arg == "--include-dir" ? Out.IncludeDir : Arg == "--source-dir" ? Out.SourceDir : Out.Stamp) = Text;
			}
			else if (Arg == "--headers-file")
			{
				if (!Value(Text))
				{
					return false;
				}
				std::ifstream List(Text);
				if (!List)
				{
					std::cerr << "ReflectionGenerator: cannot read " << Text << "\n";
					return false;
				}
				std::string Line;
				while (std::getline(List, Line))
				{
					if (!Line.empty())
					{
						Out.Headers.push_back(Line);
					}
				}
			}
			else if (Arg.starts_with("--"))
			{
				std::cerr << "ReflectionGenerator: unknown option " << Arg << "\n";
				return false;
			}
			else
			{
				Out.Headers.push_back(Arg);
			}
		}
		// Checked after the loop so that options may come in any order. An empty header list is
		// accepted.
		if (Out.Module.ModuleName.empty() || Out.Module.ApiMacro.empty() || Out.IncludeDir.empty() || Out.SourceDir.empty())
		{
			PrintUsage();
			return false;
		}
		// With --module Sample and no --package, the package becomes /Script/Sample.
		if (Out.Module.PackageName.empty())
		{
			Out.Module.PackageName = "/Script/" + Out.Module.ModuleName;
		}
		return true;
	}

	// Reads in binary mode, as WriteIfChanged writes, so its comparison sees the exact bytes
	// without line-ending translation.
	bool ReadFile(const std::string& Path, std::string& Out)
	{
		std::ifstream File(Path, std::ios::binary);
		if (!File)
		{
			return false;
		}
		std::ostringstream Text;
		Text << File.rdbuf();
		Out = Text.str();
		return true;
	}

	// Writes only when the text changed, so unchanged outputs do not trigger recompiles.
	bool WriteIfChanged(const std::filesystem::path& Path, const std::string& Text)
	{
		// A missing output makes ReadFile return false, so the file is then written like a changed
		// one.
		std::string Existing;
		if (ReadFile(Path.string(), Existing) && Existing == Text)
		{
			return true;
		}
		std::ofstream File(Path, std::ios::binary | std::ios::trunc);
		File << Text;
		return static_cast<bool>(File);
	}

	// Prints path:line: error: message, the form compilers use, so build tools can find the place.
	void Report(const FDiagnostic& Diagnostic)
	{
		std::cerr << Diagnostic.Path << ":" << Diagnostic.Line << ": error: " << Diagnostic.Message << "\n";
	}
}

// Works in two passes: the first parses every header and checks names across the module, the
// second generates files. Exit codes are 2 for a bad command line, 1 for any later failure and 0
// for success.
int main(int ArgCount, char** Args)
{
	FOptions Options;
	if (!ParseArguments(ArgCount, Args, Options))
	{
		return 2;
	}
	std::error_code Error;
	std::filesystem::create_directories(Options.IncludeDir, Error);
	std::filesystem::create_directories(Options.SourceDir, Error);

	std::vector<FHeaderDecl> Headers;
	// Output files are named after the base name alone, so A/Item.h and B/Item.h would both
	// produce Item.generated.h. The map holds the path that took each name first.
	std::map<std::string, std::string> BaseNames;
	// Holds the place of the first declaration of each type name; the Message of these entries
	// stays empty.
	std::map<std::string, FDiagnostic> TypeNames;
	bool bFailed = false;
	// A failed header is skipped rather than ending the loop, so one run reports problems from
	// several headers.
	for (const std::string& Path : Options.Headers)
	{
		std::string Source;
		if (!ReadFile(Path, Source))
		{
			std::cerr << Path << ": error: cannot read the header\n";
			bFailed = true;
			continue;
		}
		FHeaderDecl Header;
		FDiagnostic Diagnostic;
		if (!ParseHeader(Path, Source, Header, Diagnostic))
		{
			Report(Diagnostic);
			bFailed = true;
			continue;
		}
		auto [Existing, bInserted] = BaseNames.emplace(Header.BaseName, Path);
		if (!bInserted)
		{
			std::cerr << Path << ":1: error: another header of module " << Options.Module.ModuleName << " has the same name: " << Existing->second << "\n";
			bFailed = true;
			continue;
		}
		// A duplicate leaves the first entry in place, so each later clash is reported against the
		// first declaration.
		auto Claim = [&](const std::string& Name, int Line) {
			auto [Previous, bNew] = TypeNames.emplace(Name, FDiagnostic{Path, Line, {}});
			if (!bNew)
			{
				Report({Path, Line, Name + " is already declared at " + Previous->second.Path + ":" + std::to_string(Previous->second.Line)});
				bFailed = true;
			}
		};
		for (const FEnumDecl& Enum : Header.Enums)
		{
			Claim(Enum.Name, Enum.Line);
		}
		for (const FClassDecl& Class : Header.Classes)
		{
			Claim(Class.Name, Class.Line);
		}
		for (const FDelegateDecl& Delegate : Header.Delegates)
		{
			// A delegate declared in a class is claimed under its qualified name, so two classes
			// may each declare an FOnChanged.
			Claim(Delegate.OuterClass.empty() ? Delegate.Name : Delegate.OuterClass + "::" + Delegate.Name, Delegate.FirstLine);
		}
		Headers.push_back(std::move(Header));
	}
	// Stops before the first write, so a parse error or name clash leaves the existing generated
	// files untouched.
	if (bFailed)
	{
		return 1;
	}

	for (const FHeaderDecl& Header : Headers)
	{
		std::string Source;
		FDiagnostic Diagnostic;
		// Generation of the source can fail, so it runs before either file of this header is
		// written.
		if (!WriteGeneratedSource(Options.Module, Header, Source, Diagnostic))
		{
			Report(Diagnostic);
			bFailed = true;
			continue;
		}
		if (!WriteIfChanged(Options.IncludeDir / (Header.BaseName + ".generated.h"), WriteGeneratedHeader(Options.Module, Header))
			|| !WriteIfChanged(Options.SourceDir / (Header.BaseName + ".gen.cpp"), Source))
		{
			std::cerr << "ReflectionGenerator: cannot write the generated files of " << Header.Path << "\n";
			bFailed = true;
		}
	}
	if (bFailed)
	{
		return 1;
	}
	// Reached only when the files of every header were written or already up to date.
	if (!WriteIfChanged(Options.SourceDir / (Options.Module.ModuleName + ".init.gen.cpp"), WriteModuleSource(Options.Module, Headers)))
	{
		std::cerr << "ReflectionGenerator: cannot write the module registration\n";
		return 1;
	}
	if (!Options.Stamp.empty())
	{
		// Rewritten on each successful run, even when no output changed, so its file time moves
		// forward while unchanged outputs keep theirs.
		std::ofstream Stamp(Options.Stamp, std::ios::trunc);
		Stamp << Headers.size() << " headers\n";
	}
	return 0;
}
