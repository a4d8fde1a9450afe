/*
 * Publishes fake classes under the script paths of optional plugins, so that code looking a class
 * up by its path finds one once a test has registered the plugin. The audio, DLSS and
 * loading-screen fakes keep their calls and answers in one shared state, which tests read and set
 * through the StandIn functions. Each bridge call goes through a recorder that may run a test's
 * callback before the call takes effect. A plugin can be registered once per world; the world
 * reset clears the state and makes it available again.
 */
#include "OptionalPluginFakes.h"

#include "Features/IModularFeatures.h"
#include "StandIn/CoreStandIn.h"
#include "StandIn/ObjectStandIn.h"
#include "StandIn/OptionalPluginsStandIn.h"
#include "UObject/UObjectGlobals.h"

namespace
{
	// One class to publish for a plugin. NativeClass is a function pointer, so StaticClass runs at
	// registration and not while the table is initialized.
	struct FPluginClass
	{
		StandIn::EOptionalPlugin Plugin;
		UClass* (*NativeClass)();
		const TCHAR* Package;
		const TCHAR* Name;
	};

	// A plugin may own several rows, and registering it builds them all: CommonUI yields two
	// classes. The package need not share the plugin's name, as the DLSS row shows.
	const FPluginClass PluginClasses[] = {
		{StandIn::EOptionalPlugin::CommonUI, &UFakeCommonGameViewportClient::StaticClass, TEXT("/Script/CommonUI"), TEXT("CommonGameViewportClient")},
		{StandIn::EOptionalPlugin::CommonUI, &UFakeCommonUIActionRouterBase::StaticClass, TEXT("/Script/CommonUI"), TEXT("CommonUIActionRouterBase")},
		{StandIn::EOptionalPlugin::CommonInput, &UFakeCommonInputSubsystem::StaticClass, TEXT("/Script/CommonInput"), TEXT("CommonInputSubsystem")},
		{StandIn::EOptionalPlugin::AudioModulation, &UFakeAudioModulationStatics::StaticClass, TEXT("/Script/AudioModulation"), TEXT("AudioModulationStatics")},
		{StandIn::EOptionalPlugin::AudioModulation, &UFakeSoundControlBus::StaticClass, TEXT("/Script/AudioModulation"), TEXT("SoundControlBus")},
		{StandIn::EOptionalPlugin::DLSS, &UFakeDLSSLibrary::StaticClass, TEXT("/Script/DLSSBlueprint"), TEXT("DLSSLibrary")},
		{StandIn::EOptionalPlugin::WindowsTargetPlatform, &UFakeWindowsTargetSettings::StaticClass, TEXT("/Script/WindowsTargetPlatform"), TEXT("WindowsTargetSettings")},
		{StandIn::EOptionalPlugin::TavroLoadingScreen, &UFakeTavroLoadingScreenBridge::StaticClass, TEXT("/Script/TavroLoadingScreen"), TEXT("TavroLoadingScreenBridge")},
	};

	// Everything the fakes remember belongs in here, because the world reset clears it by
	// assigning a fresh value.
	struct FFakesState
	{
		TArray<StandIn::EOptionalPlugin> Registered;
		TArray<StandIn::FBusMixCall> BusMixCalls;
		StandIn::FDLSSState DLSS;
		StandIn::FLoadingScreenBridgeState LoadingScreen;
	};
	FFakesState& GetState()
	{
		// Made on first use, so it does not depend on the order of static initialization. The
		// reset assigns in place, so references handed out earlier stay valid but then show the
		// cleared values.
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
	// Exists for its constructor, which registers the reset during static initialization.
	const FFakesReset FakesReset;

	// The loading-screen plugin's feature object; the feature carries no interface of its own.
	class FLoadingScreenOwnerFeature : public IModularFeature
	{
	};
	// Registering and unregistering pass this same object, and its static lifetime keeps the
	// pointer valid while it is registered.
	FLoadingScreenOwnerFeature LoadingScreenOwner;
	const TCHAR* const LoadingScreenOwnerFeatureName = TEXT("TavroLoadingScreen.Owner");

	// Records the call, then lets the test's callback run inside it.
	StandIn::FLoadingScreenBridgeState& RecordBridgeCall(const TCHAR* Function, UObject* Object = nullptr, FString Text = FString(), uint8 Kind = 0)
	{
		StandIn::FLoadingScreenBridgeState& State = GetState().LoadingScreen;
		// Added before the callback runs, so the callback finds its own call already in Calls.
		State.Calls.Add(StandIn::FLoadingScreenBridgeCall{Function, Object, MoveTemp(Text), Kind});
		if (State.OnCall)
		{
			// Runs a copy, because the callback may replace or clear State.OnCall, which would
			// destroy the function while it is running. A callback that calls a bridge function
			// comes back through here and needs its own condition to stop.
			const TFunction<void(const FString&)> OnCall = State.OnCall;
			OnCall(Function);
		}
		// Callers read their answer from this reference after the callback, so a value the
		// callback changes is the value returned.
		return State;
	}
}

void UFakeCommonInputSubsystem::SetCurrentInputType(ECommonInputType NewInputType)
{
	if (NewInputType != CurrentInputType)
	{
		// Stored before the broadcast, so a listener that reads the current type sees the new one.
		// Setting the same type again broadcasts nothing.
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
	// A clear has no value of its own, so 0 fills the field; the function name tells it from a set
	// to 0.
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
	// Counts requests, not successes: with bRRSupported false, EnableDLSSRR(true) raises the count
	// by one and leaves bRREnabled false.
	++DLSS.NumEnableCalls;
	DLSS.bRREnabled = bEnabled && DLSS.bRRSupported;
}

int32 UFakeTavroLoadingScreenBridge::GetBridgeVersion()
{
	return RecordBridgeCall(TEXT("GetBridgeVersion")).Version;
}

void UFakeTavroLoadingScreenBridge::ShowLoadingScreen(UObject* WorldContextObject, const FText& Reason)
{
	// The callback runs inside this line, before the fields below change, so on a first show it
	// still sees the screen as hidden.
	StandIn::FLoadingScreenBridgeState& State = RecordBridgeCall(TEXT("ShowLoadingScreen"), WorldContextObject, Reason.ToString());
	State.bVisible = true;
	State.Phase = 2;
	// Grows on each call, even when the screen was already visible: two shows in a row add 2.
	++State.Revision;
}

void UFakeTavroLoadingScreenBridge::HideLoadingScreen(UObject* WorldContextObject)
{
	StandIn::FLoadingScreenBridgeState& State = RecordBridgeCall(TEXT("HideLoadingScreen"), WorldContextObject);
	State.bVisible = false;
	State.Phase = 0;
	++State.Revision;
}

void UFakeTavroLoadingScreenBridge::AddLoadingScreenHold(UObject* Holder, const FString& Reason)
{
	StandIn::FLoadingScreenBridgeState& State = RecordBridgeCall(TEXT("AddLoadingScreenHold"), Holder, Reason);
	// Keeps one hold per holder. With holds A "x" and B "y", adding A "z" leaves B "y" and A "z":
	// the reason is replaced and the hold moves to the end.
	State.Holds.RemoveAll([Holder](const StandIn::FLoadingScreenHold& Hold) { return Hold.Holder == Holder; });
	State.Holds.Add(StandIn::FLoadingScreenHold{Holder, Reason});
	++State.Revision;
}

void UFakeTavroLoadingScreenBridge::RemoveLoadingScreenHold(UObject* Holder)
{
	StandIn::FLoadingScreenBridgeState& State = RecordBridgeCall(TEXT("RemoveLoadingScreenHold"), Holder);
	// The call is recorded in either case, but the revision grows only if a hold was removed.
	if (State.Holds.RemoveAll([Holder](const StandIn::FLoadingScreenHold& Hold) { return Hold.Holder == Holder; }) > 0)
	{
		++State.Revision;
	}
}

bool UFakeTavroLoadingScreenBridge::IsLoadingScreenVisible(UObject* WorldContextObject)
{
	return RecordBridgeCall(TEXT("IsLoadingScreenVisible"), WorldContextObject).bVisible;
}

uint8 UFakeTavroLoadingScreenBridge::GetLoadingPhase(UObject* WorldContextObject)
{
	return RecordBridgeCall(TEXT("GetLoadingPhase"), WorldContextObject).Phase;
}

int32 UFakeTavroLoadingScreenBridge::GetLoadingRevision(UObject* WorldContextObject)
{
	return RecordBridgeCall(TEXT("GetLoadingRevision"), WorldContextObject).Revision;
}

bool UFakeTavroLoadingScreenBridge::TravelBehindLoadingScreen(UObject* WorldContextObject, const FString& Url, uint8 Kind)
{
	// No travel takes place; the result is the answer set in the state.
	return RecordBridgeCall(TEXT("TravelBehindLoadingScreen"), WorldContextObject, Url, Kind).bTravelAnswer;
}

void UFakeTavroLoadingScreenBridge::NotifyLookChanged()
{
	RecordBridgeCall(TEXT("NotifyLookChanged"));
}

// Differs from the plain bridge in taking the reason as FString instead of FText. The call is
// logged under the same name and with the same text.
void UFakeTavroLoadingScreenBridgeStringReason::ShowLoadingScreen(UObject* WorldContextObject, const FString& Reason)
{
	UFakeTavroLoadingScreenBridge::ShowLoadingScreen(WorldContextObject, FText::FromString(Reason));
}

// The functions of this class differ from the bridge's in letter case. FName comparison ignores
// case, so a lookup by name still matches, while a caller that compares exact spelling would miss.
// Each forwards to the plain bridge, so Calls holds the usual spelling.
int32 UFakeTavroLoadingScreenBridgeLetterCase::getbridgeversion()
{
	return UFakeTavroLoadingScreenBridge::GetBridgeVersion();
}

void UFakeTavroLoadingScreenBridgeLetterCase::SHOWLOADINGSCREEN(UObject* worldcontextobject, const FText& reason)
{
	UFakeTavroLoadingScreenBridge::ShowLoadingScreen(worldcontextobject, reason);
}

void UFakeTavroLoadingScreenBridgeLetterCase::hideloadingscreen(UObject* worldcontextobject)
{
	UFakeTavroLoadingScreenBridge::HideLoadingScreen(worldcontextobject);
}

void UFakeTavroLoadingScreenBridgeLetterCase::addLoadingScreenHold(UObject* holder, const FString& reason)
{
	UFakeTavroLoadingScreenBridge::AddLoadingScreenHold(holder, reason);
}

void UFakeTavroLoadingScreenBridgeLetterCase::removeLoadingScreenHold(UObject* holder)
{
	UFakeTavroLoadingScreenBridge::RemoveLoadingScreenHold(holder);
}

bool UFakeTavroLoadingScreenBridgeLetterCase::isloadingscreenvisible(UObject* worldcontextobject)
{
	return UFakeTavroLoadingScreenBridge::IsLoadingScreenVisible(worldcontextobject);
}

uint8 UFakeTavroLoadingScreenBridgeLetterCase::GETLOADINGPHASE(UObject* WORLDCONTEXTOBJECT)
{
	return UFakeTavroLoadingScreenBridge::GetLoadingPhase(WORLDCONTEXTOBJECT);
}

int32 UFakeTavroLoadingScreenBridgeLetterCase::getloadingrevision(UObject* worldcontextobject)
{
	return UFakeTavroLoadingScreenBridge::GetLoadingRevision(worldcontextobject);
}

bool UFakeTavroLoadingScreenBridgeLetterCase::travelbehindloadingscreen(UObject* worldcontextobject, const FString& url, uint8 kind)
{
	return UFakeTavroLoadingScreenBridge::TravelBehindLoadingScreen(worldcontextobject, url, kind);
}

void UFakeTavroLoadingScreenBridgeLetterCase::notifylookchanged()
{
	UFakeTavroLoadingScreenBridge::NotifyLookChanged();
}

// Returns false and builds nothing when the plugin is already registered. For TavroLoadingScreen
// this way leaves the bridge's version and callback as they stand in the state;
// RegisterLoadingScreenBridge sets the version.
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
			// The built class is found by package and name, for example
			// "/Script/CommonUI.CommonGameViewportClient".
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
	// Searches objects in memory and loads nothing, so the result is null until a class with that
	// path exists.
	return FindObject<UClass>(nullptr, ClassPath);
}

const TArray<StandIn::FBusMixCall>& StandIn::GetBusMixCalls()
{
	// This is the live array: later calls append to it and the world reset empties it.
	return GetState().BusMixCalls;
}

StandIn::FDLSSState& StandIn::GetDLSSState()
{
	// Returned for writing, so a test can set the support answers before the code under test asks.
	return GetState().DLSS;
}

void StandIn::RegisterLoadingScreenOwnerFeature()
{
	IModularFeatures::Get().RegisterModularFeature(FName(LoadingScreenOwnerFeatureName), &LoadingScreenOwner);
}

void StandIn::UnregisterLoadingScreenOwnerFeature()
{
	IModularFeatures::Get().UnregisterModularFeature(LoadingScreenOwnerFeatureName, &LoadingScreenOwner);
}

StandIn::FLoadingScreenBridgeState& StandIn::GetLoadingScreenBridgeState()
{
	return GetState().LoadingScreen;
}

bool StandIn::RegisterLoadingScreenBridge(ELoadingScreenBridge Variant, TFunction<void(const FString&)> OnCall)
{
	FFakesState& State = GetState();
	// Shares its entry with RegisterOptionalPlugin, so whichever runs first decides the bridge and
	// a world has one variant at most.
	if (State.Registered.Contains(EOptionalPlugin::TavroLoadingScreen))
	{
		return false;
	}
	State.Registered.Add(EOptionalPlugin::TavroLoadingScreen);
	// Variants other than StringReason and LetterCase use the plain bridge and differ in state
	// alone.
	UClass* NativeClass = Variant == ELoadingScreenBridge::StringReason ? UFakeTavroLoadingScreenBridgeStringReason::StaticClass()
		: Variant == ELoadingScreenBridge::LetterCase                    ? UFakeTavroLoadingScreenBridgeLetterCase::StaticClass()
																		 : UFakeTavroLoadingScreenBridge::StaticClass();
	// Version1 reports 1; every other variant reports 2.
	State.LoadingScreen.Version = Variant == ELoadingScreenBridge::Version1 ? 1 : 2;
	if (Variant == ELoadingScreenBridge::Nesting)
	{
		// The callback is kept for Nesting; with any other variant the argument is ignored.
		State.LoadingScreen.OnCall = MoveTemp(OnCall);
	}
	// All variants get the same path, so code that looks the bridge up has to tell them apart by
	// version or function signatures.
	FBlueprintClassBuilder(NativeClass, TEXT("TavroLoadingScreenBridge"), TEXT("/Script/TavroLoadingScreen")).Build();
	return true;
}
