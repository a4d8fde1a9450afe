// The runtime's drivers through its registry: registering, attaching, detaching and committing, the
// saved values a late driver gets, the named providers, and the process-wide list of live runtimes.
#include "Drivers/ZQDriverAdapter.h"
#include "Drivers/ZQDriverRegistry.h"
#include "Drivers/ZQLightingDrivers.h"
#include "Drivers/ZQSettingDriver.h"
#include "Runtime/ZQRuntime.h"
#include "ZQModel.h"
#include "ZQText.h"

#include <string_view>

namespace
{
	// One list for the whole process, made at the first call. Its entries are weak, so being
	// listed does not keep a runtime alive.
	TArray<TWeakPtr<FZQRuntime>>& GetLiveRuntimeList()
	{
		static TArray<TWeakPtr<FZQRuntime>> List;
		return List;
	}
}

void FZQRuntime::RegisterLiveRuntime()
{
	// AsWeak below needs a shared pointer that already owns this runtime, so a call made too
	// early, such as from the constructor, is ignored.
	if (!DoesSharedInstanceExist())
	{
		return;
	}
	TArray<TWeakPtr<FZQRuntime>>& List = GetLiveRuntimeList();
	List.RemoveAll([](const TWeakPtr<FZQRuntime>& Entry) { return !Entry.IsValid(); });
	// Expired entries were removed above; this check keeps a second call from listing the same
	// runtime twice.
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

// Before the start a driver is only stored and the per-player ids updated. After it, the driver is
// attached if engine values may be applied, and then receives its settings' values. A driver the
// registry does not accept changes nothing.
void FZQRuntime::RegisterDriver(const TSharedRef<FZQSettingDriver>& Driver)
{
	const FName Key = Driver->GetKey();
	if (!Registry.Add(Driver))
	{
		return;
	}
	if (bStarted && CanApplyEngineValues())
	{
		AttachDriver(*Driver);
	}
	// Comes before the reapply, which goes through the shared and per-player scopes in turn.
	UpdatePerPlayerIds();
	if (bStarted)
	{
		ReapplyDriverSettings(Key);
	}
}

void FZQRuntime::ReapplyDriverSettings(FName DriverKey)
{
	// A runtime with a storage folder reads the engine's values only when it is the primary one.
	// The read comes before the saved values are applied, so it sees the engine as it was without
	// them.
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
			// Players in Shared mode are skipped: their values belong to the shared scope, applied
			// just above.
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
	// A driver already registered under this key is left in place.
	if (!Registry.Contains(FZQLightingMethodDriver::Key()))
	{
		RegisterDriver(MakeShared<FZQLightingMethodDriver>());
	}
	if (!Registry.Contains(FZQLumenHwrtDriver::Key()))
	{
		RegisterDriver(MakeShared<FZQLumenHwrtDriver>());
	}
}

void FZQRuntime::RegisterOptionsProvider(FName Name, FOptionsProvider Provider)
{
	Registry.AddOptionsProvider(Name, MoveTemp(Provider));
}

void FZQRuntime::RegisterValueProvider(FName Name, FValueProvider Provider)
{
	Registry.AddValueProvider(Name, MoveTemp(Provider));
}

// The registry keeps ownership through its shared reference; callers get a plain pointer, or null
// when no driver has this key.
FZQSettingDriver* FZQRuntime::FindDriverByName(FName Key) const
{
	const TSharedRef<FZQSettingDriver>* Driver = Registry.Find(Key);
	return Driver ? &Driver->Get() : nullptr;
}

FZQSettingDriver* FZQRuntime::FindDriver(const zq::Setting& Setting) const
{
	const TSharedRef<FZQSettingDriver>* Driver = FindDriverEntry(Setting);
	return Driver ? &Driver->Get() : nullptr;
}

// Bind kind 1 names its own driver, while kinds 2 and 3 each go to one common driver, "cvar" or
// "reflect". The result is null for other kinds, for an empty name and for a driver that is not
// registered.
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
		// The address tells whether the setting lies in the indexed array: the one at
		// Index.Settings + 4 has position 4 and uses DriverNames[4]. A setting held elsewhere,
		// such as a copy, fails the range test and has its name converted on each call.
		const size_t Position = size_t(&Setting - Index.Settings);
		return Registry.Find(&Setting >= Index.Settings && Position < Index.Count ? Index.DriverNames[int32(Position)] : ZQText::ToName(ZQText::ToFString(Setting.bind.name)));
	}
	case 2:
		return Registry.Find(CVarKey);
	case 3:
		return Registry.Find(ReflectKey);
	default:
		return nullptr;
	}
}

void FZQRuntime::AttachDriver(FZQSettingDriver& Driver)
{
	Registry.Attach(Driver);
}

void FZQRuntime::DetachDriver(FZQSettingDriver& Driver)
{
	Registry.Detach(Driver);
}

void FZQRuntime::RefreshDrivers()
{
	Registry.RefreshAttached();
}

void FZQRuntime::CommitTouchedDrivers()
{
	Registry.CommitTouched();
}

// DriverNames runs parallel to the model's settings, so entry 7 belongs to settings[7], and the
// two must be rebuilt together. The pointers returned lead into the model and must not be kept
// once its settings are replaced.
TArray<const zq::Setting*> FZQRuntime::FindSettingsBoundToDriver(FName DriverKey) const
{
	TArray<const zq::Setting*> Bound;
	const TArray<FName>& DriverNames = GetModelIndex().DriverNames;
	for (int32 Index = 0; Index < DriverNames.Num(); ++Index)
	{
		// Unnamed entries are skipped, so asking for the None key finds nothing instead of every
		// setting without a driver name.
		if (!DriverNames[Index].IsNone() && DriverNames[Index] == DriverKey)
		{
			Bound.Add(&GetModel().settings[Index]);
		}
	}
	return Bound;
}

const zq::Setting* FZQRuntime::FindSettingBoundToDriver(std::string_view DriverKey) const
{
	// An empty key would otherwise match a kind 1 setting whose bind name is empty.
	if (DriverKey.empty())
	{
		return nullptr;
	}
	for (const zq::Setting& Setting : GetModel().settings)
	{
		// Names match ignoring ASCII case, as driver keys do.
		if (Setting.bind.kind == 1 && ZQText::EqualsIgnoringAsciiCase(Setting.bind.name, DriverKey))
		{
			// The first match in model order wins when several settings are bound to the same
			// driver.
			return &Setting;
		}
	}
	return nullptr;
}
