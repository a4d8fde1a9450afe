// The adapter through which a runtime uses a driver registered for the whole process.
#pragma once

#include "CoreMinimal.h"
#include "Drivers/ZQSettingDriver.h"

class ITavroSettingsDriver;
struct FTavroDriverContext;

class FZQDriverAdapter final : public FZQSettingDriver
{
public:
	explicit FZQDriverAdapter(TSharedRef<ITavroSettingsDriver> InDriver);

	// The wrapped driver's call context: the setting id and the binding's parameters as engine
	// strings, the player unchanged; made for each call.
	static FTavroDriverContext MakeContext(const FZQDriverContext& Context);

	FName GetKey() const override;
	bool IsAvailable(const FZQDriverContext& Context) const override;
	FText GetUnavailableReason(const FZQDriverContext& Context) const override;
	zq::Value Read(const FZQDriverContext& Context) const override;
	bool Apply(const FZQDriverContext& Context, const zq::Value& Value) override;
	void GetOptions(const FZQDriverContext& Context, TArray<FZQDriverOption>& OutOptions) const override;
	bool IsPerPlayer() const override;
	bool GetAuxFlag() const override;
	void FinishApply(IZQRuntimeServices& Runtime) override;

private:
	TSharedRef<ITavroSettingsDriver> Driver;
};

namespace ZQProcessWideDrivers
{
	// The drivers registered for every runtime, by key, in registration order.
	TMap<FName, TSharedRef<ITavroSettingsDriver>>& Get();
}
