// The widget base with its prepass, arrangement and painting, its child containers, the null
// widget, compound widgets, panels, overlays, windows, visibility and widget paths.

#include "Application/SlateApplicationBase.h"
#include "Input/HittestGrid.h"
#include "Layout/ArrangedChildren.h"
#include "Layout/Children.h"
#include "Layout/LayoutUtils.h"
#include "Rendering/DrawElements.h"
#include "Styling/WidgetStyle.h"
#include "Types/PaintArgs.h"
#include "Layout/Visibility.h"
#include "Layout/WidgetPath.h"
#include "StandIn/SlateCoreStandIn.h"
#include "Types/NavigationMetaData.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"
#include "Widgets/SLeafWidget.h"
#include "Widgets/SNullWidget.h"
#include "Widgets/SOverlay.h"
#include "Widgets/SPanel.h"
#include "Widgets/SWidget.h"
#include "Widgets/SWindow.h"

// Takes widgets through prepass, arrangement and painting. Prepass caches desired sizes from the
// leaves up, arrangement turns a widget's geometry into child geometries, and painting passes
// layers, style, enabled state and hit-testability down the tree. Prepass must come first, because
// parents read the size cached in each child. The child slot keeps a child's weak parent link in
// step with its content, and weak widget paths later follow these links to tell whether a
// remembered path still holds. A single null widget stands in for empty content, so slots need no
// null checks.
const EVisibility EVisibility::Visible(EVisibility::VIS_Visible);
const EVisibility EVisibility::Collapsed(EVisibility::VIS_Collapsed);
const EVisibility EVisibility::Hidden(EVisibility::VIS_Hidden);
const EVisibility EVisibility::HitTestInvisible(EVisibility::VIS_HitTestInvisible);
const EVisibility EVisibility::SelfHitTestInvisible(EVisibility::VIS_SelfHitTestInvisible);
const EVisibility EVisibility::All(EVisibility::VIS_All);

FString EVisibility::ToString() const
{
	switch (Value)
	{
	case VIS_Visible:
		return TEXT("Visible");
	case VIS_Collapsed:
		return TEXT("Collapsed");
	case VIS_Hidden:
		return TEXT("Hidden");
	case VIS_HitTestInvisible:
		return TEXT("HitTestInvisible");
	case VIS_SelfHitTestInvisible:
		return TEXT("SelfHitTestInvisible");
	default:
		return TEXT("All");
	}
}

FGeometry StandIn::MakeWindowGeometry(const FVector2D& ClientSize, const FVector2D& ScreenPosition)
{
	// The root is only shifted to the screen position: local (10, 5) in a window at (100, 200) is
	// (110, 205) on screen.
	return FGeometry::MakeRoot(ClientSize, FSlateLayoutTransform(ScreenPosition));
}

struct FWidgetInvalidationAccess
{
	static StandIn::FInvalidations Get(const SWidget& Widget) { return StandIn::FInvalidations{Widget.NumInvalidations, Widget.InvalidationReasons}; }
	static void Clear(SWidget& Widget)
	{
		// Resets the record only; the cached volatility that an invalidation may have updated
		// stays as it is.
		Widget.NumInvalidations = 0;
		Widget.InvalidationReasons = EInvalidateWidgetReason::None;
	}
};

StandIn::FInvalidations StandIn::GetInvalidations(const SWidget& Widget)
{
	return FWidgetInvalidationAccess::Get(Widget);
}

void StandIn::ClearInvalidations(SWidget& Widget)
{
	FWidgetInvalidationAccess::Clear(Widget);
}

namespace
{
	// Whether a child lies wholly outside the area painting is culled to.
	bool IsChildWidgetCulled(const FSlateRect& MyCullingRect, const FArrangedWidget& ArrangedChild)
	{
		// Tests the render bounds, so a child moved by a render transform is judged by where it is
		// drawn, not by where layout placed it.
		return !FSlateRect::DoRectanglesIntersect(MyCullingRect, ArrangedChild.Geometry.GetRenderBoundingRect());
	}
}

namespace
{
	// The null widget: collapsed, childless, never anyone's child.
	class SNullWidgetContent : public SLeafWidget
	{
	public:
		// Set on the field directly, because SetVisibility does nothing in this class.
		SNullWidgetContent() { Visibility = EVisibility::Collapsed; }
		// Ignored because one instance is shared by all empty slots: showing it for one parent
		// would show it for the others too.
		void SetVisibility(TAttribute<EVisibility>) override {}

	protected:
		FVector2D ComputeDesiredSize(float) const override { return FVector2D(0.0, 0.0); }
		int32 OnPaint(const FPaintArgs&, const FGeometry&, const FSlateRect&, FSlateWindowElementList&, int32 LayerId, const FWidgetStyle&, bool) const override { return LayerId; }
	};

}

// Made during static initialisation, so it takes no debug name (names may not exist yet).
TSharedRef<SWidget> SNullWidget::NullWidget = MakeShared<SNullWidgetContent>();
FNoChildren FNoChildren::NoChildrenInstance(nullptr);

// --- SWidget ---

SWidget::SWidget() = default;
SWidget::~SWidget() = default;

void SWidget::SWidgetConstruct(const FSlateBaseNamedArgs& Args)
{
	SetVisibility(Args._Visibility);
	EnabledState = Args._IsEnabled;
	Cursor = Args._Cursor;
	Tag = Args._Tag;
	bForceVolatile = Args._ForceVolatile;
	// Needs bForceVolatile assigned first: a forced widget is volatile whatever ComputeVolatility
	// answers.
	bCachedVolatile = bForceVolatile || ComputeVolatility();
	for (const TSharedRef<ISlateMetaData>& Entry : Args._MetaData)
	{
		AddMetadataInternal(Entry);
	}
}

void SWidget::SetDebugInfo(const ANSICHAR* InType, const ANSICHAR* InFile, int32 OnLine, size_t InAllocSize)
{
	(void)InAllocSize;
	TypeOfWidget = FName(InType);
	CreatedInFile = InFile;
	CreatedOnLine = OnLine;
}

FString SWidget::GetReadableLocation() const
{
	return FString::Printf(TEXT("%s(%d)"), *FString(CreatedInFile), CreatedOnLine);
}

// The default handlers claim nothing. Those that reply say Unhandled and the rest do nothing, so a
// subclass overrides only the events it cares about.
FReply SWidget::OnFocusReceived(const FGeometry&, const FFocusEvent&) { return FReply::Unhandled(); }
void SWidget::OnFocusLost(const FFocusEvent&) {}
void SWidget::OnFocusChanging(const FWeakWidgetPath&, const FWidgetPath&, const FFocusEvent&) {}
bool SWidget::SupportsKeyboardFocus() const { return false; }
FReply SWidget::OnKeyChar(const FGeometry&, const FCharacterEvent&) { return FReply::Unhandled(); }
FReply SWidget::OnPreviewKeyDown(const FGeometry&, const FKeyEvent&) { return FReply::Unhandled(); }
FReply SWidget::OnKeyDown(const FGeometry&, const FKeyEvent&) { return FReply::Unhandled(); }
FReply SWidget::OnKeyUp(const FGeometry&, const FKeyEvent&) { return FReply::Unhandled(); }
FReply SWidget::OnAnalogValueChanged(const FGeometry&, const FAnalogInputEvent&) { return FReply::Unhandled(); }
FReply SWidget::OnPreviewMouseButtonDown(const FGeometry&, const FPointerEvent&) { return FReply::Unhandled(); }
FReply SWidget::OnMouseButtonDown(const FGeometry&, const FPointerEvent&) { return FReply::Unhandled(); }
FReply SWidget::OnMouseButtonUp(const FGeometry&, const FPointerEvent&) { return FReply::Unhandled(); }
FReply SWidget::OnMouseMove(const FGeometry&, const FPointerEvent&) { return FReply::Unhandled(); }
void SWidget::OnMouseEnter(const FGeometry&, const FPointerEvent&) {}
void SWidget::OnMouseLeave(const FPointerEvent&) {}
FReply SWidget::OnMouseWheel(const FGeometry&, const FPointerEvent&) { return FReply::Unhandled(); }
FReply SWidget::OnMouseButtonDoubleClick(const FGeometry&, const FPointerEvent&) { return FReply::Unhandled(); }
void SWidget::OnMouseCaptureLost(const FCaptureLostEvent&) {}
FReply SWidget::OnMotionDetected(const FGeometry&, const FMotionEvent&) { return FReply::Unhandled(); }
void SWidget::Tick(const FGeometry&, const double, const float) {}
float SWidget::GetRelativeLayoutScale(int32, float) const { return 1.0f; }

FCursorReply SWidget::OnCursorQuery(const FGeometry&, const FPointerEvent&) const
{
	const TOptional<EMouseCursor::Type> TheCursor = GetCursor();
	// Without a cursor of its own the widget leaves the query unhandled rather than forcing a
	// default cursor.
	return TheCursor.IsSet() ? FCursorReply::Cursor(TheCursor.GetValue()) : FCursorReply::Unhandled();
}

FNavigationReply SWidget::OnNavigation(const FGeometry&, const FNavigationEvent& InNavigationEvent)
{
	const EUINavigation Type = InNavigationEvent.GetNavigationType();
	const TSharedPtr<FNavigationMetaData> NavigationMetaData = GetMetaData<FNavigationMetaData>();
	// The direction is checked against Num before it is used to look up a rule. Missing metadata
	// or an out-of-range direction ends in Escape below.
	if (NavigationMetaData.IsValid() && Type < EUINavigation::Num)
	{
		switch (NavigationMetaData->GetBoundaryRule(Type))
		{
		case EUINavigationRule::Explicit:
			// The recipient is held weakly, so the reply carries null if that widget is gone by
			// now.
			return FNavigationReply::Explicit(NavigationMetaData->GetFocusRecipient(Type).Pin());
		case EUINavigationRule::Stop:
			return FNavigationReply::Stop();
		default:
			break;
		}
	}
	return FNavigationReply::Escape();
}

const FGeometry& SWidget::GetPaintSpaceGeometry() const
{
	// Until the first paint there is no geometry of its own, so each call climbs to the topmost
	// parent and borrows the window's geometry, or a default one if the root is not a window. Once
	// Paint has run, the geometry it stored is returned.
	if (!bHasBeenPainted)
	{
		const SWidget* Root = this;
		for (TSharedPtr<SWidget> Parent = GetParentWidget(); Parent.IsValid(); Parent = Parent->GetParentWidget())
		{
			Root = Parent.Get();
		}
		// The cast is valid only because Advanced_IsWindow was asked first.
		PaintSpaceGeometry = Root->Advanced_IsWindow() ? static_cast<const SWindow*>(Root)->GetWindowGeometryInScreen() : FGeometry();
	}
	return PaintSpaceGeometry;
}

void SWidget::SlatePrepass()
{
	SlatePrepass(1.0f);
}

void SWidget::SlatePrepass(float InLayoutScaleMultiplier)
{
	PrepassLayoutScaleMultiplier = InLayoutScaleMultiplier;
	FChildren* MyChildren = GetChildren();
	// The count is read once, so the child list must keep its length while the loop runs.
	const int32 NumChildren = MyChildren->Num();
	for (int32 ChildIndex = 0; ChildIndex < NumChildren; ++ChildIndex)
	{
		const TSharedRef<SWidget> Child = MyChildren->GetChildAt(ChildIndex);
		// A collapsed child is skipped and keeps its old desired size, so a parent must check
		// visibility before reading that size, as the ComputeDesiredSize methods below do.
		if (Child->GetVisibility() != EVisibility::Collapsed)
		{
			// Scales multiply on the way down: a multiplier of 2 here and a relative scale of 0.5
			// give the child 1.
			Child->SlatePrepass(InLayoutScaleMultiplier * GetRelativeLayoutScale(ChildIndex, InLayoutScaleMultiplier));
		}
	}
	// Comes after the loop because it reads the sizes the children have just cached.
	DesiredSize = ComputeDesiredSize(InLayoutScaleMultiplier);
}

void SWidget::ArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren, bool bUpdateAttributes) const
{
	(void)bUpdateAttributes;
	OnArrangeChildren(AllottedGeometry, ArrangedChildren);
}

int32 SWidget::Paint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements, int32 LayerId,
	const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	// Stored before Tick and OnPaint, so code called from either sees this frame's geometry.
	PaintSpaceGeometry = AllottedGeometry;
	bHasBeenPainted = true;
	if (bCanTick)
	{
		// Widgets tick as they are painted, as the engine's legacy (non-invalidation) path does.
		const_cast<SWidget*>(this)->Tick(AllottedGeometry, Args.GetCurrentTime(), Args.GetDeltaTime());
	}
	// Painted later means on top: the area goes in before the children's.
	const EVisibility MyVisibility = GetVisibility();
	// Visibility was read after Tick, so a change made there already counts in this paint. The
	// inherited flag keeps a visible widget out of the grid when an ancestor shuts out hits for
	// its children.
	if (Args.GetInheritedHittestability() && MyVisibility.IsHitTestVisible())
	{
		Args.GetHittestGrid().AddArea(*this, AllottedGeometry, MyCullingRect);
	}
	FPaintArgs ContentArgs = Args.WithNewParent(this);
	// Once false, this stays false all the way down. A HitTestInvisible widget shuts out its whole
	// subtree, while a SelfHitTestInvisible one leaves out only itself.
	ContentArgs.SetInheritedHittestability(Args.GetInheritedHittestability() && MyVisibility.AreChildrenHitTestVisible());
	FWidgetStyle ContentWidgetStyle = InWidgetStyle;
	// Blended into a copy, so siblings are not affected. Opacities multiply: 0.5 inside 0.5 draws
	// at 0.25.
	ContentWidgetStyle.BlendOpacity(RenderOpacity);
	return OnPaint(ContentArgs, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, ContentWidgetStyle, bParentEnabled);
}

void SWidget::Invalidate(EInvalidateWidgetReason InvalidateReason)
{
	// This only records the request. The count rises and the reasons pile up until
	// ClearInvalidations, and volatility is worked out again only when its flag is among the
	// reasons passed in.
	++NumInvalidations;
	InvalidationReasons |= InvalidateReason;
	if (EnumHasAnyFlags(InvalidateReason, EInvalidateWidgetReason::Volatility))
	{
		bCachedVolatile = bForceVolatile || ComputeVolatility();
	}
}

void SWidget::ForceVolatile(bool bForce)
{
	// Must be set before Invalidate, which reads it when it refreshes the cached volatility.
	bForceVolatile = bForce;
	Invalidate(EInvalidateWidgetReason::Volatility);
}

void SWidget::SetRenderTransform(TAttribute<TOptional<FSlateRenderTransform>> InTransform)
{
	RenderTransform = MoveTemp(InTransform);
	Invalidate(EInvalidateWidgetReason::RenderTransform);
}

void SWidget::SetRenderTransformPivot(TAttribute<FVector2D> InTransformPivot)
{
	RenderTransformPivot = MoveTemp(InTransformPivot);
	Invalidate(EInvalidateWidgetReason::RenderTransform);
}

void SWidget::SetRenderOpacity(float InOpacity)
{
	RenderOpacity = InOpacity;
	Invalidate(EInvalidateWidgetReason::Paint);
}

FArrangedWidget FGeometry::MakeChild(const TSharedRef<SWidget>& ChildWidget, const FVector2D& InLocalSize, const FSlateLayoutTransform& LayoutTransform) const
{
	const TOptional<FSlateRenderTransform> ChildRenderTransform = ChildWidget->GetRenderTransformWithRespectToFlowDirection();
	// The child's own render transform and pivot go into its geometry here, so panels that arrange
	// through this overload need not handle them. Without one, the geometry comes from layout
	// alone.
	if (ChildRenderTransform.IsSet())
	{
		return FArrangedWidget(ChildWidget, MakeChild(InLocalSize, LayoutTransform, ChildRenderTransform.GetValue(), ChildWidget->GetRenderTransformPivotWithRespectToFlowDirection()));
	}
	return FArrangedWidget(ChildWidget, MakeChild(InLocalSize, LayoutTransform));
}

bool SWidget::HasKeyboardFocus() const
{
	// Keyboard focus here means the focus of user 0, the default owner of keyboard and mouse;
	// other users' focus is not considered.
	return HasUserFocus(FSlateApplicationBase::CursorUserIndex).IsSet();
}

TOptional<EFocusCause> SWidget::HasUserFocus(int32 UserIndex) const
{
	// With no application running, nothing has focus and the result is unset. AsShared needs the
	// widget to be owned by a shared pointer, so this cannot be asked from a constructor.
	return FSlateApplicationBase::IsInitialized() ? FSlateApplicationBase::Get().HasUserFocus(AsShared(), UserIndex) : TOptional<EFocusCause>();
}

TOptional<EFocusCause> SWidget::HasAnyUserFocus() const
{
	return FSlateApplicationBase::IsInitialized() ? FSlateApplicationBase::Get().HasAnyUserFocus(AsShared()) : TOptional<EFocusCause>();
}

bool SWidget::HasFocusedDescendants() const
{
	return FSlateApplicationBase::IsInitialized() && FSlateApplicationBase::Get().HasFocusedDescendants(AsShared());
}

bool SWidget::HasMouseCapture() const
{
	return FSlateApplicationBase::IsInitialized() && FSlateApplicationBase::Get().DoesWidgetHaveMouseCapture(AsShared());
}

bool SWidget::HasMouseCaptureByUser(int32 UserIndex, TOptional<int32> PointerIndex) const
{
	return FSlateApplicationBase::IsInitialized() && FSlateApplicationBase::Get().DoesWidgetHaveMouseCaptureByUser(AsShared(), UserIndex, PointerIndex);
}

void SWidget::AssignParentWidget(TSharedPtr<SWidget> InParent)
{
	// The null widget sits in many slots at once, so it must never record one of them as its
	// parent.
	if (this != &SNullWidget::NullWidget.Get())
	{
		// A weak link, since the parent already owns the child and a strong one would keep both
		// alive forever.
		ParentWidgetPtr = InParent;
	}
}

bool SWidget::ConditionallyDetatchParentWidget(SWidget* InExpectedParent)
{
	// Clears the link only if it still names the expected parent. If a widget moved from A to B
	// before A lets go of it, A's late detach finds B here and leaves the new link alone.
	if (ParentWidgetPtr.Pin().Get() == InExpectedParent)
	{
		ParentWidgetPtr.Reset();
		return true;
	}
	return false;
}

// --- Child containers ---

TSharedRef<SWidget> FNoChildren::GetChildAt(int32)
{
	// Where checks are compiled out, the null widget below still gives the caller a valid
	// reference.
	checkf(false, TEXT("A widget without children has no child to give"));
	return SNullWidget::NullWidget;
}

TSharedRef<const SWidget> FNoChildren::GetChildAt(int32) const
{
	checkf(false, TEXT("A widget without children has no child to give"));
	return SNullWidget::NullWidget;
}

FCompoundWidgetOneChildSlot::FCompoundWidgetOneChildSlot(SWidget* InOwner) : FChildren(InOwner), Widget(SNullWidget::NullWidget) {}

FCompoundWidgetOneChildSlot::~FCompoundWidgetOneChildSlot()
{
	// The child may outlive this slot if others hold it, so it must not go on naming the old
	// owner.
	Widget->ConditionallyDetatchParentWidget(Owner);
}

TSharedRef<SWidget> FCompoundWidgetOneChildSlot::GetChildAt(int32 Index)
{
	check(Index == 0);
	return Widget;
}

TSharedRef<const SWidget> FCompoundWidgetOneChildSlot::GetChildAt(int32 Index) const
{
	check(Index == 0);
	return Widget;
}

void FCompoundWidgetOneChildSlot::AttachWidget(const TSharedRef<SWidget>& InWidget)
{
	// The old child is released before the new one is linked. Attaching the same widget again
	// therefore works: its link is cleared, then set once more.
	Widget->ConditionallyDetatchParentWidget(Owner);
	Widget = InWidget;
	// Needs the owner to be held by a shared reference already, so content cannot be attached in
	// the owner's constructor.
	InWidget->AssignParentWidget(Owner->AsShared());
}

TSharedRef<SWidget> FCompoundWidgetOneChildSlot::DetachWidget()
{
	// This copy keeps the widget alive while the slot falls back to the null widget.
	TSharedRef<SWidget> Detached = Widget;
	Detached->ConditionallyDetatchParentWidget(Owner);
	Widget = SNullWidget::NullWidget;
	return Detached;
}

// --- Compound widgets, panels and windows ---

FVector2D SCompoundWidget::ComputeDesiredSize(float) const
{
	const TSharedRef<SWidget>& Child = ChildSlot.GetWidget();
	// A collapsed child takes its padding with it, giving zero. Otherwise a child of 100 by 20
	// with padding 5 on each side asks for 110 by 30.
	return Child->GetVisibility() != EVisibility::Collapsed ? Child->GetDesiredSize() + ChildSlot.GetPadding().GetDesiredSize() : FVector2D(0.0, 0.0);
}

void SCompoundWidget::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	ArrangeSingleChild(AllottedGeometry, ArrangedChildren, ChildSlot.GetWidget(), ChildSlot.GetHorizontalAlignment(), ChildSlot.GetVerticalAlignment(), ChildSlot.GetPadding());
}

int32 SCompoundWidget::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements, int32 LayerId,
	const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	FArrangedChildren ArrangedChildren(EVisibility::Visible);
	ArrangeChildren(AllottedGeometry, ArrangedChildren);
	// Nothing is arranged when the filter turns the child away, as with the collapsed null widget
	// in an empty slot.
	if (ArrangedChildren.Num() == 0)
	{
		return LayerId;
	}
	const FArrangedWidget& TheChild = ArrangedChildren[0];
	// A culled child gets no Paint call, so it neither ticks nor enters the hit-test grid in this
	// pass.
	if (IsChildWidgetCulled(MyCullingRect, TheChild))
	{
		return LayerId;
	}
	FWidgetStyle CompoundedWidgetStyle = InWidgetStyle;
	// Changes a copy handed to the child: this widget's tint is multiplied into the inherited one,
	// while the foreground colour replaces it.
	CompoundedWidgetStyle.BlendColorAndOpacityTint(GetColorAndOpacity()).SetForegroundColor(GetForegroundColor());
	return TheChild.Widget->Paint(Args.WithNewParent(this), TheChild.Geometry, MyCullingRect, OutDrawElements, LayerId, CompoundedWidgetStyle, ShouldBeEnabled(bParentEnabled));
}

int32 SPanel::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements, int32 LayerId,
	const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	FArrangedChildren ArrangedChildren(EVisibility::Visible);
	ArrangeChildren(AllottedGeometry, ArrangedChildren);
	return PaintArrangedChildren(Args, ArrangedChildren, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled);
}

int32 SPanel::PaintArrangedChildren(const FPaintArgs& Args, const FArrangedChildren& ArrangedChildren, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements,
	int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	return PaintArrangedChildren(Args, ArrangedChildren, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled, EChildLayers::AllFromThePanels);
}

int32 SPanel::PaintArrangedChildren(const FPaintArgs& Args, const FArrangedChildren& ArrangedChildren, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements,
	int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled, EChildLayers ChildLayers) const
{
	// Starts at the panel's own layer, so a panel with no children, or only culled ones, returns
	// it unchanged.
	int32 MaxLayerId = LayerId;
	const FPaintArgs NewArgs = Args.WithNewParent(this);
	const bool bChildrenEnabled = ShouldBeEnabled(bParentEnabled);
	for (const FArrangedWidget& CurWidget : ArrangedChildren)
	{
		if (!IsChildWidgetCulled(MyCullingRect, CurWidget))
		{
			// With layers stacked from 5, the first child paints at 6; if it returns 8, the next
			// starts at 9. In the other mode all children start at 5 and only the highest layer
			// reached is returned.
			const int32 ChildLayerId = ChildLayers == EChildLayers::EachAboveThePrevious ? MaxLayerId + 1 : LayerId;
			MaxLayerId = FMath::Max(MaxLayerId, CurWidget.Widget->Paint(NewArgs, CurWidget.Geometry, MyCullingRect, OutDrawElements, ChildLayerId, InWidgetStyle, bChildrenEnabled));
		}
	}
	return MaxLayerId;
}

void SWindow::Construct(const FArguments& InArgs)
{
	Size = InArgs._ClientSize;
	ScreenPosition = InArgs._ScreenPosition;
	ChildSlot[InArgs._Content.Widget];
}

FGeometry SWindow::GetWindowGeometryInScreen() const
{
	return StandIn::MakeWindowGeometry(Size, ScreenPosition);
}

// --- SOverlay ---

SOverlay::SOverlay() : Children(this) {}

void SOverlay::Construct(const FArguments& InArgs)
{
	AttachDeclaredSlots(*this, InArgs._Slots);
}

SOverlay::FOverlaySlot::FSlotArguments SOverlay::Slot()
{
	return FOverlaySlot::FSlotArguments(MakeUnique<FOverlaySlot>(0));
}

SOverlay::FScopedWidgetSlotArguments SOverlay::AddSlot(int32 ZOrder)
{
	if (ZOrder == INDEX_NONE)
	{
		// Relies on the slots being sorted by ZOrder, so the last one is the highest: after a top
		// order of 7 the new slot gets 8, and in an empty overlay 0.
		ZOrder = Children.Num() > 0 ? Children[Children.Num() - 1].ZOrder + 1 : 0;
	}
	return FScopedWidgetSlotArguments(MakeUnique<FOverlaySlot>(ZOrder), *this);
}

void SOverlay::AttachSlot(TUniquePtr<FOverlaySlot> NewSlot, int32 Index)
{
	(void)Index;
	// The requested index is ignored, because position follows ZOrder alone. The slot goes before
	// the first one with a higher order: a new 5 among 0, 5, 10 lands after the existing 5.
	// INDEX_NONE remains when no order is higher, and the slot belongs at the end.
	int32 InsertIndex = INDEX_NONE;
	for (int32 SlotIndex = 0; SlotIndex < Children.Num(); ++SlotIndex)
	{
		if (Children[SlotIndex].ZOrder > NewSlot->ZOrder)
		{
			InsertIndex = SlotIndex;
			break;
		}
	}
	Children.InsertSlot(MoveTemp(NewSlot), InsertIndex);
}

void SOverlay::RemoveSlot(int32 ZOrder)
{
	if (ZOrder == INDEX_NONE)
	{
		// Without an order, only the topmost slot is removed, and an empty overlay is left as it
		// is.
		if (Children.Num() > 0)
		{
			Children.RemoveAt(Children.Num() - 1);
		}
		return;
	}
	// Removes all slots with this order. Going backwards keeps the indexes still to be visited
	// from shifting after a removal.
	for (int32 Index = Children.Num() - 1; Index >= 0; --Index)
	{
		if (Children[Index].ZOrder == ZOrder)
		{
			Children.RemoveAt(Index);
		}
	}
}

bool SOverlay::RemoveSlot(TSharedRef<SWidget> Widget)
{
	return Children.Remove(Widget) != INDEX_NONE;
}

void SOverlay::ClearChildren()
{
	Children.Empty();
}

FVector2D SOverlay::ComputeDesiredSize(float) const
{
	FVector2D MaxSize(0.0, 0.0);
	for (int32 Index = 0; Index < Children.Num(); ++Index)
	{
		const FOverlaySlot& Slot = Children[Index];
		if (Slot.Widget->GetVisibility() != EVisibility::Collapsed)
		{
			const FVector2D ChildSize = Slot.Widget->GetDesiredSize() + Slot.GetPadding().GetDesiredSize();
			// Layers share the same space, so each axis takes its own maximum: 100 by 20 and 40 by
			// 60 give 100 by 60.
			MaxSize = FVector2D(FMath::Max(MaxSize.X, ChildSize.X), FMath::Max(MaxSize.Y, ChildSize.Y));
		}
	}
	return MaxSize;
}

void SOverlay::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
	for (int32 Index = 0; Index < Children.Num(); ++Index)
	{
		const FOverlaySlot& Slot = Children[Index];
		// Each slot is given the whole area, not a share of it. Ascending ZOrder carries over to
		// the arranged list, which painting depends on.
		ArrangeSingleChild(AllottedGeometry, ArrangedChildren, Slot.Widget, Slot.HAlignment, Slot.VAlignment, Slot.GetPadding());
	}
}

int32 SOverlay::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements, int32 LayerId,
	const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
{
	FArrangedChildren ArrangedChildren(EVisibility::Visible);
	ArrangeChildren(AllottedGeometry, ArrangedChildren);
	return PaintArrangedChildren(Args, ArrangedChildren, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle, bParentEnabled, EChildLayers::EachAboveThePrevious);
}

// --- Arranged children ---

namespace
{
	// Enough spare lists for the deepest paint; more are freed.
	constexpr int32 MaxPooledArrangedArrays = 256;

	// Set once the thread's pool is gone, so that lists outliving it (statics) leave it alone.
	thread_local bool bArrangedArrayPoolDestroyed = false;

	struct FArrangedArrayPool
	{
		// Runs when the thread ends. The flag is a plain bool with no destructor, so it can still
		// be read afterwards.
		~FArrangedArrayPool() { bArrangedArrayPoolDestroyed = true; }
		TArray<TArray<FArrangedWidget>> Arrays;
	};

	TArray<TArray<FArrangedWidget>>* GetArrangedArrayPool()
	{
		// Has to come before Pool is touched, since using a thread_local object after its
		// destruction is undefined.
		if (bArrangedArrayPoolDestroyed)
		{
			return nullptr;
		}
		// Created on a thread's first use and never shared between threads, so no lock is needed.
		thread_local FArrangedArrayPool Pool;
		return &Pool.Arrays;
	}
}

TArray<FArrangedWidget> FArrangedChildren::TakePooledArray()
{
	TArray<TArray<FArrangedWidget>>* Pool = GetArrangedArrayPool();
	// Lists in the pool were emptied on return, so the caller gets an empty one that may already
	// have memory. The pool keeps its own allocation for the next return.
	return Pool && Pool->Num() > 0 ? Pool->Pop(EAllowShrinking::No) : TArray<FArrangedWidget>();
}

void FArrangedChildren::ReturnPooledArray(TArray<FArrangedWidget>&& Used)
{
	TArray<TArray<FArrangedWidget>>* Pool = GetArrangedArrayPool();
	if (Pool && Pool->Num() < MaxPooledArrangedArrays)
	{
		// Reset drops the widget references at once but keeps the memory, which is what makes
		// pooling worthwhile. If the pool is full or gone, the list is left with its owner.
		Used.Reset();
		Pool->Add(MoveTemp(Used));
	}
}

// --- Widget paths ---

FWidgetPath::FWidgetPath() : Widgets(EVisibility::Visible) {}

FWidgetPath::FWidgetPath(TSharedRef<SWindow> InTopLevelWindow, const FArrangedChildren& InWidgetPath) : Widgets(InWidgetPath), TopLevelWindow(InTopLevelWindow) {}

bool FWidgetPath::ContainsWidget(const SWidget* WidgetToFind) const
{
	for (const FArrangedWidget& Arranged : Widgets)
	{
		if (Arranged.GetWidgetPtr() == WidgetToFind)
		{
			return true;
		}
	}
	return false;
}

TSharedRef<SWindow> FWidgetPath::GetWindow() const
{
	check(TopLevelWindow.IsValid());
	return TopLevelWindow.ToSharedRef();
}

FString FWidgetPath::ToString() const
{
	FString Text;
	for (const FArrangedWidget& Arranged : Widgets)
	{
		// The separator is added only once there is text, giving for example "SWindow > SOverlay >
		// SButton", outermost first.
		Text += Text.IsEmpty() ? FString() : FString(TEXT(" > "));
		Text += Arranged.Widget->GetTypeAsString();
	}
	return Text;
}

FWeakWidgetPath::FWeakWidgetPath(const FWidgetPath& InWidgetPath) : Window(InWidgetPath.TopLevelWindow)
{
	for (const FArrangedWidget& Arranged : InWidgetPath.Widgets)
	{
		// Weak references let a path be remembered without keeping its widgets alive. The
		// outermost-first order is kept because ToWidgetPath checks each entry against the one
		// before.
		Widgets.Add(Arranged.Widget);
	}
}

FWidgetPath FWeakWidgetPath::ToWidgetPath(EInterruptedPathHandling::Type InterruptedPathHandling, const FPointerEvent* PointerEvent, const EVisibility VisibilityFilter) const
{
	(void)PointerEvent;
	const TSharedPtr<SWindow> TopLevelWindow = Window.Pin();
	FArrangedChildren Path(VisibilityFilter);
	TSharedPtr<SWidget> Parent;
	for (const TWeakPtr<SWidget>& Weak : Widgets)
	{
		const TSharedPtr<SWidget> Widget = Weak.Pin();
		// The first entry must be the window itself, and each later one must still have the
		// previous entry as its parent. A widget that is alive but was moved elsewhere therefore
		// breaks the path.
		const bool bInPlace = Widget.IsValid() && (Parent.IsValid() ? Widget->GetParentWidget() == Parent : Widget == TopLevelWindow);
		// bInPlace is tested first because it is false for a dead widget, whose visibility could
		// not be asked.
		if (!bInPlace || !Path.Accepts(Widget->GetVisibility()))
		{
			// If the button in window > panel > button is gone, ReturnInvalid gives an empty path,
			// while other handling keeps window > panel.
			if (InterruptedPathHandling == EInterruptedPathHandling::ReturnInvalid)
			{
				return FWidgetPath();
			}
			break;
		}
		// The weak path stores no geometry, so each widget is asked for its current one.
		Path.AddWidget(FArrangedWidget(Widget.ToSharedRef(), Widget->GetTickSpaceGeometry()));
		Parent = Widget;
	}
	// A non-empty path means the first entry matched the window, so the window pointer is valid
	// here.
	return Path.Num() > 0 ? FWidgetPath(TopLevelWindow.ToSharedRef(), Path) : FWidgetPath();
}

bool FWeakWidgetPath::ContainsWidget(const SWidget* SomeWidget) const
{
	for (const TWeakPtr<SWidget>& Widget : Widgets)
	{
		// Compares identity only; unlike ToWidgetPath, it does not ask whether the widget is still
		// in its old place.
		if (Widget.HasSameObject(SomeWidget))
		{
			return true;
		}
	}
	return false;
}
