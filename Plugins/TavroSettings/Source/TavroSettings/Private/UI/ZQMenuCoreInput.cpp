// The settings menu's input entry points. Keys, sticks and pointer presses, page switches, focus
// moves and value steps are least forms until the menu's input and actions land; leaving the menu
// and losing the pointer's capture end the pointer state as the menu specifies.
#include "UI/ZQMenuCore.h"

#include "Framework/Application/SlateApplication.h"
#include "Runtime/ZQRuntime.h"
#include "Widgets/SWidget.h"

void FZQMenuCore::SwitchPage(int32 PageIndex, int32 Direction)
{
	if (!Runtime || !PageList.Pages.IsValidIndex(PageIndex) || PageIndex == CurrentPageIndex)
	{
		return;
	}
	// The leaving page is painted until the page change ends.
	OldRows = Rows;
	OldSettingViews = SettingViews;
	OldScroll = Scroll.position;
	PageDirection = Direction != 0 ? (Direction < 0 ? -1 : 1) : (PageIndex < CurrentPageIndex ? -1 : 1);
	PageT = 0.0f;
	bPageTransition = true;
	CurrentPageIndex = PageIndex;
	CurrentPageId = PageList.Pages[PageIndex].Id;
	CurrentPage = Runtime->BuildPageView(CurrentPageId, GetPlayer());
	FocusedRow = -1;
	FocusedRowId.Reset();
	BuildRows(false);
	RefreshDetailPane(true);
}

void FZQMenuCore::FocusForUser(int32 User)
{
	FocusUserIndex = User;
	bFocusPending = FSlateApplication::IsInitialized() && !FSlateApplication::Get().SetUserFocus(uint32(FMath::Max(User, 0)), Owner->AsShared(), EFocusCause::SetDirectly);
}

void FZQMenuCore::MoveFocus(uint8 /*Action*/, bool /*bRepeat*/)
{
}

void FZQMenuCore::AdjustValue(int32 /*RowIndex*/, int32 /*Step*/, bool /*bRepeat*/)
{
}

FReply FZQMenuCore::HandleKeyDown(const FKeyEvent& /*KeyEvent*/)
{
	return FReply::Unhandled();
}

FReply FZQMenuCore::HandleKeyUp(const FKeyEvent& /*KeyEvent*/)
{
	return FReply::Unhandled();
}

FReply FZQMenuCore::HandleAnalog(const FAnalogInputEvent& /*AnalogEvent*/)
{
	return FReply::Unhandled();
}

FReply FZQMenuCore::HandleMouseButtonDown(const FGeometry& /*Geometry*/, const FPointerEvent& /*PointerEvent*/)
{
	return FReply::Unhandled();
}

FReply FZQMenuCore::HandleMouseButtonUp(const FGeometry& /*Geometry*/, const FPointerEvent& /*PointerEvent*/)
{
	return FReply::Unhandled();
}

FReply FZQMenuCore::HandleMouseMove(const FGeometry& /*Geometry*/, const FPointerEvent& /*PointerEvent*/)
{
	return FReply::Unhandled();
}

FCursorReply FZQMenuCore::HandleCursorQuery(const FPointerEvent& /*PointerEvent*/) const
{
	return FCursorReply::Unhandled();
}

void FZQMenuCore::ClearHover()
{
	bPointerInside = false;
	HoverRow = -1;
	bHoverValid = false;
	HoverTargetKind = 0;
	HoverTargetIndex = -1;
	ModalHoveredButton = -1;
}

void FZQMenuCore::EndPointerInteractions()
{
	bPressed = false;
	bSliderDrag = false;
	bScrollDrag = false;
	bAdjustRepeat = false;
	ModalPressedButton = -1;
}
