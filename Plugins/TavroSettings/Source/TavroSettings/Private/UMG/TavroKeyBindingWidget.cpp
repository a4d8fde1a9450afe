// The key-binding cell: one key slot of an action on one device, shown from its list row or from
// the player's keys, captured anew through the player subsystem.
#include "TavroKeyBindingWidget.h"

#include "Blueprint/ZQLibraryContext.h"
#include "Components/Button.h"
#include "Components/Image.h"
#include "Components/TextBlock.h"
#include "Runtime/ZQRuntime.h"
#include "TavroRebindButton.h"
#include "TavroSettingsLibrary.h"
#include "TavroSettingsPlayerSubsystem.h"
#include "TavroSettingsSubsystem.h"
#include "UI/ZQGlyphs.h"
#include "UI/ZQMenuSkin.h"
#include "UI/ZQUIWidgets.h"
#include "UMG/ZQRowOwnerLink.h"

// Returns true only when the player subsystem accepted the capture. A cell that is already
// capturing, has no action or may not be rebound is refused before the subsystem is asked.
bool UTavroKeyBindingWidget::BeginCapture()
{
	if (bCapturing || !Action || !IsRebindable())
	{
		return false;
	}
	ULocalPlayer* LocalPlayer = ZQLibrary::FindLocalPlayer(this);
	UTavroSettingsPlayerSubsystem* Subsystem = LocalPlayer ? UTavroSettingsPlayerSubsystem::Get(LocalPlayer) : nullptr;
	if (!Subsystem)
	{
		return false;
	}
	// The cell must be bound to the subsystem that runs the capture, or it would miss
	// OnKeyCaptureFinished and stay in the capturing state.
	if (BoundSubsystem.Get() != Subsystem)
	{
		BindToPlayerSubsystem();
	}
	if (!Subsystem->BeginKeyCapture(Action, Device, KeySlot))
	{
		return false;
	}
	bCapturing = true;
	Refresh();
	return true;
}

// Uses the same lookup as Refresh and drops the family, so the returned key matches what a refresh
// would show.
FKey UTavroKeyBindingWidget::GetKey() const
{
	uint8 FamilyIndex = 0;
	return FindShownKey(FamilyIndex);
}

bool UTavroKeyBindingWidget::IsCapturing() const
{
	return bCapturing;
}

// Redraws all named controls from the current state. Each control may be absent from the project's
// layout, hence the null check around each.
void UTavroKeyBindingWidget::Refresh()
{
	uint8 FamilyIndex = 0;
	const FKey Key = FindShownKey(FamilyIndex);
	// A gamepad cell asks for the glyph in the family FindShownKey resolved; every other device
	// uses the keyboard and mouse family.
	const FTavroInputGlyph Glyph = UTavroSettingsLibrary::GetInputGlyph(Key, Device == ETavroInputDevice::Gamepad ? ZQGlyphs::FromPadFamily(FamilyIndex) : ETavroGlyphFamily::KeyboardMouse, 64.f);
	if (LabelText)
	{
		// A row cell shows the label copied from its row and obeys bShowLabel. A hand-placed cell
		// looks the label up from its action and leaves the visibility as the layout set it.
		if (bFromRow)
		{
			LabelText->SetText(RowLabel);
			LabelText->SetVisibility(bShowLabel ? ESlateVisibility::SelfHitTestInvisible : ESlateVisibility::Collapsed);
		}
		else
		{
			LabelText->SetText(
				ZQUI::GetActionLabel(UTavroSettingsSubsystem::GetStartedRuntime(), Action, Device == ETavroInputDevice::Gamepad, ZQLibrary::FindLocalPlayer(this)));
		}
	}
	// The icon gives way during a capture, so that the text asking for a press can take its place.
	const bool bIcon = KeyImage && Glyph.bHasBrush && !bCapturing;
	if (KeyText)
	{
		// Without a runtime the English texts.
		const FZQRuntime* Runtime = UTavroSettingsSubsystem::GetStartedRuntime();
		if (bCapturing && Device == ETavroInputDevice::Gamepad)
		{
			KeyText->SetText(Runtime ? Runtime->GetText(TEXT("press_button"), TEXT("Press a Button")) : FText::FromString(TEXT("Press a Button")));
		}
		else if (bCapturing)
		{
			KeyText->SetText(Runtime ? Runtime->GetText(TEXT("press_key"), TEXT("Press a Key")) : FText::FromString(TEXT("Press a Key")));
		}
		else if (Key.IsValid())
		{
			// The text is emptied when the icon already shows the key, so the two do not appear
			// together.
			KeyText->SetText(bIcon ? FText() : Glyph.Text);
		}
		else
		{
			KeyText->SetText(Runtime ? Runtime->GetText(TEXT("unbound"), TEXT("Unbound")) : FText::FromString(TEXT("Unbound")));
		}
	}
	if (KeyImage)
	{
		if (bIcon)
		{
			KeyImage->SetBrush(Glyph.Brush);
		}
		KeyImage->SetVisibility(bIcon ? ESlateVisibility::SelfHitTestInvisible : ESlateVisibility::Collapsed);
	}
	if (PlateImage)
	{
		// The plate lies with the icon, so it is hidden whenever the icon is, even if the glyph
		// has one.
		const bool bPlate = bIcon && Glyph.bHasPlate;
		if (bPlate)
		{
			PlateImage->SetBrush(Glyph.Plate);
		}
		PlateImage->SetVisibility(bPlate ? ESlateVisibility::SelfHitTestInvisible : ESlateVisibility::Collapsed);
	}
	if (KeyButton)
	{
		KeyButton->SetIsEnabled(Action != nullptr && IsRebindable());
	}
	// Comes last, so the handler finds the named controls already filled. It also receives the
	// full glyph, including the text that was left out of KeyText for an icon.
	OnKeyRefresh(Key, Glyph, bCapturing);
}

// Only stores the row's data; the controls change at the next Refresh, which NativeConstruct also
// runs. The keys are a copy, so a later change of bindings needs another call. A binding without
// an action counts as locked.
void UTavroKeyBindingWidget::SetupFromRow(const FTavroBindingInfo& Binding, ETavroInputDevice InDevice, int32 InKeySlot, bool bInShowLabel, bool bInSharedAction,
	const FString& InRowId)
{
	Action = Binding.Action;
	Device = InDevice;
	KeySlot = InKeySlot;
	bFromRow = true;
	bLocked = Binding.bLocked || !Binding.Action;
	bShowLabel = bInShowLabel;
	bSharedAction = bInSharedAction;
	RowLabel = Binding.Label;
	RowKeys = Binding.Keys;
	RowId = InRowId;
}

// Unbinding first keeps the cell from listening to two subsystems when its player has changed.
void UTavroKeyBindingWidget::BindToPlayerSubsystem()
{
	UnbindFromPlayerSubsystem();
	ULocalPlayer* LocalPlayer = ZQLibrary::FindLocalPlayer(this);
	UTavroSettingsPlayerSubsystem* Subsystem = LocalPlayer ? UTavroSettingsPlayerSubsystem::Get(LocalPlayer) : nullptr;
	if (!Subsystem)
	{
		return;
	}
	BoundSubsystem = Subsystem;
	Subsystem->OnKeyCaptureFinished.AddUniqueDynamic(this, &UTavroKeyBindingWidget::HandleKeyCaptureFinished);
	Subsystem->OnBindingsChanged.AddUniqueDynamic(this, &UTavroKeyBindingWidget::HandleBindingsChanged);
	Subsystem->OnGlyphFamilyChanged.AddUniqueDynamic(this, &UTavroKeyBindingWidget::HandleGlyphFamilyChanged);
}

void UTavroKeyBindingWidget::UnbindFromPlayerSubsystem()
{
	if (UTavroSettingsPlayerSubsystem* Subsystem = BoundSubsystem.Get())
	{
		Subsystem->OnKeyCaptureFinished.RemoveDynamic(this, &UTavroKeyBindingWidget::HandleKeyCaptureFinished);
		Subsystem->OnBindingsChanged.RemoveDynamic(this, &UTavroKeyBindingWidget::HandleBindingsChanged);
		Subsystem->OnGlyphFamilyChanged.RemoveDynamic(this, &UTavroKeyBindingWidget::HandleGlyphFamilyChanged);
	}
	BoundSubsystem.Reset();
}

void UTavroKeyBindingWidget::SetOwnerLink(const TSharedPtr<FZQRowOwnerLink>& InLink)
{
	OwnerLink = InLink;
}

// Without a skin, or with bUseStyle off, the texts keep the fonts and colours given in the layout.
void UTavroKeyBindingWidget::NativePreConstruct()
{
	Super::NativePreConstruct();
	if (const TSharedPtr<FZQMenuSkin> Skin = bUseStyle ? ZQUI::GetWidgetSkin() : nullptr)
	{
		ZQUI::ApplyTextStyle(LabelText, *Skin, FName(TEXT("row.label")));
		ZQUI::ApplyTextStyle(KeyText, *Skin, FName(TEXT("keycap")));
	}
}

// A widget can be constructed again after it was removed from the screen, so the handlers are
// added uniquely to avoid a double call per click.
void UTavroKeyBindingWidget::NativeConstruct()
{
	Super::NativeConstruct();
	if (KeyButton)
	{
		KeyButton->OnClicked.AddUniqueDynamic(this, &UTavroKeyBindingWidget::HandleKeyButtonClicked);
	}
	BindToPlayerSubsystem();
	Refresh();
}

void UTavroKeyBindingWidget::NativeDestruct()
{
	// Fetched before unbinding, which clears BoundSubsystem. Unbinding comes before the cancel so
	// that the capture's end does not call back into a cell being torn down.
	UTavroSettingsPlayerSubsystem* Subsystem = BoundSubsystem.Get();
	UnbindFromPlayerSubsystem();
	if (bCapturing)
	{
		bCapturing = false;
		if (Subsystem && Subsystem->IsCapturingKey())
		{
			Subsystem->CancelKeyCapture();
		}
	}
	Super::NativeDestruct();
}

// Tells the owning list which row has focus. A hand-placed cell has no link and a list may be gone
// before its cells, so link, list, row id and handler are all checked.
void UTavroKeyBindingWidget::NativeOnAddedToFocusPath(const FFocusEvent& InFocusEvent)
{
	Super::NativeOnAddedToFocusPath(InFocusEvent);
	if (OwnerLink && OwnerLink->IsAlive() && !RowId.IsEmpty() && OwnerLink->OnRowFocused)
	{
		OwnerLink->OnRowFocused(RowId);
	}
}

// The locks come from a list row and do not apply to a hand-placed cell. A row cell is fixed when
// its binding is locked or its action is shared: bFromRow and bSharedAction both true give false.
bool UTavroKeyBindingWidget::IsRebindable() const
{
	return !(bFromRow && (bLocked || bSharedAction));
}

// A hand-placed cell asks the rebind button's lookup for key and family. A row cell takes its key
// from RowKeys: with two keys stored, KeySlot 2 is out of range and gives an invalid key, shown as
// unbound.
FKey UTavroKeyBindingWidget::FindShownKey(uint8& OutFamilyIndex) const
{
	if (!bFromRow)
	{
		return UTavroRebindButton::GetShownKey(this, Action, Device, KeySlot, OutFamilyIndex);
	}
	// The family only: a query without an action gives no key.
	UTavroRebindButton::GetShownKey(this, nullptr, Device, KeySlot, OutFamilyIndex);
	return RowKeys.IsValidIndex(KeySlot) ? RowKeys[KeySlot] : FKey();
}

void UTavroKeyBindingWidget::HandleBindingsChanged()
{
	Refresh();
}

// Cells of other devices use the fixed keyboard and mouse family, so a change of pad does not
// alter them.
void UTavroKeyBindingWidget::HandleGlyphFamilyChanged(ETavroGlyphFamily /*NewFamily*/)
{
	if (Device == ETavroInputDevice::Gamepad)
	{
		Refresh();
	}
}

void UTavroKeyBindingWidget::HandleKeyButtonClicked()
{
	BeginCapture();
}

// The subsystem reports each finished capture to all its listeners, so action, device and slot
// must match this cell. Whether a key was bound does not matter: the capturing state ends either
// way.
void UTavroKeyBindingWidget::HandleKeyCaptureFinished(const UInputAction* CaptureAction, ETavroInputDevice CaptureDevice, int32 CaptureSlot, bool /*bBound*/, FKey /*NewKey*/)
{
	if (bCapturing && CaptureAction == Action && CaptureDevice == Device && CaptureSlot == KeySlot)
	{
		bCapturing = false;
		Refresh();
	}
}
