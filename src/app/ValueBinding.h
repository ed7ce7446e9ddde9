#pragma once

#include <functional>
#include <utility>

// A two-way link to a value owned elsewhere: reading gives the owner's current value, writing
// replaces it whole.
template <typename T>
struct ValueBinding {
    std::function<T()> get;
    std::function<void(const T&)> set;

    explicit operator bool() const { return get && set; }
};

// A binding to a value held by the caller; the value must outlive the binding.
template <typename T>
ValueBinding<T> bindTo(T& value)
{
    return {[&value] { return value; }, [&value](const T& next) { value = next; }};
}
