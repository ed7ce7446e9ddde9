#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

// The general clipboard as a replaceable seam: data held under named types. Used on the GUI thread.
class Pasteboard {
public:
    virtual ~Pasteboard() = default;

    // The data held under the type; none when the pasteboard holds nothing of that type.
    virtual std::optional<QByteArray> data(const QString& type) const = 0;
    // Clears everything the pasteboard held, then stores the data under the type.
    virtual void replaceContents(const QString& type, const QByteArray& data) = 0;
};

// A pasteboard kept in memory, for tests.
class MemoryPasteboard final : public Pasteboard {
public:
    std::optional<QByteArray> data(const QString& type) const override;
    void replaceContents(const QString& type, const QByteArray& data) override;

    // Adds data under a type beside what is held, as another program offering several types would.
    void addData(const QString& type, const QByteArray& data) { m_items.insert(type, data); }
    QStringList types() const { return m_items.keys(); }

private:
    QMap<QString, QByteArray> m_items;
};
