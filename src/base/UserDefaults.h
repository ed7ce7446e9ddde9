#pragma once

#include <QByteArray>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QVariant>

#include <memory>

// Small typed store of user preferences. The standard instance is backed by QSettings and can be
// replaced (for example with MemoryUserDefaults in tests).
// Every write and removal is announced through UserDefaultsNotifier. Both stores may be read and
// written from several threads at once (render work reads preferences off the interface's thread).
class UserDefaults {
public:
    virtual ~UserDefaults() = default;

    // An invalid QVariant when the key is missing.
    virtual QVariant value(const QString& key) const = 0;
    virtual void setValue(const QString& key, const QVariant& value) = 0;
    virtual void remove(const QString& key) = 0;

    bool contains(const QString& key) const { return value(key).isValid(); }
    // Missing or unreadable values give the fallback.
    bool boolValue(const QString& key, bool fallback = false) const;
    // Missing or non-integer values give 0.
    qint64 integer(const QString& key) const;
    // Missing or non-numeric values give the fallback.
    double doubleValue(const QString& key, double fallback = 0) const;
    QString string(const QString& key) const;
    QByteArray data(const QString& key) const;

    static UserDefaults& standard();
    // Replaces the standard instance; nullptr restores the QSettings-backed one.
    static void setStandard(std::shared_ptr<UserDefaults> defaults);
};

// Backed by QSettings under the application's organisation and name.
class SettingsUserDefaults final : public UserDefaults {
public:
    SettingsUserDefaults();
    // A store in the given INI file (used by tests and tools).
    explicit SettingsUserDefaults(const QString& iniPath);
    ~SettingsUserDefaults() override;

    QVariant value(const QString& key) const override;
    void setValue(const QString& key, const QVariant& value) override;
    void remove(const QString& key) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

class MemoryUserDefaults final : public UserDefaults {
public:
    QVariant value(const QString& key) const override;
    void setValue(const QString& key, const QVariant& value) override;
    void remove(const QString& key) override;

private:
    mutable QMutex m_mutex;
    QMap<QString, QVariant> m_values;
};
