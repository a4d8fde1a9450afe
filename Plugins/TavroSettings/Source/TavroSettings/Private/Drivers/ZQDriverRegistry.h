// The runtime's driver registry: the drivers by key (with the ones they replaced, still attached),
// which of them are attached, the drivers touched by the batch of applies that runs, and the named
// option and value providers.
#pragma once

#include "CoreMinimal.h"
#include "Runtime/IZQRuntimeServices.h"

class FZQSettingDriver;

class FZQDriverRegistry
{
public:
	using FOptionsProvider = IZQRuntimeServices::FOptionsProvider;
	using FValueProvider = IZQRuntimeServices::FValueProvider;

	// Attach, Detach, Refresh and FinishApply reach the drivers with that runtime.
	explicit FZQDriverRegistry(IZQRuntimeServices& InRuntime) : Runtime(InRuntime) {}
	FZQDriverRegistry(const FZQDriverRegistry&) = delete;
	FZQDriverRegistry& operator=(const FZQDriverRegistry&) = delete;

	// The driver takes its key. The first driver it replaces stays attached among the replaced
	// ones; a replacement replaced in turn is detached for good. False, changing nothing, for the
	// driver already registered under its key.
	bool Add(const TSharedRef<FZQSettingDriver>& Driver);
	bool Contains(FName Key) const { return Drivers.Contains(Key); }
	int32 Num() const { return Drivers.Num(); }
	const TSharedRef<FZQSettingDriver>* Find(FName Key) const { return Drivers.Find(Key); }
	const TMap<FName, TSharedRef<FZQSettingDriver>>& GetDrivers() const { return Drivers; }
	const TMap<FName, TSharedRef<FZQSettingDriver>>& GetReplacedDrivers() const { return ReplacedDrivers; }
	// The registered drivers, then the replaced ones: a copy, since their hooks may register more.
	TArray<TSharedRef<FZQSettingDriver>> CollectAll() const;

	// Attach and Detach run at most once per attachment.
	void Attach(FZQSettingDriver& Driver);
	void Detach(FZQSettingDriver& Driver);
	bool IsAttached(const FZQSettingDriver& Driver) const { return AttachedDrivers.Contains(const_cast<FZQSettingDriver*>(&Driver)); }
	// Refresh on every attached driver, after the recipes were compiled again.
	void RefreshAttached();

	// The driver joins the batch once, held by the registry's reference so that a driver replaced
	// in the batch outlives it.
	void Touch(const TSharedRef<FZQSettingDriver>& Driver);
	const TArray<TSharedRef<FZQSettingDriver>>& GetTouchedDrivers() const { return TouchedDrivers; }
	// Every driver touched since the last commit gets FinishApply once, in the order first touched.
	void CommitTouched();

	void AddOptionsProvider(FName Name, FOptionsProvider Provider) { OptionsProviders.Add(Name, MoveTemp(Provider)); }
	const FOptionsProvider* FindOptionsProvider(FName Name) const { return OptionsProviders.Find(Name); }
	const TMap<FName, FOptionsProvider>& GetOptionsProviders() const { return OptionsProviders; }
	void AddValueProvider(FName Name, FValueProvider Provider) { ValueProviders.Add(Name, MoveTemp(Provider)); }
	const FValueProvider* FindValueProvider(FName Name) const { return ValueProviders.Find(Name); }
	const TMap<FName, FValueProvider>& GetValueProviders() const { return ValueProviders; }

private:
	IZQRuntimeServices& Runtime;
	TMap<FName, TSharedRef<FZQSettingDriver>> Drivers;
	TMap<FName, TSharedRef<FZQSettingDriver>> ReplacedDrivers;
	TSet<FZQSettingDriver*> AttachedDrivers;
	// Each once, in the order first touched; held so that a replaced driver outlives the batch.
	TArray<TSharedRef<FZQSettingDriver>> TouchedDrivers;
	TMap<FName, FOptionsProvider> OptionsProviders;
	TMap<FName, FValueProvider> ValueProviders;
};
