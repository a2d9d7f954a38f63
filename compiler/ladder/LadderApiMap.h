#pragma once

#include "foundation/HResult.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class CLadder;
class CStorage;

// What a ladder needs of its API map (the library calls placed as API boxes): entries by their
// 1-based index with their library and API names, and the map's own streams in the ladder's
// storage. The library subsystem supplies the full map through stFnSetFactory.
class ILadderApiMap {
public:
    virtual ~ILadderApiMap() = default;
    virtual int fnGetSize() const = 0;
    // False for index 0, an index not below the size, or a free entry.
    virtual bool fnGetCallNames(int index, QString& library, QString& api) const = 0;
    virtual void fnSetCallNames(int index, const QString& library, const QString& api) = 0;
    // Frees an entry that no API box names any more (its API name becomes "").
    virtual void fnFreeEntry(int index) = 0;
    virtual HRESULT fnLoad(CStorage* pStorage) = 0;
    virtual HRESULT fnSave(CStorage* pStorage) = 0;

    using Factory = std::function<std::unique_ptr<ILadderApiMap>(CLadder* pLadder)>;
    // Installs the maker of the maps of new ladders (null restores the stand-in).
    static void stFnSetFactory(Factory factory);
    static std::unique_ptr<ILadderApiMap> stFnCreate(CLadder* pLadder);
};

// The stand-in used until the library subsystem installs its map: it has no entries of its
// own and carries the map's three streams through a load and a save unchanged, so that no
// ladder loses its API boxes' calls.
class CLadderApiStreams : public ILadderApiMap {
public:
    int fnGetSize() const override { return 0; }
    bool fnGetCallNames(int, QString&, QString&) const override { return false; }
    void fnSetCallNames(int, const QString&, const QString&) override {}
    void fnFreeEntry(int) override {}
    HRESULT fnLoad(CStorage* pStorage) override;
    HRESULT fnSave(CStorage* pStorage) override;

private:
    QByteArray m_stringMap;
    QByteArray m_stringMapExt;
    QByteArray m_infoMap;
    bool m_bHasExt = false;
    bool m_bLoaded = false;
};
