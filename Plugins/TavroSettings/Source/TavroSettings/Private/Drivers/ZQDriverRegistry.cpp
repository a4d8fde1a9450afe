// The runtime's driver registry: registering, attaching, detaching, refreshing and committing drivers.
#include "Drivers/ZQDriverRegistry.h"

#include "Drivers/ZQSettingDriver.h"

bool FZQDriverRegistry::Add(const TSharedRef<FZQSettingDriver>& Driver)
{
	const FName Key = Driver->GetKey();
	if (const TSharedRef<FZQSettingDriver>* Found = Drivers.Find(Key))
	{
		if (&Found->Get() == &Driver.Get())
		{
			return false;
		}
		// A copy: a Detach may register drivers and move the maps' elements.
		const TSharedRef<FZQSettingDriver> Current = *Found;
		if (!ReplacedDrivers.Contains(Key))
		{
			// The first driver of the key stays alive and attached behind its replacements.
			ReplacedDrivers.Add(Key, Current);
		}
		else
		{
			// A replacement that is replaced in turn leaves for good, and its batch with it.
			TouchedDrivers.RemoveAll([&Current](const TSharedRef<FZQSettingDriver>& Touched) { return &Touched.Get() == &Current.Get(); });
			Detach(*Current);
		}
	}
	Drivers.Add(Key, Driver);
	return true;
}

TArray<TSharedRef<FZQSettingDriver>> FZQDriverRegistry::CollectAll() const
{
	TArray<TSharedRef<FZQSettingDriver>> All;
	Drivers.GenerateValueArray(All);
	TArray<TSharedRef<FZQSettingDriver>> Replaced;
	ReplacedDrivers.GenerateValueArray(Replaced);
	All.Append(Replaced);
	return All;
}

void FZQDriverRegistry::Attach(FZQSettingDriver& Driver)
{
	bool bAlreadyAttached = false;
	AttachedDrivers.Add(&Driver, &bAlreadyAttached);
	if (!bAlreadyAttached)
	{
		Driver.Attach(Runtime);
	}
}

void FZQDriverRegistry::Detach(FZQSettingDriver& Driver)
{
	if (AttachedDrivers.Num() > 0 && AttachedDrivers.Remove(&Driver) > 0)
	{
		Driver.Detach(Runtime);
	}
}

void FZQDriverRegistry::RefreshAttached()
{
	for (const TSharedRef<FZQSettingDriver>& Driver : CollectAll())
	{
		if (IsAttached(*Driver))
		{
			Driver->Refresh(Runtime);
		}
	}
}

void FZQDriverRegistry::Touch(const TSharedRef<FZQSettingDriver>& Driver)
{
	if (!TouchedDrivers.ContainsByPredicate([&Driver](const TSharedRef<FZQSettingDriver>& Touched) { return &Touched.Get() == &Driver.Get(); }))
	{
		TouchedDrivers.Add(Driver);
	}
}

void FZQDriverRegistry::CommitTouched()
{
	TArray<TSharedRef<FZQSettingDriver>> Touched = MoveTemp(TouchedDrivers);
	TouchedDrivers.Reset();
	for (const TSharedRef<FZQSettingDriver>& Driver : Touched)
	{
		Driver->FinishApply(Runtime);
	}
	// The list's room serves the next batch, unless a FinishApply began one.
	if (TouchedDrivers.Num() == 0)
	{
		Touched.Reset();
		TouchedDrivers = MoveTemp(Touched);
	}
}
