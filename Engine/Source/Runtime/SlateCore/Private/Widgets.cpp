// The widget base, its child containers, the null widget, compound widgets, panels, overlays,
// windows, visibility and widget paths.

#include "Application/SlateApplicationBase.h"
#include "Layout/ArrangedChildren.h"
#include "Layout/Children.h"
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

struct FGeometryAccess
{
	static FGeometry Make(const FVector2D& Size, const FVector2D& AbsolutePosition)
	{
		FGeometry Geometry;
		Geometry.Size = Size;
		Geometry.AbsolutePosition = AbsolutePosition;
		return Geometry;
	}
};

FGeometry StandIn::MakeWindowGeometry(const FVector2D& ClientSize, const FVector2D& ScreenPosition)
{
	return FGeometryAccess::Make(ClientSize, ScreenPosition);
}

namespace
{
	// The null widget: collapsed, childless, never anyone's child.
	class SNullWidgetContent : public SLeafWidget
	{
	public:
		SNullWidgetContent() { Visibility = EVisibility::Collapsed; }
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
	return TheCursor.IsSet() ? FCursorReply::Cursor(TheCursor.GetValue()) : FCursorReply::Unhandled();
}

FNavigationReply SWidget::OnNavigation(const FGeometry&, const FNavigationEvent& InNavigationEvent)
{
	const EUINavigation Type = InNavigationEvent.GetNavigationType();
	const TSharedPtr<FNavigationMetaData> NavigationMetaData = GetMetaData<FNavigationMetaData>();
	if (NavigationMetaData.IsValid() && Type < EUINavigation::Num)
	{
		switch (NavigationMetaData->GetBoundaryRule(Type))
		{
		case EUINavigationRule::Explicit:
			return FNavigationReply::Explicit(NavigationMetaData->GetFocusRecipient(Type).Pin());
		case EUINavigationRule::Stop:
			return FNavigationReply::Stop();
		default:
			break;
		}
	}
	return FNavigationReply::Escape();
}

const FGeometry& SWidget::GetTickSpaceGeometry() const
{
	const SWidget* Root = this;
	for (TSharedPtr<SWidget> Parent = GetParentWidget(); Parent.IsValid(); Parent = Parent->GetParentWidget())
	{
		Root = Parent.Get();
	}
	TickSpaceGeometry = Root->Advanced_IsWindow() ? static_cast<const SWindow*>(Root)->GetWindowGeometryInScreen() : FGeometry();
	return TickSpaceGeometry;
}

bool SWidget::HasKeyboardFocus() const
{
	return HasUserFocus(FSlateApplicationBase::CursorUserIndex).IsSet();
}

TOptional<EFocusCause> SWidget::HasUserFocus(int32 UserIndex) const
{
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
	if (this != &SNullWidget::NullWidget.Get())
	{
		ParentWidgetPtr = InParent;
	}
}

bool SWidget::ConditionallyDetatchParentWidget(SWidget* InExpectedParent)
{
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
	Widget->ConditionallyDetatchParentWidget(Owner);
	Widget = InWidget;
	InWidget->AssignParentWidget(Owner->AsShared());
}

TSharedRef<SWidget> FCompoundWidgetOneChildSlot::DetachWidget()
{
	TSharedRef<SWidget> Detached = Widget;
	Detached->ConditionallyDetatchParentWidget(Owner);
	Widget = SNullWidget::NullWidget;
	return Detached;
}

// --- Compound widgets, panels and windows: layout and painting come later ---

FVector2D SCompoundWidget::ComputeDesiredSize(float) const { return FVector2D(0.0, 0.0); }
void SCompoundWidget::OnArrangeChildren(const FGeometry&, FArrangedChildren&) const {}
int32 SCompoundWidget::OnPaint(const FPaintArgs&, const FGeometry&, const FSlateRect&, FSlateWindowElementList&, int32 LayerId, const FWidgetStyle&, bool) const { return LayerId; }
int32 SPanel::OnPaint(const FPaintArgs&, const FGeometry&, const FSlateRect&, FSlateWindowElementList&, int32 LayerId, const FWidgetStyle&, bool) const { return LayerId; }

void SWindow::Construct(const FArguments& InArgs)
{
	Size = InArgs._ClientSize;
	ScreenPosition = InArgs._ScreenPosition;
	ChildSlot[InArgs._Content.Widget];
}

FGeometry SWindow::GetWindowGeometryInScreen() const
{
	return FGeometryAccess::Make(Size, ScreenPosition);
}

// --- SOverlay ---

SOverlay::SOverlay() : Children(this) {}

SOverlay::~SOverlay()
{
	ClearChildren();
}

void SOverlay::Construct(const FArguments& InArgs)
{
	for (const FOverlaySlot::FSlotArguments& Arguments : InArgs._Slots)
	{
		// The declaration is finished with its slots, so they move into the overlay, as in the engine.
		FOverlaySlot::FSlotArguments& Mutable = const_cast<FOverlaySlot::FSlotArguments&>(Arguments);
		if (Mutable.Slot.IsValid())
		{
			InsertSlot(MoveTemp(Mutable.Slot));
		}
	}
}

SOverlay::FOverlaySlot::FSlotArguments SOverlay::Slot()
{
	return FOverlaySlot::FSlotArguments(MakeUnique<FOverlaySlot>(0));
}

SOverlay::FScopedWidgetSlotArguments SOverlay::AddSlot(int32 ZOrder)
{
	if (ZOrder == INDEX_NONE)
	{
		ZOrder = Slots.Num() > 0 ? Slots.Last()->ZOrder + 1 : 0;
	}
	return FScopedWidgetSlotArguments(MakeUnique<FOverlaySlot>(ZOrder), *this);
}

void SOverlay::InsertSlot(TUniquePtr<FOverlaySlot> NewSlot)
{
	int32 InsertIndex = Slots.Num();
	for (int32 Index = 0; Index < Slots.Num(); ++Index)
	{
		if (Slots[Index]->ZOrder > NewSlot->ZOrder)
		{
			InsertIndex = Index;
			break;
		}
	}
	NewSlot->Widget->AssignParentWidget(AsShared());
	Slots.Insert(MoveTemp(NewSlot), InsertIndex);
}

void SOverlay::DetachSlot(int32 SlotIndex)
{
	Slots[SlotIndex]->Widget->ConditionallyDetatchParentWidget(this);
	Slots.RemoveAt(SlotIndex);
}

void SOverlay::RemoveSlot(int32 ZOrder)
{
	if (ZOrder == INDEX_NONE)
	{
		if (Slots.Num() > 0)
		{
			DetachSlot(Slots.Num() - 1);
		}
		return;
	}
	for (int32 Index = Slots.Num() - 1; Index >= 0; --Index)
	{
		if (Slots[Index]->ZOrder == ZOrder)
		{
			DetachSlot(Index);
		}
	}
}

bool SOverlay::RemoveSlot(TSharedRef<SWidget> Widget)
{
	for (int32 Index = 0; Index < Slots.Num(); ++Index)
	{
		if (Slots[Index]->Widget == Widget)
		{
			DetachSlot(Index);
			return true;
		}
	}
	return false;
}

void SOverlay::ClearChildren()
{
	while (Slots.Num() > 0)
	{
		DetachSlot(Slots.Num() - 1);
	}
}

FVector2D SOverlay::ComputeDesiredSize(float) const { return FVector2D(0.0, 0.0); }
void SOverlay::OnArrangeChildren(const FGeometry&, FArrangedChildren&) const {}

int32 SOverlay::FOverlayChildren::Num() const
{
	return static_cast<const SOverlay&>(GetOwner()).Slots.Num();
}

TSharedRef<SWidget> SOverlay::FOverlayChildren::GetChildAt(int32 Index)
{
	return static_cast<SOverlay&>(GetOwner()).Slots[Index]->Widget;
}

TSharedRef<const SWidget> SOverlay::FOverlayChildren::GetChildAt(int32 Index) const
{
	return static_cast<const SOverlay&>(GetOwner()).Slots[Index]->Widget;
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
		Text += Text.IsEmpty() ? FString() : FString(TEXT(" > "));
		Text += Arranged.Widget->GetTypeAsString();
	}
	return Text;
}

FWeakWidgetPath::FWeakWidgetPath(const FWidgetPath& InWidgetPath) : Window(InWidgetPath.TopLevelWindow)
{
	for (const FArrangedWidget& Arranged : InWidgetPath.Widgets)
	{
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
		const bool bInPlace = Widget.IsValid() && (Parent.IsValid() ? Widget->GetParentWidget() == Parent : Widget == TopLevelWindow);
		if (!bInPlace || !Path.Accepts(Widget->GetVisibility()))
		{
			if (InterruptedPathHandling == EInterruptedPathHandling::ReturnInvalid)
			{
				return FWidgetPath();
			}
			break;
		}
		Path.AddWidget(FArrangedWidget(Widget.ToSharedRef(), Widget->GetTickSpaceGeometry()));
		Parent = Widget;
	}
	return Path.Num() > 0 ? FWidgetPath(TopLevelWindow.ToSharedRef(), Path) : FWidgetPath();
}

bool FWeakWidgetPath::ContainsWidget(const SWidget* SomeWidget) const
{
	for (const TWeakPtr<SWidget>& Widget : Widgets)
	{
		if (Widget.HasSameObject(SomeWidget))
		{
			return true;
		}
	}
	return false;
}
