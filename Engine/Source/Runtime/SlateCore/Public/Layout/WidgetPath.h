// Mirrors the engine's Layout/WidgetPath.h: paths of widgets from a window down to a widget.
#pragma once

#include "CoreMinimal.h"
#include "Layout/ArrangedChildren.h"

class SWidget;
class SWindow;
struct FPointerEvent;

// The widgets from a top-level window (first) down to one widget (last), each with its geometry.
class FWidgetPath
{
public:
	FWidgetPath();
	FWidgetPath(TSharedRef<SWindow> InTopLevelWindow, const FArrangedChildren& InWidgetPath);

	bool IsValid() const { return Widgets.Num() > 0; }
	bool ContainsWidget(const SWidget* WidgetToFind) const;
	TSharedRef<SWindow> GetWindow() const;
	TSharedRef<SWidget> GetLastWidget() const { return Widgets.Last().Widget; }
	FString ToString() const;

	FArrangedChildren Widgets;
	TSharedPtr<SWindow> TopLevelWindow;
};

// A widget path that does not keep its widgets alive.
class FWeakWidgetPath
{
public:
	// What becomes of a path whose widgets are no longer all alive and in place.
	struct EInterruptedPathHandling
	{
		enum Type
		{
			Truncate,
			ReturnInvalid,
		};
	};

	FWeakWidgetPath(const FWidgetPath& InWidgetPath = FWidgetPath());

	// The live path again: each widget must still live, be the child of the one before and pass
	// the filter; where that first fails the path ends (or is empty, for ReturnInvalid).
	FWidgetPath ToWidgetPath(EInterruptedPathHandling::Type InterruptedPathHandling = EInterruptedPathHandling::Truncate, const FPointerEvent* PointerEvent = nullptr,
		const EVisibility VisibilityFilter = EVisibility::Visible) const;

	bool IsValid() const { return Widgets.Num() > 0 && Widgets[0].IsValid(); }
	bool ContainsWidget(const SWidget* SomeWidget) const;
	TWeakPtr<SWidget> GetLastWidget() const { return Widgets.Num() > 0 ? Widgets.Last() : TWeakPtr<SWidget>(); }

	TArray<TWeakPtr<SWidget>> Widgets;
	TWeakPtr<SWindow> Window;
};
