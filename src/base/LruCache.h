#pragma once

#include <QHash>
#include <QtGlobal>

#include <list>
#include <mutex>
#include <optional>
#include <utility>

// A thread-safe memory cache that keeps at most `countLimit` entries whose costs add up to at most
// `costLimit`; the least recently used entries leave first. A limit of 0 means no limit. Values are
// handed out by copy, so they should be cheap to copy (implicitly shared or shared pointers).
template <typename Key, typename Value>
class LruCache {
public:
    LruCache(qsizetype countLimit, qint64 costLimit) : m_countLimit(countLimit), m_costLimit(costLimit) {}
    LruCache(const LruCache&) = delete;
    LruCache& operator=(const LruCache&) = delete;

    // The value under `key`, which becomes the most recently used entry.
    std::optional<Value> object(const Key& key)
    {
        std::lock_guard guard(m_lock);
        const auto found = m_index.constFind(key);
        if (found == m_index.cend())
            return std::nullopt;
        m_order.splice(m_order.begin(), m_order, *found);
        return (*found)->value;
    }

    // Stores `value` as the most recently used entry, replacing an entry with the same key, then
    // evicts from the least recently used end until both limits hold. An entry that alone costs
    // more than the cost limit is not kept.
    void insert(const Key& key, Value value, qint64 cost)
    {
        std::lock_guard guard(m_lock);
        removeLocked(key);
        if (m_costLimit > 0 && cost > m_costLimit)
            return;
        m_order.push_front(Node{key, std::move(value), cost});
        m_index.insert(key, m_order.begin());
        m_totalCost += cost;
        while (!m_order.empty()
               && ((m_countLimit > 0 && m_order.size() > static_cast<size_t>(m_countLimit))
                   || (m_costLimit > 0 && m_totalCost > m_costLimit)))
            removeLocked(m_order.back().key);
    }

    void remove(const Key& key)
    {
        std::lock_guard guard(m_lock);
        removeLocked(key);
    }

    void clear()
    {
        std::lock_guard guard(m_lock);
        m_order.clear();
        m_index.clear();
        m_totalCost = 0;
    }

    qsizetype count() const
    {
        std::lock_guard guard(m_lock);
        return static_cast<qsizetype>(m_order.size());
    }

    qint64 totalCost() const
    {
        std::lock_guard guard(m_lock);
        return m_totalCost;
    }

    qsizetype countLimit() const { return m_countLimit; }
    qint64 costLimit() const { return m_costLimit; }

private:
    struct Node {
        Key key;
        Value value;
        qint64 cost = 0;
    };
    using Iterator = typename std::list<Node>::iterator;

    void removeLocked(const Key& key)
    {
        const auto found = m_index.find(key);
        if (found == m_index.end())
            return;
        m_totalCost -= (*found)->cost;
        m_order.erase(*found);
        m_index.erase(found);
    }

    const qsizetype m_countLimit;
    const qint64 m_costLimit;
    mutable std::mutex m_lock;
    std::list<Node> m_order; // most recently used first
    QHash<Key, Iterator> m_index;
    qint64 m_totalCost = 0;
};
