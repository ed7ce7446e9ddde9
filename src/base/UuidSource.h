#pragma once

#include <QUuid>

// Makes new identifiers; replaceable in tests.
class UuidSource {
public:
    virtual ~UuidSource() = default;
    virtual QUuid make() = 0;

    // Random version-4 identifiers.
    static UuidSource& system();
};

class RandomUuidSource final : public UuidSource {
public:
    QUuid make() override { return QUuid::createUuid(); }
};

// 00000000-0000-0000-0000-000000000001, ...002, and so on.
class SequentialUuidSource final : public UuidSource {
public:
    QUuid make() override;

private:
    quint64 m_next = 1;
};
