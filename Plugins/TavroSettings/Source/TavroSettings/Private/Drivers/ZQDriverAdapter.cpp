// The adapter through which a runtime uses a driver registered for the whole process, and the
// process-wide registry itself.
#include "Drivers/ZQDriverAdapter.h"

#include "Blueprint/ZQLibraryValues.h"
#include "ITavroSettingsDriver.h"
#include "ZQModel.h"
#include "ZQText.h"

namespace ZQProcessWideDrivers
{
	// The map is built on the first call, so a driver registered during static initialisation
	// already finds it there. Callers get the registry itself, so what they add is seen by the
	// whole process.
	TMap<FName, TSharedRef<ITavroSettingsDriver>>& Get()
	{
		static TMap<FName, TSharedRef<ITavroSettingsDriver>> Registry;
		return Registry;
	}
}

void ITavroSettingsDriver::RegisterProcessWide(TSharedRef<ITavroSettingsDriver> Driver)
{
	// The key is read while Driver still holds its reference, because the next line moves it away.
	// A second driver with the same key takes the place of the first.
	const FName Key = Driver->GetKey();
	ZQProcessWideDrivers::Get().Add(Key, MoveTemp(Driver));
}

FZQDriverAdapter::FZQDriverAdapter(TSharedRef<ITavroSettingsDriver> InDriver) : Driver(MoveTemp(InDriver))
{
}

FTavroDriverContext FZQDriverAdapter::MakeContext(const FZQDriverContext& Context)
{
	FTavroDriverContext Converted;
	Converted.Player = Context.Player;
	// Without a setting the id and the parameters stay empty, and the player is still passed on.
	if (Context.Setting)
	{
		Converted.SettingId = ZQText::ToFString(Context.Setting->id);
		for (const zq::Parameter& Parameter : Context.Setting->bind.params)
		{
			// Only the text of a parameter's value crosses over, so the wrapped driver parses any
			// numbers itself.
			Converted.Parameters.Add(ZQText::ToFString(Parameter.name), ZQText::ToFString(Parameter.value.text));
		}
	}
	return Converted;
}

FName FZQDriverAdapter::GetKey() const
{
	return Driver->GetKey();
}

bool FZQDriverAdapter::IsAvailable(const FZQDriverContext& Context) const
{
	return Driver->IsAvailable(MakeContext(Context));
}

FText FZQDriverAdapter::GetUnavailableReason(const FZQDriverContext& Context) const
{
	return Driver->GetUnavailableReason(MakeContext(Context));
}

zq::Value FZQDriverAdapter::Read(const FZQDriverContext& Context) const
{
	return ZQLibrary::FromSettingsValue(Driver->Read(MakeContext(Context)));
}

bool FZQDriverAdapter::Apply(const FZQDriverContext& Context, const zq::Value& Value)
{
	return Driver->Apply(MakeContext(Context), ZQLibrary::ToSettingsValue(Value));
}

void FZQDriverAdapter::GetOptions(const FZQDriverContext& Context, TArray<FZQDriverOption>& OutOptions) const
{
	// The wrapped driver fills a list of its own option type, and each entry is then copied into a
	// row appended behind whatever OutOptions already holds.
	TArray<FTavroSettingOption> Options;
	Driver->GetOptions(MakeContext(Context), Options);
	for (const FTavroSettingOption& Option : Options)
	{
		FZQDriverOption& Row = OutOptions.AddDefaulted_GetRef();
		Row.Id = Option.Id;
		Row.Label = Option.Label;
		Row.bAvailable = Option.bEnabled;
		Row.Reason = Option.DisabledReason;
	}
}

bool FZQDriverAdapter::IsPerPlayer() const
{
	return Driver->IsPerPlayer();
}

bool FZQDriverAdapter::GetAuxFlag() const
{
	return Driver->GetAuxFlag();
}

// The runtime is dropped here, because the wrapped driver's hook takes none.
void FZQDriverAdapter::FinishApply(IZQRuntimeServices&)
{
	Driver->FinishApply();
}
