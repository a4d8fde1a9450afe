// Mirrors the engine's Layout/ArrangedChildren.h: FArrangedChildren, widgets that pass a visibility filter.
#pragma once

#include "CoreMinimal.h"
#include "Layout/ArrangedWidget.h"
#include "Layout/Visibility.h"

// An ordered list of arranged widgets; only widgets whose visibility the filter accepts go in.
class FArrangedChildren
{
public:
	explicit FArrangedChildren(EVisibility InVisibilityFilter, bool bInAllow3DWidgets = false) : VisibilityFilter(InVisibilityFilter) { (void)bInAllow3DWidgets; }

	// Passing takes one shared flag, not equality: a filter of EVisibility::Visible (bits 0, 3 and
	// 4) accepts HitTestInvisible (bit 0) but rejects Collapsed (bit 1) and Hidden (bit 2).
	bool Accepts(EVisibility InVisibility) const { return EVisibility::Overlaps(InVisibility, VisibilityFilter); }
	// Appends without consulting the filter, so a caller that needs filtering must test Accepts()
	// first or use the other overload.
	void AddWidget(const FArrangedWidget& InWidgetGeometry) { Array.Add(InWidgetGeometry); }
	// The visibility is tested but not stored. A rejected widget is dropped silently, so Last()
	// afterwards may be an earlier widget, or the list may still be empty.
	void AddWidget(EVisibility VisibilityOverride, const FArrangedWidget& InWidgetGeometry)
	{
		if (Accepts(VisibilityOverride))
		{
			Array.Add(InWidgetGeometry);
		}
	}
	EVisibility GetFilter() const { return VisibilityFilter; }

	int32 Num() const { return Array.Num(); }
	bool IsValidIndex(int32 Index) const { return Array.IsValidIndex(Index); }
	FArrangedWidget& operator[](int32 Index) { return Array[Index]; }
	const FArrangedWidget& operator[](int32 Index) const { return Array[Index]; }
	FArrangedWidget& Last() { return Array.Last(); }
	const FArrangedWidget& Last() const { return Array.Last(); }
	void Empty() { Array.Empty(); }
	auto begin() { return Array.begin(); }
	auto end() { return Array.end(); }
	auto begin() const { return Array.begin(); }
	auto end() const { return Array.end(); }

	TArray<FArrangedWidget> Array;

private:
	EVisibility VisibilityFilter;
};
