#pragma once

#include "base/EditorBinding.h"

#include <QList>

#include <utility>

// A value held by the test behind a binding, with every write that reached it.
template <typename T>
struct RecordedValue {
    RecordedValue() = default;
    explicit RecordedValue(T start) : value(std::move(start)) {}

    T value{};
    QList<T> writes;

    EditorBinding<T> binding()
    {
        return {[this] { return value; },
                [this](const T& next) {
                    value = next;
                    writes.append(next);
                }};
    }
};
