/*
 * Test doubles and input helpers shared by the view tests. CFakeSource answers every completion
 * query from public fields that each test fills. CRecordingHost counts or records what the view
 * asks of its window, and CStandInDialogs records call-dialog requests and can write the call back
 * into the view. fnKey and fnType replay input in the editor window's order: a key-down notice
 * that can swallow the key, a before-character notice, the edit itself, and then an
 * after-character notice.
 */
#pragma once

#include "editors/text/ColorEditModel.h"
#include "editors/text/views/PouViewModel.h"
#include "model/VariableTable.h"
#include "pou/PouBase.h"
#include "pou/PouDevice.h"

#include <QMap>
#include <QStringList>
#include <Qt>

#include <map>

// Names the completion offers, given by each test.
class CFakeSource : public ITextCompletionSource {
public:
    QStringList fnInstructionNames() override { return instructions; }
    // QMap::value gives an empty list for an instruction that has no entry, so unknown
    // instructions offer nothing.
    QStringList fnOperandGroup(const QString& inst) override { return groups.value(inst); }
    QStringList fnSecondOperandNames(const QString& inst) override { return seconds.value(inst); }
    QStringList fnRegisterNames(bool bPointers) override { return bPointers ? pointerRegs : registers; }
    QStringList fnAddressNames() override { return addresses; }
    QStringList fnDeclarations(const QString&) override { return declarations; }
    bool fnIsInstReadOnly(const QString& inst) override { return readOnly.contains(inst); }
    QString fnGetInstDataType(const QString& inst) override { return dataTypes.value(inst); }
    QStringList fnLabels() override { return labels; }
    bool fnObjectAttributes(const QString& object, std::vector<stAttr>& out) override {
        if (object != objectName)
            return false;
        out = attrs;
        return true;
    }
    QStringList fnLibraryNames() override { return libraries; }
    // The library name is upper-cased before the lookup, so tests must store the keys of apis in
    // upper case for any spelling of the library to match.
    QStringList fnApiNames(const QString& lib) override { return apis.value(lib.toUpper()); }
    bool fnFindApi(const QString& lib, const QString& api, stApiInfo& info) override {
        // The key is library and API joined by a colon and upper-cased, for example "Lib" and
        // "Api" look up "LIB:API", so apiInfo keys must be written that way.
        const auto it = apiInfo.find((lib + u':' + api).toUpper());
        if (it == apiInfo.end())
            return false;
        info = it->second;
        return true;
    }
    bool fnFindObjFun(const QString& object, const QString& function, stObjFunInfo& info) override {
        // Only the function Move of the configured object is known, and it always answers with
        // Axis, 2 and 1.
        if (object != objectName || function != QLatin1String("Move"))
            return false;
        info = {QStringLiteral("Axis"), 2, 1};
        return true;
    }
    QStringList fnAliasNames() override { return aliases; }
    QStringList fnLocalNames() override { return locals; }
    QStringList fnGlobalNames() override { return globals; }
    bool fnFindVariable(const QString& name, stVarInfo& info) override {
        if (locals.contains(name)) {
            // Locals get an address from their index and type INT, for example the second local
            // becomes DV1.
            info = {true, QStringLiteral("DV%1").arg(locals.indexOf(name)), QStringLiteral("INT")};
            return true;
        }
        if (globals.contains(name)) {
            // Globals are offset by 100 and typed DINT, so the second global becomes DV101, and a
            // name in both lists resolves as a local.
            info = {false, QStringLiteral("DV%1").arg(100 + globals.indexOf(name)), QStringLiteral("DINT")};
            return true;
        }
        return false;
    }

    QStringList instructions, registers, pointerRegs, addresses, declarations, labels, libraries, aliases,
        locals, globals, readOnly;
    QMap<QString, QStringList> groups, seconds, apis;
    QMap<QString, QString> dataTypes;
    QString objectName;
    std::vector<stAttr> attrs;
    std::map<QString, stApiInfo> apiInfo;
};

// What the view asked of its window.
class CRecordingHost : public ITextViewHost {
public:
    void fnPlaceList() override { ++placed; }
    void fnShowList() override { shown = true; }
    void fnHideList() override { shown = false; }
    void fnShowHelpTab() override { ++helpTabs; }
    void fnShowBuildTab() override { ++buildTabs; }
    void fnFindVariable(const QString& word) override { found.append(word); }
    void fnShowGlobalVar(const QString& name) override { globalShown.append(name); }
    void fnAddToMonitor(const QString& text, const QString& address, const QString& type) override {
        monitor.append(text + u'|' + address + u'|' + type);
    }
    void fnTakeFocus() override { ++focus; }
    int placed = 0, helpTabs = 0, buildTabs = 0, focus = 0;
    bool shown = false;
    QStringList found, globalShown, monitor;
};

// The call dialogs' stand-in: records the request and, when it confirms, writes the call as the
// real dialogs do.
class CStandInDialogs : public ITextCallDialogs {
public:
    bool fnRunApiDialog(CPouViewModel& view, const stApiCallRequest& r) override {
        apiRequests.push_back(r);
        if (confirm)
            view.fnInsertApiCallText(r.strLib, r.pApi ? r.pApi->fnGetName() : QString(), answer, trigger);
        return confirm;
    }
    bool fnRunObjFunDialog(CPouViewModel&, const stObjFunCallRequest& r) override {
        objRequests.push_back(r);
        // Object-function requests are only recorded and never write into the view.
        return confirm;
    }
    bool confirm = true;
    stCallArgs answer;
    int trigger = -1;
    std::vector<stApiCallRequest> apiRequests;
    std::vector<stObjFunCallRequest> objRequests;
};

// A device whose breakpoints always apply.
class CMarkDevice : public IPouDevice {
public:
    bool fnApplyBreakpoint() override { return true; }
    CVariableTableBase* fnGetGlobalVarTable() override { return &globals; }
    CVariableTableBase globals;
};

// Keys and characters as the editor window hands them to the model and its parent.
inline void fnKey(CColorEditModel& m, int qtKey, int flags = 0) {
    // A false from the key-down notice means the parent took the key, so neither the edit nor the
    // later notices happen.
    if (!m.fnNotifyParent(CEN_KEYDOWN, qtKey, flags))
        return;
    switch (qtKey) {
    case Qt::Key_Escape:
        // Escape changes no text and reaches the parent only as character 27 after the key-down.
        m.fnNotifyParent(CEN_CHAR_AFTER, 27, flags);
        break;
    case Qt::Key_Backspace:
        m.fnTypeBackspace();
        // Backspace edits first and is reported afterwards as character 8, with no
        // before-character notice.
        m.fnNotifyParent(CEN_CHAR_AFTER, 8, flags);
        break;
    case Qt::Key_Return:
        // Return and Tab get both notices around the edit, so the view can take the list entry
        // before the edit happens.
        m.fnNotifyParent(CEN_CHAR_BEFORE, '\r', flags);
        m.fnTypeEnter();
        m.fnNotifyParent(CEN_CHAR_AFTER, '\r', flags);
        break;
    case Qt::Key_Tab:
        m.fnNotifyParent(CEN_CHAR_BEFORE, '\t', flags);
        m.fnTypeTab();
        m.fnNotifyParent(CEN_CHAR_AFTER, '\t', flags);
        break;
    case Qt::Key_Delete:
        m.fnTypeDelete();
        break;
    default:
        // Every other key, such as the arrows, only moves the caret.
        m.fnMoveCaretByKey(qtKey, false, false);
        break;
    }
}

inline void fnType(CColorEditModel& m, const QString& text) {
    for (QChar c : text) {
        if (!m.fnNotifyParent(CEN_KEYDOWN, c.unicode(), 0))
            continue;
        m.fnNotifyParent(CEN_CHAR_BEFORE, c.unicode(), 0);
        m.fnTypeChar(c);
        m.fnNotifyParent(CEN_CHAR_AFTER, c.unicode(), 0);
    }
}

// The texts of the list's items.
inline QStringList fnItems(const CIntelliListModel& list) {
    QStringList out;
    for (int i = 0; i < list.fnGetItemCount(); ++i)
        out.append(list.fnGetItem(i).strText);
    return out;
}
