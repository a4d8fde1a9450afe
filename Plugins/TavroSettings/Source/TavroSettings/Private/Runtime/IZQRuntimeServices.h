// What the runtime's parts see of it: the drivers, the option and value providers, the input
// service, the screen adapter and the image-quality resolver take this interface, never the runtime.
#pragma once

#include "CoreMinimal.h"
#include "Misc/Optional.h"
#include "Runtime/ZQRuntimeOptions.h"
#include "ZQValue.h"

#include <string>

class FZQImageQualityResolver;
class FZQReadRoots;
class FZQInputService;
class FZQSettingDriver;
class ULocalPlayer;
struct FZQDriverOption;
struct FZQProjectRendering;
struct FTavroScreenInfo;

namespace zq
{
	class Store;
	struct Theme;
	struct BindingOverrides;
	struct Model;
	struct Setting;
	struct Text;
}

class IZQRuntimeServices
{
public:
	using FOptionsProvider = TFunction<void(IZQRuntimeServices&, const zq::Setting&, TArray<FZQDriverOption>&)>;
	using FValueProvider = TFunction<FText(IZQRuntimeServices&)>;

	DECLARE_MULTICAST_DELEGATE(FOnRuntimeEvent);
	// A player's key bindings to reset: one device kind (0 keyboard and mouse, 1 gamepad), or both.
	DECLARE_MULTICAST_DELEGATE_TwoParams(FOnBindingsChanged, ULocalPlayer*, TOptional<uint8>);

	// Drivers and providers: registered under their keys and names, a later one replacing the one before.
	virtual void RegisterDriver(const TSharedRef<FZQSettingDriver>& Driver) = 0;
	virtual void RegisterOptionsProvider(FName Name, FOptionsProvider Provider) = 0;
	virtual void RegisterValueProvider(FName Name, FValueProvider Provider) = 0;
	virtual FZQSettingDriver* FindDriverByName(FName Key) const = 0;
	// The driver a setting's binding reaches; null for a store-only binding.
	virtual FZQSettingDriver* FindDriver(const zq::Setting& Setting) const = 0;

	// The compiled model in force, and a number that grows with every compile, so that what was
	// made from an older model is made anew.
	virtual const zq::Model& GetModel() const = 0;
	virtual uint32 GetRecipeRevision() const = 0;
	// The value in effect in the shared store; unset when the model has no such setting.
	virtual TOptional<zq::Value> GetSettingValue(const std::string& SettingId) const = 0;
	// The shared store's default of the setting; unset while there is no store.
	virtual TOptional<zq::Value> GetDefaultValue(const std::string& SettingId) const = 0;
	// The settings whose binding names that driver, in model order.
	virtual TArray<const zq::Setting*> FindSettingsBoundToDriver(FName DriverKey) const = 0;

	// Facts: runtime-wide ones, and a player's own (for a player with an entry).
	virtual void SetFactValue(const FString& Name, const zq::Value& Value) = 0;
	// The runtime-wide fact of that name; null when nothing set it.
	virtual const zq::Value* FindFact(const FString& Name) const = 0;
	// Grows with every change of the runtime-wide facts.
	virtual uint32 GetFactsRevision() const = 0;
	virtual void SetPlayerFact(ULocalPlayer* Player, const FString& Name, const zq::Value& Value) = 0;
	// True for a player without entry and for the player of the shared values.
	virtual bool UsesSharedValues(const ULocalPlayer* Player) const = 0;
	// The store of the player's entry; null for a player without entry.
	virtual zq::Store* FindPlayerStore(const ULocalPlayer* Player) const = 0;

	// Key bindings: whether the plugin manages them, and the ones a player with values of its own
	// keeps (null for any other player).
	virtual bool ManagesKeyBindings() const = 0;
	virtual const zq::BindingOverrides* FindPlayerKeyBindings(const ULocalPlayer* Player) const = 0;
	// Takes the key bindings of a player with values of its own, and saves its document when it has one.
	virtual void SetPlayerKeyBindings(ULocalPlayer* Player, const zq::BindingOverrides& Overrides) = 0;
	// Saved values changed: the documents are saved one second after the last change.
	virtual void MarkDirty() = 0;

	// The host's options and what follows from them.
	virtual const FZQRuntimeOptions& GetOptions() const = 0;
	virtual bool HasStorageFolder() const = 0;
	// Whether this runtime may change engine-wide state.
	virtual bool CanApplyEngineValues() const = 0;
	// Reads the engine values again on the next tick, once however often it is asked in a frame.
	virtual void RequestEngineValuesReread() = 0;
	// A settings menu is open.
	virtual bool IsMenuOpen() const = 0;
	// A display change waits for the player's answer.
	virtual bool IsAwaitingDisplayConfirmation() const = 0;

	// The project's rendering set-up, and the claim of a default post feature ("bloom",
	// "motion_blur", "lens_flares") a game view was seen rendering.
	virtual const FZQProjectRendering& GetProjectRendering() const = 0;
	virtual void NoteEffectSeen(const FString& Effect) = 0;

	// The screen record, the UI scale and the texts that follow the culture.
	virtual const FTavroScreenInfo& GetScreen() const = 0;
	virtual float GetUiScale() const = 0;
	virtual void SetUiScale(float Scale) = 0;
	virtual void UpdateScreen() = 0;
	virtual void ClearTextCache() = 0;
	// The localized text of a framework text key: the recipe's text, else the default, else the key.
	virtual FText GetText(const FString& Key, const FString& Default) const = 0;
	// The localized text of a model text (empty when it has no source).
	virtual FText MakeText(const zq::Text& Text) = 0;
	// Records a notice key once per compile; true when it was not recorded yet.
	virtual bool NoteMissingAdapter(const FString& Key) = 0;

	// What a look drawn outside the menus reads: the theme of that id (empty: the project's Theme),
	// else noir, base or the first theme, null without themes; the plugin's resources folder and the
	// folders the theme's files may lie in.
	virtual const zq::Theme* FindTheme(const FString& ThemeId, FString& OutUsedId) const = 0;
	virtual FString GetPluginFolder() const = 0;
	virtual FZQReadRoots GetReadRoots() const = 0;

	// The runtime's parts that drivers work with.
	virtual FZQImageQualityResolver& GetImageQuality() = 0;
	virtual FZQInputService& GetInputService() = 0;

	// Something changed: values, facts or state; listeners bind, the runtime broadcasts.
	virtual FOnRuntimeEvent& OnValuesChanged() = 0;
	virtual FOnRuntimeEvent& OnRecipesReloaded() = 0;
	// Asks for a player's key bindings to be reset; the input service follows it while it manages them.
	virtual FOnBindingsChanged& OnBindingsChanged() = 0;
	// Listeners bind to it; nothing broadcasts it.
	virtual FOnRuntimeEvent& OnChanged() = 0;
	// The screen record changed.
	virtual FOnRuntimeEvent& OnScreenChanged() = 0;

	// A weak reference that tells whether the runtime still lives.
	virtual TWeakPtr<IZQRuntimeServices> AsWeakServices() = 0;

protected:
	~IZQRuntimeServices() = default;
};
