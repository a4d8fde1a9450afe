// The travel fade's state and its layer over the game viewport.
#include "Flow/ZQTravelFade.h"

#include "Engine/GameInstance.h"
#include "Engine/GameViewportClient.h"
#include "UI/SZQTravelFadeLayer.h"
#include "UI/ZQViewportContent.h"

FZQTravelFade::FZQTravelFade(UGameInstance& InOwner) : Owner(&InOwner)
{
}

FZQTravelFade::~FZQTravelFade()
{
	End();
}

void FZQTravelFade::SetFade(EState InState, float InAlpha)
{
	if (InState == EState::Idle)
	{
		End();
		return;
	}
	State = InState;
	Alpha = InAlpha;
	if (!Layer.IsValid())
	{
		Layer = SNew(SZQTravelFadeLayer);
		Layer->SetVisibility(EVisibility::Visible);
	}
	AttachLayer();
	PushAlpha();
}

void FZQTravelFade::AttachLayer()
{
	UGameInstance* GameInstance = Owner.Get();
	UGameViewportClient* Client = GameInstance ? GameInstance->GetGameViewportClient() : nullptr;
	if (!Layer.IsValid() || !Client)
	{
		return;
	}
	const TSharedPtr<SWidget> Content = ZQViewportContent::GetCurrent(*Client);
	if (!Content.IsValid())
	{
		return;
	}
	if (Host.Pin() == Content && Layer->IsParentValid())
	{
		return;
	}
	ZQViewportContent::Remove(HostClient.Get(), Host.Pin(), Layer.ToSharedRef());
	Client->AddViewportWidgetContent(Layer.ToSharedRef(), LayerZOrder);
	HostClient = Client;
	Host = Content;
}

void FZQTravelFade::DetachLayer()
{
	if (Layer.IsValid())
	{
		ZQViewportContent::Remove(HostClient.Get(), Host.Pin(), Layer.ToSharedRef());
	}
	Layer.Reset();
	HostClient.Reset();
	Host.Reset();
}

void FZQTravelFade::PushAlpha()
{
	if (!Layer.IsValid())
	{
		return;
	}
	const bool bActive = State == EState::FadingOut || State == EState::HeldBlack;
	Layer->Alpha = FMath::IsFinite(Alpha) ? FMath::Clamp(Alpha, 0.0f, 1.0f) : 0.0f;
	Layer->bBlockInput = bActive;
	Layer->SetVisibility(bActive ? EVisibility::Visible : EVisibility::HitTestInvisible);
}

void FZQTravelFade::End()
{
	DetachLayer();
	State = EState::Idle;
	Alpha = 0.0f;
}
