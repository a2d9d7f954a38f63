// libFuzzer target: a variable table's streams "Variable", "VAR_DEF", "VAR_PtrType" and
// "VAR_API_BOOL".

#include "foundation/fuzz/FuzzSupport.h"
#include "model/VariableTable.h"

namespace {

using Table = CVariableTableBase;

// Records of every class, automatic and fixed addresses, retained, arrays, a structure, Chinese
// comments, definition pairs, a pointer type and an API flag.
void fnFill(Table& t) {
    t.fnAddVar(false, QStringLiteral("Start"), CVarType::VT_VAR, false, QStringLiteral("X1.2"),
               QStringLiteral("啟動"), false, QStringLiteral("BOOL"), QString(), QStringLiteral("0"), nullptr,
               0, false, 0.0);
    t.fnAddVar(false, QStringLiteral("Speed"), CVarType::VT_VAR, true, QString(), QString(), true,
               QStringLiteral("INT"), QString(), QStringLiteral("100"), nullptr, 0, false, 0.0);
    t.fnAddVar(false, QStringLiteral("Table"), CVarType::VT_VAR_INPUT, true, QString(),
               QStringLiteral("(*PrTable*)"), false, QStringLiteral("ARRAY [4] OF DINT"), QString(),
               QStringLiteral("1,2,3,4"), nullptr, 0, false, 0.0);
    Table::Var_UserDB* io =
        t.fnAddVar(true, QStringLiteral("Ref"), CVarType::VT_VAR_IN_OUT, true, QString(), QString(), false,
                   QStringLiteral("INT"), QStringLiteral("REAL"), QString(), nullptr, 0, false, 0.0);
    io->defs.fnAddTail(new VAR_DEF(QStringLiteral("LOW"), QStringLiteral("0")));
    io->defs.fnAddTail(new VAR_DEF(QStringLiteral("HIGH"), QStringLiteral("最大")));
    t.fnAddVar(false, QStringLiteral("Out"), CVarType::VT_VAR_OUTPUT, false, QStringLiteral("DV100"),
               QString(), false, QStringLiteral("REAL"), QString(), QStringLiteral("1.5"), nullptr, 0, false,
               0.0);
    // Not saved: a record the save leaves out.
    t.fnAddVar(false, QStringLiteral("Temp"), CVarType::VT_VAR, true, QString(), QString(), false,
               QStringLiteral("INT"), QString(), QString(), nullptr, 0, true, 0.0);
}

QByteArray fnTableTree() {
    Table t;
    fnFill(t);
    return fuzz::fnSavedTree(t);
}

const fuzz::StorageReader<Table>& fnReader() {
    static const fuzz::StorageReader<Table> reader{
        [] { return std::make_unique<Table>(); },
        fnTableTree(),
    };
    return reader;
}

void fnWriteSeeds() {
    fuzz::fnWriteSeed(QStringLiteral("table"), fnTableTree());
    Table empty;
    fuzz::fnWriteSeed(QStringLiteral("empty"), fuzz::fnSavedTree(empty));
    // A table of an older file: only the first stream.
    CStoragePtr root = fuzz::fnTreeFromBytes(fnTableTree());
    CStoragePtr old = CStorage::fnCreateRoot();
    QByteArray variables;
    root->fnReadStream(QStringLiteral("Variable"), variables);
    old->fnWriteStream(QStringLiteral("Variable"), variables);
    fuzz::fnWriteSeed(QStringLiteral("older"), fuzz::fnTreeToBytes(*old));
}

} // namespace

MOVIK_FUZZ_STORAGE_READER(fnReader, fnWriteSeeds)
