// Mirrors the engine's Widgets/SWidget.h: SWidget, the base of every Slate widget.
#pragma once

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "GenericPlatform/ICursor.h"
#include "Input/CursorReply.h"
#include "Input/Events.h"
#include "Input/NavigationReply.h"
#include "Input/Reply.h"
#include "Layout/Geometry.h"
#include "Layout/Visibility.h"
#include "Misc/Attribute.h"
#include "Rendering/SlateRenderTransform.h"
#include "Types/ISlateMetaData.h"
#include "Widgets/InvalidateWidgetReason.h"

class FArrangedChildren;
class FChildren;
class FPaintArgs;
class FSlateRect;
class FSlateWindowElementList;
class FWeakWidgetPath;
class FWidgetPath;
class FWidgetStyle;
struct FSlateBaseNamedArgs;

// A handler of a pointer event given the widget's geometry.
DECLARE_DELEGATE_RetVal_TwoParams(FReply, FPointerEventHandler, const FGeometry&, const FPointerEvent&);

// A widget: its place in the tree (a live parent, its children), its state (visibility, enabled,
// tag, cursor, metadata) and the virtual functions input, layout and painting call. The input
// handlers answer unhandled unless a widget overrides them. A frame runs the prepass (desired sizes,
// children first), then paints from the window down: each widget ticks, records the geometry it was
// painted at and its hit-test area (unless its visibility or an ancestor's leaves it out), and paints
// itself and the children it arranges.
class SWidget : public TSharedFromThis<SWidget>
{
public:
	virtual ~SWidget();
	SWidget(const SWidget&) = delete;
	SWidget& operator=(const SWidget&) = delete;

	// Takes the base named arguments; the declaration calls it before the widget's Construct.
	void SWidgetConstruct(const FSlateBaseNamedArgs& Args);
	// The declaration's type name and source location.
	void SetDebugInfo(const ANSICHAR* InType, const ANSICHAR* InFile, int32 OnLine, size_t InAllocSize);

	// Focus.
	virtual FReply OnFocusReceived(const FGeometry& MyGeometry, const FFocusEvent& InFocusEvent);
	virtual void OnFocusLost(const FFocusEvent& InFocusEvent);
	virtual void OnFocusChanging(const FWeakWidgetPath& PreviousFocusPath, const FWidgetPath& NewWidgetPath, const FFocusEvent& InFocusEvent);
	virtual bool SupportsKeyboardFocus() const;

	// Keys and analog input.
	virtual FReply OnKeyChar(const FGeometry& MyGeometry, const FCharacterEvent& InCharacterEvent);
	virtual FReply OnPreviewKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent);
	virtual FReply OnKeyDown(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent);
	virtual FReply OnKeyUp(const FGeometry& MyGeometry, const FKeyEvent& InKeyEvent);
	virtual FReply OnAnalogValueChanged(const FGeometry& MyGeometry, const FAnalogInputEvent& InAnalogInputEvent);

	// The mouse.
	virtual FReply OnPreviewMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
	virtual FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
	virtual FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
	virtual FReply OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
	virtual void OnMouseEnter(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
	virtual void OnMouseLeave(const FPointerEvent& MouseEvent);
	virtual FReply OnMouseWheel(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent);
	virtual FReply OnMouseButtonDoubleClick(const FGeometry& InMyGeometry, const FPointerEvent& InMouseEvent);
	// The widget's cursor when it has one, else unhandled.
	virtual FCursorReply OnCursorQuery(const FGeometry& MyGeometry, const FPointerEvent& CursorEvent) const;
	virtual void OnMouseCaptureLost(const FCaptureLostEvent& CaptureLostEvent);

	// Navigation and motion. By default a widget follows its FNavigationMetaData, else escapes.
	virtual FNavigationReply OnNavigation(const FGeometry& MyGeometry, const FNavigationEvent& InNavigationEvent);
	virtual FReply OnMotionDetected(const FGeometry& MyGeometry, const FMotionEvent& InMotionEvent);

	// Layout and painting.
	virtual FChildren* GetChildren() = 0;
	virtual void Tick(const FGeometry& AllottedGeometry, const double InCurrentTime, const float InDeltaTime);
	virtual float GetRelativeLayoutScale(int32 ChildIndex, float LayoutScaleMultiplier) const;
	virtual bool Advanced_IsWindow() const { return false; }

	// Caches the desired size of every child that is not collapsed, then this widget's own, at a layout scale.
	void SlatePrepass();
	void SlatePrepass(float InLayoutScaleMultiplier);
	float GetPrepassLayoutScaleMultiplier() const { return PrepassLayoutScaleMultiplier; }
	FVector2D GetDesiredSize() const { return DesiredSize; }
	// The children this widget places in AllottedGeometry, those whose visibility the list's filter accepts.
	void ArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren, bool bUpdateAttributes = false) const;
	// Ticks the widget when it can tick, remembers the geometry, adds its hit-test area and paints it;
	// returns the highest layer used.
	int32 Paint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements, int32 LayerId,
		const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const;

	void SetCanTick(bool bInCanTick) { bCanTick = bInCanTick; }
	bool GetCanTick() const { return bCanTick; }

	// Layout, painting and volatility asked to run again. Every frame lays out and paints the whole
	// tree here, so the reasons are only recorded (StandIn::GetInvalidations).
	void Invalidate(EInvalidateWidgetReason InvalidateReason);
	bool IsVolatile() const { return bCachedVolatile; }
	void ForceVolatile(bool bForce);
	bool ShouldBeEnabled(bool bParentEnabled) const { return bParentEnabled && IsEnabled(); }

	// Drawn transformed about a pivot (a fraction of the widget's size); layout does not see it.
	void SetRenderTransform(TAttribute<TOptional<FSlateRenderTransform>> InTransform);
	TOptional<FSlateRenderTransform> GetRenderTransform() const { return RenderTransform.Get(TOptional<FSlateRenderTransform>()); }
	TOptional<FSlateRenderTransform> GetRenderTransformWithRespectToFlowDirection() const { return GetRenderTransform(); }
	void SetRenderTransformPivot(TAttribute<FVector2D> InTransformPivot);
	FVector2D GetRenderTransformPivot() const { return RenderTransformPivot.Get(FVector2D(0.0, 0.0)); }
	FVector2D GetRenderTransformPivotWithRespectToFlowDirection() const { return GetRenderTransformPivot(); }
	// Multiplies the alpha of everything the widget and its children paint.
	void SetRenderOpacity(float InOpacity);
	float GetRenderOpacity() const { return RenderOpacity; }

	// The geometry of the last paint; before the first, that of the window (empty outside one).
	const FGeometry& GetCachedGeometry() const { return GetPaintSpaceGeometry(); }
	const FGeometry& GetTickSpaceGeometry() const { return GetPaintSpaceGeometry(); }
	const FGeometry& GetPaintSpaceGeometry() const;

	// Focus and capture as the application sees them.
	bool HasKeyboardFocus() const;
	TOptional<EFocusCause> HasUserFocus(int32 UserIndex) const;
	TOptional<EFocusCause> HasAnyUserFocus() const;
	bool HasFocusedDescendants() const;
	bool HasMouseCapture() const;
	bool HasMouseCaptureByUser(int32 UserIndex, TOptional<int32> PointerIndex = TOptional<int32>()) const;

	// State.
	virtual void SetVisibility(TAttribute<EVisibility> InVisibility) { Visibility = MoveTemp(InVisibility); }
	EVisibility GetVisibility() const { return Visibility.Get(EVisibility::Visible); }
	void SetEnabled(TAttribute<bool> InEnabledState) { EnabledState = MoveTemp(InEnabledState); }
	bool IsEnabled() const { return EnabledState.Get(true); }
	void SetCursor(const TAttribute<TOptional<EMouseCursor::Type>>& InCursor) { Cursor = InCursor; }
	TOptional<EMouseCursor::Type> GetCursor() const { return Cursor.Get(TOptional<EMouseCursor::Type>()); }
	FName GetTag() const { return Tag; }
	void SetTag(FName InTag) { Tag = InTag; }
	FName GetType() const { return TypeOfWidget; }
	FString GetTypeAsString() const { return TypeOfWidget.ToString(); }
	FString GetReadableLocation() const;

	// The parent this widget is attached to, while it lives and keeps it as a child.
	TSharedPtr<SWidget> GetParentWidget() const { return ParentWidgetPtr.Pin(); }
	bool IsParentValid() const { return ParentWidgetPtr.IsValid(); }
	void AssignParentWidget(TSharedPtr<SWidget> InParent);
	// Forgets the parent when it is the one expected; true when it did.
	bool ConditionallyDetatchParentWidget(SWidget* InExpectedParent);

	// Metadata, found by type.
	template <typename MetaDataType>
	TSharedPtr<MetaDataType> GetMetaData() const
	{
		for (const TSharedRef<ISlateMetaData>& Entry : MetaData)
		{
			if (Entry->IsOfType<MetaDataType>())
			{
				return StaticCastSharedRef<MetaDataType>(Entry);
			}
		}
		return TSharedPtr<MetaDataType>();
	}
	template <typename MetaDataType>
	TArray<TSharedRef<MetaDataType>> GetAllMetaData() const
	{
		TArray<TSharedRef<MetaDataType>> Found;
		for (const TSharedRef<ISlateMetaData>& Entry : MetaData)
		{
			if (Entry->IsOfType<MetaDataType>())
			{
				Found.Add(StaticCastSharedRef<MetaDataType>(Entry));
			}
		}
		return Found;
	}
	template <typename MetaDataType>
	void AddMetadata(const TSharedRef<MetaDataType>& AddMe)
	{
		AddMetadataInternal(AddMe);
	}
	template <typename MetaDataType>
	void RemoveMetaData(const TSharedRef<MetaDataType>& RemoveMe)
	{
		MetaData.Remove(StaticCastSharedRef<ISlateMetaData>(RemoveMe));
	}

protected:
	SWidget();

	virtual FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const = 0;
	virtual void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const = 0;
	virtual bool ComputeVolatility() const { return false; }
	virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect, FSlateWindowElementList& OutDrawElements, int32 LayerId,
		const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const = 0;

	void AddMetadataInternal(const TSharedRef<ISlateMetaData>& AddMe) { MetaData.Add(AddMe); }

	TAttribute<EVisibility> Visibility = EVisibility::Visible;
	TAttribute<bool> EnabledState = true;
	TAttribute<TOptional<EMouseCursor::Type>> Cursor;

private:
	TWeakPtr<SWidget> ParentWidgetPtr;
	TArray<TSharedRef<ISlateMetaData>> MetaData;
	FName TypeOfWidget;
	FName Tag;
	const ANSICHAR* CreatedInFile = "";
	int32 CreatedOnLine = 0;
	friend struct FWidgetInvalidationAccess;

	FVector2D DesiredSize = FVector2D(0.0, 0.0);
	float PrepassLayoutScaleMultiplier = 1.0f;
	mutable FGeometry PaintSpaceGeometry;
	mutable bool bHasBeenPainted = false;
	TAttribute<TOptional<FSlateRenderTransform>> RenderTransform;
	TAttribute<FVector2D> RenderTransformPivot = FVector2D(0.0, 0.0);
	float RenderOpacity = 1.0f;
	int32 NumInvalidations = 0;
	EInvalidateWidgetReason InvalidationReasons = EInvalidateWidgetReason::None;
	bool bCanTick = true;
	bool bForceVolatile = false;
	bool bCachedVolatile = false;
};
