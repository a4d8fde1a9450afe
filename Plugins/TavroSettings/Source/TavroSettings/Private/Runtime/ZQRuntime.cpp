// The runtime's creation, configuration, start, shutdown and destruction.
#include "Runtime/ZQRuntime.h"

#include "CoreGlobals.h"
#include "Drivers/ZQBuiltinDrivers.h"
#include "Drivers/ZQDriverValues.h"
#include "Drivers/ZQImageQualityResolver.h"
#include "Drivers/ZQSettingDriver.h"
#include "Engine/Engine.h"
#include "GameFramework/GameUserSettings.h"
#include "Input/ZQInputService.h"
#include "Interfaces/IPluginManager.h"
#include "Internationalization/Internationalization.h"
#include "Misc/CoreDelegates.h"
#include "Misc/Paths.h"
#include "Project/ZQProjectRendering.h"
#include "Screen/ZQScreenAdapter.h"
#include "Storage/ZQStorage.h"
#include "TavroSettingsLog.h"
#include "TavroSettingsProjectSettings.h"
#include "UI/ZQGlyphManifest.h"
#include "ZQCulture.h"
#include "ZQModel.h"
#include "ZQText.h"

namespace
{
	// The UI scale a stored value may give.
	float ClampUiScale(double Scale)
	{
		return float(FMath::Clamp(Scale, 0.5, 3.0));
	}

	// Commandlet runtimes share one reading of the project's rendering set-up per process;
	// bOutRead tells the start that made it.
	const FZQProjectRendering& GetCommandletProjectRendering(bool& bOutRead)
	{
		bOutRead = false;
		static const FZQProjectRendering Record = [&bOutRead] {
			bOutRead = true;
			return ZQProjectRendering::Detect(ZQProjectRendering::ReadSettings());
		}();
		return Record;
	}

	void RemoveTicker(FTSTicker::FDelegateHandle& Handle)
	{
		// A handle whose ticker is already gone is only cleared.
		FTSTicker::RemoveTicker(Handle);
		Handle.Reset();
	}
}

TSharedRef<FZQRuntime> FZQRuntime::Create()
{
	// One allocation for the object and its reference count; MakeShared needs a public constructor.
	struct FEnabler : FZQRuntime
	{
	};
	return MakeShared<FEnabler>();
}

FZQRuntime::FZQRuntime()
	: Registry(*this)
{
	SharedValues.Store = MakeUnique<zq::Store>(GetModel());
	SharedValues.Store->Host = this;
	ImageQuality = MakeUnique<FZQImageQualityResolver>(*this);
	Input = MakeUnique<FZQInputService>(this);
	ScreenAdapter = MakeUnique<FZQScreenAdapter>(*this);
	OnValuesChanged().AddRaw(this, &FZQRuntime::ReapplyForcedValues);
	// The documents part, and the ticker of its armed save, go with the runtime.
	Documents.SetSaveAction([this]() { SaveDocuments(); });
}

FZQRuntime::~FZQRuntime()
{
	Shutdown();
	// The input service's hooks name the runtime's events, which go before the service does.
	Input->Unhook();
	if (CultureChangedHandle.IsValid() && FInternationalization::IsAvailable())
	{
		FInternationalization::Get().OnCultureChanged().Remove(CultureChangedHandle);
		CultureChangedHandle.Reset();
	}
}

void FZQRuntime::Configure(const FZQRuntimeOptions& InOptions)
{
	Options = InOptions;

	if (Registry.Num() == 0 && !HasStorageFolder())
	{
		ZQBuiltinDrivers::RegisterCategories(*this);
		RegisterLiveRuntime();
	}
	if (!HasStorageFolder())
	{
		RegisterLightingDrivers();
	}

	ResourcesFolder.Empty();
	if (const TSharedPtr<IPlugin> Plugin = IPluginManager::Get().FindPlugin(TEXT("TavroSettings")))
	{
		ResourcesFolder = FPaths::Combine(Plugin->GetBaseDir(), TEXT("Resources/TavroSettings"));
	}
	if (ResourcesFolder.IsEmpty())
	{
		UE_LOG(LogTavroSettings, Warning, TEXT("The TavroSettings plugin folder was not found: the shipped recipes are not loaded."));
	}

	UpdatePlatformFacts();
	Recipes.SetAssetsDeferred(!GIsRunning && !(GEngine && GEngine->bIsInitialized));
	CompileRecipes(false);

	if (!CultureChangedHandle.IsValid())
	{
		CultureChangedHandle = FInternationalization::Get().OnCultureChanged().AddRaw(this, &FZQRuntime::ClearTextCache);
	}
}

void FZQRuntime::Start()
{
	if (bStarted)
	{
		return;
	}
	bStarted = true;
	// Keeps the forced-value follow-up quiet while the values are loaded.
	bApplyingForcedValues = true;

	if (!ProjectRendering.bValid && !HasStorageFolder())
	{
		DetectProjectRendering();
	}
	FZQGlyphManifest::LoadFromPlugin(ResourcesFolder);
	CompileDeferredRecipeAssets();
	if (!HasStorageFolder() || Options.bPrimary)
	{
		StartEngineParts();
	}

	LoadSharedDocument();
	for (const TUniquePtr<FZQPlayerEntry>& Entry : Players)
	{
		LoadPlayerDocument(*Entry);
	}

	const bool bServesGame = !Options.bCommandlet && !HasStorageFolder();
	if (bServesGame)
	{
		ScreenAdapter->Start();
	}

	ReadUiScale();
	UpdateScreen();

	if (bServesGame)
	{
		ApplyStartupValues();
	}
	UpdateScreen();

	if (bServesGame && !ResolutionChangedHandle.IsValid())
	{
		ResolutionChangedHandle = FCoreDelegates::OnSystemResolutionChanged.AddRaw(this, &FZQRuntime::HandleSystemResolutionChanged);
	}
	if (!bAwaitingAllModules)
	{
		UpdateLaunchPlan();
	}

	bApplyingForcedValues = false;
	OnValuesChanged().Broadcast();
	OnStarted().Broadcast();
}

void FZQRuntime::DetectProjectRendering()
{
	bool bRead = true;
	if (Options.bCommandlet)
	{
		SetProjectRendering(GetCommandletProjectRendering(bRead));
	}
	else
	{
		SetProjectRendering(ZQProjectRendering::Detect(ZQProjectRendering::ReadSettings()));
	}
	if (bRead)
	{
		UE_LOG(LogTavroSettings, Log, TEXT("%s"), *ZQProjectRendering::Describe(ProjectRendering));
	}
	if (Options.bCommandlet)
	{
		return;
	}
}

void FZQRuntime::StartEngineParts()
{
	// A copy: an Attach may register further drivers.
	TArray<TSharedRef<FZQSettingDriver>> ToAttach;
	Registry.GetDrivers().GenerateValueArray(ToAttach);
	for (const TSharedRef<FZQSettingDriver>& Driver : ToAttach)
	{
		AttachDriver(*Driver);
	}
	if (!HasStorageFolder())
	{
		if (IsEngineStartupModuleLoadingComplete())
		{
			ImageQuality->Refresh();
		}
		else if (!bAwaitingAllModules)
		{
			bAwaitingAllModules = true;
			AllModulesLoadedHandle = FCoreDelegates::OnAllModuleLoadingPhasesComplete.AddRaw(this, &FZQRuntime::ApplyDeferredImageSettings);
		}
		Input->SetupFromRecipes();
	}
	ReadEngineValues();
}

void FZQRuntime::ApplyStartupValues()
{
	const UTavroSettingsProjectSettings* ProjectSettings = GetDefault<UTavroSettingsProjectSettings>();
	if (ProjectSettings && ProjectSettings->bApplySavedSettingsAtStartup)
	{
		ApplySavedValues(EZQChangeOrigin::Startup);
		for (const TUniquePtr<FZQPlayerEntry>& Entry : Players)
		{
			if (Entry->Mode != EZQPlayerMode::Shared)
			{
				ApplyScopeSavedValues(*Entry);
			}
		}
	}
	ApplyFirstLaunchQuality();
}

void FZQRuntime::Shutdown()
{
	bool bEngineSavedReverted = false;
	if (Confirmation.IsWaiting())
	{
		for (const std::string& Id : Confirmation.GetSettingIds())
		{
			bEngineSavedReverted |= IsEngineSavedSetting(Id);
		}
		RevertDisplayChanges();
	}
	if (Documents.IsDirty())
	{
		SaveDocuments();
	}
	if (bEngineSavedReverted && !Options.bCommandlet && GEngine)
	{
		// The engine's own settings file then holds the reverted display mode.
		if (UGameUserSettings* GameUserSettings = GEngine->GetGameUserSettings())
		{
			GameUserSettings->SaveSettings();
		}
	}
	if (bStarted && !HasStorageFolder())
	{
		Input->Unhook();
	}

	for (const TSharedRef<FZQSettingDriver>& Driver : Registry.CollectAll())
	{
		DetachDriver(*Driver);
	}

	Documents.DisarmSave();
	Confirmation.Clear();
	RemoveTicker(EngineValuesRereadTicker);
	if (AllModulesLoadedHandle.IsValid())
	{
		FCoreDelegates::OnAllModuleLoadingPhasesComplete.Remove(AllModulesLoadedHandle);
		AllModulesLoadedHandle.Reset();
	}
	bAwaitingAllModules = false;
	if (ResolutionChangedHandle.IsValid())
	{
		FCoreDelegates::OnSystemResolutionChanged.Remove(ResolutionChangedHandle);
		ResolutionChangedHandle.Reset();
	}

	ScreenAdapter->Stop();
	bStarted = false;
}

void FZQRuntime::CompileDeferredRecipeAssets()
{
	if (!Recipes.AreAssetsDeferred())
	{
		return;
	}
	Recipes.SetAssetsDeferred(false);
	const UTavroSettingsProjectSettings* ProjectSettings = GetDefault<UTavroSettingsProjectSettings>();
	if (!Options.bIgnoreProject && ProjectSettings && ProjectSettings->Recipes.Num() > 0)
	{
		CompileRecipes(false);
	}
}

void FZQRuntime::SetProjectRendering(const FZQProjectRendering& Record)
{
	ProjectRendering = Record;
	ProjectRendering.bValid = true;
	ZQProjectRendering::PublishFacts(ProjectRendering, Facts.GetMap());
}

bool FZQRuntime::CanApplyEngineValues() const
{
	return HasStorageFolder() ? Options.bPrimary : !Options.bCommandlet;
}

void FZQRuntime::ApplyDeferredImageSettings()
{
	if (AllModulesLoadedHandle.IsValid())
	{
		FCoreDelegates::OnAllModuleLoadingPhasesComplete.Remove(AllModulesLoadedHandle);
		AllModulesLoadedHandle.Reset();
	}
	if (!bAwaitingAllModules || !bStarted)
	{
		return;
	}
	bAwaitingAllModules = false;
	ImageQuality->Refresh();
	ReadEngineValues();
	// The technologies exist only now: their forced values and saved values are applied afresh.
	const UTavroSettingsProjectSettings* ProjectSettings = GetDefault<UTavroSettingsProjectSettings>();
	const bool bApplySaved = !Options.bCommandlet && !HasStorageFolder() && ProjectSettings && ProjectSettings->bApplySavedSettingsAtStartup;
	int32 Applied = 0;
	for (const zq::Setting& Setting : GetModel().settings)
	{
		if (!ZQDrivers::IsImageTechnologySetting(Setting))
		{
			continue;
		}
		ForcedValues.erase(Setting.id);
		const zq::StoreEntry* StoreEntry = SharedValues.Store->FindEntry(Setting.id);
		if (bApplySaved && StoreEntry && StoreEntry->Saved.kind != zq::ValueKind::None)
		{
			if (!ApplySetting(SharedValues, Setting, zq::Value(StoreEntry->Current)))
			{
				ReportEngineKept(SharedValues, Setting, EZQChangeOrigin::Startup);
			}
			++Applied;
		}
	}
	CommitTouchedDrivers();
	if (Applied > 0)
	{
		UE_LOG(LogTavroSettings, Log, TEXT("%d saved image technology settings applied once every plugin was loaded."), Applied);
	}
	UpdateLaunchPlan();
	OnValuesChanged().Broadcast();
}

void FZQRuntime::ReadUiScale()
{
	for (const zq::Setting& Setting : GetModel().settings)
	{
		if (Setting.bind.kind == 1 && Setting.bind.name == "display.ui_scale")
		{
			const zq::Value Scale = SharedValues.Store->GetCurrentValue(Setting.id);
			if (Scale.kind == zq::ValueKind::Number)
			{
				UiScale = ClampUiScale(Scale.number);
			}
			return;
		}
	}
}

void FZQRuntime::RequestEngineValuesReread()
{
	if (EngineValuesRereadTicker.IsValid())
	{
		return;
	}
	const TWeakPtr<FZQRuntime> WeakThis = AsWeak();
	EngineValuesRereadTicker = FTSTicker::GetCoreTicker().AddTicker(TEXT("TavroSettings.EngineValuesReread"), 0.0f, [WeakThis](float) {
		if (const TSharedPtr<FZQRuntime> This = WeakThis.Pin())
		{
			This->EngineValuesRereadTicker.Reset();
			This->RefreshEngineValues();
		}
		return false;
	});
}
