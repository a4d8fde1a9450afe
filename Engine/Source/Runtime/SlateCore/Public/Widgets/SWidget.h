// Mirrors the engine's Widgets/SWidget.h: SWidget, the base of every Slate widget.
#pragma once

#include "CoreMinimal.h"
#include "GenericPlatform/ICursor.h"
#include "Input/CursorReply.h"
#include "Input/Events.h"
#include "Input/NavigationReply.h"
#include "Input/Reply.h"
#include "Layout/Geometry.h"
#include "Layout/Visibility.h"
#include "Misc/Attribute.h"
#include "Types/ISlateMetaData.h"

class FArrangedChildren;
class FChildren;
class FPaintArgs;
class FSlateRect;
class FSlateWindowElementList;
class FWeakWidgetPath;
class FWidgetPath;
class FWidgetStyle;
struct FSlateBaseNamedArgs;

// A widget: its place in the tree (a live parent, its children), its state (visibility, enabled,
// tag, cursor, metadata) and the virtual functions input, layout and painting call. The input
// handlers answer unhandled unless a widget overrides them; layout and painting are declared for
// widgets to implement and are not run by the stand-in yet.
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
	FVector2D GetDesiredSize() const { return DesiredSize; }
	bool IsVolatile() const { return bCachedVolatile; }
	void ForceVolatile(bool bForce) { bForceVolatile = bForce; }
	bool ShouldBeEnabled(bool bParentEnabled) const { return bParentEnabled && IsEnabled(); }

	// A widget's geometry; until widgets are arranged, that of its window (empty outside one).
	const FGeometry& GetCachedGeometry() const { return GetTickSpaceGeometry(); }
	const FGeometry& GetTickSpaceGeometry() const;
	const FGeometry& GetPaintSpaceGeometry() const { return GetTickSpaceGeometry(); }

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
	FVector2D DesiredSize = FVector2D(0.0, 0.0);
	mutable FGeometry TickSpaceGeometry;
	bool bForceVolatile = false;
	bool bCachedVolatile = false;
};
