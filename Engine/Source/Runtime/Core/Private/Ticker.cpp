/*
 * Runs delegates once their delay has passed and repeats them for as long as they return true.
 * Time is the sum of the deltas given to Tick, and a mutex guards the element list. Tick walks a
 * snapshot and calls delegates without holding its lock, so callbacks can add or remove tickers;
 * bRemoved makes a running pass skip elements dropped meanwhile.
 */
#include "Containers/Ticker.h"

FTSTicker& FTSTicker::GetCoreTicker()
{
	static FTSTicker Ticker;
	return Ticker;
}

FTSTicker::FDelegateHandle FTSTicker::AddTicker(const FTickerDelegate& InDelegate, float InDelay)
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	TSharedPtr<FElement> Element = MakeShared<FElement>();
	Element->FireTime = CurrentTime + InDelay;
	Element->DelayTime = InDelay;
	Element->Delegate = InDelegate;
	Element->Owner = this;
	Elements.Add(Element);
	return FDelegateHandle(Element);
}

FTSTicker::FDelegateHandle FTSTicker::AddTicker(const TCHAR* InName, float InDelay, TFunction<bool(float)> Function)
{
	(void)InName;
	return AddTicker(FTickerDelegate::CreateLambda(MoveTemp(Function)), InDelay);
}

void FTSTicker::RemoveTicker(FDelegateHandle Handle)
{
	if (const TSharedPtr<FElement> Element = Handle.Pin())
	{
		Element->Owner->Remove(Element);
	}
}

void FTSTicker::Remove(const TSharedPtr<FElement>& Element)
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	Element->bRemoved = true;
	// The list owns the element; once it is dropped every handle to it turns invalid.
	Elements.Remove(Element);
}

void FTSTicker::Tick(float DeltaTime)
{
	// A tick run from inside a ticker finds the scratch list taken and uses a list of its own.
	TArray<TSharedPtr<FElement>> Due = MoveTemp(DueScratch);
	{
		std::lock_guard<std::recursive_mutex> Lock(Mutex);
		CurrentTime += DeltaTime;
		Due.Reset();
		// Tickers added by a callback are not in this copy and wait for the next Tick.
		Due.Append(Elements);
	}
	for (const TSharedPtr<FElement>& Element : Due)
	{
		if (Element->bRemoved || Element->FireTime > CurrentTime)
		{
			continue;
		}
		const bool bKeep = Element->Delegate.IsBound() && Element->Delegate.Execute(DeltaTime);
		std::lock_guard<std::recursive_mutex> Lock(Mutex);
		if (Element->bRemoved)
		{
			continue;
		}
		if (bKeep)
		{
			// Missed periods are not made up: with a delay of 1, a first tick of 2.5 fires once
			// and the next call is due at 3.5.
			Element->FireTime = CurrentTime + Element->DelayTime;
		}
		else
		{
			// Remove takes the same lock again on this thread, which works because the mutex is
			// recursive.
			Remove(Element);
		}
	}
	Due.Reset();
	DueScratch = MoveTemp(Due);
}

void FTSTicker::Reset()
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	for (const TSharedPtr<FElement>& Element : Elements)
	{
		// Clearing the list alone would not stop a Tick in progress, which holds its own
		// references.
		Element->bRemoved = true;
	}
	Elements.Reset();
	CurrentTime = 0.0;
}

int32 FTSTicker::GetNumTickers() const
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	return Elements.Num();
}

FTSTickerObjectBase::FTSTickerObjectBase(float InDelay, FTSTicker& InTicker)
{
	// The delegate holds a raw pointer to this object, so the registration must end in the
	// destructor.
	TickHandle = InTicker.AddTicker(FTickerDelegate::CreateRaw(this, &FTSTickerObjectBase::Tick), InDelay);
}

FTSTickerObjectBase::~FTSTickerObjectBase()
{
	FTSTicker::RemoveTicker(TickHandle);
}
