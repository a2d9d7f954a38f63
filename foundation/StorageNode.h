#pragma once

#include <QByteArray>
#include <QString>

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
} // namespace storage_detail
