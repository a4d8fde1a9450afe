// Mirrors the engine's Types/PaintArgs.h: FPaintArgs, what a paint pass carries down the tree.
#pragma once

#include "CoreMinimal.h"

class FHittestGrid;
class SWidget;

// The widget painting the current one, the window's hit-test grid, and the frame's time.
class FPaintArgs
{
public:
	FPaintArgs(const SWidget* PaintParent, FHittestGrid& InRootHittestGrid, const FVector2D& InWindowOffset, double InCurrentTime, float InDeltaTime)
		: Parent(PaintParent), RootGrid(&InRootHittestGrid), WindowOffset(InWindowOffset), CurrentTime(InCurrentTime), DeltaTime(InDeltaTime)
	{
	}

	FPaintArgs WithNewParent(const SWidget* PaintParent) const
	{
		FPaintArgs Args(*this);
		Args.Parent = PaintParent;
		return Args;
	}

	FHittestGrid& GetHittestGrid() const { return *RootGrid; }
	// Whether the widgets painted with these arguments can be hit: false below a HitTestInvisible widget.
	bool GetInheritedHittestability() const { return bInheritedHittestability; }
	FPaintArgs& SetInheritedHittestability(bool InInheritedHittestability)
	{
		bInheritedHittestability = InInheritedHittestability;
		return *this;
	}
	const SWidget* GetPaintParent() const { return Parent; }
	FVector2D GetWindowToDesktopTransform() const { return WindowOffset; }
	double GetCurrentTime() const { return CurrentTime; }
	float GetDeltaTime() const { return DeltaTime; }

private:
	const SWidget* Parent;
	FHittestGrid* RootGrid;
	FVector2D WindowOffset;
	double CurrentTime;
	float DeltaTime;
	bool bInheritedHittestability = true;
};
