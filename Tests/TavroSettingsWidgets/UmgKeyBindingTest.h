// The fixture of the key-binding cells' and the settings list's tests: a game whose runtime
// manages the key bindings of mapping contexts made for the test.
#pragma once

#include "Input/ZQInputService.h"
#include "InputAction.h"
#include "InputMappingContext.h"
#include "Runtime/ZQRuntime.h"
#include "UObject/Package.h"
#include "UObject/StrongObjectPtr.h"
#include "UmgWidgetTestSupport.h"

class FUmgKeyBindingTest : public FUmgWidgetTest
{
protected:
	void SetUp() override
	{
		FUmgWidgetTest::SetUp();
		bSavedManage = ProjectSettings().bManageKeyBindings;
		ProjectSettings().bManageKeyBindings = true;
	}
	void TearDown() override
	{
		Assets.Reset();
		ProjectSettings().bManageKeyBindings = bSavedManage;
		FUmgWidgetTest::TearDown();
	}

	// A game whose runtime manages the bindings of one mapping context: Jump on SpaceBar, E and
	// the pad's bottom face button, Fire on the left mouse button, Crouch (no key of its own);
	// with bSecondJump a second context also binds Jump, on H.
	FZQRuntime& StartBindingGame(int32 NumPlayers = 1, bool bSecondJump = false)
	{
		FZQRuntime& Runtime = StartUmgGame(NumPlayers);
		UPackage* Package = CreatePackage(TEXT("/Game/Input/IMC_Umg"));
		UInputMappingContext* Context = NewObject<UInputMappingContext>(Package, FName(TEXT("IMC_Umg")), RF_Public);
		Jump = MakeAction(TEXT("IA_Jump"));
		Fire = MakeAction(TEXT("IA_Fire"));
		Crouch = MakeAction(TEXT("IA_Crouch"));
		Context->MapKey(Jump, EKeys::SpaceBar);
		Context->MapKey(Jump, EKeys::E);
		Context->MapKey(Jump, EKeys::Gamepad_FaceButton_Bottom);
		Context->MapKey(Fire, EKeys::LeftMouseButton);
		Assets.Add(TStrongObjectPtr<UObject>(Context));
		FZQInputService& Input = Runtime.GetInputService();
		Input.Bridge.RememberContext(Context);
		if (bSecondJump)
		{
			UInputMappingContext* Vehicle = NewObject<UInputMappingContext>(CreatePackage(TEXT("/Game/Input/IMC_Umg2")), FName(TEXT("IMC_Umg2")), RF_Public);
			Vehicle->MapKey(Jump, EKeys::H);
			Assets.Add(TStrongObjectPtr<UObject>(Vehicle));
			Input.Bridge.RememberContext(Vehicle);
		}
		Input.BuildBindableRows();
		return Runtime;
	}

	UInputAction* MakeAction(const TCHAR* Name)
	{
		UInputAction* Action = NewObject<UInputAction>(CreatePackage(*(FString(TEXT("/Game/Input/")) + Name)), FName(Name), RF_Public);
		Assets.Add(TStrongObjectPtr<UObject>(Action));
		return Action;
	}

	// A hand-placed cell of the action's slot on the device, for the first player.
	UTavroKeyBindingWidget* ShowCell(UInputAction* Action, ETavroInputDevice Device, int32 Slot, int32 PlayerIndex = 0)
	{
		UTavroKeyBindingWidget* Cell = CreateWidget<UTavroKeyBindingWidget>(GetPlayerController(PlayerIndex), UmgTest::CellBlueprint());
		Cell->Action = Action;
		Cell->Device = Device;
		Cell->KeySlot = Slot;
		Cell->AddToViewport();
		PaintFrame();
		return Cell;
	}

	// "<key text> | icon or no icon | enabled or disabled", the key text in quotes.
	static FString Describe(const UTavroKeyBindingWidget& Cell)
	{
		const bool bIcon = Cell.KeyImage && Cell.KeyImage->GetVisibility() != ESlateVisibility::Collapsed;
		return FString::Printf(TEXT("'%s' | %s | %s"), *UmgTest::TextOf(Cell.KeyText), bIcon ? TEXT("icon") : TEXT("no icon"),
			Cell.KeyButton && Cell.KeyButton->GetIsEnabled() ? TEXT("enabled") : TEXT("disabled"));
	}

	UInputAction* Jump = nullptr;
	UInputAction* Fire = nullptr;
	UInputAction* Crouch = nullptr;

private:
	TArray<TStrongObjectPtr<UObject>> Assets;
	bool bSavedManage = false;
};
