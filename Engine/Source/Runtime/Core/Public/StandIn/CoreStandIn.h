// The stand-in's own test hooks (namespace StandIn) for tests; no engine header.
#pragma once

// State of the headless engine stand-in that tests set and inspect. Engine-side code never includes
// this header; the test harness and the stand-in's own tests do.

#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Templates/Function.h"

namespace StandIn
{
	// The virtual clock read by FPlatformTime::Seconds and FDateTime::UtcNow; it moves only when
	// told. Seconds are counted from the stand-in's epoch, 2024-01-01T00:00:00Z.
	void SetClock(double Seconds);
	void AdvanceClock(double DeltaSeconds);
	double GetClock();

	// The folder that plays the engine's root: the project lives in Root/Project/, the engine in
	// Root/Engine/. Both get their usual subfolders on demand.
	void SetRootDirectory(const FString& RootDirectory);
	const FString& GetRootDirectory();
	// Runs the project of that file, in the file's own folder, in place of Root/Project/ (until the
	// root is set again), as a game started with a project path does.
	void SetProjectFile(const FString& ProjectFile);
	// FPaths::ProjectSavedDir is this folder (made absolute by the caller) instead of <project>/Saved/;
	// empty restores that. The configuration files under it are read again.
	void SetProjectSavedDirectory(const FString& Folder);

	// Environment variables as the engine reads them; the process's real environment is never read.
	void SetEnvironmentVariable(const FString& Name, const FString& Value);
	void ClearEnvironmentVariable(const FString& Name);

	// Platform answers.
	void SetPrimaryGPUBrand(const FString& Brand);
	void SetPlatformName(const FString& Name);
	void SetHandheldDevice(bool bIsHandheld);
	void SetClipboard(const FString& Text);
	const FString& GetClipboard();
	// The addresses FPlatformProcess::LaunchURL was given, in order; it opens none of them.
	TArray<FString> GetLaunchedURLs();

	// Process flags.
	void SetRunningCommandlet(bool bRunning);
	void SetEngineExitRequested(bool bRequested);
	void SetEngineStartupModuleLoadingComplete(bool bComplete);
	void SetIsRunning(bool bRunning);
	void SetUnattended(bool bUnattended);

	// Localization: translations of localized texts (namespace, key and source as the text macros
	// give them) and the cultures the game reports as localized.
	void AddTranslation(const FString& Culture, const FString& Namespace, const FString& Key, const FString& Source, const FString& Translation);
	void SetLocalizedCultureNames(const TArray<FString>& CultureNames);
	TArray<FString> GetLocalizedCultureNames();

	// The game thread is the thread that called this; other threads are not.
	void SetGameThreadToCurrent();
	// Runs every task posted to the game thread, in posting order; returns how many ran.
	int32 RunGameThreadTasks();
	int32 GetNumPendingGameThreadTasks();

	// Resets of stand-in modules, run by ResetWorld in ascending order (ties in registration order).
	// Core's own state resets first, at order 0.
	void RegisterWorldReset(const TCHAR* Name, int32 Order, TFunction<void()> Reset);
	// Puts every piece of stand-in state back to its start: clock, configuration, console variables,
	// command line, environment, flags, culture, translations, tickers, tasks, modules and features.
	void ResetWorld();
}
