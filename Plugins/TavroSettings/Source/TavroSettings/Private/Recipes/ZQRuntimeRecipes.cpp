// The runtime's recipe compile and reload: what is compiled, what survives a recompile and what is
// reported.
#include "Drivers/ZQImageQualityResolver.h"
#include "Engine/Engine.h"
#include "Input/ZQInputService.h"
#include "Project/ZQProjectStyle.h"
#include "Recipes/ZQRecipeCache.h"
#include "Runtime/ZQRuntime.h"
#include "TavroSettingsLog.h"
#include "TavroSettingsSubsystem.h"
#include "UI/ZQGlyphManifest.h"
#include "ZQModel.h"
#include "ZQText.h"

namespace
{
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
	const TArray<FZQPlayerValues> PlayerValues = TakePlayerValues(bKeepValues);
	std::map<std::string, zq::Value> SharedValues;
	std::map<std::string, zq::Value> StartValues;
	if (bKeepValues && SharedStore)
	{
		for (const zq::SettingScope Scope : {zq::SettingScope::Machine, zq::SettingScope::User})
		{
			for (auto& [Id, Value] : SharedStore->GetSavedValues(Scope))
			{
				SharedValues.emplace(Id, Value);
			}
		}
		StartValues = SharedStore->GetStartValues();
	}

	FZQRecipeSources Sources;
	CollectRecipeSources(Sources);
	FZQRecipeCache& Cache = FZQRecipeCache::Get();
	const int32 CompilesBefore = Cache.FullCompileCount;
	const TSharedRef<const FZQCompiledRecipes> Compiled = Cache.FindOrCompileIn(Cache.FullSets, 6, Sources, ZQRuntimePrivate::MakeCompileOptions(*this),
		Cache.FullCompileCount, false);
	const bool bNewCompile = Cache.FullCompileCount != CompilesBefore;

	// The store refers to the model it is replaced over.
	SharedStore.Reset();
	CompiledRecipes = Compiled;
	Compilation = zq::Compilation();
	Compilation.model = Compiled->Compilation.model;

	StyleSet.Reset();
	LastStyleText.Empty();
	CompileProjectStyle();
	Compiled->ReleaseDocuments();

	SharedStore = MakeUnique<zq::Store>(Compilation.model);
	SharedStore->Host = this;
	SharedStore->SetPlatforms(PlatformTags);
	for (const auto& [Id, Value] : EngineDefaults)
	{
		if (Compilation.model.FindSetting(Id))
		{
			SharedStore->SetEngineDefault(Id, Value);
		}
	}
	LoadCatalogs();
	if (!SharedValues.empty())
	{
		SharedStore->LoadValues(SharedValues);
	}
	if (!StartValues.empty())
	{
		SharedStore->RestoreStartValues(StartValues);
	}
	CollectPerPlayerIds();
	RebuildPlayerStores(PlayerValues);

	TextCache.Empty();
	ReportedNotices.Empty();
	++RecipeRevision;

	for (const zq::Diagnostic& Diagnostic : Compilation.diagnostics)
	{
		ReportDiagnostic(Diagnostic);
	}
	CheckProjectTheme();
	if (bNewCompile)
	{
		UE_LOG(LogTavroSettings, Log, TEXT("%d pages, %d settings, %d providers, %d themes compiled (%d errors, %d warnings)."),
			int32(Compilation.model.pages.size()), int32(Compilation.model.settings.size()), int32(Compilation.model.providers.size()),
			int32(GetThemesInForce().size()), int32(Compilation.diagnostics.ErrorCount()), int32(Compilation.diagnostics.WarningCount()));
	}
}

void FZQRuntime::ReloadRecipes()
{
	RevertDisplayChanges();
	const FString ProvidersBefore = ZQRecipes::JoinProviderIds(Compilation.model);
	UpdatePlatformFacts();
	RefreshDrivers();
	CompileRecipes(true);
	FZQGlyphManifest::LoadFromPlugin(ResourcesFolder, Options.bCommandlet);

	if (bStarted && !HasStorageFolder())
	{
		ReadEngineValues();
		if (!ZQRecipes::JoinProviderIds(Compilation.model).Equals(ProvidersBefore, ESearchCase::IgnoreCase))
		{
			ImageQuality->Refresh();
		}
		Input->SetupFromRecipes();
	}

	UiScale = 1.0f;
	ReadUiScale();
	UpdateScreen();

	UE_LOG(LogTavroSettings, Log, TEXT("Recipes reloaded."));
	OnRecipesReloaded.Broadcast();
	OnValuesChanged.Broadcast();
}

bool ZQReloadRecipes()
{
	const UTavroSettingsSubsystem* Subsystem = UTavroSettingsSubsystem::Get();
	const TSharedPtr<FZQRuntime> Runtime = Subsystem ? Subsystem->GetRuntime() : nullptr;
	if (!Runtime)
	{
		return false;
	}
	Runtime->ReloadRecipes();
	return true;
}
