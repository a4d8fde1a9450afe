/*
 * Keeps a process-wide list of weakly held view extensions and runs the active ones over a frame's
 * views. RegisterExtension feeds the list. RenderFrame links the views to their family, gathers
 * the live, active extensions by priority and calls them in three passes. The list does not keep
 * an extension alive, so whoever registers one must hold it.
 */
#include "SceneViewExtension.h"

#include "SceneView.h"
#include "StandIn/CoreStandIn.h"
#include "StandIn/SceneViewStandIn.h"

namespace
{
	// The one list of the process, which every engine the stand-in starts hands out as its own.
	class FKnownSceneViewExtensions : public FSceneViewExtensions
	{
	public:
		void Add(const FSceneViewExtensionRef& Extension) { KnownExtensions.Add(Extension); }
		void Reset() { KnownExtensions.Reset(); }
		int32 NumLive()
		{
			// Only this count drops expired entries; GatherActiveExtensions is const and merely
			// skips them.
			KnownExtensions.RemoveAll([](const TWeakPtr<ISceneViewExtension, ESPMode::ThreadSafe>& Weak) { return !Weak.IsValid(); });
			return KnownExtensions.Num();
		}
	};

	const TSharedRef<FKnownSceneViewExtensions>& GetKnownExtensions()
	{
		static const TSharedRef<FKnownSceneViewExtensions> Extensions = MakeShared<FKnownSceneViewExtensions>();
		return Extensions;
	}

	struct FSceneViewReset
	{
		FSceneViewReset()
		{
			StandIn::RegisterWorldReset(TEXT("SceneViewExtensions"), 30, []() { GetKnownExtensions()->Reset(); });
		}
	};
	const FSceneViewReset SceneViewReset;
}

void FSceneViewExtensions::RegisterExtension(const FSceneViewExtensionRef& RegisterMe)
{
	GetKnownExtensions()->Add(RegisterMe);
}

const TArray<FSceneViewExtensionRef> FSceneViewExtensions::GatherActiveExtensions(const FSceneViewExtensionContext& InContext) const
{
	TArray<FSceneViewExtensionRef> Active;
	for (const TWeakPtr<ISceneViewExtension, ESPMode::ThreadSafe>& Weak : KnownExtensions)
	{
		// The pinned pointer keeps the extension alive through the activity check and, once added,
		// for as long as the caller holds the result.
		if (TSharedPtr<ISceneViewExtension, ESPMode::ThreadSafe> Extension = Weak.Pin(); Extension && Extension->IsActiveThisFrame(InContext))
		{
			Active.Add(Extension.ToSharedRef());
		}
	}
	// Higher priority comes first, and equal ones keep the order they were registered in: A(0),
	// B(5), C(0) gives B, A, C.
	Active.StableSort([](const FSceneViewExtensionRef& A, const FSceneViewExtensionRef& B) { return A->GetPriority() > B->GetPriority(); });
	return Active;
}

int32 StandIn::RenderFrame(FSceneFrame& Frame, const FSceneViewExtensionContext& Context)
{
	Frame.Family.Views.Reset();
	for (FSceneView& View : Frame.Views)
	{
		// The family gets pointers to the frame's own views, so those must stay where they are
		// while the family is in use.
		View.Family = &Frame.Family;
		Frame.Family.Views.Add(&View);
	}
	const TArray<FSceneViewExtensionRef> Extensions = GetKnownExtensions()->GatherActiveExtensions(Context);
	for (const FSceneViewExtensionRef& Extension : Extensions)
	{
		Extension->SetupViewFamily(Frame.Family);
	}
	// Every extension has set up the family before the first view is set up, and every view is
	// ready before BeginRenderViewFamily.
	for (FSceneView& View : Frame.Views)
	{
		for (const FSceneViewExtensionRef& Extension : Extensions)
		{
			Extension->SetupView(Frame.Family, View);
		}
	}
	for (const FSceneViewExtensionRef& Extension : Extensions)
	{
		Extension->BeginRenderViewFamily(Frame.Family);
	}
	return Extensions.Num();
}

int32 StandIn::GetNumSceneViewExtensions()
{
	return GetKnownExtensions()->NumLive();
}

TSharedRef<FSceneViewExtensions> StandIn::GetSceneViewExtensions()
{
	return GetKnownExtensions();
}
