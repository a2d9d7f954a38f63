#pragma once

#include "foundation/HResult.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CLadder;
class CStorage;

// The condition mode of an API box as the ladder compiler reads it (0 ALWS, 1 ON, 2 OFF, 3 PLS,
// 4 PLF) from the condition stored in its API map entry (the index of the dialog's choice ON,
// PLS, PLF); -1 for a stored value that is none of the three.
int fnGetApiCallMode(int condition);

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
    // The execution condition chosen for the call: the index of its choice ON, PLS, PLF (0-2).
    virtual int fnGetCallCondition(int /*index*/) const { return 0; }
    // The task that a launched call runs in; -1 for a plain call.
    virtual int fnGetCallTask(int /*index*/) const { return -1; }
    // The argument texts of the call's inputs, outputs and in-outs; false for no entry.
    virtual bool fnGetCallArgs(int /*index*/, QStringList& /*inputs*/, QStringList& /*outputs*/,
                               QStringList& /*inOuts*/) const {
        return false;
    }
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
