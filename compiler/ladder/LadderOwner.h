#pragma once

#include <QString>

class CStringListMap;

// The grid sizes a device gives its ladders.
struct stLadderSize {
    int nRows = 10000;
    int nCellsPerRow = 10;
    int nPLabels = 256;
    int nILabels = 900;
};

// What a ladder needs of the POU that owns it and, through that POU, of its device, its task
// manager, the library manager and the build. The POU implements it; every answer has a
// harmless default so that a ladder without an owner (or a test) still works.
class ILadderOwner {
public:
    virtual ~ILadderOwner() = default;

    // The owner's symbol map: the names that cells refer to by their 12-bit symbol index.
    virtual CStringListMap* fnGetSymbolMap() { return nullptr; }
    // The operand flag word of a name (POU table first, then the device's global table).
    virtual int fnGetOperandFlags(const QString& /*name*/) { return 0; }
    virtual double fnGetVarInitValue(const QString& /*name*/) { return -1; }

    // The device's name-to-address look-up ("" when the name is no variable).
    virtual QString fnGetVarAddress(const QString& /*name*/) { return QString(); }
    // The same look-up that also gives the second text of the device's answer.
    virtual QString fnGetVarAddress(const QString& name, QString& second) {
        second.clear();
        return fnGetVarAddress(name);
    }
    // The comment of a variable (POU table first).
    virtual QString fnGetVarComment(const QString& /*name*/) { return QString(); }
    // The name of the variable declared at an address (POU table first); "" for none.
    virtual QString fnGetVarNameAt(const QString& /*address*/) { return QString(); }
    // The grid row count that the device answers to the collect operations.
    virtual int fnGetDeviceRowCount() { return 10000; }

    // The ladder macro of the owner with exactly this name, null for none.
    virtual ILadderOwner* fnFindLadderMacro(const QString& /*name*/) { return nullptr; }
    // The description in the current user-interface language.
    virtual QString fnGetOwnerDescription() { return QString(); }

    // The owner's trigger entry of an index; false for a free entry or an index outside the table.
    virtual bool fnGetTriggerEntry(int /*index*/, int& /*task*/, QString& /*pouName*/, int& /*mode*/) {
        return false;
    }
    // Registers the POU of that name (found in the task manager) in the task's trigger lists.
    virtual void fnRegisterTrigger(int /*task*/, const QString& /*pouName*/) {}
    // Looks the library item up in the disk library manager and records it as used; false
    // when it is missing.
    virtual bool fnUseApi(const QString& /*library*/, const QString& /*api*/) { return true; }
    // Sets one entry of the build's code-line map.
    virtual void fnSetCodeLine(int /*line*/, int /*first*/, int /*second*/) {}
    // Repaints the owner's open ladder view.
    virtual void fnRepaintView() {}
};
