#pragma once

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

// The in-memory tree behind CStorage and CStream, shared by the storage layer and the
// compound file reader.
namespace storage_detail {
struct StreamNode {
    // The bytes. A stream read from a file is a view into the file's buffer where its sectors
    // lie one after the other; `backing` then holds that buffer, and the first write gives the
    // stream bytes of its own (a view always detaches before it changes).
    QByteArray data;
    QByteArray backing;

    // The bytes as a value that may outlive the node.
    QByteArray fnOwnedCopy() const {
        return backing.isNull() ? data : QByteArray(data.constData(), data.size());
    }
    // Called after every change of `data`: the view, if there was one, is gone.
    void fnDropBacking() { backing = QByteArray(); }
};
// Two names of the same length, compared as QString compares them ignoring letter case. Plain
// ASCII (nearly always the whole name) folds A-Z to a-z and nothing else; a unit beyond ASCII
// may fold onto an ASCII one (the Kelvin sign onto "k"), so such a pair is left to QString.
inline bool fnSameNameIgnoringCase(const QString& a, const QString& b) {
    const QChar* x = a.constData();
    const QChar* y = b.constData();
    for (qsizetype i = 0, n = a.size(); i < n; ++i) {
        const char16_t u = x[i].unicode(), v = y[i].unicode();
        if (u >= 0x80 || v >= 0x80)
            return a.compare(b, Qt::CaseInsensitive) == 0;
        if (u == v)
            continue;
        const char16_t lu = u >= u'A' && u <= u'Z' ? static_cast<char16_t>(u + 32) : u;
        const char16_t lv = v >= u'A' && v <= u'Z' ? static_cast<char16_t>(v + 32) : v;
        if (lu != lv)
            return false;
    }
    return true;
}

struct StorageNode {
    struct Child {
        QString name;
        std::shared_ptr<StorageNode> storage; // set for a storage
        std::shared_ptr<StreamNode> stream;   // set for a stream
    };
    std::vector<Child> children;

    // The names of one storage differ in more than letter case, so the child spelt exactly as
    // asked (what a reader asks for nearly always) is the one; only when none is, letter case is
    // ignored. Names that differ in length never match: the comparison folds unit by unit.
    Child* find(const QString& name) {
        // Compared as bytes: the lookups of a load are many and their names short.
        const qsizetype n = name.size();
        for (Child& c : children)
            if (c.name.size() == n && std::memcmp(c.name.constData(), name.constData(),
                                                  static_cast<size_t>(n) * sizeof(QChar)) == 0)
                return &c;
        for (Child& c : children)
            if (c.name.size() == name.size() && fnSameNameIgnoringCase(c.name, name))
                return &c;
        return nullptr;
    }
};

// A name of the list that another one equals but for letter case, as find() compares them; null
// when all differ. May sort the list.
inline const QString* fnRepeatedName(std::vector<const QString*>& names) {
    // The few names a storage nearly always holds are compared pair by pair: names that differ
    // in length never match, so most pairs cost one comparison of sizes.
    if (names.size() <= 16) {
        for (size_t j = 1; j < names.size(); ++j)
            for (size_t i = 0; i < j; ++i)
                if (names[i]->size() == names[j]->size() && fnSameNameIgnoringCase(*names[i], *names[j]))
                    return names[j];
        return nullptr;
    }
    // Names of plain ASCII (nearly always all of them) are compared by a hash of their lower-case
    // form: ASCII letters fold to ASCII lower case and nothing else of ASCII changes, so names
    // equal but for case hash alike, and only names of one hash are compared. Another name may
    // fold onto an ASCII one (the Kelvin sign onto "k"): then all are compared as find() does.
    const auto ascii = [](const QString* s) {
        for (QChar c : *s)
            if (c.unicode() >= 0x80)
                return false;
        return true;
    };
    if (std::all_of(names.begin(), names.end(), ascii)) {
        std::vector<std::pair<std::uint64_t, const QString*>> hashed;
        hashed.reserve(names.size());
        for (const QString* s : names) {
            std::uint64_t h = 0xCBF29CE484222325ull;
            for (QChar c : *s) {
                const char16_t u = c.unicode();
                h = (h ^ (u >= u'A' && u <= u'Z' ? static_cast<char16_t>(u + 32) : u)) * 0x100000001B3ull;
            }
            hashed.emplace_back(h, s);
        }
        std::sort(hashed.begin(), hashed.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < hashed.size();) {
            size_t end = i + 1;
            while (end < hashed.size() && hashed[end].first == hashed[i].first)
                ++end;
            for (size_t k = i + 1; k < end; ++k)
                for (size_t j = i; j < k; ++j)
                    if (hashed[j].second->size() == hashed[k].second->size() &&
                        fnSameNameIgnoringCase(*hashed[j].second, *hashed[k].second))
                        return hashed[k].second;
            i = end;
        }
        return nullptr;
    }
    const auto less = [](const QString* a, const QString* b) {
        return a->compare(*b, Qt::CaseInsensitive) < 0;
    };
    std::sort(names.begin(), names.end(), less);
    for (size_t i = 1; i < names.size(); ++i)
        if (names[i - 1]->compare(*names[i], Qt::CaseInsensitive) == 0)
            return names[i];
    return nullptr;
}
} // namespace storage_detail
