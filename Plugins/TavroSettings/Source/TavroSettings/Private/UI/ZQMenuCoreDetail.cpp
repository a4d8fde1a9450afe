// The detail pane's least forms until the detail pane work: its texts follow the focused row, its
// parts show by what the row's view holds, its measures come from the layout's Detail rectangle,
// and its painters draw nothing yet.
#include "UI/ZQMenuCore.h"

#include "Widgets/Text/STextBlock.h"

namespace
{
	constexpr float LeastDetailPadding = 24.0f;
}

void FZQMenuCore::RefreshDetailPane(bool /*bForce*/)
{
	if (!DetailTitle)
	{
		return;
	}
	const FZQMenuRow* Row = Rows.IsValidIndex(FocusedRow) ? &Rows[FocusedRow] : nullptr;
	const FZQSettingView* View = GetFocusedSettingView();
	const FString RowId = Row ? Row->Id : FString();
	if (!RowId.Equals(DetailRowId, ESearchCase::CaseSensitive))
	{
		DetailRowId = RowId;
		DetailFadeT = 0.0f;
	}
	DetailTitle->SetText(View ? View->Label : Row ? Row->Label : FText::GetEmpty());
	DetailReasonPrefix->SetText(GetText(TEXT("disabled_reason_prefix"), TEXT("Unavailable")));
	DetailReason->SetText(View && View->bLocked && View->DisabledReason.IsEmpty() ? GetText(TEXT("locked_reason"), TEXT("This action cannot be changed."))
							  : View ? View->DisabledReason : FText::GetEmpty());
	DetailDescription->SetText(View ? View->Description : FText::GetEmpty());
	PreviewKind = View ? View->PreviewKind : NAME_None;
	PreviewArg = View ? View->PreviewImage : FString();
}

void FZQMenuCore::UpdateDetailPane(float /*Step*/)
{
	if (!Layout.bDetailBand || !Layout.Band.HasArea())
	{
		DetailBand = zq::Spring();
		bPreviewFits = true;
	}
}

bool FZQMenuCore::FocusedHasCost() const
{
	const FZQSettingView* View = GetFocusedSettingView();
	// 255 is "no figure".
	return View && (View->CostGpu != 255 || View->CostVram != 255 || View->CostCpu != 255);
}

bool FZQMenuCore::FocusedHasDefaultKeys() const
{
	const FZQSettingView* View = GetFocusedSettingView();
	return View && View->Kind == 5 && View->DefaultKeys.Num() > 0;
}

bool FZQMenuCore::FocusedShowsReason() const
{
	const FZQSettingView* View = GetFocusedSettingView();
	return View && (View->bLocked || (!View->bEnabled && !View->DisabledReason.IsEmpty()));
}

bool FZQMenuCore::FocusedHasPreview() const
{
	const FZQSettingView* View = GetFocusedSettingView();
	return View && !View->PreviewKind.IsNone();
}

FMargin FZQMenuCore::GetDetailPadding() const
{
	return FMargin(LeastDetailPadding);
}

float FZQMenuCore::GetDetailContentWidth() const
{
	return FMath::Max(0.0f, Layout.Detail.W - 2.0f * LeastDetailPadding);
}

float FZQMenuCore::GetDetailWrapWidth() const
{
	return GetDetailContentWidth();
}

float FZQMenuCore::GetDetailBodyHeight() const
{
	return FMath::Max(0.0f, Layout.Detail.H - 2.0f * LeastDetailPadding);
}

EVisibility FZQMenuCore::GetDetailTextVisibility() const
{
	const FZQSettingView* View = GetFocusedSettingView();
	return View && !View->Description.IsEmpty() ? EVisibility::HitTestInvisible : EVisibility::Collapsed;
}

float FZQMenuCore::GetPreviewHeight() const
{
	return 0.0f;
}

FVector2D FZQMenuCore::GetFocusedCostSize() const
{
	return FVector2D(0.0, 0.0);
}

FVector2D FZQMenuCore::GetFocusedDefaultLineSize() const
{
	return FVector2D(0.0, 0.0);
}

FVector2D FZQMenuCore::GetChangeBadgeSize() const
{
	return FVector2D(0.0, 0.0);
}

int32 FZQMenuCore::PaintDetailBackground(const FGeometry&, const FSlateRect&, FSlateWindowElementList&, int32 Layer) const
{
	return Layer;
}

int32 FZQMenuCore::PaintDetailBadges(const FGeometry&, const FSlateRect&, FSlateWindowElementList&, int32 Layer) const
{
	return Layer;
}

int32 FZQMenuCore::PaintCostPanel(const FGeometry&, const FSlateRect&, FSlateWindowElementList&, int32 Layer) const
{
	return Layer;
}

int32 FZQMenuCore::PaintDefaultLine(const FGeometry&, const FSlateRect&, FSlateWindowElementList&, int32 Layer) const
{
	return Layer;
}
