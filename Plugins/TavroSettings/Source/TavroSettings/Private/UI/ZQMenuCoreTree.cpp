// The settings menu's detail area as widgets, made once with every attribute bound through the core
// link; the move of three detail parts between the narrow and the wide arrangement; and the
// release of the tree when the core goes.
#include "UI/ZQMenuCore.h"

#include "UI/SZQBackdrop.h"
#include "UI/SZQPaintBox.h"
#include "UI/SZQPreview.h"
#include "UI/SZQScaleRoot.h"
#include "UI/SZQToastStack.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SNullWidget.h"
#include "Widgets/SOverlay.h"
#include "Widgets/Text/STextBlock.h"

namespace
{
	EVisibility ShownWhen(bool bShown)
	{
		// Shown parts are display only and let the pointer through; collapsed ones take no room.
		return bShown ? EVisibility::HitTestInvisible : EVisibility::Collapsed;
	}
}

// Builds the tree once and hands back its root. Nothing here is rebuilt later: the attributes read
// the core's state when Slate asks for them, and only the cost pane, the default line and the
// preview box change their parent. The members keep references to the parts that other methods
// fill, animate or release.
TSharedRef<SWidget> FZQMenuCore::BuildBody()
{
	// Made first and placed by SetWideLayout.
	SAssignNew(CostPane, SZQPaintBox).OnPaint(BindPainter(&FZQMenuCore::PaintCostPanel)).OnDesiredSize(BindSize(&FZQMenuCore::GetFocusedCostSize));
	// The pane draws itself, so it needs a size function; without one the automatic height of its
	// slot would have nothing to go by.
	SAssignNew(DefaultLinePane, SZQPaintBox).OnPaint(BindPainter(&FZQMenuCore::PaintDefaultLine)).OnDesiredSize(BindSize(&FZQMenuCore::GetFocusedDefaultLineSize));
	SAssignNew(PreviewBox, SBox).HeightOverride(BindAttribute<FOptionalSize>([](const FZQMenuCore& Core) { return FOptionalSize(Core.GetPreviewHeight()); }, FOptionalSize(0.0f)));
	// Outside the tree: it measures wrapped text.
	SAssignNew(MeasureText, STextBlock);

	// Test is a plain function pointer, so only lambdas without captures fit. They reach the state
	// through the Core they are given and hold no pointer to the menu.
	const auto Visible = [this](bool (*Test)(const FZQMenuCore&)) {
		return BindAttribute<EVisibility>([Test](const FZQMenuCore& Core) { return ShownWhen(Test(Core)); }, EVisibility::Collapsed);
	};
	// Both reason texts share this width, so the prefix and the reason wrap at the same edge.
	const TAttribute<float> ContentWidth = BindAttribute<float>([](const FZQMenuCore& Core) { return Core.GetFocusedDetailWidth(); }, 0.0f);

	SAssignNew(DetailArea, SBox)
		.Visibility(Visible([](const FZQMenuCore& Core) { return Core.Layout.Detail.HasArea(); }))
		.WidthOverride(BindAttribute<FOptionalSize>([](const FZQMenuCore& Core) { return FOptionalSize(Core.Layout.Detail.W); }, FOptionalSize(0.0f)))
		.HeightOverride(BindAttribute<FOptionalSize>([](const FZQMenuCore& Core) { return FOptionalSize(Core.Layout.Detail.H); }, FOptionalSize(0.0f)))
	[
		SNew(SOverlay)
		+ SOverlay::Slot()
		[
			SAssignNew(DetailBackground, SZQPaintBox).OnPaint(BindPainter(&FZQMenuCore::PaintDetailBackground))
		]
		+ SOverlay::Slot().Padding(BindAttribute<FMargin>([](const FZQMenuCore& Core) { return Core.GetDetailPadding(); }, FMargin()))
		[
			SAssignNew(ContentRow, SHorizontalBox)
			+ SHorizontalBox::Slot().FillWidth(1.0f)
			[
				SNew(SVerticalBox)
				+ SVerticalBox::Slot().AutoHeight()
				[
					SAssignNew(DetailTitle, STextBlock).WrapTextAt(BindAttribute<float>([](const FZQMenuCore& Core) { return Core.DetailTitleWrapWidth; }, 0.0f))
				]
				+ SVerticalBox::Slot().AutoHeight().Padding(0.0f, 10.0f, 0.0f, 0.0f)
				[
					SAssignNew(DetailBadges, SZQPaintBox)
						.Visibility(Visible([](const FZQMenuCore& Core) { return Core.GetChangeBadgeSize().Y > 0.0; }))
						.OnPaint(BindPainter(&FZQMenuCore::PaintDetailBadges))
						.OnDesiredSize(BindSize(&FZQMenuCore::GetChangeBadgeSize))
				]
				+ SVerticalBox::Slot().AutoHeight().Padding(0.0f, 14.0f, 0.0f, 0.0f)
				[
					SAssignNew(DetailReasonBox, SVerticalBox)
						.Visibility(Visible([](const FZQMenuCore& Core) { return Core.FocusedShowsReason(); }))
					+ SVerticalBox::Slot().AutoHeight()
					[
						SAssignNew(DetailReasonPrefix, STextBlock).WrapTextAt(ContentWidth)
					]
					+ SVerticalBox::Slot().AutoHeight()
					[
						SAssignNew(DetailReason, STextBlock).WrapTextAt(ContentWidth)
					]
				]
				+ SVerticalBox::Slot().AutoHeight().Padding(0.0f, 14.0f, 0.0f, 0.0f)
				[
					SAssignNew(DescriptionBox, SBox)
						.Visibility(BindAttribute<EVisibility>([](const FZQMenuCore& Core) { return Core.GetDetailTextVisibility(); }, EVisibility::Collapsed))
						.MaxDesiredHeight(BindAttribute<FOptionalSize>(
							[](const FZQMenuCore& Core) {
								// A negative height means no limit and becomes an unset size,
								// which leaves the description its natural height. Other values
								// cap the box.
								const float Height = Core.GetDetailBodyHeight();
								return Height < 0.0f ? FOptionalSize() : FOptionalSize(Height);
							},
							FOptionalSize(0.0f)))
					[
						SAssignNew(DetailDescription, STextBlock).WrapTextAt(BindAttribute<float>([](const FZQMenuCore& Core) { return Core.GetDetailWrapWidth(); }, 0.0f))
					]
				]
				+ SVerticalBox::Slot().AutoHeight().Padding(0.0f, 20.0f, 0.0f, 0.0f)
				[
					SAssignNew(NarrowSlot1, SBox).Visibility(Visible([](const FZQMenuCore& Core) { return !Core.bWide && Core.FocusedHasCost(); }))
				]
				+ SVerticalBox::Slot().AutoHeight().Padding(0.0f, 16.0f, 0.0f, 0.0f)
				[
					SAssignNew(NarrowSlot2, SBox).Visibility(Visible([](const FZQMenuCore& Core) { return !Core.bWide && Core.FocusedHasDefaultKeys(); }))
				]
				+ SVerticalBox::Slot().AutoHeight().Padding(0.0f, 20.0f, 0.0f, 0.0f)
				[
					SAssignNew(NarrowSlot3, SBox).Visibility(Visible([](const FZQMenuCore& Core) { return !Core.bWide && Core.FocusedHasPreview() && Core.bPreviewFits; }))
				]
			]
			+ SHorizontalBox::Slot().AutoWidth().Padding(36.0f, 0.0f, 0.0f, 0.0f)
			[
				SAssignNew(SideColumn, SBox)
					.Visibility(Visible([](const FZQMenuCore& Core) {
						// The column collapses in the narrow arrangement and when the focus has
						// none of the three parts, which leaves the whole row to the texts. When
						// shown it takes 38 percent of the detail width within 300 to 460: a width
						// of 1000 gives 380.
						return Core.bWide && (Core.FocusedHasCost() || Core.FocusedHasDefaultKeys() || Core.FocusedHasPreview());
					}))
					.WidthOverride(BindAttribute<FOptionalSize>([](const FZQMenuCore& Core) { return FOptionalSize(FMath::Clamp(0.38f * Core.Layout.Detail.W, 300.0f, 460.0f)); },
						FOptionalSize(0.0f)))
				[
					SNew(SVerticalBox)
					+ SVerticalBox::Slot().AutoHeight()
					[
						SAssignNew(WideSlot1, SBox).Visibility(Visible([](const FZQMenuCore& Core) { return Core.bWide && Core.FocusedHasCost(); }))
					]
					+ SVerticalBox::Slot().AutoHeight().Padding(0.0f, 12.0f, 0.0f, 0.0f)
					[
						SAssignNew(WideSlot2, SBox).Visibility(Visible([](const FZQMenuCore& Core) { return Core.bWide && Core.FocusedHasDefaultKeys(); }))
					]
					+ SVerticalBox::Slot().AutoHeight().Padding(0.0f, 12.0f, 0.0f, 0.0f)
					[
						SAssignNew(WideSlot3, SBox).Visibility(Visible([](const FZQMenuCore& Core) { return Core.bWide && Core.FocusedHasPreview() && Core.bPreviewFits; }))
					]
				]
			]
		]
	];
	// SetWideLayout returns early when nothing changes. Claiming the wide arrangement first makes
	// the narrow call count as a change; otherwise the three panes would never be put into a slot.
	bWide = true;
	SetWideLayout(false);
	return DetailArea.ToSharedRef();
}

// Moves the same three widgets between the side column and the text column, so they keep their
// state. The slots' visibilities read bWide too and switch by themselves.
void FZQMenuCore::SetWideLayout(bool bInWide)
{
	// Before BuildBody there is nothing to move and only the flag is kept. BuildBody ends narrow
	// whatever was set here, so a wide layout has to be asked for again after it.
	if (!CostPane || !NarrowSlot1 || !WideSlot1)
	{
		bWide = bInWide;
		return;
	}
	if (bInWide == bWide)
	{
		return;
	}
	bWide = bInWide;
	// The texts wrap at another width after the move, so the detail has to be brought up to date.
	bDetailDirty = true;
	// All six slots are emptied before one is filled, because a Slate widget may have only one
	// parent at a time.
	for (const TSharedPtr<SBox>& Home : {WideSlot1, WideSlot2, WideSlot3, NarrowSlot1, NarrowSlot2, NarrowSlot3})
	{
		Home->SetContent(SNullWidget::NullWidget);
	}
	(bWide ? WideSlot1 : NarrowSlot1)->SetContent(CostPane.ToSharedRef());
	(bWide ? WideSlot2 : NarrowSlot2)->SetContent(DefaultLinePane.ToSharedRef());
	(bWide ? WideSlot3 : NarrowSlot3)->SetContent(PreviewBox.ToSharedRef());
}

// Slate parents may hold these widgets longer than the core does. So the texts are blanked and the
// preview is detached while the pointers still lead to them; after the resets below the core could
// no longer reach them.
void FZQMenuCore::ReleaseTree()
{
	// A text block a parent still holds shows nothing.
	for (const TSharedPtr<STextBlock>& Text : {DetailTitle, DetailReasonPrefix, DetailReason, DetailDescription, ModalTitle, ModalBody})
	{
		// The tree may never have been built, or only in part, so each pointer is checked.
		if (Text)
		{
			Text->SetText(FText::GetEmpty());
		}
	}
	if (PreviewBox)
	{
		// A preview box that lives on then no longer keeps the preview alive.
		PreviewBox->SetContent(SNullWidget::NullWidget);
	}
	// A reset gives up only the core's own reference; a widget dies when its last holder lets go.
	ScaleRoot.Reset();
	Backdrop.Reset();
	BodyOverlay.Reset();
	PagePaint.Reset();
	DetailArea.Reset();
	ContentRow.Reset();
	DetailBackground.Reset();
	DetailTitle.Reset();
	DetailBadges.Reset();
	DetailReasonPrefix.Reset();
	DetailReason.Reset();
	DetailReasonBox.Reset();
	DetailDescription.Reset();
	DescriptionBox.Reset();
	CostPane.Reset();
	DefaultLinePane.Reset();
	PreviewBox.Reset();
	PreviewWidget.Reset();
	WideSlot1.Reset();
	WideSlot2.Reset();
	WideSlot3.Reset();
	NarrowSlot1.Reset();
	NarrowSlot2.Reset();
	NarrowSlot3.Reset();
	SideColumn.Reset();
	ModalLayer.Reset();
	ModalTitle.Reset();
	ModalBody.Reset();
	ModalBox.Reset();
	// The list holds pointers to the members. A list of the shared pointers themselves would hold
	// copies, and resetting those would leave the members set.
	for (TSharedPtr<SZQPaintBox>* Box : {&ModalDim, &ModalFrame, &ModalIndicator, &ModalButtonRow, &ModalPrompts})
	{
		Box->Reset();
	}
	ModalHost.Reset();
	ToastStack.Reset();
	// From here on MeasureTextBlock finds no block and returns 0 without touching the cache.
	MeasureText.Reset();
	Dialog.Reset();
	ClosedDialogWidget.Reset();
	PageList = FZQPageList();
	CurrentPage = FZQPageView();
	SettingViews.Empty();
	Rows.Empty();
	OldSettingViews.Empty();
	OldRows.Empty();
	ValueStates.Empty();
	RecentChanges.Empty();
	ExpandedSections.Empty();
	TabRamps.Empty();
	TabHoverRamps.Empty();
	ModalButtons.Empty();
	ModalButtonFocus.Empty();
	// Empty gives the memory back, where Reset would keep it for reuse.
	TextHeightCache.Empty();
	DetailFits.Empty();
	WrapCache.Empty();
}
