// The setting row widget: one setting row of the engine's runtime for the owning player inside a
// game's own UMG layout, its value changes relayed as the widget's event.
#include "TavroSettingRow.h"

#include "Blueprint/ZQLibraryPlayer.h"
#include "Blueprint/ZQLibraryValues.h"
#include "Engine/LocalPlayer.h"
#include "GameFramework/PlayerController.h"
#include "Runtime/ZQRuntime.h"
#include "UI/SZQSettingRow.h"
#include "UMG/ZQMenuContextFacts.h"
#include "UObject/UObjectGlobals.h"

// Focus goes to the owning player's Slate user, which matters in split screen; without a
// controller it falls back to keyboard focus. Before the row is built there is nothing to focus.
void UTavroSettingRow::FocusRow()
{
	if (!MyRow.IsValid())
	{
		return;
	}
	if (APlayerController* Controller = GetOwningPlayer())
	{
		SetUserFocus(Controller);
		return;
	}
	SetKeyboardFocus();
}

TSharedRef<SWidget> UTavroSettingRow::RebuildWidget()
{
	ULocalPlayer* OwningPlayer = ZQLibrary::FindLocalPlayer(this);
	const TSharedPtr<FZQRuntime> Runtime = ZQLibrary::GetRuntime();
	const TWeakObjectPtr<UTavroSettingRow> WeakRow(this);
	const TWeakObjectPtr<ULocalPlayer> WeakPlayer(OwningPlayer);
	// Remembered because a null weak pointer alone cannot tell a row built without a player from
	// one whose player has since gone. The first still reports changes, the second must not report
	// a value for nobody.
	const bool bHasPlayer = OwningPlayer != nullptr;
	SZQSettingRow::FArguments Args;
	Args.Runtime(Runtime)
		.SettingId(SettingId)
		.ThemeId(Theme)
		.Player(OwningPlayer)
		.ControllerId(ZQMenuContext::GetControllerId(OwningPlayer))
		.bReadOnly(false)
		.OnChanged(FSimpleDelegate::CreateLambda([WeakRow, WeakPlayer, bHasPlayer]() {
			UTavroSettingRow* Row = WeakRow.Get();
			ULocalPlayer* RowPlayer = WeakPlayer.Get();
			if (!Row || (bHasPlayer && !RowPlayer) || IsGarbageCollecting())
			{
				return;
			}
			// The runtime and value are fetched at the time of the event, not captured when the
			// row was built. If the runtime is gone, the event carries an empty value.
			const TSharedPtr<FZQRuntime> Live = ZQLibrary::GetRuntime();
			const zq::Value Value = Live ? Live->GetSettingValueForPlayer(Row->SettingId, RowPlayer) : zq::Value();
			Row->OnValueChanged.Broadcast(Row->SettingId, ZQLibrary::ToSettingsValue(Value));
		}));
	// Does what SNew does, with the arguments already gathered in Args.
	const TSharedRef<SZQSettingRow> Row = MakeTDecl<SZQSettingRow>("SZQSettingRow", __FILE__, __LINE__, RequiredArgs::MakeRequiredArgs()) <<= Args;
	MyRow = Row;
	return Row;
}

// Passes on a changed id or theme without rebuilding; the player is fixed until the next
// RebuildWidget.
void UTavroSettingRow::SynchronizeProperties()
{
	Super::SynchronizeProperties();
	if (MyRow.IsValid())
	{
		MyRow->SetSettingId(SettingId);
		MyRow->SetThemeId(Theme);
	}
}

void UTavroSettingRow::ReleaseSlateResources(bool bReleaseChildren)
{
	Super::ReleaseSlateResources(bReleaseChildren);
	MyRow.Reset();
}
