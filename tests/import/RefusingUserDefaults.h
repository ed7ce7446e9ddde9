#pragma once

#include "base/StoredJson.h"
#include "base/UserDefaults.h"

// User defaults in memory that refuse every write with a sentence while `refuse` is set.
class RefusingUserDefaults final : public UserDefaults {
public:
    QVariant value(const QString& key) const override { return m_values.value(key); }
    void setValue(const QString& key, const QVariant& value) override
    {
        if (refuse)
            throw JsonError(QStringLiteral("The preferences could not be written."));
        m_values.setValue(key, value);
    }
    void remove(const QString& key) override { m_values.remove(key); }

    bool refuse = false;

private:
    MemoryUserDefaults m_values;
};
