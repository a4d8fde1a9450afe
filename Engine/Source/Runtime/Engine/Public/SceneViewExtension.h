// Mirrors the engine's SceneViewExtension.h: FSceneViewExtensionContext, ISceneViewExtension, FAutoRegister, FSceneViewExtensionBase, FSceneViewExtensions.
#pragma once

#include "CoreMinimal.h"

class FSceneInterface;
class FSceneView;
class FSceneViewFamily;
class FViewport;

// What a frame renders for: a viewport, or a scene without one.
struct ENGINE_API FSceneViewExtensionContext
{
	FSceneViewExtensionContext() = default;
	explicit FSceneViewExtensionContext(FViewport* InViewport) : Viewport(InViewport) {}
	explicit FSceneViewExtensionContext(FSceneInterface* InScene) : Scene(InScene) {}
	virtual ~FSceneViewExtensionContext() = default;

	FViewport* Viewport = nullptr;
	FSceneInterface* Scene = nullptr;
};

// A hook into the renderer's set-up of every frame's view families and views.
class ENGINE_API ISceneViewExtension
{
public:
	virtual ~ISceneViewExtension() = default;

	virtual void SetupViewFamily(FSceneViewFamily& InViewFamily) = 0;
	virtual void SetupView(FSceneViewFamily& InViewFamily, FSceneView& InView) = 0;
	virtual void BeginRenderViewFamily(FSceneViewFamily& InViewFamily) = 0;
	// Extensions of higher priority run first.
	virtual int32 GetPriority() const { return 0; }

	bool IsActiveThisFrame(const FSceneViewExtensionContext& Context) const { return IsActiveThisFrame_Internal(Context); }

protected:
	virtual bool IsActiveThisFrame_Internal(const FSceneViewExtensionContext&) const { return true; }
};

using FSceneViewExtensionRef = TSharedRef<ISceneViewExtension, ESPMode::ThreadSafe>;

// Only FSceneViewExtensions::NewExtension can make one, so every extension is registered.
class FAutoRegister
{
	friend class FSceneViewExtensions;
	FAutoRegister() = default;
};

class ENGINE_API FSceneViewExtensionBase : public ISceneViewExtension, public TSharedFromThis<FSceneViewExtensionBase, ESPMode::ThreadSafe>
{
public:
	explicit FSceneViewExtensionBase(const FAutoRegister&) {}
	~FSceneViewExtensionBase() override = default;
};

// The engine's list of scene view extensions (UEngine::ViewExtensions). It holds them weakly: an
// extension stays registered while its owner keeps a reference to it.
class ENGINE_API FSceneViewExtensions
{
public:
	// Makes the extension and registers it with the engine's list.
	template <typename TExtensionType, typename... TArgs>
	static TSharedRef<TExtensionType, ESPMode::ThreadSafe> NewExtension(TArgs&&... Args)
	{
		TSharedRef<TExtensionType, ESPMode::ThreadSafe> NewExtension = MakeShareable(new TExtensionType(FAutoRegister(), Forward<TArgs>(Args)...));
		RegisterExtension(NewExtension);
		return NewExtension;
	}

	// The live extensions active for the context, highest priority first (ties in registration order).
	const TArray<FSceneViewExtensionRef> GatherActiveExtensions(const FSceneViewExtensionContext& InContext) const;

	static void RegisterExtension(const FSceneViewExtensionRef& RegisterMe);

protected:
	TArray<TWeakPtr<ISceneViewExtension, ESPMode::ThreadSafe>> KnownExtensions;
};
