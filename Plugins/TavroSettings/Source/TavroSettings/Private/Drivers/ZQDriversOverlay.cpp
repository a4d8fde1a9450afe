// The overlay driver category: the FPS counter, its driver and their registration.
#include "Drivers/ZQDriversOverlay.h"

#include "Drivers/ZQBuiltinDrivers.h"
#include "Runtime/IZQRuntimeServices.h"
#include "TavroSettingsProjectSettings.h"
#include "ZQText.h"

#include <cmath>

// The ticker and the handlers point at this object: they go with it.
FZQDriversOverlay::~FZQDriversOverlay()
{
	Shutdown();
}

void FZQDriversOverlay::ApplyLook(bool bForce)
{
	const UTavroSettingsProjectSettings* Settings = GetDefault<UTavroSettingsProjectSettings>();
	const ETavroScreenCorner Wanted = Settings ? Settings->FpsCounterCorner : ETavroScreenCorner::TopRight;
	if (bForce || !bLookApplied || Wanted != Corner)
	{
		Corner = Wanted;
		bLookApplied = true;
		NumForcedLooks += bForce ? 1 : 0;
	}
}

void FZQDriversOverlay::RefreshCounterText()
{
	// The numbers as the text rounds them: a steady frame rate keeps its text, so that its frames
	// format nothing.
	const double Fps = Smoother.GetFps();
	const double FrameMs = Smoother.GetFrameMilliseconds();
	const FCounterKey Key{Mode, std::llround(FMath::Max(Fps, 0.0)), Mode == EZQFpsMode::FpsMs ? std::llround(FMath::Max(FrameMs, 0.0) * 10.0) : 0};
	if (bCounterKeyValid && Key == CounterKey)
	{
		return;
	}
	CounterKey = Key;
	bCounterKeyValid = true;
	CounterText = ZQFpsText::Format(GetRuntime(), Mode, Fps, FrameMs).ToString();
}

void FZQDriversOverlay::ForgetCounterText()
{
	bCounterKeyValid = false;
}

void FZQDriversOverlay::ShowCounter()
{
	bCounterShown = true;
}

void FZQDriversOverlay::Start()
{
	Smoother.Reset();
	FrameTicker = FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateLambda([this](float DeltaSeconds) {
		if (Smoother.AddFrame(DeltaSeconds))
		{
			ApplyLook(false);
			RefreshCounterText();
		}
		ShowCounter();
		return true;
	}));
	if (IZQRuntimeServices* Runtime = GetRuntime())
	{
		// The texts may have changed with the recipes or the language: the next refresh formats anew.
		RecipesReloadedHandle = Runtime->OnRecipesReloaded().AddLambda([this]() {
			ForgetCounterText();
			ApplyLook(false);
		});
		ChangedHandle = Runtime->OnChanged().AddLambda([this]() {
			ForgetCounterText();
			ApplyLook(false);
		});
		ValuesChangedHandle = Runtime->OnValuesChanged().AddLambda([this]() {
			ForgetCounterText();
			ApplyLook(false);
		});
	}
	ApplyLook(true);
}

void FZQDriversOverlay::Shutdown()
{
	if (FrameTicker.IsValid())
	{
		FTSTicker::RemoveTicker(FrameTicker);
		FrameTicker.Reset();
	}
	if (IZQRuntimeServices* Runtime = GetRuntime())
	{
		Runtime->OnRecipesReloaded().Remove(RecipesReloadedHandle);
		Runtime->OnChanged().Remove(ChangedHandle);
		Runtime->OnValuesChanged().Remove(ValuesChangedHandle);
	}
	RecipesReloadedHandle.Reset();
	ChangedHandle.Reset();
	ValuesChangedHandle.Reset();
	bCounterShown = false;
	CounterText.Reset();
	ForgetCounterText();
}

class FZQFpsCounterDriver final : public TZQCategoryDriver<FZQDriversOverlay>
{
public:
	using TZQCategoryDriver<FZQDriversOverlay>::TZQCategoryDriver;
	ZQ_DRIVER_KEY("display.fps_counter")
	bool GetAuxFlag() const override { return true; }
	bool IsAvailable(const FZQDriverContext&) const override { return true; }

	zq::Value Read(const FZQDriverContext&) const override { return zq::Value::FromString(ZQText::ToStdString(ZQFpsDisplay::ToName(Category->Mode))); }

	bool Apply(const FZQDriverContext&, const zq::Value& Value) override
	{
		EZQFpsMode Mode;
		if (!ZQFpsDisplay::Parse(ZQText::ToFString(Value.ToText()), Mode))
		{
			return false;
		}
		FZQDriversOverlay& Overlay = *Category;
		if (Mode == Overlay.Mode)
		{
			return true;
		}
		const EZQFpsMode Previous = Overlay.Mode;
		Overlay.Mode = Mode;
		if (Mode == EZQFpsMode::Off)
		{
			Overlay.Shutdown();
			return true;
		}
		if (Previous == EZQFpsMode::Off)
		{
			Overlay.Start();
		}
		Overlay.RefreshCounterText();
		Overlay.ShowCounter();
		return true;
	}

	void Detach(IZQRuntimeServices&) override { Category->Shutdown(); }
};

namespace ZQBuiltinDrivers
{
	void RegisterOverlay(IZQRuntimeServices& Runtime)
	{
		Runtime.RegisterDriver(MakeShared<FZQFpsCounterDriver>(MakeShared<FZQDriversOverlay>(Runtime)));
	}
}
