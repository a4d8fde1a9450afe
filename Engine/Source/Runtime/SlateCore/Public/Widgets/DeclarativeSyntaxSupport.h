// Mirrors the engine's Widgets/DeclarativeSyntaxSupport.h: SNew, SAssignNew and the argument macros.
#pragma once

#include "CoreMinimal.h"
#include "Layout/Visibility.h"
#include "Misc/Attribute.h"
#include "Types/ISlateMetaData.h"
#include "Widgets/SNullWidget.h"
#include "Widgets/SWidget.h"

#include <tuple>
#include <utility>

// Makes a widget from its declaration: SNew(SMyWidget, RequiredArg).NamedArg(Value)[Content].
#define SNew(WidgetType, ...) MakeTDecl<WidgetType>(#WidgetType, __FILE__, __LINE__, RequiredArgs::MakeRequiredArgs(__VA_ARGS__)) <<= typename WidgetType::FArguments()
// As SNew, also storing the new widget in ExposeAs.
#define SAssignNew(ExposeAs, WidgetType, ...) \
	MakeTDecl<WidgetType>(#WidgetType, __FILE__, __LINE__, RequiredArgs::MakeRequiredArgs(__VA_ARGS__)).Expose(ExposeAs) <<= typename WidgetType::FArguments()

// The arguments every widget takes, before its own.
struct FSlateBaseNamedArgs
{
	FSlateBaseNamedArgs() = default;

	TAttribute<EVisibility> _Visibility = EVisibility::Visible;
	TAttribute<bool> _IsEnabled = true;
	TAttribute<TOptional<EMouseCursor::Type>> _Cursor;
	// A plain value, unlike the attributes above: it is fixed when declared and cannot be bound to
	// a function.
	float _RenderOpacity = 1.0f;
	FName _Tag;
	bool _ForceVolatile = false;
	bool _EnabledAttributesUpdate = true;
	TArray<TSharedRef<ISlateMetaData>> _MetaData;
};

// The base arguments' setters, returning the widget's own argument type for chaining.
template <typename InWidgetType>
struct TSlateBaseNamedArgs : public FSlateBaseNamedArgs
{
	using WidgetArgsType = typename InWidgetType::FArguments;

	// The downcast holds only because SLATE_BEGIN_ARGS derives a widget's FArguments from this
	// template instantiated with that same widget. Returning the derived type lets base setters
	// and the widget's own be chained in either order.
	WidgetArgsType& Me() { return *static_cast<WidgetArgsType*>(this); }

	WidgetArgsType& Visibility(TAttribute<EVisibility> InVisibility)
	{
		_Visibility = MoveTemp(InVisibility);
		return Me();
	}
	WidgetArgsType& IsEnabled(TAttribute<bool> InIsEnabled)
	{
		_IsEnabled = MoveTemp(InIsEnabled);
		return Me();
	}
	WidgetArgsType& Cursor(TAttribute<TOptional<EMouseCursor::Type>> InCursor)
	{
		_Cursor = MoveTemp(InCursor);
		return Me();
	}
	WidgetArgsType& RenderOpacity(float InRenderOpacity)
	{
		_RenderOpacity = InRenderOpacity;
		return Me();
	}
	WidgetArgsType& Tag(FName InTag)
	{
		_Tag = InTag;
		return Me();
	}
	WidgetArgsType& ForceVolatile(bool bInForceVolatile)
	{
		_ForceVolatile = bInForceVolatile;
		return Me();
	}
	WidgetArgsType& EnabledAttributesUpdate(bool bInEnabledAttributesUpdate)
	{
		_EnabledAttributesUpdate = bInEnabledAttributesUpdate;
		return Me();
	}
	// Takes metadata that already exists and shares it, so the caller may keep a reference to the
	// same object. The overload below makes a new object from constructor arguments and needs its
	// type spelled out, as in AddMetaData<FTagMetaData>(Name).
	template <typename MetaDataType>
	WidgetArgsType& AddMetaData(TSharedRef<MetaDataType> InMetaData)
	{
		_MetaData.Add(InMetaData);
		return Me();
	}
	template <typename MetaDataType, typename... Args>
	WidgetArgsType& AddMetaData(Args&&... InArgs)
	{
		_MetaData.Add(MakeShared<MetaDataType>(Forward<Args>(InArgs)...));
		return Me();
	}
};

// A slot's widget, the null widget until set.
struct TAlwaysValidWidget
{
	// A TSharedRef cannot be null, so an unfilled slot refers to the null widget and its content
	// can be used without a check.
	TAlwaysValidWidget() : Widget(SNullWidget::NullWidget) {}

	TSharedRef<SWidget> Widget;
};

// The content of a named slot: Slot()[Widget].
template <class DeclarationType>
struct NamedSlotProperty
{
	// Holds references into the declaration, not copies, so it must be used before that
	// declaration goes, normally within the same expression.
	NamedSlotProperty(DeclarationType& InOwnerDeclaration, TAlwaysValidWidget& InSlotContent) : OwnerDeclaration(InOwnerDeclaration), SlotContent(InSlotContent) {}

	// Returns the declaration rather than the slot, so further named arguments can follow the
	// closing bracket.
	DeclarationType& operator[](const TSharedRef<SWidget>& InChild)
	{
		SlotContent.Widget = InChild;
		return OwnerDeclaration;
	}

	DeclarationType& OwnerDeclaration;
	TAlwaysValidWidget& SlotContent;
};

// Ends at the constructor's name on purpose: the widget's class writes the initialiser list and
// body after the macro, then its arguments, then SLATE_END_ARGS. The WidgetArgsType typedef is
// what the argument macros below return.
#define SLATE_BEGIN_ARGS(InWidgetType) \
public: \
	struct FArguments : public TSlateBaseNamedArgs<InWidgetType> \
	{ \
		typedef FArguments WidgetArgsType; \
		typedef InWidgetType WidgetType; \
		FArguments()

#define SLATE_END_ARGS() \
	} \
	;

// The constructor is user-provided, so a plain type such as float or bool stays uninitialised
// unless the list after SLATE_BEGIN_ARGS sets _ArgName.
#define SLATE_ARGUMENT(ArgType, ArgName) \
	ArgType _##ArgName; \
	WidgetArgsType& ArgName(ArgType InArg) \
	{ \
		_##ArgName = InArg; \
		return static_cast<WidgetArgsType*>(this)->Me(); \
	}

// A declaration's slots, each added with operator+: SNew(SOverlay) + SOverlay::Slot()[Widget].
#define TAVRO_SLOTS_ARGUMENT(SlotArgumentsType) \
	TArray<SlotArgumentsType> _Slots; \
	WidgetArgsType& operator+(SlotArgumentsType& SlotToAdd) \
	{ \
		_Slots.Add(MoveTemp(SlotToAdd)); \
		return static_cast<WidgetArgsType*>(this)->Me(); \
	} \
	WidgetArgsType& operator+(SlotArgumentsType&& SlotToAdd) \
	{ \
		_Slots.Add(MoveTemp(SlotToAdd)); \
		return static_cast<WidgetArgsType*>(this)->Me(); \
	}

// Gives two setters for one member: AttrName takes a value or a ready attribute, and
// AttrName_Lambda wraps a functor in an attribute. The one called last wins.
#define SLATE_ATTRIBUTE(AttrType, AttrName) \
	TAttribute<AttrType> _##AttrName; \
	WidgetArgsType& AttrName(TAttribute<AttrType> InAttribute) \
	{ \
		_##AttrName = MoveTemp(InAttribute); \
		return static_cast<WidgetArgsType*>(this)->Me(); \
	} \
	template <typename LambdaType> \
	WidgetArgsType& AttrName##_Lambda(LambdaType&& InFunctor) \
	{ \
		_##AttrName = TAttribute<AttrType>::CreateLambda(Forward<LambdaType>(InFunctor)); \
		return static_cast<WidgetArgsType*>(this)->Me(); \
	}

// The _Lambda form passes any extra values on to CreateLambda as the delegate's payload.
#define SLATE_EVENT(DelegateName, EventName) \
	DelegateName _##EventName; \
	WidgetArgsType& EventName(const DelegateName& InDelegate) \
	{ \
		_##EventName = InDelegate; \
		return static_cast<WidgetArgsType*>(this)->Me(); \
	} \
	template <typename LambdaType, typename... VarTypes> \
	WidgetArgsType& EventName##_Lambda(LambdaType&& InFunctor, VarTypes&&... Vars) \
	{ \
		_##EventName = DelegateName::CreateLambda(Forward<LambdaType>(InFunctor), Forward<VarTypes>(Vars)...); \
		return static_cast<WidgetArgsType*>(this)->Me(); \
	}

// DeclarationType has to be the FArguments being declared, since *this is bound to a reference of
// that type.
#define SLATE_NAMED_SLOT(DeclarationType, SlotName) \
	NamedSlotProperty<DeclarationType> SlotName() { return NamedSlotProperty<DeclarationType>(*this, _##SlotName); } \
	TAlwaysValidWidget _##SlotName;

// Also puts the bracket operator on the arguments themselves, so SNew(SMyWidget)[Child] fills this
// slot without naming it. An FArguments can have only one default slot, as a second would define
// the same operator again.
#define SLATE_DEFAULT_SLOT(DeclarationType, SlotName) \
	SLATE_NAMED_SLOT(DeclarationType, SlotName) \
	DeclarationType& operator[](const TSharedRef<SWidget>& InChild) \
	{ \
		_##SlotName.Widget = InChild; \
		return static_cast<WidgetArgsType*>(this)->Me(); \
	}

// The arguments a widget's Construct takes after its named arguments.
namespace RequiredArgs
{
	template <typename... ArgTypes>
	struct TRequiredArgs
	{
		// ArgTypes are deduced from forwarding references, so an lvalue arrives as T&. The tuple
		// decays each type and thus holds its own copy or moved value, not a reference to the
		// caller's variable.
		explicit TRequiredArgs(ArgTypes&&... InArgs) : Args(Forward<ArgTypes>(InArgs)...) {}

		template <class WidgetType>
		void CallConstruct(const TSharedRef<WidgetType>& OnWidget, const typename WidgetType::FArguments& WithNamedArgs) const
		{
			// Unpacks the tuple in declaration order behind the named arguments: SNew(SMyWidget,
			// A, B) calls Construct(Args, A, B). The values are passed as const references, so
			// Construct cannot take them by non-const reference.
			std::apply([&](const auto&... Required) { OnWidget->Construct(WithNamedArgs, Required...); }, Args);
		}

		std::tuple<std::decay_t<ArgTypes>...> Args;
	};

	template <typename... ArgTypes>
	TRequiredArgs<ArgTypes...> MakeRequiredArgs(ArgTypes&&... InArgs)
	{
		return TRequiredArgs<ArgTypes...>(Forward<ArgTypes>(InArgs)...);
	}
}

// A widget being declared: made when the declaration begins, constructed by operator<<=.
template <class WidgetType, typename RequiredArgsPayloadType>
struct TSlateDecl
{
	// Only creates the widget and records where it was declared; Construct has not run yet, as it
	// needs the named arguments that operator<<= receives.
	TSlateDecl(const ANSICHAR* InType, const ANSICHAR* InFile, int32 OnLine, RequiredArgsPayloadType&& InRequiredArgs)
		: Widget(MakeShared<WidgetType>())
		, RequiredArgs(MoveTemp(InRequiredArgs))
	{
		Widget->SetDebugInfo(InType, InFile, OnLine, sizeof(WidgetType));
	}

	template <class ExposeAsWidgetType>
	TSlateDecl&& Expose(TSharedPtr<ExposeAsWidgetType>& OutVarToInit) &&
	{
		// Set before operator<<= runs, so code called from Construct can already use the variable.
		// The named arguments are evaluated earlier still, because C++17 sequences the right
		// operand of <<= first, so they must not read it.
		OutVarToInit = Widget;
		return MoveTemp(*this);
	}
	template <class ExposeAsWidgetType>
	TSlateDecl&& Expose(TSharedRef<ExposeAsWidgetType>& OutVarToInit) &&
	{
		OutVarToInit = Widget;
		return MoveTemp(*this);
	}
	template <class ExposeAsWidgetType>
	TSlateDecl&& Expose(TWeakPtr<ExposeAsWidgetType>& OutVarToInit) &&
	{
		// A weak pointer does not keep the widget alive; the reference returned by operator<<= has
		// to be stored by someone.
		OutVarToInit = Widget;
		return MoveTemp(*this);
	}

	// The base arguments, then the widget's Construct with its named and required arguments.
	TSharedRef<WidgetType> operator<<=(const typename WidgetType::FArguments& InArgs) &&
	{
		// Runs first, so the base arguments are already applied when the widget's own Construct
		// starts.
		Widget->SWidgetConstruct(InArgs);
		RequiredArgs.CallConstruct(Widget, InArgs);
		// Moves the reference out and leaves the declaration spent, which is why this operator and
		// Expose can only be called on an rvalue.
		return MoveTemp(Widget);
	}

	TSharedRef<WidgetType> Widget;
	RequiredArgsPayloadType RequiredArgs;
};

// Lets SNew name just the widget type while the payload type is deduced from the required
// arguments.
template <typename WidgetType, typename RequiredArgsPayloadType>
TSlateDecl<WidgetType, RequiredArgsPayloadType> MakeTDecl(const ANSICHAR* InType, const ANSICHAR* InFile, int32 OnLine, RequiredArgsPayloadType&& InRequiredArgs)
{
	return TSlateDecl<WidgetType, RequiredArgsPayloadType>(InType, InFile, OnLine, Forward<RequiredArgsPayloadType>(InRequiredArgs));
}
