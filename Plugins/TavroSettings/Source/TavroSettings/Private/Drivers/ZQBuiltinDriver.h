// What every built-in driver shares: the answers of a driver whose engine work is not in place
// yet, the shared reference to its category object, and the providers a category registers.
#pragma once

#include "CoreMinimal.h"
#include "Drivers/ZQSettingDriver.h"

#include <initializer_list>

class ULocalPlayer;

// What every driver category object holds: the runtime its drivers serve.
class FZQDrivers
{
public:
	explicit FZQDrivers(IZQRuntimeServices& InRuntime);
	IZQRuntimeServices* GetRuntime() const { return Runtime.Pin().Get(); }

	// The value in effect of the first setting of the model bound to that driver key; none when no
	// setting is bound to it or the runtime is gone.
	static zq::Value FindSettingValueByDriver(const FZQDrivers& Category, const FString& DriverKey);

private:
	TWeakPtr<IZQRuntimeServices> Runtime;
};

// A built-in driver that knows its key and flags. Until its category's engine work exists it
// answers that it cannot be used here, so nothing is ever applied through it.
class FZQBuiltinDriver : public FZQSettingDriver
{
public:
	bool IsAvailable(const FZQDriverContext& Context) const override;
	zq::Value Read(const FZQDriverContext& Context) const override;
	bool Apply(const FZQDriverContext& Context, const zq::Value& Value) override;
};

// A built-in driver of a category whose drivers share one category object.
template <typename CategoryType>
class TZQCategoryDriver : public FZQBuiltinDriver
{
public:
	explicit TZQCategoryDriver(TSharedRef<CategoryType> InCategory) : Category(MoveTemp(InCategory)) {}

	CategoryType& GetCategory() const { return *Category; }

protected:
	TSharedRef<CategoryType> Category;
};

// The GetKey of a driver that serves one fixed key.
#define ZQ_DRIVER_KEY(KeyText) \
	FName GetKey() const override { return FName(TEXT(KeyText)); }

namespace ZQDrivers
{
	// The first local player of the first game instance that has one; null without players.
	ULocalPlayer* GetFirstLocalPlayer();
	// Whether an apply may change engine state: not for a commandlet runtime, nor for one that may
	// not serve the engine.
	bool MayChangeEngine(const FZQDriverContext& Context);
}

namespace ZQBuiltinDrivers
{
	// Option providers and value providers of a category, registered under their names; they list
	// no options and give empty texts until the category's engine work exists.
	void RegisterProviders(IZQRuntimeServices& Runtime, std::initializer_list<const TCHAR*> OptionsProviders, std::initializer_list<const TCHAR*> ValueProviders = {});
}
