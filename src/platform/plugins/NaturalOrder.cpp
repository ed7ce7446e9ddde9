/*
 * Sorts strings through an ICU collator that is built once with the object, and drops to Qt's
 * plain string comparison when no collator exists or ICU reports an error. Creation is tried with
 * the adjusted locale first and then with the root collation.
 */
#include "NaturalOrder.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <cstring>

namespace {

// The C and POSIX locales map to en_US_POSIX, whose collation puts every capital before every small
// letter; the root collation orders letters before case as elsewhere.
icu::Locale collationLocale(const icu::Locale& locale)
{
    if (locale.isBogus() || std::strcmp(locale.getVariant(), "POSIX") == 0 || std::strlen(locale.getLanguage()) == 0)
        return icu::Locale::getRoot();
    return locale;
}

} // namespace

struct NaturalOrder::Private {
    std::unique_ptr<icu::Collator> collator;

    explicit Private(const icu::Locale& locale)
    {
        UErrorCode status = U_ZERO_ERROR;
        collator.reset(icu::Collator::createInstance(collationLocale(locale), status));
        if (U_FAILURE(status)) {
            // ICU calls return at once when status already holds a failure, so it must be cleared
            // before the retry.
            status = U_ZERO_ERROR;
            collator.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
        }
        if (U_FAILURE(status)) {
            collator.reset();
            return;
        }
        // Numeric collation puts "file2" before "file10"; tertiary strength lets case decide
        // between otherwise equal texts.
        collator->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
        collator->setStrength(icu::Collator::TERTIARY);
    }
};

NaturalOrder::NaturalOrder() : d(std::make_unique<Private>(icu::Locale::getDefault())) {}

NaturalOrder::NaturalOrder(const QString& localeName)
    : d(std::make_unique<Private>(icu::Locale(localeName.toLatin1().constData())))
{
}

NaturalOrder::~NaturalOrder() = default;

int NaturalOrder::compare(const QString& a, const QString& b) const
{
    if (d->collator) {
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult result =
            d->collator->compare(reinterpret_cast<const UChar*>(a.utf16()), static_cast<int32_t>(a.size()),
                                 reinterpret_cast<const UChar*>(b.utf16()), static_cast<int32_t>(b.size()), status);
        if (U_SUCCESS(status))
            return static_cast<int>(result);
    }
    // Case breaks ties here too, but digits compare as characters, so "10" sorts before "9" on
    // this path.
    const int folded = a.compare(b, Qt::CaseInsensitive);
    return folded != 0 ? folded : a.compare(b);
}
