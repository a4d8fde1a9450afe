// The dynamic delegate signatures of the framework's Blueprint events.
#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "TavroSettingsInputTypes.h"
#include "TavroSettingsMenuTypes.h"
#include "TavroSettingsValueTypes.h"
#include "TavroSettingsDelegates.generated.h"

// Declares the multicast events that Blueprint graphs bind to, such as those on the menu
// subsystem, rebind button and setting row. Being dynamic, they bind handlers by function name, so
// a C++ handler has to be a UFUNCTION with the same parameter types. Parameter names become the
// pin names of the bound Blueprint event.
class APlayerController;
class UInputAction;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FTavroBoolEvent, bool, bVisible);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FTavroConnectionLostEvent, const FText&, Reason);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FTavroMenuEvent, FName, EventName, APlayerController*, Player);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FTavroPlayerEvent, APlayerController*, Player);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FTavroSimpleEvent);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FTavroTravelEvent, bool, bSeamless);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FTavroGlyphFamilyEvent, ETavroGlyphFamily, Family);
// The HandleKeyCaptureFinished functions of UTavroKeyBindingWidget and UTavroRebindButton repeat
// these five types in this order; change them together with this line, or they no longer fit the
// event.
DECLARE_DYNAMIC_MULTICAST_DELEGATE_FiveParams(FTavroKeyCaptureEvent, const UInputAction*, Action, ETavroInputDevice, Device, int32, KeySlot, bool, bBound, FKey, NewKey);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FTavroReboundEvent, FKey, NewKey);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FTavroScreenClosedEvent, ETavroScreen, Screen, ETavroScreenCloseReason, Reason);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FTavroScreenOpenedEvent, ETavroScreen, Screen);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FTavroSettingChangedForPlayer, FString, SettingId, const FTavroSettingsValue&, Value);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FTavroSettingRowEvent, FString, SettingId, const FTavroSettingsValue&, Value);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FTavroSettingsPanelEvent);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FTavroDialogChosen, FName, ButtonId);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FTavroDialogExec);
