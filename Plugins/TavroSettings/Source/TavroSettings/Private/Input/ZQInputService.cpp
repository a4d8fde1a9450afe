// The runtime's input service. The key-binding set-up arrives with the input work; until then it
// installs no hook, so unhooking has nothing to remove, and it keeps the players' bindings as
// records that the key profile applies once it exists.
#include "Input/ZQInputService.h"

#include "Runtime/IZQRuntimeServices.h"
#include "Views/ZQPageViews.h"
#include "ZQModel.h"

FZQInputService::FZQInputService(IZQRuntimeServices* InRuntime) : Bridge(*InRuntime), Runtime(InRuntime)
{
}

FZQInputService::~FZQInputService()
{
	Unhook();
}

void FZQInputService::SetupFromRecipes()
{
}

void FZQInputService::Unhook()
{
}

zq::BindingOverrides FZQInputService::GetSavedBindings(const ULocalPlayer* Player) const
{
	const FZQInputRecord& Record = Bridge.FindRecordFor(Player);
	if (Record.UncommittedRows.empty())
	{
		return Record.Overrides;
	}
	zq::BindingOverrides Saved = Record.Overrides;
	for (const auto& [ActionId, Keys] : Record.UncommittedRows)
	{
		Saved.erase(ActionId);
	}
	return Saved;
}

void FZQInputService::RestoreSavedBindings(const zq::BindingOverrides& Overrides, ULocalPlayer* Player)
{
	FZQInputRecord& Record = Player ? Bridge.FindOrAddPlayerRecord(Player) : Bridge.PrimaryRecord;
	Record.Overrides = Overrides;
	Record.bLoaded = true;
}

TArray<FZQSettingView> FZQInputService::BuildBindingRowViews(bool /*bGamepad*/, ULocalPlayer* /*Player*/) const
{
	return {};
}

std::vector<zq::Text> FZQInputService::GetBindingCategories() const
{
	return {zq::Text{"TavroSettings", "binding_category_general", "General"}};
}

void FZQInputService::ResetDeviceBindings(uint8, ULocalPlayer*)
{
}
