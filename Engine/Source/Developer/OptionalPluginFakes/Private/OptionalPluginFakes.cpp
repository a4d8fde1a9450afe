#include "OptionalPluginFakes.h"

#include "StandIn/CoreStandIn.h"
#include "StandIn/ObjectStandIn.h"
#include "StandIn/OptionalPluginsStandIn.h"
#include "UObject/UObjectGlobals.h"

namespace
{
	struct FPluginClass
	{
		StandIn::EOptionalPlugin Plugin;
		UClass* (*NativeClass)();
		const TCHAR* Package;
		const TCHAR* Name;
	};

	const FPluginClass PluginClasses[] = {
		{StandIn::EOptionalPlugin::CommonUI, &UFakeCommonGameViewportClient::StaticClass, TEXT("/Script/CommonUI"), TEXT("CommonGameViewportClient")},
		{StandIn::EOptionalPlugin::CommonUI, &UFakeCommonUIActionRouterBase::StaticClass, TEXT("/Script/CommonUI"), TEXT("CommonUIActionRouterBase")},
		{StandIn::EOptionalPlugin::CommonInput, &UFakeCommonInputSubsystem::StaticClass, TEXT("/Script/CommonInput"), TEXT("CommonInputSubsystem")},
		{StandIn::EOptionalPlugin::AudioModulation, &UFakeAudioModulationStatics::StaticClass, TEXT("/Script/AudioModulation"), TEXT("AudioModulationStatics")},
		{StandIn::EOptionalPlugin::AudioModulation, &UFakeSoundControlBus::StaticClass, TEXT("/Script/AudioModulation"), TEXT("SoundControlBus")},
		{StandIn::EOptionalPlugin::DLSS, &UFakeDLSSLibrary::StaticClass, TEXT("/Script/DLSSBlueprint"), TEXT("DLSSLibrary")},
		{StandIn::EOptionalPlugin::WindowsTargetPlatform, &UFakeWindowsTargetSettings::StaticClass, TEXT("/Script/WindowsTargetPlatform"), TEXT("WindowsTargetSettings")},
	};

	struct FFakesState
	{
		TArray<StandIn::EOptionalPlugin> Registered;
		TArray<StandIn::FBusMixCall> BusMixCalls;
		StandIn::FDLSSState DLSS;
	};
	FFakesState& GetState()
	{
		static FFakesState State;
		return State;
	}

	struct FFakesReset
	{
		// The registered classes themselves go with the world's run-time classes.
		FFakesReset()
		{
			StandIn::RegisterWorldReset(TEXT("OptionalPluginFakes"), 50, []() { GetState() = FFakesState(); });
		}
	};
	const FFakesReset FakesReset;
}

void UFakeCommonInputSubsystem::SetCurrentInputType(ECommonInputType NewInputType)
{
	if (NewInputType != CurrentInputType)
	{
		CurrentInputType = NewInputType;
		OnInputMethodChanged.Broadcast(NewInputType);
	}
}

void UFakeAudioModulationStatics::SetGlobalBusMixValue(UObject* WorldContextObject, UFakeSoundControlBus* Bus, float Value, float FadeTime)
{
	GetState().BusMixCalls.Add(StandIn::FBusMixCall{TEXT("SetGlobalBusMixValue"), WorldContextObject, Bus, Value, FadeTime});
}

void UFakeAudioModulationStatics::ClearGlobalBusMixValue(UObject* WorldContextObject, UFakeSoundControlBus* Bus, float FadeTime)
{
	GetState().BusMixCalls.Add(StandIn::FBusMixCall{TEXT("ClearGlobalBusMixValue"), WorldContextObject, Bus, 0.0f, FadeTime});
}

bool UFakeDLSSLibrary::IsDLSSRRSupported()
{
	return GetState().DLSS.bRRSupported;
}

EDLSSSupport UFakeDLSSLibrary::QueryDLSSRRSupport()
{
	return GetState().DLSS.RRSupport;
}

bool UFakeDLSSLibrary::IsDLSSRREnabled()
{
	return GetState().DLSS.bRREnabled;
}

void UFakeDLSSLibrary::EnableDLSSRR(bool bEnabled)
{
	StandIn::FDLSSState& DLSS = GetState().DLSS;
	++DLSS.NumEnableCalls;
	DLSS.bRREnabled = bEnabled && DLSS.bRRSupported;
}

bool StandIn::RegisterOptionalPlugin(EOptionalPlugin Plugin)
{
	FFakesState& State = GetState();
	if (State.Registered.Contains(Plugin))
	{
		return false;
	}
	State.Registered.Add(Plugin);
	for (const FPluginClass& Entry : PluginClasses)
	{
		if (Entry.Plugin == Plugin)
		{
			FBlueprintClassBuilder(Entry.NativeClass(), Entry.Name, Entry.Package).Build();
		}
	}
	return true;
}

bool StandIn::IsOptionalPluginRegistered(EOptionalPlugin Plugin)
{
	return GetState().Registered.Contains(Plugin);
}

UClass* StandIn::FindOptionalPluginClass(const TCHAR* ClassPath)
{
	return FindObject<UClass>(nullptr, ClassPath);
}

const TArray<StandIn::FBusMixCall>& StandIn::GetBusMixCalls()
{
	return GetState().BusMixCalls;
}

StandIn::FDLSSState& StandIn::GetDLSSState()
{
	return GetState().DLSS;
}
