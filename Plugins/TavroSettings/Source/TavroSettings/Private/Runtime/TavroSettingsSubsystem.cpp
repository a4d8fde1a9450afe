// The engine subsystem that owns the process's settings runtime and drives its lifecycle.
#include "TavroSettingsSubsystem.h"

#include "Blueprint/ZQLibraryValues.h"
#include "CoreGlobals.h"
#include "Drivers/ZQBuiltinDrivers.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Engine/LocalPlayer.h"
#include "Flow/ZQLoadingScreen.h"
#include "Framework/Application/SlateApplication.h"
#include "Input/ZQInputProcessors.h"
#include "Misc/CoreDelegates.h"
#include "Project/ZQThemeIds.h"
#include "Runtime/ZQRuntime.h"
#include "TavroSettingsProjectSettings.h"
#include "UObject/SoftObjectPath.h"
#include "ZQText.h"
#include "ZQTheme.h"

namespace
{
	// At most one per process, whichever subsystem installed it.
	TSharedPtr<FZQPadAcceptProcessor>& GetPadAcceptProcessor()
	{
		// Hands out the single pointer by reference, so installing or resetting it through one
		// caller is seen by every subsystem instance in the process.
		static TSharedPtr<FZQPadAcceptProcessor> Processor;
		return Processor;
	}

	// True when the engine makes its game viewport clients of CommonUI's class or one derived from it.
	bool UsesCommonUIViewportClient()
	{
		// ResolveClass only finds a class that is already loaded and loads nothing itself, so a
		// project without CommonUI gets null here and the function answers false.
		UClass* CommonViewportClient = FSoftClassPath(TEXT("/Script/CommonUI.CommonGameViewportClient")).ResolveClass();
		UClass* ViewportClientClass = GEngine->GameViewportClientClass.Get();
		return CommonViewportClient && ViewportClientClass && ViewportClientClass->IsChildOf(CommonViewportClient);
	}
}

TSharedPtr<FZQPadAcceptProcessor> FZQPadAcceptProcessor::GetInstalled()
{
	return GetPadAcceptProcessor();
}

void UTavroSettingsSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);

	// The runtime is created and configured here but not started; that waits for
	// HandlePostEngineInit or for a GetStartedRuntime call that meets its conditions.
	Runtime = FZQRuntime::Create();
	ZQBuiltinDrivers::RegisterCategories(*Runtime);
	Runtime->RegisterLiveRuntime();

	FZQRuntimeOptions Options;
	// GetStartedRuntime reads this option back, so a commandlet gets a runtime that it never
	// starts.
	Options.bCommandlet = IsRunningCommandlet();
	Runtime->Configure(Options);

	Runtime->OnSettingChanged().AddUObject(this, &UTavroSettingsSubsystem::HandleSettingChanged);
	Runtime->OnCustomEvent().AddUObject(this, &UTavroSettingsSubsystem::HandleCustomEvent);
	// The runtime's themes as they are: offering options never starts it.
	ZQThemeIds::SetCompiledSource([WeakRuntime = Runtime.ToWeakPtr()]() {
		TArray<FString> Ids;
		// The lambda holds the runtime weakly, so the registered source does not keep it alive;
		// once the runtime is gone the list is empty.
		if (const TSharedPtr<FZQRuntime> Live = WeakRuntime.Pin())
		{
			for (const zq::Theme& Theme : Live->GetThemesInForce())
			{
				Ids.Add(ZQText::ToFString(Theme.Id));
			}
		}
		return Ids;
	});

	// Once GIsRunning is set, OnPostEngineInit has already been broadcast and a binding would wait
	// in vain, so the handler is called directly.
	if (GIsRunning)
	{
		HandlePostEngineInit();
	}
	else
	{
		PostEngineInitHandle = FCoreDelegates::OnPostEngineInit.AddUObject(this, &UTavroSettingsSubsystem::HandlePostEngineInit);
	}
	PreExitHandle = FCoreDelegates::OnEnginePreExit.AddUObject(this, &UTavroSettingsSubsystem::HandleEnginePreExit);
}

void UTavroSettingsSubsystem::Deinitialize()
{
	// HandlePostEngineInit drops this binding itself, so the handle is still valid only when that
	// handler never ran.
	if (PostEngineInitHandle.IsValid())
	{
		FCoreDelegates::OnPostEngineInit.Remove(PostEngineInitHandle);
		PostEngineInitHandle.Reset();
	}
	if (PreExitHandle.IsValid())
	{
		FCoreDelegates::OnEnginePreExit.Remove(PreExitHandle);
		PreExitHandle.Reset();
	}

	if (DebugKeyProcessor.IsValid())
	{
		// Slate may be gone before this subsystem; then there is nothing to unregister from and
		// only the pointer is dropped.
		if (FSlateApplication::IsInitialized())
		{
			FSlateApplication::Get().UnregisterInputPreProcessor(DebugKeyProcessor);
		}
		DebugKeyProcessor.Reset();
	}
	// A later Initialize in the same process installs a new one.
	TSharedPtr<FZQPadAcceptProcessor>& PadAcceptProcessor = GetPadAcceptProcessor();
	if (PadAcceptProcessor.IsValid())
	{
		if (FSlateApplication::IsInitialized())
		{
			FSlateApplication::Get().UnregisterInputPreProcessor(PadAcceptProcessor);
		}
		PadAcceptProcessor.Reset();
	}

	ZQThemeIds::SetCompiledSource(nullptr);
	if (Runtime.IsValid())
	{
		// Unbinding before Shutdown keeps whatever the runtime broadcasts while stopping from
		// reaching Blueprint or other listeners through this object.
		Runtime->OnSettingChanged().RemoveAll(this);
		Runtime->OnCustomEvent().RemoveAll(this);
		Runtime->Shutdown();
		// An open menu may still hold the runtime; it then keeps a shut-down one.
		Runtime.Reset();
	}
	Super::Deinitialize();
}

UTavroSettingsSubsystem* UTavroSettingsSubsystem::Get()
{
	return GEngine ? GEngine->GetEngineSubsystem<UTavroSettingsSubsystem>() : nullptr;
}

FZQRuntime* UTavroSettingsSubsystem::GetStartedRuntime()
{
	UTavroSettingsSubsystem* Subsystem = Get();
	if (!Subsystem || !Subsystem->Runtime.IsValid())
	{
		return nullptr;
	}
	FZQRuntime& Runtime = *Subsystem->Runtime;
	// Starts the runtime late for a caller that comes before the post-init handler, but not during
	// exit, in a commandlet, or before the engine has a world context.
	if (!Runtime.IsStarted() && !Subsystem->bExiting && !Runtime.GetOptions().bCommandlet && GEngine && GEngine->GetWorldContexts().Num() > 0)
	{
		Runtime.Start();
	}
	// The runtime is returned even when the conditions above kept it from starting, so a caller
	// that needs it running must check IsStarted.
	return &Runtime;
}

void UTavroSettingsSubsystem::HandlePostEngineInit()
{
	if (PostEngineInitHandle.IsValid())
	{
		FCoreDelegates::OnPostEngineInit.Remove(PostEngineInitHandle);
		PostEngineInitHandle.Reset();
	}
	if (!Runtime.IsValid() || IsRunningCommandlet())
	{
		return;
	}
	Runtime->Start();
	ZQLoadingScreen::IsAvailable();

	TSharedPtr<FZQPadAcceptProcessor>& PadAcceptProcessor = GetPadAcceptProcessor();
	// The processor is shared by the process, so one that is already installed is kept rather than
	// registered twice.
	if (!PadAcceptProcessor.IsValid() && FSlateApplication::IsInitialized() && GEngine && UsesCommonUIViewportClient())
	{
		PadAcceptProcessor = MakeShared<FZQPadAcceptProcessor>();
		// Index 0 puts it ahead of the input preprocessors registered so far, so it sees the input
		// first.
		FSlateApplication::Get().RegisterInputPreProcessor(PadAcceptProcessor, 0);
	}

	const UTavroSettingsProjectSettings* ProjectSettings = GetDefault<UTavroSettingsProjectSettings>();
	if (ProjectSettings && ProjectSettings->DebugOpenKey.IsValid() && !DebugKeyProcessor.IsValid() && !IsRunningCommandlet() && FSlateApplication::IsInitialized())
	{
		// The processor gets a weak pointer because Slate holds it too and must not rely on the
		// subsystem's lifetime.
		DebugKeyProcessor = MakeShared<FZQDebugKeyProcessor>(ProjectSettings->DebugOpenKey, TWeakObjectPtr<UTavroSettingsSubsystem>(this));
		FSlateApplication::Get().RegisterInputPreProcessor(DebugKeyProcessor);
	}
}

void UTavroSettingsSubsystem::HandleEnginePreExit()
{
	// Set before Shutdown, so that a GetStartedRuntime call made during or after it cannot start
	// the runtime again. The pointer itself stays until Deinitialize.
	bExiting = true;
	if (Runtime.IsValid())
	{
		Runtime->Shutdown();
	}
}

void UTavroSettingsSubsystem::HandleSettingChanged(const FString& SettingId, ULocalPlayer* Player)
{
	if (!Runtime.IsValid())
	{
		return;
	}
	// A change without a player is reported as index -1, while the first local player is index 0.
	const int32 LocalPlayerIndex = Player ? Player->GetLocalPlayerIndex() : -1;
	// The event carries only the id, so the value is read back from the runtime for that same
	// player.
	const FTavroSettingsValue Value = ZQLibrary::ToSettingsValue(Runtime->GetSettingValueForPlayer(SettingId, Player));
	OnSettingChanged.Broadcast(SettingId, Value, LocalPlayerIndex);
}

void UTavroSettingsSubsystem::HandleCustomEvent(const FString& EventName, const FString& SettingId)
{
	OnCustomEvent.Broadcast(EventName, SettingId);
}
