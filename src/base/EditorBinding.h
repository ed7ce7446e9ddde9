#pragma once

#include <functional>
#include <utility>

// A get/set pair onto a value owned elsewhere. Reading gives the owner's current value; writing
// replaces it whole.
template <typename T>
struct EditorBinding {
    std::function<T()> get;
    std::function<void(const T&)> set;

    explicit operator bool() const { return get && set; }

    T value() const { return get(); }
    void setValue(const T& next) const { set(next); }

    // A binding onto a value held by the caller; the value must outlive the binding.
    static EditorBinding to(T& value)
    {
        return {[&value] { return value; }, [&value](const T& next) { value = next; }};
    }
};

// A binding onto a value held by the caller, its type deduced; the value must outlive the binding.
template <typename T>
EditorBinding<T> bindTo(T& value)
{
    return EditorBinding<T>::to(value);
}
