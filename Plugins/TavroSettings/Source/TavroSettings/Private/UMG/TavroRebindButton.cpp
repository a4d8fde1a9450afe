// The rebind button: the view it pushes to its chip, the capture it starts, follows and cancels,
// and the player and runtime events it follows.
#include "TavroRebindButton.h"

#include "Blueprint/ZQLibraryContext.h"
#include "Containers/Ticker.h"
#include "Engine/LocalPlayer.h"
#include "Input/ZQInputService.h"
#include "InputAction.h"
#include "Runtime/ZQRuntime.h"
#include "TavroSettingsPlayerSubsystem.h"
#include "TavroSettingsSubsystem.h"
#include "UI/ZQSkinRegistry.h"
#include "UI/ZQUISettings.h"
#include "UI/ZQWidgetSubscription.h"
#include "UMG/ZQRebindButton.h"
#include "UObject/UObjectGlobals.h"

// Starts listening to the player before the capture, so that its end is not missed, and sets
// bCapturing only after the subsystem has accepted. A false result leaves the button as it was.
bool UTavroRebindButton::BeginCapture()
{
	if (bCapturing || !Action)
	{
		return false;
	}
	ULocalPlayer* Player = ZQLibrary::FindLocalPlayer(this);
	UTavroSettingsPlayerSubsystem* Subsystem = Player ? Player->GetSubsystem<UTavroSettingsPlayerSubsystem>() : nullptr;
	if (!Subsystem)
	{
		return false;
	}
	BindPlayerEvents();
	if (!Subsystem->BeginKeyCapture(Action, Device, KeySlot))
	{
		return false;
	}
	bCapturing = true;
	Refresh();
	return true;
}

bool UTavroRebindButton::IsCapturing() const
{
	return bCapturing;
}

void UTavroRebindButton::HandleClicked()
{
	BeginCapture();
}

void UTavroRebindButton::HandleBindingsChanged()
{
	Refresh();
}

void UTavroRebindButton::HandleGlyphFamilyChanged(ETavroGlyphFamily /*NewFamily*/)
{
	if (Device == ETavroInputDevice::Gamepad)
	{
		Refresh();
	}
}

// Ignores captures of other buttons by comparing action, device and slot. The state is cleared and
// redrawn before OnRebound, so a listener sees IsCapturing false and may start the next capture. A
// cancelled or refused capture redraws without raising the event.
void UTavroRebindButton::HandleKeyCaptureFinished(const UInputAction* CaptureAction, ETavroInputDevice CaptureDevice, int32 CaptureSlot, bool bBound, FKey NewKey)
{
	if (!bCapturing || CaptureAction != Action || CaptureDevice != Device || CaptureSlot != KeySlot)
	{
		return;
	}
	bCapturing = false;
	Refresh();
	if (bBound && NewKey.IsValid())
	{
		OnRebound.Broadcast(NewKey);
	}
}

// The click delegate holds the button weakly, because the Slate chip can outlive this object. The
// chip is created before Refresh, which has nowhere to push its view without it.
TSharedRef<SWidget> UTavroRebindButton::RebuildWidget()
{
	const TWeakObjectPtr<UTavroRebindButton> WeakThis(this);
	MyButton = SNew(SZQRebindButton).OnClicked(FSimpleDelegate::CreateLambda([WeakThis]() {
		if (UTavroRebindButton* Button = WeakThis.Get())
		{
			Button->HandleClicked();
		}
	}));
	MyButton->SetFontResolver(&ZQUI::DefaultFontResolver);
	BindPlayerEvents();
	SubscribeRuntime();
	Refresh();
	return MyButton.ToSharedRef();
}

void UTavroRebindButton::SynchronizeProperties()
{
	// Property changes such as a new Action, Device or KeySlot take effect through the Refresh
	// that follows.
	Super::SynchronizeProperties();
	BindPlayerEvents();
	Refresh();
}

// Takes apart subscription, player events, running capture and chip in that order. A capture this
// button started is cancelled, since no chip would remain to show it.
void UTavroRebindButton::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	if (Subscription)
	{
		Subscription->Unbind();
		Subscription.Reset();
	}
	// A copy, because UnbindPlayerEvents clears BoundSubsystem and the cancel still needs it. With
	// the handlers already removed, the cancel does not call back into this button.
	const TWeakObjectPtr<UTavroSettingsPlayerSubsystem> Bound = BoundSubsystem;
	UnbindPlayerEvents();
	if (bCapturing)
	{
		bCapturing = false;
		UTavroSettingsPlayerSubsystem* Subsystem = Bound.Get();
		if (Subsystem && Subsystem->IsCapturingKey())
		{
			if (IsGarbageCollecting())
			{
				// The capture's end reaches objects the collector may be taking apart: it waits a tick.
				FTSTicker::GetCoreTicker().AddTicker(TEXT("TavroSettings.RebindCancel"), 0.0f, [Bound](float) {
					// A tick later the subsystem may be gone or the capture over, so both are
					// checked again. Only the weak pointer is captured, not this button.
					if (UTavroSettingsPlayerSubsystem* Later = Bound.Get(); Later && Later->IsCapturingKey())
					{
						Later->CancelKeyCapture();
					}
					// Returning false removes the ticker after its single run.
					return false;
				});
			}
			else
			{
				Subsystem->CancelKeyCapture();
			}
		}
	}
	MyButton.Reset();
}

// Cheap to repeat: an unchanged subsystem returns at once. If the player changed, the old
// subsystem's handlers are removed before the new one's are added.
void UTavroRebindButton::BindPlayerEvents()
{
	ULocalPlayer* Player = ZQLibrary::FindLocalPlayer(this);
	UTavroSettingsPlayerSubsystem* Subsystem = Player ? Player->GetSubsystem<UTavroSettingsPlayerSubsystem>() : nullptr;
	if (Subsystem && Subsystem == BoundSubsystem.Get())
	{
		return;
	}
	UnbindPlayerEvents();
	if (!Subsystem)
	{
		return;
	}
	BoundSubsystem = Subsystem;
	Subsystem->OnKeyCaptureFinished.AddUniqueDynamic(this, &UTavroRebindButton::HandleKeyCaptureFinished);
	Subsystem->OnBindingsChanged.AddUniqueDynamic(this, &UTavroRebindButton::HandleBindingsChanged);
	Subsystem->OnGlyphFamilyChanged.AddUniqueDynamic(this, &UTavroRebindButton::HandleGlyphFamilyChanged);
}

void UTavroRebindButton::UnbindPlayerEvents()
{
	if (UTavroSettingsPlayerSubsystem* Subsystem = BoundSubsystem.Get())
	{
		Subsystem->OnKeyCaptureFinished.RemoveDynamic(this, &UTavroRebindButton::HandleKeyCaptureFinished);
		Subsystem->OnBindingsChanged.RemoveDynamic(this, &UTavroRebindButton::HandleBindingsChanged);
		Subsystem->OnGlyphFamilyChanged.RemoveDynamic(this, &UTavroRebindButton::HandleGlyphFamilyChanged);
	}
	BoundSubsystem.Reset();
}

// Asks for events of any player and uses the reload alone; the other changes come from the player
// subsystem. IsBoundTo keeps a repeated call from replacing a working subscription.
void UTavroRebindButton::SubscribeRuntime()
{
	FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime();
	if (!Runtime)
	{
		Subscription.Reset();
		return;
	}
	if (Subscription && Subscription->IsBoundTo(Runtime, nullptr))
	{
		return;
	}
	Subscription = MakeShared<FZQWidgetSubscription>();
	const TWeakObjectPtr<UTavroRebindButton> WeakThis(this);
	Subscription->Bind(Runtime->AsShared(), nullptr, [WeakThis](uint8 Reason, const FString&) {
		if (UTavroRebindButton* Button = WeakThis.Get(); Button && Reason == FZQWidgetSubscription::Reload)
		{
			Button->Refresh();
		}
	});
}

// Builds the complete view anew each time, so no state from an earlier action or slot lingers in
// the chip.
void UTavroRebindButton::Refresh()
{
	FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime();
	uint8 FamilyIndex = 0;
	// Updated even when there is no chip yet, so the stored key does not lag behind.
	ShownKey = GetShownKey(this, Action, Device, KeySlot, FamilyIndex);
	if (!MyButton)
	{
		return;
	}
	FZQRebindButtonView View;
	View.Key = ShownKey;
	View.Family = FamilyIndex;
	View.bCapturing = bCapturing;
	bool bEnabled = Action != nullptr;
	// With a runtime the slot must be known, unlocked and within range: a SlotCount of 2 allows
	// KeySlot 0 and 1. Without one, having an action is enough.
	if (bEnabled && Runtime)
	{
		FString RowId;
		bool bLocked = false;
		int32 SlotCount = 0;
		bEnabled = Runtime->GetInputService().FindBindingSlot(Action, Device == ETavroInputDevice::Gamepad, RowId, bLocked, SlotCount) && !bLocked && KeySlot < SlotCount;
	}
	// The widget's own enabled flag is combined in, so a game can disable a button whose slot is
	// free to rebind.
	View.bEnabled = bEnabled && GetIsEnabled();
	View.bReduceMotion = ZQUI::GetBoolSetting(Runtime, TEXT("access.reduce_motion"));
	View.UnboundText = Runtime ? Runtime->GetText(TEXT("unbound"), TEXT("Unbound")) : FText::FromString(TEXT("Unbound"));
	MyButton->SetView(Runtime ? FZQSkinRegistry::FindOrCreate(*Runtime, Theme) : nullptr, View);
}
