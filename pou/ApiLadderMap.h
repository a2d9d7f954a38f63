#pragma once

#include "ladder/LadderApiMap.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class CAPI_Mgr;

// The API boxes of one ladder: each box names an entry by its index (from 1); an entry holds the
// call (library, API, argument texts, task, condition) and, derived from the API item through a
// library manager, the names and types of the item's parameters.
//
// Streams in the ladder's storage: "API_StringMap" (index, condition, API, library without '*',
// the input, output and in-out arguments), "API_StringMapExt" (index, task) and "API_InfoMap"
// (table size, record count). The derived names and types are never stored.
class CAPI_LadderMap : public ILadderApiMap {
public:
    static constexpr int GROW_STEP = 15;
    static constexpr int INIT_SIZE = 200;
    static constexpr int SIZE_LIMIT = 4096;

    struct tagApiCall {
        QString strLib;
        QString strApi; // empty: a free entry
        QStringList inArgs;
        QStringList outArgs;
        QStringList inOutArgs;
        QStringList inNames;
        QStringList outNames;
        QStringList inOutNames;
        QStringList inTypes;
        QStringList outTypes;
        QStringList inOutTypes;
        int nTask = -1;
        int nCondition = 0;
    };
    using Collect = std::function<void()>;

    // An empty map (the ladder clipboard's starts so); fnInit gives it its entries.
    CAPI_LadderMap() = default;
    // Size 200 with every entry free; the collect operation frees the entries no box names.
    bool fnInit(Collect collect);

    // --- what the ladder asks --------------------------------------------------------------
    int fnGetSize() const override { return static_cast<int>(m_entries.size()); }
    bool fnGetCallNames(int index, QString& library, QString& api) const override;
    void fnSetCallNames(int index, const QString& library, const QString& api) override;
    int fnGetCallCondition(int index) const override;
    int fnGetCallTask(int index) const override;
    bool fnGetCallArgs(int index, QStringList& inputs, QStringList& outputs,
                       QStringList& inOuts) const override;
    void fnFreeEntry(int index) override;
    // A stored index or size that does not fit the table rejects the whole map
    // (LADDER_E_INVALIDDATA) and changes nothing.
    HRESULT fnLoad(CStorage* pStorage) override;
    HRESULT fnSave(CStorage* pStorage) override;

    // --- the table ---------------------------------------------------------------------------
    const tagApiCall* fnGetEntry(int index) const;
    // A free index, growing the table by GROW_STEP up to SIZE_LIMIT; -1 when none can be had.
    int fnGetFreeEntry(bool bCollect);
    // Stores a call; its index, 0 when nothing was stored, negative when the table is full.
    int fnSetEntry(int task, const QString& library, const QString& api, const QStringList& inArgs,
                   const QStringList& outArgs, const QStringList& inOutArgs, int condition, int index,
                   bool bReuse, bool bCollect);

    // The ladder clipboard: this map into the clipboard file; the file into the clipboard map.
    HRESULT fnSaveTemp();
    static HRESULT stFnLoadTemp();
    static CAPI_LadderMap* stFnGetClipboardMap();

    // Makes the maps of new ladders maps of this class (in place of the stand-in that keeps
    // the streams as they are).
    static void stFnInstall();

    const QString& fnGetLoadError() const { return m_strLoadError; }

private:
    // The parameter names and types of an item of the manager.
    static void _fnFillParams(const CAPI_Mgr& mgr, tagApiCall& call);

    std::vector<tagApiCall> m_entries;
    Collect m_collect;
    QString m_strLoadError;
};
