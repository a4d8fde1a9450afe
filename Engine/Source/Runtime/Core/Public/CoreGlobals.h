// Mirrors the engine's CoreGlobals.h: GetGlobalLogSingleton, IsInGameThread, IsRunningCommandlet, IsRunningDedicatedServer, IsRunningGame, IsEngineExitRequested and more.
#pragma once

#include "Containers/UnrealString.h"
#include "HAL/Platform.h"
#include "Logging/LogMacros.h"

class FConfigCacheIni;
class FOutputDeviceRedirector;

FOutputDeviceRedirector* GetGlobalLogSingleton();
#define GLog GetGlobalLogSingleton()

// The configuration cache; tests may set it to null to model an engine without one.
extern FConfigCacheIni* GConfig;
// Names of the configuration files, as GConfig takes them.
extern FString GEngineIni;
extern FString GGameIni;
extern FString GGameUserSettingsIni;
extern FString GInputIni;
extern FString GScalabilityIni;
extern FString GHardwareIni;

extern bool GIsRunning;
extern bool GIsEditor;
extern bool GIsClient;
extern bool GIsServer;
extern bool GIsRequestingExit;
extern uint64 GFrameCounter;

bool IsInGameThread();
bool IsRunningCommandlet();
bool IsRunningDedicatedServer();
bool IsRunningGame();
bool IsEngineExitRequested();
void RequestEngineExit(const TCHAR* ReasonString);
void RequestEngineExit(const FString& ReasonString);
bool IsEngineStartupModuleLoadingComplete();
