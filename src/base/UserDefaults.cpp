/*
 * Converts stored variants to typed preferences and provides a QSettings store and an in-memory
 * one. The typed getters rely only on value(), so both stores convert alike. Each store guards its
 * data with its own mutex and announces a change after releasing it. A separate mutex guards the
 * replaceable standard instance.
 */
#include "UserDefaults.h"

#include "UserDefaultsNotifier.h"

#include <QMutex>
#include <QSettings>

namespace {

// Guards the standardInstance pointer only; calls on the store itself rely on that store's mutex.
QMutex standardMutex;
std::shared_ptr<UserDefaults> standardInstance;

} // namespace

bool UserDefaults::boolValue(const QString& key, bool fallback) const
{
    const QVariant stored = value(key);
    if (!stored.isValid())
        return fallback;
    // INI files hand booleans back as text, and QVariant would turn any non-empty text except "0"
    // and "false" into true. Here " TRUE " gives true, while "maybe" gives the fallback.
    if (stored.typeId() == QMetaType::QString) {
        const QString text = stored.toString().trimmed().toLower();
        if (text == QLatin1String("true") || text == QLatin1String("1"))
            return true;
        if (text == QLatin1String("false") || text == QLatin1String("0"))
            return false;
        return fallback;
    }
    return stored.toBool();
}

qint64 UserDefaults::integer(const QString& key) const
{
    const QVariant stored = value(key);
    if (!stored.isValid())
        return 0;
    if (stored.typeId() == QMetaType::Bool)
        return stored.toBool() ? 1 : 0;
    bool ok = false;
    const qint64 number = stored.toLongLong(&ok);
    // Text that holds a number still converts, so "42" gives 42 and "abc" gives 0.
    return ok ? number : 0;
}

double UserDefaults::doubleValue(const QString& key, double fallback) const
{
    const QVariant stored = value(key);
    if (!stored.isValid())
        return fallback;
    bool ok = false;
    const double number = stored.toDouble(&ok);
    return ok ? number : fallback;
}

QString UserDefaults::string(const QString& key) const
{
    const QVariant stored = value(key);
    return stored.isValid() ? stored.toString() : QString();
}

QByteArray UserDefaults::data(const QString& key) const
{
    const QVariant stored = value(key);
    return stored.isValid() ? stored.toByteArray() : QByteArray();
}

UserDefaults& UserDefaults::standard()
{
    QMutexLocker lock(&standardMutex);
    // Created on first use, and again after setStandard(nullptr). The lock keeps two threads from
    // each creating one.
    if (!standardInstance)
        standardInstance = std::make_shared<SettingsUserDefaults>();
    return *standardInstance;
}

void UserDefaults::setStandard(std::shared_ptr<UserDefaults> defaults)
{
    QMutexLocker lock(&standardMutex);
    standardInstance = std::move(defaults);
}

struct SettingsUserDefaults::Private {
    // One QSettings object is not safe to use from several threads at once.
    mutable QMutex mutex;
    std::unique_ptr<QSettings> settings;
};

SettingsUserDefaults::SettingsUserDefaults() : d(std::make_unique<Private>())
{
    d->settings = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                              QStringLiteral("Vellumtide"), QStringLiteral("VellumtideManager"));
}

SettingsUserDefaults::SettingsUserDefaults(const QString& iniPath) : d(std::make_unique<Private>())
{
    d->settings = std::make_unique<QSettings>(iniPath, QSettings::IniFormat);
}

// Defined here because unique_ptr needs the complete Private type to destroy it.
SettingsUserDefaults::~SettingsUserDefaults() = default;

QVariant SettingsUserDefaults::value(const QString& key) const
{
    QMutexLocker lock(&d->mutex);
    return d->settings->value(key);
}

void SettingsUserDefaults::setValue(const QString& key, const QVariant& value)
{
    {
        QMutexLocker lock(&d->mutex);
        d->settings->setValue(key, value);
    }
    // Announced outside the lock: a directly connected slot may read this store at once, and the
    // mutex is not recursive, so holding it would deadlock. Setting an unchanged value is
    // announced too.
    UserDefaultsNotifier::shared().announce(key);
}

void SettingsUserDefaults::remove(const QString& key)
{
    {
        QMutexLocker lock(&d->mutex);
        d->settings->remove(key);
    }
    UserDefaultsNotifier::shared().announce(key);
}

QVariant MemoryUserDefaults::value(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    // A missing key yields an invalid QVariant, which contains() and the typed getters take as
    // absent.
    return m_values.value(key);
}

void MemoryUserDefaults::setValue(const QString& key, const QVariant& value)
{
    {
        QMutexLocker lock(&m_mutex);
        m_values.insert(key, value);
    }
    UserDefaultsNotifier::shared().announce(key);
}

void MemoryUserDefaults::remove(const QString& key)
{
    {
        QMutexLocker lock(&m_mutex);
        m_values.remove(key);
    }
    // Sent even if the key was not present, and after unlocking, as in SettingsUserDefaults.
    UserDefaultsNotifier::shared().announce(key);
}
