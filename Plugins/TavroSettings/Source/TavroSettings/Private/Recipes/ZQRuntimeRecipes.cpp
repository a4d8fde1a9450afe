// The runtime's recipes: where they come from, their compile and reload, what survives a recompile
// and what is reported.
#include "Runtime/ZQRuntime.h"

#include "Drivers/ZQImageQualityResolver.h"
#include "Engine/Engine.h"
#include "HAL/FileManager.h"
#include "Input/ZQInputService.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Project/ZQProjectRecipe.h"
#include "Project/ZQProjectStyle.h"
#include "Recipes/ZQRecipeCache.h"
#include "TavroSettingsLog.h"
#include "TavroSettingsProjectSettings.h"
#include "TavroSettingsRecipe.h"
#include "UI/ZQGlyphManifest.h"
#include "ZQModel.h"
#include "ZQText.h"

namespace
{
	// Gathers the runtime's recipe sources, compiles them through the shared cache and rebuilds
	// what depends on the model. CompileRecipes sets the player and shared values aside, replaces
	// the model, then builds new stores and puts the values back; UseCompilation does a shorter
	// version for a ready compilation. ReloadRecipes wraps a compile with refreshed platform
	// facts, engine values and input, and broadcasts at the end. In each case the shared store
	// must be dropped before the model it refers to changes.
	void ReportDiagnostic(const zq::Diagnostic& Diagnostic)
	{
		const FString Line = ZQText::ToFString(Diagnostic.ToText());
		switch (Diagnostic.severity)
		{
		case zq::Severity::Error:
			UE_LOG(LogTavroSettings, Error, TEXT("%s"), *Line);
			break;
		case zq::Severity::Warning:
			UE_LOG(LogTavroSettings, Warning, TEXT("%s"), *Line);
			break;
		default:
			UE_LOG(LogTavroSettings, Log, TEXT("%s"), *Line);
			break;
		}
	}
}

// Comparing two joined lists shows whether providers were added, removed or reordered: "a;b;"
// against "b;a;" counts as a change.
FString ZQRecipes::JoinProviderIds(const zq::Model& Model)
{
	FString Joined;
	for (const zq::Provider& Provider : Model.providers)
	{
		Joined += ZQText::ToFString(Provider.id) + TEXT(";");
	}
	return Joined;
}

void FZQRuntime::CompileRecipes(bool bKeepValues)
{
	// Taken before anything is torn down, because the player stores sit on the shared store that
	// is reset below.
	const TArray<FZQPlayerValues> PlayerValues = TakePlayerValues(bKeepValues);
	std::map<std::string, zq::Value> SavedValues;
	std::map<std::string, zq::Value> StartValues;
	if (bKeepValues && SharedValues.Store)
	{
		for (const zq::SettingScope Scope : {zq::SettingScope::Machine, zq::SettingScope::User})
		{
			for (auto& [Id, Value] : SharedValues.Store->GetSavedValues(Scope))
			{
				// emplace keeps the first value for an id, so a Machine value wins over a User
				// value of the same id.
				SavedValues.emplace(Id, Value);
			}
		}
		StartValues = SharedValues.Store->GetStartValues();
	}

	FZQRecipeSources Sources;
	CollectRecipeSources(Sources);
	FZQRecipeCache& Cache = FZQRecipeCache::Get();
	const int32 CompilesBefore = Cache.FullCompileCount;
	const TSharedRef<const FZQCompiledRecipes> Compiled = Cache.FindOrCompileIn(Cache.FullSets, 6, Sources, ZQRuntimePrivate::MakeCompileOptions(GetReadRoots()),
		Cache.FullCompileCount, false);
	// The counter moves only on a miss, so an unchanged count means the set came from the cache.
	const bool bNewCompile = Cache.FullCompileCount != CompilesBefore;

	// The store refers to the model it is replaced over.
	SharedValues.Store.Reset();
	Recipes.TakeCompiled(Compiled);
	CompileProjectStyle();
	// Comes after the style step, which reads the parsed documents; released earlier, they would
	// have to be parsed again at once.
	Compiled->ReleaseDocuments();

	SharedValues.Store = MakeUnique<zq::Store>(GetModel());
	SharedValues.Store->Host = this;
	SharedValues.Store->SetPlatforms(Facts.GetPlatformTags());
	for (const auto& [Id, Value] : EngineDefaults)
	{
		// Defaults may remain from settings that the new recipes no longer have, so ids unknown to
		// the model are skipped.
		if (GetModel().FindSetting(Id))
		{
			SharedValues.Store->SetEngineDefault(Id, Value);
		}
	}
	LoadCatalogs();
	if (!SavedValues.empty())
	{
		// Values go back only after platforms and engine defaults are in place, and before the
		// player stores are built on top.
		SharedValues.Store->LoadValues(SavedValues);
	}
	if (!StartValues.empty())
	{
		SharedValues.Store->RestoreStartValues(StartValues);
	}
	CollectPerPlayerIds();
	RebuildPlayerStores(PlayerValues);

	Recipes.ClearTextCache();
	ReportedNotices.Empty();
	// Raised once the new model, stores and texts are ready, so that what watches the revision
	// rebuilds from the finished state.
	Recipes.NextRevision();

	for (const zq::Diagnostic& Diagnostic : GetCompilation().diagnostics)
	{
		ReportDiagnostic(Diagnostic);
	}
	CheckProjectTheme();
	// The summary is logged for a real compile only, while the diagnostics above are reported for
	// a cached set too.
	if (bNewCompile)
	{
		UE_LOG(LogTavroSettings, Log, TEXT("%d pages, %d settings, %d providers, %d themes compiled (%d errors, %d warnings)."),
			int32(GetModel().pages.size()), int32(GetModel().settings.size()), int32(GetModel().providers.size()),
			int32(GetThemesInForce().size()), int32(GetCompilation().diagnostics.ErrorCount()), int32(GetCompilation().diagnostics.WarningCount()));
	}
}

// Only player values can be carried over. Unlike CompileRecipes, this does not put back the shared
// store's saved values, platform tags or engine defaults, so a caller that needs them must set
// them.
void FZQRuntime::UseCompilation(zq::Compilation&& InCompilation, bool bKeepPlayerValues)
{
	// Player stores sit on the shared store: they are made anew over the new one.
	const TArray<FZQPlayerValues> PlayerValues = TakePlayerValues(bKeepPlayerValues);
	const FString ProvidersBefore = ZQRecipes::JoinProviderIds(GetModel());
	SharedValues.Store.Reset();
	Recipes.UseCompilation(MoveTemp(InCompilation));
	SharedValues.Store = MakeUnique<zq::Store>(GetModel());
	SharedValues.Store->Host = this;
	Recipes.NextRevision();
	CollectPerPlayerIds();
	RebuildPlayerStores(PlayerValues);
	// Other providers are detected anew, as after a reload.
	if (bStarted && !HasStorageFolder() && !ZQRecipes::JoinProviderIds(GetModel()).Equals(ProvidersBefore, ESearchCase::IgnoreCase))
	{
		ImageQuality->Refresh();
	}
}

void FZQRuntime::ReloadRecipes()
{
	RevertDisplayChanges();
	const FString ProvidersBefore = ZQRecipes::JoinProviderIds(GetModel());
	// Refreshed before the compile, because CompileRecipes hands the platform tags from these
	// facts to the new store.
	UpdatePlatformFacts();
	RefreshDrivers();
	CompileRecipes(true);
	FZQGlyphManifest::LoadFromPlugin(ResourcesFolder);

	if (bStarted && !HasStorageFolder())
	{
		ReadEngineValues();
		if (!ZQRecipes::JoinProviderIds(GetModel()).Equals(ProvidersBefore, ESearchCase::IgnoreCase))
		{
			ImageQuality->Refresh();
		}
		// Changed reserve, group, hide, label and category statements take effect at once.
		Input->SetupFromRecipes();
		Input->BuildBindableRows();
	}

	// Reset first, so that no scale from the earlier recipes carries over into the reading.
	UiScale = 1.0f;
	ReadUiScale();
	UpdateScreen();

	UE_LOG(LogTavroSettings, Log, TEXT("Recipes reloaded."));
	// Listeners are told last, when values, input and screen already follow the new recipes.
	OnRecipesReloaded().Broadcast();
	OnValuesChanged().Broadcast();
}

FZQReadRoots FZQRuntime::GetReadRoots() const
{
	// The resources live in <plugin>/Resources/TavroSettings.
	const FString PluginFolder = ResourcesFolder.IsEmpty() ? FString() : FPaths::GetPath(FPaths::GetPath(ResourcesFolder));
	return FZQReadRoots(PluginFolder, Options.RecipeFolder);
}

void FZQRuntime::CollectRecipeSources(FZQRecipeSources& Sources)
{
	FZQRecipeFileCache& Files = FZQRecipeFileCache::Get();
	const FString Extension = TEXT("zqset");
	int32 BaseCount = Sources.Num();
	if (!ResourcesFolder.IsEmpty())
	{
		Files.ScanFolder(FPaths::Combine(ResourcesFolder, TEXT("catalog")), Extension, Sources);
		Files.ScanFolder(FPaths::Combine(ResourcesFolder, TEXT("providers/unreal")), Extension, Sources);
		// Counted before the themes are added, so the project's recipe is written against catalog
		// and providers alone. With 10 catalog, 4 provider and 3 theme files the count is 14,
		// while the project source itself lands at index 17.
		BaseCount = Sources.Num();
		Files.ScanFolder(FPaths::Combine(ResourcesFolder, TEXT("themes")), Extension, Sources);
	}
	if (!Options.bIgnoreProject)
	{
		AddProjectRecipeSource(Sources, BaseCount);
	}

	TSet<FString> ProjectFiles;
	if (!Options.bIgnoreProject)
	{
		const int32 First = Sources.Num();
		Files.ScanFolder(FPaths::Combine(FPaths::ProjectConfigDir(), TEXT("TavroSettings")), Extension, Sources);
		for (int32 Index = First; Index < Sources.Num(); ++Index)
		{
			// Remembered in absolute form, so that a recipe asset made from one of these files can
			// be recognised below and is not compiled a second time.
			ProjectFiles.Add(ZQFiles::MakeAbsolute(Sources[Index].Get<0>()));
		}
	}
	if (!Options.RecipeFolder.IsEmpty())
	{
		Files.ScanFolder(Options.RecipeFolder, Extension, Sources);
	}
	if (Options.bIgnoreProject)
	{
		return;
	}

	const UTavroSettingsProjectSettings* ProjectSettings = GetDefault<UTavroSettingsProjectSettings>();
	if (!ProjectSettings)
	{
		return;
	}
	const FZQReadRoots Roots = GetReadRoots();
	for (const TSoftObjectPtr<UTavroSettingsRecipe>& Reference : ProjectSettings->Recipes)
	{
		if (Reference.IsNull())
		{
			continue;
		}
		const UTavroSettingsRecipe* Recipe = Reference.Get();
		if (!Recipe)
		{
			// While assets are deferred, one already in memory is still used; only those that
			// would need loading are passed over until a later compile.
			if (Recipes.AreAssetsDeferred())
			{
				continue;
			}
			Recipe = Reference.LoadSynchronous();
		}
		if (!Recipe)
		{
			UE_LOG(LogTavroSettings, Warning, TEXT("Recipe asset %s cannot be loaded."), *Reference.ToString());
			continue;
		}
		// The asset's own path serves as the name unless its source file proves to lie in a
		// readable folder.
		FString Name = Recipe->GetPathName();
		if (!Recipe->SourceFile.IsEmpty())
		{
			// A relative source file counts from the project folder, not from the process's
			// working directory.
			const FString SourceFile = FPaths::IsRelative(Recipe->SourceFile) ? FPaths::Combine(FPaths::ProjectDir(), Recipe->SourceFile) : Recipe->SourceFile;
			const FString Absolute = ZQFiles::MakeAbsolute(SourceFile);
			if (ProjectFiles.Contains(Absolute))
			{
				continue;
			}
			// The name is where its imports resolve from, so it may only name a readable place.
			if (Roots.Contains(Absolute))
			{
				Name = Absolute;
			}
		}
		Sources.Emplace(Name, Recipe->Text);
	}
}

// Writing the project's settings as a recipe needs a model to write against, so the first
// BaseCount sources are compiled on their own first. That set is cached apart from the full ones,
// with at most two kept and only the model compiled, so changes to themes or project files do not
// compile it again.
void FZQRuntime::AddProjectRecipeSource(FZQRecipeSources& Sources, int32 BaseCount)
{
	const UTavroSettingsProjectSettings* ProjectSettings = GetDefault<UTavroSettingsProjectSettings>();
	if (!ProjectSettings)
	{
		return;
	}
	FZQRecipeSources Base;
	// The clamp keeps a count that is negative or beyond the list from reading outside it.
	for (int32 Index = 0; Index < FMath::Clamp(BaseCount, 0, Sources.Num()); ++Index)
	{
		Base.Add(Sources[Index]);
	}
	FZQRecipeCache& Cache = FZQRecipeCache::Get();
	const TSharedRef<const FZQCompiledRecipes> BaseSet = Cache.FindOrCompileIn(Cache.BaseSets, 2, Base, ZQRuntimePrivate::MakeCompileOptions(GetReadRoots()), Cache.BaseCompileCount, true);
	Sources.Emplace(TEXT("[Project Settings]"), ZQProjectRecipe::Write(*ProjectSettings, BaseSet->Compilation.model));
}

zq::CompileOptions ZQRuntimePrivate::MakeCompileOptions(const FZQReadRoots& Roots)
{
	zq::CompileOptions Options;
	Options.textNamespace = "TavroSettings";
	// Only loads the bytes; which folders are allowed is decided by mayImport. FindOrCompileIn
	// wraps this reader but keeps mayImport as set here.
	Options.readImport = [](const std::string& Path, std::string& Text) {
		TArray<uint8> Bytes;
		if (!FFileHelper::LoadFileToArray(Bytes, *ZQText::ToFString(Path), FILEREAD_Silent))
		{
			return false;
		}
		Text.assign(reinterpret_cast<const char*>(Bytes.GetData()), size_t(Bytes.Num()));
		return true;
	};
	// Roots is captured by value, so the options stay usable after the caller's object is gone, as
	// with the temporary that GetReadRoots returns.
	Options.mayImport = [Roots](const std::string& Path) { return Roots.Contains(ZQText::ToFString(Path)); };
	return Options;
}
