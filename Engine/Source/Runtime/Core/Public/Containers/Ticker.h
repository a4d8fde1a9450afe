// Mirrors the engine's Containers/Ticker.h: FTSTicker, FTSTickerObjectBase.
#pragma once

#include "Containers/Array.h"
#include "Delegates/Delegate.h"
#include "Templates/Function.h"
#include "Templates/SharedPointer.h"

#include <mutex>

DECLARE_DELEGATE_RetVal_OneParam(bool, FTickerDelegate, float);

// Calls delegates on later ticks. A delegate added with delay 0 runs every tick; with a delay it
// runs once that much time has passed and then every delay again; returning false removes it.
// Delegates added during a tick run from the next tick on.
class FTSTicker
{
	struct FElement;

public:
	// Refers to an added delegate; valid while that delegate is still registered.
	using FDelegateHandle = TWeakPtr<FElement>;

	static FTSTicker& GetCoreTicker();

	FDelegateHandle AddTicker(const FTickerDelegate& InDelegate, float InDelay = 0.0f);
	FDelegateHandle AddTicker(const TCHAR* InName, float InDelay, TFunction<bool(float)> Function);
	static void RemoveTicker(FDelegateHandle Handle);
	// Advances this ticker's clock and calls what is due, with the given delta.
	void Tick(float DeltaTime);
	void Reset();
	int32 GetNumTickers() const;

	FTSTicker() = default;
	FTSTicker(const FTSTicker&) = delete;
	FTSTicker& operator=(const FTSTicker&) = delete;

private:
	struct FElement
	{
		double FireTime = 0.0;
		float DelayTime = 0.0f;
		FTickerDelegate Delegate;
		FTSTicker* Owner = nullptr;
		bool bRemoved = false;
	};

	void Remove(const TSharedPtr<FElement>& Element);

	mutable std::recursive_mutex Mutex;
	// The elements a tick walks, kept between ticks so that a frame with tickers allocates nothing.
	TArray<TSharedPtr<FElement>> DueScratch;
	TArray<TSharedPtr<FElement>> Elements;
	double CurrentTime = 0.0;
};

using FTicker = FTSTicker;

// Removes its ticker when destroyed.
class FTSTickerObjectBase
{
public:
	explicit FTSTickerObjectBase(float InDelay = 0.0f, FTSTicker& InTicker = FTSTicker::GetCoreTicker());
	virtual ~FTSTickerObjectBase();
	FTSTickerObjectBase(const FTSTickerObjectBase&) = delete;
	FTSTickerObjectBase& operator=(const FTSTickerObjectBase&) = delete;
	virtual bool Tick(float DeltaTime) = 0;

private:
	FTSTicker::FDelegateHandle TickHandle;
};
