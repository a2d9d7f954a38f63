#pragma once

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <memory>
#include <vector>

// The in-memory tree behind CStorage and CStream, shared by the storage layer and the
// compound file reader.
namespace storage_detail {
struct StreamNode {
    QByteArray data;
};
struct StorageNode {
    struct Child {
        QString name;
        std::shared_ptr<StorageNode> storage; // set for a storage
        std::shared_ptr<StreamNode> stream;   // set for a stream
    };
    std::vector<Child> children;

    Child* find(const QString& name) {
        for (Child& c : children)
            if (c.name.compare(name, Qt::CaseInsensitive) == 0)
                return &c;
        return nullptr;
    }
};

// A name of the list that another one equals but for letter case, as find() compares them; null
// when all differ. Sorts the list.
inline const QString* fnRepeatedName(std::vector<const QString*>& names) {
    const auto less = [](const QString* a, const QString* b) { return a->compare(*b, Qt::CaseInsensitive) < 0; };
    std::sort(names.begin(), names.end(), less);
    for (size_t i = 1; i < names.size(); ++i)
        if (names[i - 1]->compare(*names[i], Qt::CaseInsensitive) == 0)
            return names[i];
    return nullptr;
}
} // namespace storage_detail
