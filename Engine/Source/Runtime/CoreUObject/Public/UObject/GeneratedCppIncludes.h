// Mirrors the engine's UObject/GeneratedCppIncludes.h: UE::CodeGen::FEnumeratorParams, UE::CodeGen::ScriptPackage, UE::CodeGen::ConstructEnum, UE::CodeGen::ConstructScriptStructWithOps, UE::CodeGen::ConstructScriptStruct, UE::CodeGen::ConstructClass and more.
#pragma once

// What the registration code that the reflection generator writes (X.gen.cpp) builds on: the
// constructors of classes, structs, enums, functions and properties.

#include "CoreMinimal.h"
#include "Containers/EnumAsByte.h"
#include "UObject/Class.h"
#include "UObject/GCObject.h"
#include "UObject/Package.h"
#include "UObject/ScriptMacros.h"
#include "UObject/SoftObjectPtr.h"
#include "UObject/UnrealType.h"
#include "UObject/WeakObjectPtr.h"

#include <cstddef>
#include <initializer_list>
#include <type_traits>

namespace UE::CodeGen
{
	using FClassGetter = UClass* (*)();

	// One row of the array that ConstructEnum reads together with its Count. It holds pointers to
	// the texts, not copies, so they must be valid at least for the duration of that call.
	struct FEnumeratorParams
	{
		const TCHAR* Name;
		int64 Value;
		const TCHAR* DisplayName;
	};

	// The package "/Script/<Module>", made on first use.
	COREUOBJECT_API UPackage* ScriptPackage(const TCHAR* PackageName);
	COREUOBJECT_API UEnum* ConstructEnum(const TCHAR* PackageName, const TCHAR* Name, const TCHAR* CppType, UEnum::ECppForm Form,
		const FEnumeratorParams* Enumerators, SIZE_T Count, bool bFlags);
	COREUOBJECT_API UScriptStruct* ConstructScriptStructWithOps(const TCHAR* PackageName, const TCHAR* Name, UScriptStruct* Super,
		UScriptStruct::ICppStructOps* Ops, EStructFlags Flags);
	template <class T>
	UScriptStruct* ConstructScriptStruct(const TCHAR* PackageName, const TCHAR* Name, UScriptStruct* Super, EStructFlags Flags)
	{
		// One table per T with static lifetime, so the pointer passed on stays valid after this
		// call returns. This wrapper exists because only a template can capture T; the rest of the
		// work is untyped.
		static UScriptStruct::TCppStructOps<T> Ops;
		return ConstructScriptStructWithOps(PackageName, Name, Super, &Ops, Flags);
	}
	COREUOBJECT_API UClass* ConstructClass(const TCHAR* PackageName, const TCHAR* Name, UClass* Super, SIZE_T Size, SIZE_T Alignment, EClassFlags Flags,
		EClassFlags ClearedFlags, const TCHAR* ConfigName, UClass::ClassConstructorType Constructor,
		UClass::ClassAddReferencedObjectsType AddReferencedObjects, FClassGetter Within);
	COREUOBJECT_API UFunction* AddFunction(UClass* Class, const TCHAR* Name, EFunctionFlags Flags, FNativeFuncPtr Func, SIZE_T ParmsSize,
		SIZE_T ParmsAlignment);
	COREUOBJECT_API UFunction* ConstructDelegateSignature(UObject* Outer, const TCHAR* Name, bool bMulticast, SIZE_T ParmsSize, SIZE_T ParmsAlignment);
	// Appends a property to the properties a struct declares.
	COREUOBJECT_API void AppendProperty(UStruct* Owner, FProperty* Property);
	COREUOBJECT_API void Link(UStruct* Struct);

	// Types registered when their module's lookups first run.
	struct COREUOBJECT_API FModuleRegistration
	{
		FModuleRegistration(const TCHAR* PackageName, UObject* (*const* Getters)(), SIZE_T Count);
	};

	namespace Private
	{
		// The classes a property's type names, in the order the type mentions them.
		struct FClassCursor
		{
			// The range is borrowed from the list given to AddProperty. For TMap<UA*, TArray<UB*>>
			// that list must be the getters of UA, then UB.
			const FClassGetter* Next;
			const FClassGetter* End;

			// Calls the next getter and moves on, so the order in which MakeProperty recurses must
			// match the order of the list. Running out means the list is shorter than the type
			// requires.
			UClass* Take()
			{
				checkf(Next != End, TEXT("the reflection registration passed too few classes"));
				return (*Next++)();
			}
		};

		// The defaults for a type that is no known wrapper. The specializations inherit from the
		// void version and hide the one flag that applies, so MakeProperty can read any flag on
		// any T without a compile error.
		template <class T>
		struct TContainerTraits
		{
			static constexpr bool bObjectPtr = false, bWeak = false, bSoftObject = false, bSoftClass = false, bSubclassOf = false;
			static constexpr bool bArray = false, bMap = false, bSet = false, bEnumAsByte = false;
		};
		template <class U>
		struct TContainerTraits<TObjectPtr<U>> : TContainerTraits<void>
		{
			static constexpr bool bObjectPtr = true;
			using Element = U;
		};
		// No element alias is needed here or for the soft and subclass wrappers: their class comes
		// from the cursor, not from the template argument.
		template <class U>
		struct TContainerTraits<TWeakObjectPtr<U, FWeakObjectPtr>> : TContainerTraits<void>
		{
			static constexpr bool bWeak = true;
		};
		template <class U>
		struct TContainerTraits<TSoftObjectPtr<U>> : TContainerTraits<void>
		{
			static constexpr bool bSoftObject = true;
		};
		template <class U>
		struct TContainerTraits<TSoftClassPtr<U>> : TContainerTraits<void>
		{
			static constexpr bool bSoftClass = true;
		};
		template <class U>
		struct TContainerTraits<TSubclassOf<U>> : TContainerTraits<void>
		{
			static constexpr bool bSubclassOf = true;
		};
		template <class E>
		struct TContainerTraits<TArray<E>> : TContainerTraits<void>
		{
			static constexpr bool bArray = true;
			using Element = E;
		};
		template <class K, class V>
		struct TContainerTraits<TMap<K, V>> : TContainerTraits<void>
		{
			static constexpr bool bMap = true;
			using Key = K;
			using Value = V;
		};
		template <class E>
		struct TContainerTraits<TSet<E>> : TContainerTraits<void>
		{
			static constexpr bool bSet = true;
			using Element = E;
		};
		template <class E>
		struct TContainerTraits<TEnumAsByte<E>> : TContainerTraits<void>
		{
			static constexpr bool bEnumAsByte = true;
			using Enum = E;
		};

		// Tells whether zero-filled memory is a valid default T. Scalars include raw pointers and
		// enums; the listed wrappers are added by hand since they are class types. TValueOps and
		// NewProperty both ask this function, which keeps the ops table and CPF_ZeroConstructor in
		// agreement.
		template <class T>
		constexpr bool IsZeroConstructible()
		{
			using Traits = TContainerTraits<T>;
			return std::is_scalar_v<T> || Traits::bObjectPtr || Traits::bSubclassOf || Traits::bEnumAsByte;
		}

		// Type-erased lifetime operations for one value of T, reached through untyped pointers.
		// Construct needs raw storage aligned for T, while Copy assigns and so needs a Dest that
		// already holds a constructed T.
		template <class T>
		struct TValueOps
		{
			// The parentheses value-initialize, so an int32 becomes 0 rather than staying
			// indeterminate.
			static void Construct(void* Dest) { ::new (Dest) T(); }
			static void Destruct(void* Dest) { static_cast<T*>(Dest)->~T(); }
			static void Copy(void* Dest, const void* Src) { *static_cast<T*>(Dest) = *static_cast<const T*>(Src); }
			static inline const FProperty::FValueOps Ops = {&Construct, &Destruct, &Copy, IsZeroConstructible<T>(), std::is_trivially_destructible_v<T>};
		};

		// Lets code that knows an array only as void* work on a TArray<E>. The pointer must really
		// be to a TArray with this exact E, as nothing checks the cast.
		template <class E>
		struct TArrayOps
		{
			using FArray = TArray<E>;
			static int32 Num(const void* Array) { return static_cast<const FArray*>(Array)->Num(); }
			// The result is a byte pointer, so the caller steps by the element size. It goes stale
			// once an operation reallocates the array.
			static uint8* GetData(void* Array) { return reinterpret_cast<uint8*>(static_cast<FArray*>(Array)->GetData()); }
			static void Resize(void* Array, int32 NewNum) { static_cast<FArray*>(Array)->SetNum(NewNum); }
			static void InsertDefaulted(void* Array, int32 Index, int32 Count) { static_cast<FArray*>(Array)->InsertDefaulted(Index, Count); }
			static void RemoveAt(void* Array, int32 Index, int32 Count) { static_cast<FArray*>(Array)->RemoveAt(Index, Count); }
			static inline const FScriptArrayOps Ops = {&Num, &GetData, &Resize, &InsertDefaulted, &RemoveAt};
		};

		// Untyped access to a TMap<K, V>. An index here is a position in iteration order, not an
		// internal slot, so it can change meaning after a pair is added or removed. Reaching an
		// index costs a walk from the start.
		template <class K, class V>
		struct TMapOps
		{
			using FMap = TMap<K, V>;
			static int32 Num(const void* Map) { return static_cast<const FMap*>(Map)->Num(); }
			// Walks the pairs until the count reaches Index. A negative index or one at or beyond
			// Num matches no pair and gives null.
			static typename FMap::ElementType* At(void* Map, int32 Index)
			{
				int32 Position = 0;
				for (typename FMap::ElementType& Pair : *static_cast<FMap*>(Map))
				{
					if (Position++ == Index)
					{
						return &Pair;
					}
				}
				return nullptr;
			}
			// Index must lie in 0 to Num - 1, since this and GetValue use the result of At without
			// a test. The const is cast away to fit the table's signature; changing a key in place
			// would leave it filed under its old hash.
			static void* GetKey(void* Map, int32 Index) { return const_cast<K*>(&At(Map, Index)->Key); }
			static void* GetValue(void* Map, int32 Index) { return &At(Map, Index)->Value; }
			// The typed lookup finds the value's address, then a walk turns that address into a
			// position. With pairs iterating as A, B, C, looking for B gives 1. A missing key
			// leaves Found null, which no pair's address equals, so the result is INDEX_NONE.
			static int32 Find(const void* Map, const void* Key)
			{
				const FMap& Typed = *static_cast<const FMap*>(Map);
				const V* Found = Typed.Find(*static_cast<const K*>(Key));
				int32 Position = 0;
				for (const auto& Pair : Typed)
				{
					if (&Pair.Value == Found)
					{
						return Position;
					}
					++Position;
				}
				return INDEX_NONE;
			}
			// A key already in the map has its value replaced and Num stays the same. The position
			// is looked up afterwards because the typed Add does not report one.
			static int32 Add(void* Map, const void* Key, const void* Value)
			{
				static_cast<FMap*>(Map)->Add(*static_cast<const K*>(Key), *static_cast<const V*>(Value));
				return Find(Map, Key);
			}
			static void RemoveAt(void* Map, int32 Index)
			{
				// The key is copied out first. Passing a reference into the map would leave Remove
				// reading a key that belongs to the pair it is destroying.
				K Key = At(Map, Index)->Key;
				static_cast<FMap*>(Map)->Remove(Key);
			}
			static void Empty(void* Map) { static_cast<FMap*>(Map)->Empty(); }
			static inline const FScriptMapOps Ops = {&Num, &GetKey, &GetValue, &Add, &Find, &RemoveAt, &Empty};
		};

		// Fits a TSet<E> into the same table type as maps: elements play the part of keys,
		// GetValue gives null and Add ignores its value argument. Indices are iteration positions,
		// as in TMapOps.
		template <class E>
		struct TSetOps
		{
			using FSet = TSet<E>;
			static int32 Num(const void* Set) { return static_cast<const FSet*>(Set)->Num(); }
			static void* GetKey(void* Set, int32 Index)
			{
				int32 Position = 0;
				for (auto& Element : *static_cast<FSet*>(Set))
				{
					if (Position++ == Index)
					{
						return const_cast<E*>(&Element);
					}
				}
				return nullptr;
			}
			static void* GetValue(void*, int32) { return nullptr; }
			// Compares elements with operator== in iteration order instead of hashing, because the
			// position is needed anyway. E must therefore be equality comparable.
			static int32 Find(const void* Set, const void* Key)
			{
				int32 Position = 0;
				for (const auto& Element : *static_cast<const FSet*>(Set))
				{
					if (Element == *static_cast<const E*>(Key))
					{
						return Position;
					}
					++Position;
				}
				return INDEX_NONE;
			}
			static int32 Add(void* Set, const void* Key, const void*)
			{
				static_cast<FSet*>(Set)->Add(*static_cast<const E*>(Key));
				return Find(Set, Key);
			}
			static void RemoveAt(void* Set, int32 Index)
			{
				// Copied for the same reason as the map's key: the element must outlive its own
				// removal. Index must be in range, as the pointer is dereferenced directly.
				E Element = *static_cast<E*>(GetKey(Set, Index));
				static_cast<FSet*>(Set)->Remove(Element);
			}
			static void Empty(void* Set) { static_cast<FSet*>(Set)->Empty(); }
			static inline const FScriptMapOps Ops = {&Num, &GetKey, &GetValue, &Add, &Find, &RemoveAt, &Empty};
		};

		// Creates a property of the given kind and adds the flags that follow from T itself, so
		// callers pass only the declared ones. For int32 this adds the zero-constructor,
		// no-destructor and plain-old-data flags.
		template <class PropertyType, class T>
		PropertyType* NewProperty(FFieldVariant Owner, FName Name, EPropertyFlags Flags)
		{
			if constexpr (IsZeroConstructible<T>())
			{
				Flags |= CPF_ZeroConstructor;
			}
			if constexpr (std::is_trivially_destructible_v<T>)
			{
				Flags |= CPF_NoDestructor;
			}
			if constexpr (std::is_scalar_v<T>)
			{
				Flags |= CPF_IsPlainOldData;
			}
			// A T without a usable GetTypeHash just goes without the flag; the requires expression
			// turns the missing overload into false instead of a compile error.
			if constexpr (requires(const T& Value) { GetTypeHash(Value); })
			{
				Flags |= CPF_HasGetValueTypeHash;
			}
			// Size and alignment are those of T as stored in its owner: a TArray<int32> records
			// the size of the array object, not of its elements. The ops pointer refers to a
			// static table, so the property need not free it.
			return new PropertyType(PropertyType::StaticClass(), Owner, Name, RF_Public | RF_MarkAsNative, 0, Flags, static_cast<int32>(sizeof(T)),
				static_cast<int32>(alignof(T)), &TValueOps<T>::Ops);
		}

		// A raw or TObjectPtr reference to an object of class Pointee (a class reference for UClass).
		template <class Pointee, class T>
		FProperty* MakeObjectProperty(FFieldVariant Owner, FName Name, EPropertyFlags Flags, FClassCursor& Classes)
		{
			if constexpr (std::is_same_v<Pointee, UClass>)
			{
				FClassProperty* Property = NewProperty<FClassProperty, T>(Owner, Name, Flags);
				// The entry is consumed though its value is not used. The list names a class for
				// this pointer too, and skipping it would hand that entry to the next property in
				// the type.
				Classes.Take();
				Property->PropertyClass = UClass::StaticClass();
				Property->MetaClass = UObject::StaticClass();
				return Property;
			}
			else
			{
				FObjectProperty* Property = NewProperty<FObjectProperty, T>(Owner, Name, Flags);
				Property->PropertyClass = Classes.Take();
				return Property;
			}
		}

		// Picks the property kind for T at compile time and recurses into element, key, value and
		// underlying types, sharing one cursor. The order of the tests matters: wrappers,
		// containers and delegates are class types themselves, so they must be tried before the
		// general struct branch.
		template <class T>
		FProperty* MakeProperty(FFieldVariant Owner, FName Name, EPropertyFlags Flags, FClassCursor& Classes)
		{
			using Traits = TContainerTraits<T>;
			if constexpr (std::is_same_v<T, bool>)
			{
				return NewProperty<FBoolProperty, T>(Owner, Name, Flags);
			}
			else if constexpr (std::is_same_v<T, int8>)
			{
				return NewProperty<FInt8Property, T>(Owner, Name, Flags);
			}
			else if constexpr (std::is_same_v<T, int16>)
			{
				return NewProperty<FInt16Property, T>(Owner, Name, Flags);
			}
			else if constexpr (std::is_same_v<T, int32>)
			{
				return NewProperty<FIntProperty, T>(Owner, Name, Flags);
			}
			else if constexpr (std::is_same_v<T, int64>)
			{
				return NewProperty<FInt64Property, T>(Owner, Name, Flags);
			}
			else if constexpr (std::is_same_v<T, uint8>)
			{
				return NewProperty<FByteProperty, T>(Owner, Name, Flags);
			}
			else if constexpr (std::is_same_v<T, uint16>)
			{
				return NewProperty<FUInt16Property, T>(Owner, Name, Flags);
			}
			else if constexpr (std::is_same_v<T, uint32>)
			{
				return NewProperty<FUInt32Property, T>(Owner, Name, Flags);
			}
			else if constexpr (std::is_same_v<T, uint64>)
			{
				return NewProperty<FUInt64Property, T>(Owner, Name, Flags);
			}
			else if constexpr (std::is_same_v<T, float>)
			{
				return NewProperty<FFloatProperty, T>(Owner, Name, Flags);
			}
			else if constexpr (std::is_same_v<T, double>)
			{
				return NewProperty<FDoubleProperty, T>(Owner, Name, Flags);
			}
			else if constexpr (std::is_same_v<T, FString>)
			{
				return NewProperty<FStrProperty, T>(Owner, Name, Flags);
			}
			else if constexpr (std::is_same_v<T, FName>)
			{
				return NewProperty<FNameProperty, T>(Owner, Name, Flags);
			}
			else if constexpr (std::is_same_v<T, FText>)
			{
				return NewProperty<FTextProperty, T>(Owner, Name, Flags);
			}
			else if constexpr (std::is_enum_v<T>)
			{
				FEnumProperty* Property = NewProperty<FEnumProperty, T>(Owner, Name, Flags);
				// An enum is described by a nested numeric property for its storage: an enum class
				// based on uint8 gets an FByteProperty owned by the enum property. The static_cast
				// relies on the underlying type mapping to a numeric kind.
				Property->SetUnderlyingProperty(
					static_cast<FNumericProperty*>(MakeProperty<std::underlying_type_t<T>>(FFieldVariant(Property), FName(TEXT("UnderlyingType")), CPF_None, Classes)));
				Property->SetEnum(StaticEnum<T>());
				return Property;
			}
			else if constexpr (Traits::bEnumAsByte)
			{
				FByteProperty* Property = NewProperty<FByteProperty, T>(Owner, Name, Flags);
				// The wrapper is stored as a byte, so the enum is attached directly to the byte
				// property with no nested one.
				Property->Enum = StaticEnum<typename Traits::Enum>();
				return Property;
			}
			else if constexpr (std::is_pointer_v<T>)
			{
				// Strips the pointer and then const from the pointee, so const UFoo* is registered
				// as a reference to UFoo. T itself is kept for size and value operations.
				return MakeObjectProperty<std::remove_cv_t<std::remove_pointer_t<T>>, T>(Owner, Name, Flags, Classes);
			}
			else if constexpr (Traits::bObjectPtr)
			{
				return MakeObjectProperty<std::remove_cv_t<typename Traits::Element>, T>(Owner, Name, Flags | CPF_TObjectPtrWrapper, Classes);
			}
			else if constexpr (Traits::bSubclassOf)
			{
				FClassProperty* Property = NewProperty<FClassProperty, T>(Owner, Name, Flags | CPF_UObjectWrapper);
				Property->PropertyClass = UClass::StaticClass();
				// For TSubclassOf<UFoo> the stored object is a UClass, which is PropertyClass; the
				// cursor supplies UFoo as the limit on which classes fit.
				Property->MetaClass = Classes.Take();
				return Property;
			}
			else if constexpr (Traits::bWeak)
			{
				FWeakObjectProperty* Property = NewProperty<FWeakObjectProperty, T>(Owner, Name, Flags | CPF_UObjectWrapper);
				Property->PropertyClass = Classes.Take();
				return Property;
			}
			else if constexpr (Traits::bSoftClass)
			{
				FSoftClassProperty* Property = NewProperty<FSoftClassProperty, T>(Owner, Name, Flags | CPF_UObjectWrapper);
				Property->PropertyClass = UClass::StaticClass();
				Property->MetaClass = Classes.Take();
				return Property;
			}
			else if constexpr (Traits::bSoftObject)
			{
				FSoftObjectProperty* Property = NewProperty<FSoftObjectProperty, T>(Owner, Name, Flags | CPF_UObjectWrapper);
				Property->PropertyClass = Classes.Take();
				return Property;
			}
			else if constexpr (Traits::bArray)
			{
				FArrayProperty* Property = NewProperty<FArrayProperty, T>(Owner, Name, Flags);
				// The element property is owned by the array property, shares its name and starts
				// from CPF_None, so flags declared on the array are not copied down. Flags that
				// follow from the element type are still added by the recursive call.
				Property->Inner = MakeProperty<typename Traits::Element>(FFieldVariant(Property), Name, CPF_None, Classes);
				Property->ArrayOps = &TArrayOps<typename Traits::Element>::Ops;
				return Property;
			}
			else if constexpr (Traits::bMap)
			{
				FMapProperty* Property = NewProperty<FMapProperty, T>(Owner, Name, Flags);
				// Key before value, in separate statements, because both may draw classes from the
				// cursor and the list follows the template arguments. For a map named Scores the
				// key property is Scores_Key and the value property stays Scores.
				Property->KeyProp = MakeProperty<typename Traits::Key>(FFieldVariant(Property), FName(*(Name.ToString() + TEXT("_Key"))), CPF_None, Classes);
				Property->ValueProp = MakeProperty<typename Traits::Value>(FFieldVariant(Property), Name, CPF_None, Classes);
				Property->MapOps = &TMapOps<typename Traits::Key, typename Traits::Value>::Ops;
				return Property;
			}
			else if constexpr (Traits::bSet)
			{
				FSetProperty* Property = NewProperty<FSetProperty, T>(Owner, Name, Flags);
				Property->ElementProp = MakeProperty<typename Traits::Element>(FFieldVariant(Property), Name, CPF_None, Classes);
				Property->SetOps = &TSetOps<typename Traits::Element>::Ops;
				return Property;
			}
			else if constexpr (std::is_base_of_v<FMulticastScriptDelegate, T>)
			{
				// T must supply StaticSignatureFunction, from which the property learns the
				// parameters of the delegate; the single-cast branch below asks the same.
				FMulticastInlineDelegateProperty* Property = NewProperty<FMulticastInlineDelegateProperty, T>(Owner, Name, Flags);
				Property->SignatureFunction = T::StaticSignatureFunction();
				return Property;
			}
			else if constexpr (std::is_base_of_v<FScriptDelegate, T>)
			{
				FDelegateProperty* Property = NewProperty<FDelegateProperty, T>(Owner, Name, Flags);
				Property->SignatureFunction = T::StaticSignatureFunction();
				return Property;
			}
			else if constexpr (std::is_class_v<T>)
			{
				// Any class type not matched above ends here, so it must have a StaticStruct. The
				// struct is found through T and takes nothing from the cursor.
				FStructProperty* Property = NewProperty<FStructProperty, T>(Owner, Name, Flags);
				Property->Struct = StaticStruct<T>();
				return Property;
			}
			else
			{
				// The condition depends on T, so it is evaluated only when this branch is
				// instantiated; a plain false could be rejected for every T. A long double
				// property, for instance, stops here.
				static_assert(sizeof(T) == 0, "this type cannot be a reflected property");
				return nullptr;
			}
		}
	}

	// T is the type of one element: for a member int32 X[4], T is int32 and ArrayDim is 4, while
	// Offset is that of the whole member within Owner. Classes lists a getter for each object or
	// class reference in T, and is empty for a type such as int32.
	template <class T>
	FProperty* AddProperty(UStruct* Owner, const TCHAR* Name, SIZE_T Offset, EPropertyFlags Flags, int32 ArrayDim, std::initializer_list<FClassGetter> Classes)
	{
		Private::FClassCursor Cursor{Classes.begin(), Classes.end()};
		FProperty* Property = Private::MakeProperty<T>(FFieldVariant(Owner), FName(Name), Flags, Cursor);
		// Together with the check in Take, this requires an exact match between list and type. A
		// leftover entry would mean that earlier ones may have gone to the wrong reference.
		checkf(Cursor.Next == Cursor.End, TEXT("the reflection registration passed too many classes for %s"), Name);
		Property->ArrayDim = ArrayDim;
		Property->SetOffset_Internal(static_cast<int32>(Offset));
		// Appended last, so the owner receives a property whose dimension and offset are already
		// set.
		AppendProperty(Owner, Property);
		return Property;
	}
}
