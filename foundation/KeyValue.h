/*
 * A thin wrapper over an ordered std::map: fnAddValue keeps the first value for a key and returns
 * false on a repeat, and fnGetValue leaves the output unchanged when the key is absent.
 */
#pragma once

#include <map>

// A table from keys to values: add-if-absent and look-up.
template <typename K, typename V> class CKeyValue {
public:
    virtual ~CKeyValue() = default;

    bool fnAddValue(const K& key, const V& value) { return m_map.emplace(key, value).second; }
    bool fnGetValue(const K& key, V& value) const {
        auto it = m_map.find(key);
        if (it == m_map.end())
            return false;
        value = it->second;
        return true;
    }
    const std::map<K, V>& fnMap() const { return m_map; }
    int fnGetCount() const { return static_cast<int>(m_map.size()); }

protected:
    std::map<K, V> m_map;
};
