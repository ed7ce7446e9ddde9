#pragma once

#include "base/EditorBinding.h"

// A two-way link to a value owned elsewhere: reading gives the owner's current value, writing
// replaces it whole.
template <typename T>
using ValueBinding = EditorBinding<T>;

// A binding to a value held by the caller; the value must outlive the binding.
template <typename T>
ValueBinding<T> bindTo(T& value)
{
    return EditorBinding<T>::to(value);
}
