#!/usr/bin/env python3
"""Writes the project's reconstructed databases and object classes into data/DB/<model>/.

The rows are the project's own reconstruction (see README.md), not a drive maker's database.
Run it from any folder: python3 data/DB/reconstruct.py
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
MODELS = ["VRKA_K-T", "VRKA_Q7", "VRKA_K-T-W"]

# RULE bits of the assembler's operand encoding.
C8, BITREL, LBL, CX, VX, IND, REG, C4, R4, BITABS, OP2, FIX = (
    0x0001, 0x0004, 0x0008, 0x0010, 0x0020, 0x0040, 0x0080, 0x0100, 0x0200, 0x0800, 0x1000, 0x2000)

SUPPORTED = bytes.fromhex("e2039ffffdfcfffffffbfffffffffffffeffffff0ffe0f00ffff7e0001000000")
def supported(op):
    return (SUPPORTED[op // 8] >> (op % 8)) & 1

# Opcodes whose code words the second pass rewrites, and those the encoding marks; ordinary
# instructions keep clear of both.
FIXUP = {0x09, 0x10, 0x11, 0x12, 0x13, 0x18, 0x49, 0x4A, 0x4B, 0x4C, 0x90, 0x9B, 0xA0, 0x7E, 0x7F, 0xB1}
IGNORE = {0x46, 0x47, 0x49, 0x4A, 0x4B, 0x4C} | set(range(0xC0, 0xCE))

# Operand-2 names by instruction group (DefineID.csv, OP 4).
GRP_COND, GRP_JMPC, GRP_LAUNCH, GRP_TASK, GRP_MATH, GRP_REGSRC = 1, 2, 3, 4, 5, 6
DEFINES = []
for i, n in enumerate(["ALWS", "ON", "OFF", "PLS", "PLF"]):
    DEFINES.append((GRP_COND, n, str(i), 4, "execution condition"))
for i, n in enumerate(["UNC", "Z", "NZ", "GT", "GE", "LT", "LE", "CA", "NC", "EQ", "NE"]):
    DEFINES.append((GRP_JMPC, n, str(i), 4, "jump condition"))
for s in range(4):
    for t in range(5):
        DEFINES.append((GRP_LAUNCH, "S%d_T%d" % (s, t), str(s * 16 + t), 4, "time slot %d task %d" % (s, t)))
for t in range(5):
    DEFINES.append((GRP_TASK, "TASK_%d" % t, str(t), 4, "task %d" % t))
DEFINES.append((GRP_MATH, "POWER", "1", 4, "accumulator to the power of the operand"))

# Registers: pointer registers sit at even addresses (the indirect form keeps ADDR / 2).
REGS = [("AR0", 0, 1, True), ("XAR0", 1, 2, False), ("AR1", 2, 1, True), ("DAR0", 3, 3, False),
        ("AR2", 4, 1, True), ("AR3", 6, 1, True), ("AR4", 8, 1, True), ("AR5", 10, 1, True),
        ("SP", 12, 1, True), ("AL", 14, 1, False), ("ACC", 14, 2, False), ("AH", 15, 1, False)]
for name, addr, _, _ in REGS:
    if name.startswith("AR") or name == "SP":
        DEFINES.append((GRP_REGSRC, "@" + name, str(addr & 0xF), 4, "source register " + name))
        DEFINES.append((GRP_REGSRC, name, str(addr & 0xF), 4, "source register " + name))

# First-operand names: the logic result of a comparison in the accumulator.
OP1_COND = 1
OP1 = []
for i, n in enumerate(["=", "<>", "<", ">", "<=", ">="]):
    for prefix in ("@", ""):
        OP1.append((OP1_COND, prefix + n, "0x%X" % (0xE0 + i), "accumulator compares " + n))

# name: (rule, length, op2_len, grp, op1_grp, data_type, read_only, fixed opcode or None)
INS = {}
def add(names, rule, length=0, op2=0, grp=0, op1grp=0, dt=0, ro=0, code=None):
    for n in names.split():
        INS[n] = (rule, length, op2, grp, op1grp, dt, ro, code)

# Ladder contacts and coils on a bit (operand written "@X0.1").
add("P_LD P_LD_NOT P_AND P_AND_NOT P_OR P_OR_NOT P_LD_P P_LD_F P_AND_P P_AND_F P_OR_P P_OR_F",
    BITABS, ro=1)
add("P_OUT P_SET P_RST P_PLS P_PLF P_OUT_NOT SET_BIT RST_BIT", BITABS)
# Special relays: a bit of SM, or the result of a comparison by name.
add("P_LDSR P_LDSR_N P_ANDSR P_ANDSR_N P_ORSR P_ORSR_N P_LDSR_P P_LDSR_F P_ANDSR_P P_ANDSR_F "
    "P_ORSR_P P_ORSR_F", BITABS | C8, op1grp=OP1_COND, ro=1)
# Timers and counters by their index.
add("P_LDTC P_LDTC_N P_ANDTC P_ANDTC_N P_ORTC P_ORTC_N P_LDTC_P P_LDTC_F P_ANDTC_P P_ANDTC_F "
    "P_ORTC_P P_ORTC_F", CX, length=1, ro=1)
add("P_RST_TC", CX, length=1)
add("P_TIM100MS P_TIM10MS P_CLK P_CNTU P_CNTD", CX | VX | OP2, length=1, op2=1, dt=1)
# Logic stack.
add("P_INV P_NP P_PN P_ANB P_ORB P_XOR_LD P_NOT_LD", 0)
add("P_OUT_TR P_LD_TR", C8)
# Blocks, calls and jumps (the second pass fills in the label addresses).
add("P_JMP", LBL | OP2 | FIX, op2=1, grp=GRP_COND, code=0x11)
add("P_MACRO", LBL | OP2 | FIX, op2=1, grp=GRP_COND, code=0x90)
add("P_MACRO_END", C8)
add("JMP_C", LBL | OP2 | FIX, op2=1, grp=GRP_JMPC, code=0x13)
add("JMP_AL", LBL | OP2 | FIX, length=1, op2=1, code=0xA0)
add("LAUNCH", LBL | OP2 | FIX, op2=1, grp=GRP_LAUNCH, code=0x4C)
add("CALL", LBL | FIX, length=1, code=0x12)
add("ERR_CATCH", LBL | FIX, length=1, code=0x09)
add("RET END", 0)
add("FOR", CX | VX, length=1, dt=1, ro=1)
add("NEXT MCR SRET IRET EI DI FEND", 0)
# Task set-up of the device program.
add("PLC_BEGIN PLC_END PARA_B", C8)
add("SAMP STK_GET STK_FREE PARA_ADD", CX, length=1)
add("SET_SLOT SET_BTASK", C4, grp=GRP_TASK)
# Word stack and registers.
add("PUSH POP", R4)
add("REG_CPYW", R4, grp=GRP_REGSRC)
add("REG_ADDW", REG | OP2, op2=1)
# Arguments of library and object calls.
add("ARG_INW", CX | VX | IND | REG, length=1, dt=1, ro=1)
add("ARG_INL", CX | VX | IND | REG, length=2, dt=2, ro=1)
add("ARG_INF", CX | VX | IND | REG, length=3, dt=3, ro=1)
add("ARG_OUW", VX | IND | REG, length=1, dt=1)
add("ARG_OUL", VX | IND | REG, length=2, dt=2)
add("ARG_OUF", VX | IND | REG, length=3, dt=3)
# A BOOL argument: a bit, an address ("#x"), a stack word or the accumulator's bit.
add("ARG_INB", BITABS | CX | IND | R4, length=1, ro=1)
# BOOL stores and loads always name their bit (",0" after a stack word).
add("ARG_OUB SALB", BITABS | IND | R4 | OP2, length=1, op2=1)
add("LACCB", BITABS | IND | R4 | OP2, length=1, op2=1, ro=1)
add("OBJ_CALL", VX | OP2, op2=2)
# Accumulator.
for w, n in (("W", 1), ("L", 2), ("F", 3)):
    add("LACC%s CMP%s ADD%s SUB%s MUL%s DIV%s" % ((w,) * 6), CX | VX | IND | REG, length=n, dt=n, ro=1)
add("SALW", VX | IND | REG, length=1, dt=1)
add("SACCL", VX | IND | REG, length=2, dt=2)
add("SACCF", VX | IND | REG, length=3, dt=3)
add("MODL", CX | VX | IND | REG, length=2, dt=2, ro=1)
add("MATH_ACC", CX | VX | IND | REG | OP2, length=3, op2=1, grp=GRP_MATH, dt=3, ro=1)
# Stores of constants; the second pass refuses the accumulator as their target.
add("MOVW", VX | IND | REG | OP2 | FIX, length=1, op2=1, dt=1, code=0x7E)
add("MOVL", VX | IND | REG | OP2 | FIX, length=2, op2=2, dt=2, code=0x7F)
add("MOVF", VX | IND | REG | OP2 | FIX, length=3, op2=3, dt=3, code=0xB1)

def assign_opcodes():
    fixed = {n: v[7] for n, v in INS.items() if v[7] is not None}
    pool = [op for op in range(256) if supported(op) and op not in FIXUP and op not in IGNORE]
    pool = [op for op in pool if op not in fixed.values()]
    out, i = {}, 0
    for n in INS:
        if n in fixed:
            out[n] = fixed[n]
        else:
            out[n] = pool[i]
            i += 1
    return out

def check(codes):
    for n, (rule, *_rest) in INS.items():
        op = codes[n]
        assert supported(op), n
        assert bool(rule & FIX) == (op in FIXUP), n
        if op in {0x09, 0x10, 0x11, 0x12, 0x13, 0x18, 0x49, 0x4B, 0x4C, 0x90, 0xA0}:
            assert rule & LBL, n
    assert len(set(codes.values())) == len(codes)

# CODE is written as the download asks for an opcode's name ("0X%X"), so that its report of an
# instruction the drive does not support can name it.
# Aliases the Structured Text editor offers (text_alias.csv).
TEXT_ALIASES = [("TRUE", "1"), ("FALSE", "0"), ("ON", "1"), ("OFF", "0")]

# Default bit comments of the device's areas (Relay<area>Cmt.csv): row r describes word r, the
# columns B0 to B15 name its bits. Each text also becomes a system variable of that name, so every
# text is an identifier that is no address. The MV words 0, 20 and 40 hold the status of axes 1
# to 3 (a device suffixes their names with _1, _2 and _3); the Q7 has one axis.
AXIS_BITS = ["SERVO_READY", "SERVO_ON", "IN_POSITION", "HOME_DONE", "AXIS_BUSY", "AXIS_ALARM",
             "LIMIT_POS", "LIMIT_NEG", "TORQUE_LIMITED", "ZERO_SPEED", "SPEED_REACHED"]
SM_BITS = ["SYS_ALWAYS_ON", "SYS_ALWAYS_OFF", "SYS_FIRST_SCAN", "SYS_CLOCK_10MS", "SYS_CLOCK_100MS",
           "SYS_CLOCK_1S", "SYS_CARRY", "SYS_ZERO", "SYS_NEGATIVE", "SYS_OVERFLOW", "SYS_DIV_ZERO",
           "SYS_STACK_ERROR", "SYS_WATCHDOG"]

def comment_rows(words):
    """words: {word: [bit texts]} -> rows of the comment table up to the last word named."""
    rows = []
    for w in range(max(words) + 1 if words else 0):
        bits = words.get(w, [])
        rows.append(["%d" % w] + bits + [""] * (16 - len(bits)))
    return rows

def relay_comments(model):
    axes = 1 if model == "VRKA_Q7" else 3
    inputs = 8 if model == "VRKA_Q7" else 16
    outputs = 8 if model == "VRKA_Q7" else 12
    mv = {20 * a: AXIS_BITS for a in range(axes)}
    sm = {0: SM_BITS}
    x = {w: ["DI%d" % (16 * w + b + 1) for b in range(min(16, inputs - 16 * w))] for w in range((inputs + 15) // 16)}
    y = {w: ["DO%d" % (16 * w + b + 1) for b in range(min(16, outputs - 16 * w))] for w in range((outputs + 15) // 16)}
    return {"RelayMVCmt.csv": mv, "RelaySMCmt.csv": sm, "RelayXCmt.csv": x, "RelayYCmt.csv": y}

# Object classes (Class*.csv, UTF-16 with a byte-order mark). The first four words of every object
# hold its class ID, VERSION, SIZE and function count, so attributes start at offset 4. PrObj is
# the object of a PR table: its procedure calls setPrIdx and decodeCall and reads PrIdx, and the
# build configures it with configMemory(rows, columns, entries, PR array, function table).
# Axis_Cls is an axis object; its function Calc has the parameters of the object-call example.
# (id, name, size, version, attributes [(name, offset, type, attr, comment)],
#  functions [(name, id, comment, parameters [(name, type, kind, named values [(name, value, rist)])])])
CLASSES = [
    (1, "PrObj", 10, 1,
     [("PrIdx", 4, "INT", 0, "index of the PR being run"),
      ("Rows", 5, "INT", 0, "PR count"),
      ("Cols", 6, "INT", 0, "parameter count"),
      ("TblPtr", 7, "INT", 0, "address of the PR array"),
      ("FunPtr", 8, "INT", 0, "address of the function table")],
     [("setPrIdx", 1, "selects the PR to run", [("idx", "INT", "VAR_IN", [])]),
      ("decodeCall", 2, "runs one step of the selected PR", []),
      ("configMemory", 3, "binds the PR array and the function table",
       [("rows", "INT", "VAR_IN", []), ("cols", "INT", "VAR_IN", []), ("count", "INT", "VAR_IN", []),
        ("table", "DINT", "VAR_IN_OUT", []), ("funTable", "INT", "VAR_IN_OUT", [])])]),
    (3, "Axis_Cls", 12, 1,
     [("Pos", 4, "DINT", 2, "target position"),
      ("Vel", 6, "DINT", 2, "speed"),
      ("Mode", 8, "INT", 2, "move mode"),
      ("Gain", 9, "REAL48", 2, "gain")],
     [("MoveAbs", 1, "moves to a position",
       [("pos", "DINT", "VAR_IN", []), ("vel", "DINT", "VAR_IN", []),
        ("mode", "INT", "VAR_IN", [("ABS", 0, [0]), ("REL", 1, [1, 2])])]),
      ("Calc", 2, "computes a result",
       [("x", "INT", "VAR_IN", []), ("y", "DINT", "VAR_IN", []), ("r", "REAL48", "VAR_OUT", []),
        ("p", "INT", "VAR_IN_OUT", [])]),
      ("Stop", 3, "stops the axis", []),
      ("GetPos", 4, "reads the position", [("pos", "DINT", "VAR_OUT", [])])]),
]

def write_wide(path, header, rows):
    text = header + "\r\n" + "".join(",".join(str(x) for x in r) + "\r\n" for r in rows)
    with open(path, "wb") as f:
        f.write(text.encode("utf-16"))

def write_classes(d):
    cls, attrs, funs, pars, exts, rists = [], [], [], [], [], []
    fun_key = par_key = ext_key = 0
    for cid, name, size, version, attributes, functions in CLASSES:
        cls.append((cid, name, size, version))
        for a in attributes:
            attrs.append((cid, a[0], a[1], a[2], a[3], a[4]))
        for fname, fid, cmt, params in functions:
            fun_key += 1
            funs.append((cid, fname, cmt, fid, fun_key))
            for pname, ptype, kind, values in params:
                par_key += 1
                pars.append((fun_key, pname, ptype, kind, par_key))
                for vname, value, rist in values:
                    ext_key += 1
                    exts.append((par_key, vname, value, ext_key))
                    rists.extend((ext_key, r) for r in rist)
    write_wide(os.path.join(d, "Class.csv"), "ID,NAME,SIZE,VERSION", cls)
    write_wide(os.path.join(d, "Class_ATTR.csv"), "REF_ID,NAME,OFFSET,DATA_TYPE,ATTR,CMT", attrs)
    write_wide(os.path.join(d, "Class_FUN.csv"), "REF_ID,NAME,CMT,ID,KEY", funs)
    write_wide(os.path.join(d, "Class_FUN_ATTR.csv"), "REF_ID,NAME,DATA_TYPE,TYPE,KEY", pars)
    write_wide(os.path.join(d, "Class_FUN_ATTR_EXT.csv"), "REF_ID,NAME,VALUE,KEY", exts)
    write_wide(os.path.join(d, "Class_FUN_ATTR_RIST.csv"), "REF_ID,RIST", rists)

def write(path, header, rows):
    # The first row names the columns; every further row is one record.
    with open(path, "w", newline="\n") as f:
        f.write(header + "\n")
        for r in rows:
            f.write(",".join(str(x) for x in r) + "\n")

def main():
    codes = assign_opcodes()
    check(codes)
    for model in MODELS:
        d = os.path.join(HERE, model)
        os.makedirs(d, exist_ok=True)
        write(os.path.join(d, "INS.csv"),
              "CODE,NAME,ALIAS,GRP,OP1_GRP,RULE,LENGTH,OP2_LEN,LEVEL,DATA_TYPE,READ_ONLY",
              [("0X%X" % codes[n], n, "", v[3], v[4], v[0], v[1], v[2], 3, v[5], v[6]) for n, v in INS.items()])
        write(os.path.join(d, "DefineID.csv"), "GRP,NAME,VAL,OP,COMMENT", DEFINES)
        write(os.path.join(d, "Op1_GRP.csv"), "GRP,NAME,VAL,COMMENT", OP1)
        write(os.path.join(d, "Reg.csv"), "S_NO,NAME,ADDR,SIZE,AS_PTR",
              [(i + 1, n, a, s, "TRUE" if p else "FALSE") for i, (n, a, s, p) in enumerate(REGS)])
        write(os.path.join(d, "Label.csv"), "NAME,DECLARED,IDX,ADDR", [])
        write(os.path.join(d, "text_alias.csv"), "NAME,VAL", TEXT_ALIASES)
        for name, words in relay_comments(model).items():
            write(os.path.join(d, name), "WORD," + ",".join("B%d" % b for b in range(16)), comment_rows(words))
        write_classes(d)
    print("%d instructions, %d operand-2 names, %d registers" % (len(INS), len(DEFINES), len(REGS)))

if __name__ == "__main__":
    main()
