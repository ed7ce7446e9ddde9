#pragma once

#include <QString>

#include <memory>

// Orders texts the way file lists do: runs of digits compare by their value, letters compare
// without regard to case before case decides (ICU collation with numeric ordering).
// One instance belongs to one thread at a time.
class NaturalOrder {
public:
    // The collation of the default locale.
    NaturalOrder();
    // The collation of a locale such as "en_US"; the root collation when the locale is unknown.
    explicit NaturalOrder(const QString& localeName);
    ~NaturalOrder();

    NaturalOrder(const NaturalOrder&) = delete;
    NaturalOrder& operator=(const NaturalOrder&) = delete;

    // Negative, zero or positive as a sorts before, with or after b.
    int compare(const QString& a, const QString& b) const;
    bool operator()(const QString& a, const QString& b) const { return compare(a, b) < 0; }

private:
    struct Private;
    std::unique_ptr<Private> d;
};
