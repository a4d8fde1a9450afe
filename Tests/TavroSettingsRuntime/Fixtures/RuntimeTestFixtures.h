// What the runtime's tests share: a fixture with a game on the stand-in, runtimes over recipe
// texts, a driver that writes its hook calls to a journal, and a recorder of the engine
// subsystem's Blueprint setting-changed event.
#pragma once

#include "Camera/CameraShakeBase.h"
#include "CoreMinimal.h"
#include "Drivers/ZQSettingDriver.h"
#include "EngineGameTest.h"
#include "GameFramework/Actor.h"
#include "Runtime/ZQRuntime.h"
#include "TavroSettingsInputTypes.h"
#include "TavroSettingsValueTypes.h"
#include "UObject/Object.h"
#include "RuntimeTestFixtures.generated.h"

class UInputAction;

class UTavroSettingsSubsystem;

// Records every setting broadcast as "<id> <type> <text> player=<index>".
UCLASS()
class URuntimeTestSettingRecorder : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION()
	void Record(FString SettingId, const FTavroSettingsValue& Value, int32 LocalPlayerIndex);

	// Records a custom event as "<event> <setting id>".
	UFUNCTION()
	void RecordEvent(FString EventName, FString SettingId);

	// Records a setting row's change as "<setting id> <type> <text>".
	UFUNCTION()
	void RecordRow(FString SettingId, const FTavroSettingsValue& Value);

	TArray<FString> Lines;
};

// Records every end of a key capture as "<action> <device> <slot> bound|not bound <key>", and
// every new key a rebind button reports as "rebound <key>".
UCLASS()
class URuntimeTestCaptureRecorder : public UObject
{
	GENERATED_BODY()

public:
	UFUNCTION()
	void Record(const UInputAction* Action, ETavroInputDevice Device, int32 KeySlot, bool bBound, FKey NewKey);

	UFUNCTION()
	void RecordRebound(FKey NewKey);

	TArray<FString> Lines;
};

// The engine's cinematic camera, known to the camera modifier by its class name alone, and a
// game's camera derived from it.
UCLASS()
class ACineCameraActor : public AActor
{
	GENERATED_BODY()
};

UCLASS()
class ATestCineCameraActor : public ACineCameraActor
{
	GENERATED_BODY()
};

// A camera shake a game starts.
UCLASS()
class UTestCameraShake : public UCameraShakeBase
{
	GENERATED_BODY()
};

// A driver that answers for its key and writes "<Hook> <Name>" for every hook the runtime calls.
class FJournalDriver final : public FZQSettingDriver
{
public:
	FJournalDriver(const TCHAR* InKey, const TCHAR* InName, TArray<FString>& InJournal) : Key(InKey), Name(InName), Journal(InJournal) {}

	FName GetKey() const override { return Key; }
	zq::Value Read(const FZQDriverContext&) const override { return zq::Value(); }
	bool Apply(const FZQDriverContext&, const zq::Value&) override { return true; }
	void FinishApply(IZQRuntimeServices&) override { Journal.Add(TEXT("FinishApply ") + Name); }
	void Attach(IZQRuntimeServices&) override { Journal.Add(TEXT("Attach ") + Name); }
	void Refresh(IZQRuntimeServices&) override { Journal.Add(TEXT("Refresh ") + Name); }
	void Detach(IZQRuntimeServices&) override { Journal.Add(TEXT("Detach ") + Name); }

private:
	FName Key;
	FString Name;
	TArray<FString>& Journal;
};

class FTavroRuntimeTest : public FEngineGameTest
{
protected:
	void TearDown() override;

	// A runtime made and configured as a host would.
	static TSharedRef<FZQRuntime> MakeRuntime(const FZQRuntimeOptions& Options = FZQRuntimeOptions());
	// Compiles the recipe text into the runtime's model and gives it fresh shared and player stores
	// over it, the players' saved values kept when asked, as a recompile does; false (with the
	// diagnostics in the test's failure) when it does not compile.
	static bool UseRecipe(FZQRuntime& Runtime, const std::string& Text, bool bKeepPlayerValues = false);
	// Starts a game of that many local players and gives the engine's runtime the recipe.
	FZQRuntime& StartGameWithRecipe(int32 NumPlayers, const std::string& Text);

	// A driver operation's context for the setting of that id, the driver its binding reaches, and
	// the driver's apply and read through that context.
	static FZQDriverContext SettingContext(FZQRuntime& Runtime, const char* SettingId);
	static FZQSettingDriver& SettingDriver(FZQRuntime& Runtime, const char* SettingId);
	static bool ApplySetting(FZQRuntime& Runtime, const char* SettingId, const zq::Value& Value);
	static zq::Value ReadSetting(FZQRuntime& Runtime, const char* SettingId);

	// The engine's settings subsystem and its runtime; null before the engine runs.
	static UTavroSettingsSubsystem* GetSubsystem();
	static FZQRuntime* GetEngineRuntime();
	// The engine's runtime; a test without it cannot go on and ends there.
	static FZQRuntime& RequireEngineRuntime();
};
