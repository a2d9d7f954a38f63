#pragma once

#include <QString>

#include <cstdint>

// Records of the five instruction database files of a drive model.

// One instruction ("INS.csv").
struct tagINS_DB {
    QString strCode;   // CODE: opcode as hexadecimal text
    QString strName;   // NAME: mnemonic, upper case
    QString strAlias;  // ALIAS
    int nGrp = 0;      // GRP: selects the DefineID names of its operands
    int nOp1Grp = 0;   // OP1_GRP: selects the Op1_GRP names of its first operand
    int nRule = 0;     // RULE: operand forms allowed
    int nLength = 0;   // LENGTH: words of a constant first operand
    int nOp2Len = 0;   // OP2_LEN: words of a separate second operand
    int nLevel = 0;    // LEVEL: bit 0 MSM POUs, bit 1 MSM boxes of a ladder
    int nDataType = 0; // DATA_TYPE: 1 INT, 2 DINT, 3 REAL48
    int nReadOnly = 0; // READ_ONLY
};

// One operand name of an instruction group ("DefineID.csv").
struct tagDefineID_DB {
    int nGrp = 0;
    QString strName;
    QString strVal;
    int nOp = 0; // 3 sub-parameter name, 4 second-operand name
    QString strComment;
};

// One first-operand name ("Op1_GRP.csv").
struct tagOP1_GRP_DB {
    int nGrp = 0;
    QString strName;
    QString strVal;
    QString strComment;
};

// One register ("Reg.csv").
struct tagReg_DB {
    int nSNo = 0;
    QString strName;
    int nAddr = 0; // low 4 bits: the register number in the code
    int nSize = 0;
    bool bAsPtr = false;
};

// One label ("Label.csv"; also the assembler's label table).
struct tagLabel_DB {
    QString strName;
    std::int32_t bDeclared = 0;
    int nIdx = 0;
    int nAddr = 0;
};
