#pragma once

#include <QObject>
#include <QString>

// Tells the process which user default was just written or removed, so open views can follow a
// preference without restarting. Every UserDefaults store announces its writes here.
class UserDefaultsNotifier final : public QObject {
    Q_OBJECT
public:
    static UserDefaultsNotifier& shared();

    void announce(const QString& key) { emit changed(key); }

signals:
    void changed(const QString& key);

private:
    UserDefaultsNotifier() = default;
};
