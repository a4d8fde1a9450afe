#include "SceneViewExtension.h"

#include "SceneView.h"
#include "StandIn/CoreStandIn.h"
#include "StandIn/SceneViewStandIn.h"

namespace
{
	TArray<TWeakPtr<ISceneViewExtension, ESPMode::ThreadSafe>>& GetKnownExtensions()
	{
		static TArray<TWeakPtr<ISceneViewExtension, ESPMode::ThreadSafe>> Extensions;
		return Extensions;
	}

	struct FSceneViewReset
	{
		FSceneViewReset()
		{
			StandIn::RegisterWorldReset(TEXT("SceneViewExtensions"), 30, []() { GetKnownExtensions().Reset(); });
		}
	};
	const FSceneViewReset SceneViewReset;
}

void FSceneViewExtensions::RegisterExtension(const FSceneViewExtensionRef& Extension)
{
	GetKnownExtensions().Add(Extension);
}

const TArray<FSceneViewExtensionRef> FSceneViewExtensions::GatherActiveExtensions(const FSceneViewExtensionContext& InContext)
{
	TArray<TWeakPtr<ISceneViewExtension, ESPMode::ThreadSafe>>& Known = GetKnownExtensions();
	Known.RemoveAll([](const TWeakPtr<ISceneViewExtension, ESPMode::ThreadSafe>& Weak) { return !Weak.IsValid(); });
	TArray<FSceneViewExtensionRef> Active;
	for (const TWeakPtr<ISceneViewExtension, ESPMode::ThreadSafe>& Weak : Known)
	{
		if (TSharedPtr<ISceneViewExtension, ESPMode::ThreadSafe> Extension = Weak.Pin(); Extension && Extension->IsActiveThisFrame(InContext))
		{
			Active.Add(Extension.ToSharedRef());
		}
	}
	Active.StableSort([](const FSceneViewExtensionRef& A, const FSceneViewExtensionRef& B) { return A->GetPriority() > B->GetPriority(); });
	return Active;
}

int32 StandIn::RenderFrame(FSceneFrame& Frame, const FSceneViewExtensionContext& Context)
{
	Frame.Family.Views.Reset();
	for (FSceneView& View : Frame.Views)
	{
		View.Family = &Frame.Family;
		Frame.Family.Views.Add(&View);
	}
	const TArray<FSceneViewExtensionRef> Extensions = FSceneViewExtensions::GatherActiveExtensions(Context);
	for (const FSceneViewExtensionRef& Extension : Extensions)
	{
		Extension->SetupViewFamily(Frame.Family);
	}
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
	TArray<TWeakPtr<ISceneViewExtension, ESPMode::ThreadSafe>>& Known = GetKnownExtensions();
	Known.RemoveAll([](const TWeakPtr<ISceneViewExtension, ESPMode::ThreadSafe>& Weak) { return !Weak.IsValid(); });
	return Known.Num();
}
