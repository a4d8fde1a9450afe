// The runtime's driver registry: registering, attaching, detaching and committing drivers, the
// saved values a late driver gets, the named providers, and the process-wide list of live runtimes.
#include "Drivers/ZQDriverAdapter.h"
#include "Drivers/ZQLightingDrivers.h"
#include "Drivers/ZQSettingDriver.h"
#include "Runtime/ZQRuntime.h"
#include "ZQModel.h"
#include "ZQText.h"

namespace
{
	TArray<TWeakPtr<FZQRuntime>>& GetLiveRuntimeList()
	{
		static TArray<TWeakPtr<FZQRuntime>> List;
		return List;
	}
}

void FZQRuntime::RegisterLiveRuntime()
{
	if (!DoesSharedInstanceExist())
	{
		return;
	}
	TArray<TWeakPtr<FZQRuntime>>& List = GetLiveRuntimeList();
	List.RemoveAll([](const TWeakPtr<FZQRuntime>& Entry) { return !Entry.IsValid(); });
	const bool bListed = List.ContainsByPredicate([this](const TWeakPtr<FZQRuntime>& Entry) { return Entry.Pin().Get() == this; });
	if (!bListed)
	{
		List.Add(AsWeak());
	}

	// A copy: registering may run driver code that registers further process-wide drivers.
	const TMap<FName, TSharedRef<ITavroSettingsDriver>> ProcessWide = ZQProcessWideDrivers::Get();
	for (const TPair<FName, TSharedRef<ITavroSettingsDriver>>& Entry : ProcessWide)
	{
		RegisterDriver(MakeShared<FZQDriverAdapter>(Entry.Value));
	}
}

const TArray<TWeakPtr<FZQRuntime>>& FZQRuntime::GetLiveRuntimes()
{
	return GetLiveRuntimeList();
}

void FZQRuntime::RegisterDriver(const TSharedRef<FZQSettingDriver>& Driver)
{
	const FName Key = Driver->GetKey();
	if (const TSharedRef<FZQSettingDriver>* Found = Drivers.Find(Key))
	{
		// Copies: a Detach may register drivers and move the maps' elements.
		const TSharedRef<FZQSettingDriver> Current = *Found;
		// The driver it replaced before leaves for good; the one it replaces now stays attached.
		if (const TSharedRef<FZQSettingDriver>* FoundOlder = ReplacedDrivers.Find(Key))
		{
			const TSharedRef<FZQSettingDriver> Older = *FoundOlder;
			DetachDriver(*Older);
		}
		ReplacedDrivers.Add(Key, Current);
	}
	Drivers.Add(Key, Driver);
	if (bStarted && CanApplyEngineValues())
	{
		AttachDriver(*Driver);
	}
	UpdatePerPlayerIds();
	if (bStarted)
	{
		ReapplyDriverSettings(Key);
	}
}

void FZQRuntime::ReapplyDriverSettings(FName DriverKey)
{
	if (!HasStorageFolder() || Options.bPrimary)
	{
		ReadEngineValues(DriverKey);
	}
	if (CanApplyEngineValues() && SharedValues.Store)
	{
		// A driver that arrives late gets the values saved before it was there.
		ApplyScopeSavedValues(SharedValues, DriverKey);
		// By index: an apply may add or remove player entries.
		for (int32 Index = 0; Index < Players.Num(); ++Index)
		{
			if (Players[Index]->Mode != EZQPlayerMode::Shared)
			{
				ApplyScopeSavedValues(*Players[Index], DriverKey);
			}
		}
	}
	OnValuesChanged().Broadcast();
}

void FZQRuntime::RegisterLightingDrivers()
{
	if (!Drivers.Contains(FZQLightingMethodDriver::Key()))
	{
		RegisterDriver(MakeShared<FZQLightingMethodDriver>());
	}
	if (!Drivers.Contains(FZQLumenHwrtDriver::Key()))
	{
		RegisterDriver(MakeShared<FZQLumenHwrtDriver>());
	}
}

void FZQRuntime::RegisterOptionsProvider(FName Name, FOptionsProvider Provider)
{
	OptionsProviders.Add(Name, MoveTemp(Provider));
}

void FZQRuntime::RegisterValueProvider(FName Name, FValueProvider Provider)
{
	ValueProviders.Add(Name, MoveTemp(Provider));
}

FZQSettingDriver* FZQRuntime::FindDriverByName(FName Key) const
{
	const TSharedRef<FZQSettingDriver>* Driver = Drivers.Find(Key);
	return Driver ? &Driver->Get() : nullptr;
}

FZQSettingDriver* FZQRuntime::FindDriver(const zq::Setting& Setting) const
{
	const TSharedRef<FZQSettingDriver>* Driver = FindDriverEntry(Setting);
	return Driver ? &Driver->Get() : nullptr;
}

const TSharedRef<FZQSettingDriver>* FZQRuntime::FindDriverEntry(const zq::Setting& Setting) const
{
	static const FName CVarKey(TEXT("cvar"));
	static const FName ReflectKey(TEXT("reflect"));
	switch (Setting.bind.kind)
	{
	case 1:
	{
		if (Setting.bind.name.empty())
		{
			return nullptr;
		}
		// A setting of the model in force has its driver name made once.
		const FZQModelIndex& Index = GetModelIndex();
		const size_t Position = size_t(&Setting - Index.Settings);
		return Drivers.Find(&Setting >= Index.Settings && Position < Index.Count ? Index.DriverNames[int32(Position)] : FName(ZQText::ToFString(Setting.bind.name)));
	}
	case 2:
		return Drivers.Find(CVarKey);
	case 3:
		return Drivers.Find(ReflectKey);
	default:
		return nullptr;
	}
}

void FZQRuntime::AttachDriver(FZQSettingDriver& Driver)
{
	bool bAlreadyAttached = false;
	AttachedDrivers.Add(&Driver, &bAlreadyAttached);
	if (!bAlreadyAttached)
	{
		Driver.Attach(*this);
	}
}

void FZQRuntime::DetachDriver(FZQSettingDriver& Driver)
{
	if (AttachedDrivers.Num() > 0 && AttachedDrivers.Remove(&Driver) > 0)
	{
		Driver.Detach(*this);
	}
}

TArray<TSharedRef<FZQSettingDriver>> FZQRuntime::CollectAllDrivers() const
{
	TArray<TSharedRef<FZQSettingDriver>> All;
	Drivers.GenerateValueArray(All);
	TArray<TSharedRef<FZQSettingDriver>> Replaced;
	ReplacedDrivers.GenerateValueArray(Replaced);
	All.Append(Replaced);
	return All;
}

void FZQRuntime::RefreshDrivers()
{
	for (const TSharedRef<FZQSettingDriver>& Driver : CollectAllDrivers())
	{
		if (AttachedDrivers.Contains(&Driver.Get()))
		{
			Driver->Refresh(*this);
		}
	}
}

void FZQRuntime::CommitTouchedDrivers()
{
	const TArray<TSharedRef<FZQSettingDriver>> Touched = MoveTemp(TouchedDrivers);
	TouchedDrivers.Reset();
	for (const TSharedRef<FZQSettingDriver>& Driver : Touched)
	{
		Driver->FinishApply(*this);
	}
}

TArray<FString> FZQRuntime::FindSettingsBoundToDriver(FName DriverKey) const
{
	TArray<FString> Ids;
	for (const zq::Setting& Setting : Compilation.model.settings)
	{
		if (Setting.bind.kind == 1 && FName(ZQText::ToFString(Setting.bind.name)) == DriverKey)
		{
			Ids.Add(ZQText::ToFString(Setting.id));
		}
	}
	return Ids;
}
