// The layers text that a loading-screen plugin reads: the loading images, tips and level titles of
// every recipe, translated, with absolute paths.
#include "Flow/ZQLoadingExportLayers.h"

#include "HAL/FileManager.h"
#include "Misc/Paths.h"
#include "Recipes/ZQRecipeCache.h"
#include "Recipes/ZQRecipeSources.h"
#include "Runtime/ZQRuntime.h"
#include "TavroSettingsProjectSettings.h"
#include "TavroSettingsRecipe.h"
#include "UObject/SoftObjectPtr.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UObjectThreadContext.h"
#include "ZQCompile.h"
#include "ZQModel.h"
#include "ZQPrinter.h"
#include "ZQText.h"

#include <algorithm>
#include <deque>
#include <map>
#include <vector>

namespace
{
	// Absolute against the executable's base folder, with forward slashes; empty stays empty.
	FString MakeAbsoluteForward(const FString& Path)
	{
		// Converting an empty path would give the base folder itself, and CollectLayerSources
		// tests for an empty plugin folder after this call.
		if (Path.IsEmpty())
		{
			return Path;
		}
		FString Full = FPaths::ConvertRelativePathToFull(Path);
		Full.ReplaceInline(TEXT("\\"), TEXT("/"));
		return Full;
	}

	// The engine refuses a synchronous load off the game thread, while garbage is collected and
	// while loaded objects are routed through post-load.
	bool CanLoadSynchronously()
	{
		return IsInGameThread() && !IsGarbageCollecting() && !FUObjectThreadContext::Get().IsRoutingPostLoad;
	}

	bool StartsWithIgnoringCase(const std::string& Text, const std::string& Prefix)
	{
		// The length is tested first, so a text shorter than the prefix fails before any
		// characters are compared.
		return Text.size() >= Prefix.size() && ZQText::EqualsIgnoringAsciiCase(std::string_view(Text).substr(0, Prefix.size()), Prefix);
	}

	// A statement of the output document before its arguments are laid out for the printer.
	struct FMadeStatement
	{
		// Head and Args are finished tokens; Block holds nested statements by value, so a whole
		// layer can be moved into the output as one piece.
		zq::Token Head;
		std::vector<zq::Token> Args;
		std::vector<FMadeStatement> Block;
		bool bHasBlock = false;
		int Line = 0;
	};

	// Makes the output document's statements and tokens; the texts of made tokens live as long as it.
	class FLayersWriter
	{
	public:
		FMadeStatement MakeStatement(std::string_view Head, bool bHasBlock)
		{
			FMadeStatement Statement;
			Statement.Head = MakeToken(zq::TokenKind::Word, Head);
			Statement.bHasBlock = bHasBlock;
			// The head token was stamped with the same number just before the counter moves. The
			// first statement gets 1 and the next 2, so numbers follow the order in which
			// statements are made.
			Statement.Line = LineCounter++;
			return Statement;
		}

		zq::Token MakeToken(zq::TokenKind Kind, std::string_view Text)
		{
			zq::Token Token;
			Token.kind = Kind;
			// Callers pass temporaries, such as a translated tip or a joined path, so the token
			// has to refer to the kept text and not to the argument.
			Token.text = Texts.Keep(Text);
			Token.where.line = LineCounter;
			return Token;
		}

		// The statement with its arguments as written, without its block and comments.
		FMadeStatement CopyStatement(const zq::Statement& Source)
		{
			// These tokens don't go through Texts, unlike made ones. WriteLoadingLayers keeps the
			// parsed documents alive until after Print.
			FMadeStatement Statement;
			Statement.Head = Source.head;
			Statement.Args.assign(Source.args.begin(), Source.args.end());
			Statement.Line = LineCounter++;
			return Statement;
		}

		std::string Print(const std::vector<FMadeStatement>& Statements)
		{
			zq::Document Document;
			for (const FMadeStatement& Made : Statements)
			{
				Document.statements.push_back(Lay(Made));
			}
			return zq::PrintDocument(Document);
		}

	private:
		zq::Statement Lay(const FMadeStatement& Made)
		{
			zq::Statement Statement;
			Statement.head = Made.Head;
			// The run below points into this list. Adding to the end of a deque leaves earlier
			// elements in place, so outer statements keep their arguments while the recursion adds
			// those of inner ones.
			const std::vector<zq::Token>& Args = ArgumentRuns.emplace_back(Made.Args);
			Statement.args = zq::TokenRun(Args.data(), Args.size());
			Statement.where.line = Made.Line;
			Statement.hasBlock = Made.bHasBlock;
			for (const FMadeStatement& Inner : Made.Block)
			{
				// Recursion follows the nesting, for example layer, then loading, then image, and
				// keeps the order in which the inner statements were added.
				Statement.block.push_back(Lay(Inner));
			}
			return Statement;
		}

		zq::TokenTexts Texts;
		// Each statement's arguments in a list of their own that never moves while printing.
		std::deque<std::vector<zq::Token>> ArgumentRuns;
		int LineCounter = 1;
	};

	// The one non-empty string argument of a statement without a block, or null.
	const zq::Token* SingleStringArgument(const zq::Statement& Statement)
	{
		// The count is tested before the first argument is read, so a statement without arguments
		// is turned down and not indexed. The text test lets callers read the first character.
		if (Statement.hasBlock || Statement.args.size() != 1 || Statement.args[0].kind != zq::TokenKind::String || Statement.args[0].text.empty())
		{
			return nullptr;
		}
		return &Statement.args[0];
	}

	bool IsHeadWord(const zq::Statement& Statement, std::string_view Word)
	{
		return Statement.head.IsWord(Word);
	}

	std::string FolderOf(const std::string& Path)
	{
		// "a/b/c.zqset" gives "a/b"; a name without a slash gives an empty folder.
		const size_t Slash = Path.find_last_of('/');
		return Slash == std::string::npos ? std::string() : Path.substr(0, Slash);
	}
}

namespace ZQBridge
{
	std::string TranslateText(FZQRuntime& Runtime, const std::string& Namespace, const std::string& Key, const std::string& English)
	{
		// Uncached: the runtime's text cache is keyed by namespace and key alone, and documents of one
		// namespace number their tips alike.
		const std::string Translated = ZQText::ToStdString(Runtime.GetRecipes().TranslateText(zq::Text(Namespace, Key, English)).ToString());
		return Translated.empty() ? English : Translated;
	}

	void ScanRecipeFolder(const FString& Folder, const FString& Root, TArray<FLayerSource>& Sources)
	{
		if (Folder.IsEmpty() || !IFileManager::Get().DirectoryExists(*Folder))
		{
			return;
		}
		for (const FString& Name : ZQFiles::ListFiles(Folder, TEXT("zqset")))
		{
			// This path becomes the document's name when parsed, and WriteLoadingLayers looks the
			// root up again by that name, so both need the same absolute form.
			const FString Path = MakeAbsoluteForward(Folder + TEXT("/") + Name);
			FString Text;
			if (!ZQFiles::ReadText(Path, Text))
			{
				// A file that can't be read is left out and the scan goes on with the next one.
				continue;
			}
			Sources.Add(FLayerSource{Path, Root.IsEmpty() ? FPaths::GetPath(Path) : Root, MoveTemp(Text)});
		}
	}

	TArray<FLayerSource> CollectLayerSources(FZQRuntime& Runtime)
	{
		TArray<FLayerSource> Sources;
		const FString PluginFolder = MakeAbsoluteForward(Runtime.GetPluginFolder());
		if (!PluginFolder.IsEmpty())
		{
			for (const TCHAR* Folder : {TEXT("catalog"), TEXT("providers/unreal"), TEXT("themes")})
			{
				ScanRecipeFolder(PluginFolder / Folder, PluginFolder, Sources);
			}
		}

		const FString ProjectFolder = MakeAbsoluteForward(FPaths::ProjectConfigDir() / TEXT("TavroSettings"));
		// Marks where the project folder's files begin in the shared list, so the duplicate test
		// below compares assets with those files and not with the shipped ones.
		const int32 FirstProjectFile = Sources.Num();
		ScanRecipeFolder(ProjectFolder, FString(), Sources);
		TArray<FString> ProjectFiles;
		for (int32 Index = FirstProjectFile; Index < Sources.Num(); ++Index)
		{
			ProjectFiles.Add(Sources[Index].Path);
		}

		const UTavroSettingsProjectSettings* Project = GetDefault<UTavroSettingsProjectSettings>();
		if (!Project)
		{
			return Sources;
		}
		for (const TSoftObjectPtr<UTavroSettingsRecipe>& Reference : Project->Recipes)
		{
			if (Reference.IsNull())
			{
				continue;
			}
			const UTavroSettingsRecipe* Recipe = Reference.Get();
			// An asset that isn't in memory is loaded only where the engine permits it; otherwise
			// it is left out of this text.
			if (!Recipe && CanLoadSynchronously())
			{
				Recipe = Reference.LoadSynchronous();
			}
			if (!Recipe)
			{
				continue;
			}
			FLayerSource Source;
			if (!Recipe->SourceFile.IsEmpty())
			{
				// A relative source file counts from the project folder.
				// "Config/TavroSettings/a.zqset" becomes the same absolute path that the folder
				// scan noted, so the test below finds it.
				const FString File = FPaths::IsRelative(Recipe->SourceFile) ? FPaths::ProjectDir() / Recipe->SourceFile : Recipe->SourceFile;
				Source.Path = MakeAbsoluteForward(File);
				// The copy read from disk stays in the list and the asset's own text is dropped,
				// so its tips aren't exported twice.
				if (ProjectFiles.ContainsByPredicate([&Source](const FString& Noted) { return Noted.Equals(Source.Path, ESearchCase::IgnoreCase); }))
				{
					continue;
				}
				Source.Root = FPaths::GetPath(Source.Path);
			}
			else
			{
				// Without a file the object path serves as the document's name, and relative
				// images resolve against the project's recipe folder.
				Source.Path = Recipe->GetPathName();
				Source.Root = ProjectFolder;
			}
			// The asset's stored text is used even when it names a source file; that file isn't
			// read here.
			Source.Text = Recipe->Text;
			Sources.Add(MoveTemp(Source));
		}
		return Sources;
	}

	FString WriteLoadingLayers(FZQRuntime& Runtime, const TArray<FLayerSource>& Sources)
	{
		zq::SourceSet Set;
		std::vector<std::pair<std::string, std::string>> Roots;
		for (const FLayerSource& Source : Sources)
		{
			std::string Path = ZQText::ToStdString(Source.Path);
			// Path is copied here because it is still needed for the search below and is moved
			// into Roots at the end.
			Set.sources.push_back({Path, ZQText::ToStdString(Source.Text)});
			const std::string Root = ZQText::ToStdString(Source.Root);
			// One root is kept per path. When two sources have the same path, the later source's
			// root replaces the earlier one.
			auto Known = std::find_if(Roots.begin(), Roots.end(), [&Path](const auto& Entry) { return Entry.first == Path; });
			if (Known != Roots.end())
			{
				Known->second = Root;
			}
			else
			{
				Roots.emplace_back(MoveTemp(Path), Root);
			}
		}

		// Only the parsed documents are used, imports included; an import outside the read roots
		// is never opened.
		std::vector<zq::Document> Documents;
		// Parse needs somewhere to put its messages. Nothing here reads them; whatever documents
		// it yields are exported.
		zq::Diagnostics Diagnostics;
		Set.Parse(Documents, Diagnostics, ZQRuntimePrivate::MakeCompileOptions(Runtime.GetReadRoots()));

		const std::string PluginFolder = ZQText::ToStdString(MakeAbsoluteForward(Runtime.GetPluginFolder()));
		FLayersWriter Writer;
		std::vector<FMadeStatement> Output;
		FMadeStatement Header = Writer.MakeStatement("zqset", false);
		zq::Token One = Writer.MakeToken(zq::TokenKind::Number, "1");
		// MakeToken fills in kind, text and line only, so the numeric value is set by hand to
		// agree with the text "1".
		One.number = 1.0;
		Header.Args.push_back(One);
		Output.push_back(MoveTemp(Header));

		for (const zq::Document& Document : Documents)
		{
			const std::string& Name = Document.name;
			std::string Root;
			// A document that came from Sources has a noted root. An import has none: below the
			// plugin folder it takes that folder, elsewhere the folder it lies in. Case is ignored
			// in matching the name.
			if (const auto Known = std::find_if(Roots.begin(), Roots.end(), [&Name](const auto& Entry) { return ZQText::EqualsIgnoringAsciiCase(Entry.first, Name); });
				Known != Roots.end())
			{
				Root = Known->second;
			}
			else if (!PluginFolder.empty() && StartsWithIgnoringCase(Name, PluginFolder + "/"))
			{
				Root = PluginFolder;
			}
			else
			{
				Root = FolderOf(Name);
			}

			std::string Namespace = "TavroSettings";
			// Looked up in a pass of its own, so the first usable namespace statement applies to
			// the whole document, even to tips written above it. Without one the default stays.
			for (const zq::Statement& Statement : Document.statements)
			{
				if (IsHeadWord(Statement, "namespace") && Statement.args.size() == 1 && Statement.args[0].kind == zq::TokenKind::String)
				{
					Namespace = Statement.args[0].text;
					break;
				}
			}

			FMadeStatement Layer = Writer.MakeStatement("layer", true);
			// Reads as: layer "name" root "folder" namespace "name", with the contents following
			// as its block.
			Layer.Args = {Writer.MakeToken(zq::TokenKind::String, Name), Writer.MakeToken(zq::TokenKind::Word, "root"),
				Writer.MakeToken(zq::TokenKind::String, Root), Writer.MakeToken(zq::TokenKind::Word, "namespace"),
				Writer.MakeToken(zq::TokenKind::String, Namespace)};
			// Counts through the whole document, not per loading block: a block with two tips
			// followed by one with a single tip gives loading.tip.0, loading.tip.1 and
			// loading.tip.2. The number is part of the translation key, so counting differently
			// would fetch other texts.
			int32 TipNumber = 0;

			for (const zq::Statement& Statement : Document.statements)
			{
				if (!Statement.hasBlock)
				{
					continue;
				}
				if (IsHeadWord(Statement, "loading"))
				{
					FMadeStatement Loading = Writer.MakeStatement("loading", true);
					for (const zq::Statement& Inner : Statement.block)
					{
						if (IsHeadWord(Inner, "image"))
						{
							if (const zq::Token* Argument = SingleStringArgument(Inner))
							{
								std::string Path = Argument->text;
								// A path that starts with a slash is passed on as written.
								// SingleStringArgument has ruled out an empty text, so there is a
								// first character to read.
								if (Path[0] != '/')
								{
									const FString Written = ZQText::ToFString(Path);
									// With root "C:/P", "art/a.png" becomes "C:/P/art/a.png". A
									// path with a drive letter isn't joined, but its slashes are
									// still turned forward.
									const FString Joined = FPaths::IsRelative(Written) ? ZQText::ToFString(Root) + TEXT("/") + Written : Written;
									Path = ZQText::ToStdString(MakeAbsoluteForward(Joined));
								}
								FMadeStatement Image = Writer.MakeStatement("image", false);
								Image.Args.push_back(Writer.MakeToken(zq::TokenKind::String, Path));
								Loading.Block.push_back(MoveTemp(Image));
							}
						}
						else if (IsHeadWord(Inner, "tip"))
						{
							if (const zq::Token* Argument = SingleStringArgument(Inner))
							{
								// The number moves on only for a tip with a usable argument; a
								// malformed tip takes none.
								const std::string Key = "loading.tip." + std::to_string(TipNumber++);
								FMadeStatement Tip = Writer.MakeStatement("tip", false);
								Tip.Args.push_back(Writer.MakeToken(zq::TokenKind::String, TranslateText(Runtime, Namespace, Key, Argument->text)));
								Loading.Block.push_back(MoveTemp(Tip));
							}
						}
						else if (IsHeadWord(Inner, "min_time") || IsHeadWord(Inner, "max_time") || IsHeadWord(Inner, "hold"))
						{
							// Copied with their arguments as they stand, since there is nothing to
							// translate or resolve in them.
							Loading.Block.push_back(Writer.CopyStatement(Inner));
						}
					}
					// A block in which nothing was usable is dropped, so it can't make an
					// otherwise empty layer appear in the output.
					if (!Loading.Block.empty())
					{
						Layer.Block.push_back(MoveTemp(Loading));
					}
				}
				else if (IsHeadWord(Statement, "strings"))
				{
					FMadeStatement Strings = Writer.MakeStatement("strings", true);
					for (const zq::Statement& Inner : Statement.block)
					{
						const zq::Token* Argument = SingleStringArgument(Inner);
						if (!Argument || Inner.head.kind != zq::TokenKind::Word)
						{
							continue;
						}
						const std::string Head = Inner.head.text;
						// Other strings of the recipe are left out. An entry such as level_intro
						// is translated under the key "ui.level_intro" but written under its plain
						// head.
						if (Head.starts_with("level_") || Head.starts_with("loading_"))
						{
							FMadeStatement Entry = Writer.MakeStatement(Head, false);
							Entry.Args.push_back(Writer.MakeToken(zq::TokenKind::String, TranslateText(Runtime, Namespace, "ui." + Head, Argument->text)));
							Strings.Block.push_back(MoveTemp(Entry));
						}
					}
					if (!Strings.Block.empty())
					{
						Layer.Block.push_back(MoveTemp(Strings));
					}
				}
			}
			// Documents without loading content give no layer; if none has any, the text is just
			// the header statement.
			if (!Layer.Block.empty())
			{
				Output.push_back(MoveTemp(Layer));
			}
		}
		return ZQText::ToFString(Writer.Print(Output));
	}
}
