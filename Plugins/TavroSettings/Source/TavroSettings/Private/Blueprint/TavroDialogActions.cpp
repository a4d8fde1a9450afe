// The dialog nodes. Until the player's dialogs serve them, a node shows nothing and never fires.
#include "TavroDialogActions.h"

UTavroConfirmDialogAction* UTavroConfirmDialogAction::ShowConfirmDialog(const UObject* /*WorldContextObject*/, FText /*Title*/, FText /*Message*/, FText /*ConfirmLabel*/, FText /*CancelLabel*/, bool /*bDestructive*/, float /*TimeoutSeconds*/, APlayerController* /*Player*/)
{
	return NewObject<UTavroConfirmDialogAction>();
}

UTavroChoiceDialogAction* UTavroChoiceDialogAction::ShowChoiceDialog(const UObject* /*WorldContextObject*/, const FTavroDialogSpec& /*Spec*/, APlayerController* /*Player*/)
{
	return NewObject<UTavroChoiceDialogAction>();
}
