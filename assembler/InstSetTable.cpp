/*
 * Holds the assembler's instruction tables and the look-ups over them: mnemonic to id, id to
 * entry, machine code to id, and per-mnemonic operand and ladder-element rows. An instruction's id
 * is its index in g_InstTable, and every look-up here takes or returns that index. Length and the
 * 32-bit flag come from a format byte kept in one shared map. That map is filled lazily, for ids
 * 0..104 only, by the first fnGetInstSetMap call after start-up or after fnResetInstSetMap. All
 * searches are linear.
 */
#include "assembler/InstSetTable.h"

#include <QByteArray>

#include <strings.h>

namespace {

// An entry's position is its id: fnGetInstEntry indexes by it, fnFindIlMnemonic returns it, and
// fnGetInstIndexByCode hard-codes ids 0..10 and the span 11..526, so moving an entry changes ids.
// Some names occur twice with different codes, e.g. LD at id 0 with 0x2000 and later with 0x0202;
// a name search finds only the first, while a code search can reach either.
const stInstEntry g_InstTable[kInstTableSize] = {
    {"LD", 0x2000},     {"LDI", 0x3000},        {"AND", 0x4000},       {"ANI", 0x5000},
    {"OR", 0x6000},     {"ORI", 0x7000},        {"OUT", 0xC000},       {"P_SET", 0xD000},
    {"STL", 0xA000},    {"P", 0xB000},          {"I", 0xB800},         {"ANB", 0xFFF8},
    {"ORB", 0xFFF9},    {"MPS", 0xFFFA},        {"MRD", 0xFFFB},       {"MPP", 0xFFFC},
    {"INV", 0xFFFD},    {"NP", 0xFFF1},         {"PN", 0xFFF2},        {"NOP", 0xFFFF},
    {"RET", 0x000E},    {"MC", 0x000A},         {"MCR", 0x000B},       {"END", 0x000F},
    {"P_RST", 0x0007},  {"P_TIM100MS", 0x0003}, {"P_TIM10MS", 0x0004}, {"P_CNTU", 0x0005},
    {"P_CNTD", 0x0006}, {"TRANS*", 0x0008},     {"CJ", 0x0010},        {"CJP", 0x1010},
    {"CALL", 0x0012},   {"CALLP", 0x1012},      {"IRET", 0x0016},      {"EI", 0x0018},
    {"DI", 0x001A},     {"FEND", 0x001C},       {"SRET", 0x0014},      {"FOR", 0x0020},
    {"NEXT", 0x0022},   {"WDT", 0x001E},        {"WDTP", 0x101E},      {"CMP", 0x0024},
    {"CMPP", 0x1024},   {"DCMP", 0x0025},       {"DCMPP", 0x1025},     {"ZCP", 0x0026},
    {"ZCPP", 0x1026},   {"DZCP", 0x0027},       {"DZCPP", 0x1027},     {"MOV", 0x0028},
    {"MOVP", 0x1028},   {"DMOV", 0x0029},       {"DMOVP", 0x1029},     {"MACRO", 0x002B},
    {"API", 0x005F},    {"TRIGGER", 0x00A1},    {"JUMP", 0x00A3},      {"P_OUT_NOT", 0x002F},
    {"P_CLK", 0x0011},  {"P_PLS", 0x0107},      {"P_PLF", 0x0108},     {"LDP", 0x0101},
    {"LDF", 0x0102},    {"ANDP", 0x0103},       {"ANDF", 0x0104},      {"ORP", 0x0105},
    {"ORF", 0x0106},    {"LD=", 0x01D2},        {"LD>", 0x01D0},       {"LD<", 0x01D1},
    {"LD<>", 0x01D3},   {"LD<=", 0x01D4},       {"LD>=", 0x01D5},      {"AND=", 0x01D8},
    {"AND>", 0x01D9},   {"AND<", 0x01DA},       {"AND<>", 0x01DB},     {"AND<=", 0x01DC},
    {"AND>=", 0x01DD},  {"OR=", 0x01E0},        {"OR>", 0x01E1},       {"OR<", 0x01E2},
    {"OR<>", 0x01E3},   {"OR<=", 0x01E4},       {"OR>=", 0x01E5},      {"DLD=", 0x01E8},
    {"DLD>", 0x01E9},   {"DLD<", 0x01EA},       {"DLD<>", 0x01EB},     {"DLD<=", 0x01EC},
    {"DLD>=", 0x01ED},  {"DAND=", 0x01F0},      {"DAND>", 0x01F1},     {"DAND<", 0x01F2},
    {"DAND<>", 0x01F3}, {"DAND<=", 0x01F4},     {"DAND>=", 0x01F5},    {"DOR=", 0x01F8},
    {"DOR>", 0x01F9},   {"DOR<", 0x01FA},       {"DOR<>", 0x01FB},     {"DOR<=", 0x01FC},
    {"DOR>=", 0x01FD},  {"LD&", 0x01BE},        {"DLD&", 0x01BF},      {"LD|", 0x01C0},
    {"DLD|", 0x01C1},   {"LD^", 0x01C2},        {"DLD^", 0x01C3},      {"AND&", 0x01C4},
    {"DAND&", 0x01C5},  {"AND|", 0x01C6},       {"DAND|", 0x01C7},     {"AND^", 0x01C8},
    {"DAND^", 0x01C9},  {"OR&", 0x01CA},        {"DOR&", 0x01CB},      {"OR|", 0x01CC},
    {"DOR|", 0x01CD},   {"OR^", 0x01CE},        {"DOR^", 0x01CF},      {"SMOV", 0x002A},
    {"SMOVP", 0x102A},  {"CML", 0x002C},        {"CMLP", 0x102C},      {"DCML", 0x002D},
    {"DCMLP", 0x102D},  {"BMOV", 0x002E},       {"BMOVP", 0x102E},     {"FMOV", 0x0030},
    {"FMOVP", 0x1030},  {"DFMOV", 0x0031},      {"DFMOVP", 0x1031},    {"XCH", 0x0032},
    {"XCHP", 0x1032},   {"DXCH", 0x0033},       {"DXCHP", 0x1033},     {"BCD", 0x0034},
    {"BCDP", 0x1034},   {"DBCD", 0x0035},       {"DBCDP", 0x1035},     {"BIN", 0x0036},
    {"BINP", 0x1036},   {"DBIN", 0x0037},       {"DBINP", 0x1037},     {"ADD", 0x0038},
    {"ADDP", 0x1038},   {"DADD", 0x0039},       {"DADDP", 0x1039},     {"SUB", 0x003A},
    {"SUBP", 0x103A},   {"DSUB", 0x003B},       {"DSUBP", 0x103B},     {"MUL", 0x003C},
    {"MULP", 0x103C},   {"DMUL", 0x003D},       {"DMULP", 0x103D},     {"DIV", 0x003E},
    {"DIVP", 0x103E},   {"DDIV", 0x003F},       {"DDIVP", 0x103F},     {"INC", 0x0040},
    {"INCP", 0x1040},   {"DINC", 0x0041},       {"DINCP", 0x1041},     {"DEC", 0x0042},
    {"DECP", 0x1042},   {"DDEC", 0x0043},       {"DDECP", 0x1043},     {"WAND", 0x0044},
    {"WANDP", 0x1044},  {"DAND", 0x0045},       {"DANDP", 0x1045},     {"WOR", 0x0046},
    {"WORP", 0x1046},   {"DOR", 0x0047},        {"DORP", 0x1047},      {"WXOR", 0x0048},
    {"WXORP", 0x1048},  {"DXOR", 0x0049},       {"DXORP", 0x1049},     {"NEG", 0x004A},
    {"NEGP", 0x104A},   {"DNEG", 0x004B},       {"DNEGP", 0x104B},     {"ROR", 0x004C},
    {"RORP", 0x104C},   {"DROR", 0x004D},       {"DRORP", 0x104D},     {"ROL", 0x004E},
    {"ROLP", 0x104E},   {"DROL", 0x004F},       {"DROLP", 0x104F},     {"RCR", 0x0050},
    {"RCRP", 0x1050},   {"DRCR", 0x0051},       {"DRCRP", 0x1051},     {"RCL", 0x0052},
    {"RCLP", 0x1052},   {"DRCL", 0x0053},       {"DRCLP", 0x1053},     {"SFTR", 0x0054},
    {"SFTRP", 0x1054},  {"SFTL", 0x0056},       {"SFTLP", 0x1056},     {"WSFR", 0x0058},
    {"WSFRP", 0x1058},  {"WSFL", 0x005A},       {"WSFLP", 0x105A},     {"SFWR", 0x005C},
    {"SFWRP", 0x105C},  {"SFRD", 0x005E},       {"SFRDP", 0x105E},     {"ZRST", 0x0060},
    {"ZRSTP", 0x1060},  {"DECO", 0x0062},       {"DECOP", 0x1062},     {"ENCO", 0x0064},
    {"ENCOP", 0x1064},  {"SUM", 0x0066},        {"SUMP", 0x1066},      {"DSUM", 0x0067},
    {"DSUMP", 0x1067},  {"BON", 0x0068},        {"BONP", 0x1068},      {"DBON", 0x0069},
    {"DBONP", 0x1069},  {"MEAN", 0x006A},       {"MEANP", 0x106A},     {"DMEAN", 0x006B},
    {"DMEANP", 0x106B}, {"ANS", 0x006C},        {"ANR", 0x006E},       {"ANRP", 0x106E},
    {"SQR", 0x0070},    {"SQRP", 0x1070},       {"DSQR", 0x0071},      {"DSQRP", 0x1071},
    {"FLT", 0x0072},    {"FLTP", 0x1072},       {"DFLT", 0x0073},      {"DFLTP", 0x1073},
    {"REF", 0x0074},    {"REFP", 0x1074},       {"REFF", 0x0076},      {"REFFP", 0x1076},
    {"MTR", 0x0078},    {"HSCS", 0x007A},       {"DHSCS", 0x007B},     {"HSCR", 0x007C},
    {"DHSCR", 0x007D},  {"HSZ", 0x007E},        {"DHSZ", 0x007F},      {"SPD", 0x0080},
    {"PLSY", 0x0082},   {"DPLSY", 0x0083},      {"PWM", 0x0084},       {"PLSR", 0x0086},
    {"DPLSR", 0x0087},  {"IST", 0x0088},        {"SER", 0x008A},       {"SERP", 0x108A},
    {"DSER", 0x008B},   {"DSERP", 0x108B},      {"ABSD", 0x008C},      {"DABSD", 0x008D},
    {"INCD", 0x008E},   {"TTMR", 0x0090},       {"STMR", 0x0092},      {"ALT", 0x0094},
    {"ALTP", 0x1094},   {"RAMP", 0x0096},       {"ROTC", 0x0098},      {"SORT", 0x009A},
    {"TKY", 0x009C},    {"DTKY", 0x009D},       {"HKY", 0x009E},       {"DHKY", 0x009F},
    {"DSW", 0x00A0},    {"SEGD", 0x00A2},       {"SEGDP", 0x10A2},     {"SEGL", 0x00A4},
    {"ARWS", 0x00A6},   {"ASC", 0x00A8},        {"PR", 0x00AA},        {"FROM", 0x00AC},
    {"FROMP", 0x10AC},  {"DFROM", 0x00AD},      {"DFROMP", 0x10AD},    {"TO", 0x00AE},
    {"TOP", 0x10AE},    {"DTO", 0x00AF},        {"DTOP", 0x10AF},      {"RS", 0x00B0},
    {"PRUN", 0x00B2},   {"PRUNP", 0x10B2},      {"DPRUN", 0x00B3},     {"DPRUNP", 0x10B3},
    {"ASCI", 0x00B4},   {"ASCIP", 0x10B4},      {"HEX", 0x00B6},       {"HEXP", 0x10B6},
    {"CCD", 0x00B8},    {"CCDP", 0x10B8},       {"VRRD", 0x00BA},      {"VRRDP", 0x10BA},
    {"VRSC", 0x00BC},   {"VRSCP", 0x10BC},      {"ABS", 0x00BE},       {"ABSP", 0x10BE},
    {"DABS", 0x00BF},   {"DABSP", 0x10BF},      {"PID", 0x00C0},       {"PIDP", 0x10C0},
    {"DPID", 0x00C1},   {"MODRD", 0x00C2},      {"MODWR", 0x00C4},     {"FWD", 0x00C6},
    {"REV", 0x00C8},    {"STOP", 0x00CA},       {"RDST", 0x00CC},      {"RSTEF", 0x00CE},
    {"LRC", 0x00D0},    {"LRCP", 0x10D0},       {"CRC", 0x00D2},       {"CRCP", 0x10D2},
    {"SWRD", 0x00D4},   {"SWRDP", 0x10D4},      {"ECMP", 0x00EC},      {"ECMPP", 0x10EC},
    {"DECMP", 0x00ED},  {"DECMPP", 0x10ED},     {"EZCP", 0x00EE},      {"EZCPP", 0x10EE},
    {"DEZCP", 0x00EF},  {"DEZCPP", 0x10EF},     {"DMOVR", 0x00F1},     {"DMOVRP", 0x10F1},
    {"DRAD", 0x00F9},   {"DRADP", 0x10F9},      {"DDEG", 0x00FB},      {"DDEGP", 0x10FB},
    {"EBCD", 0x00FC},   {"EBCDP", 0x10FC},      {"DEBCD", 0x00FD},     {"DEBCDP", 0x10FD},
    {"EBIN", 0x00FE},   {"EBINP", 0x10FE},      {"DEBIN", 0x00FF},     {"DEBINP", 0x10FF},
    {"EADD", 0x0110},   {"EADDP", 0x1110},      {"DEADD", 0x0111},     {"DEADDP", 0x1111},
    {"ESUB", 0x0112},   {"ESUBP", 0x1112},      {"DESUB", 0x0113},     {"DESUBP", 0x1113},
    {"EMUL", 0x0114},   {"EMULP", 0x1114},      {"DEMUL", 0x0115},     {"DEMULP", 0x1115},
    {"EDIV", 0x0116},   {"EDIVP", 0x1116},      {"DEDIV", 0x0117},     {"DEDIVP", 0x1117},
    {"DEXP", 0x0119},   {"DEXPP", 0x1119},      {"DLN", 0x011B},       {"DLNP", 0x111B},
    {"DLOG", 0x011D},   {"DLOGP", 0x111D},      {"ESQR", 0x011E},      {"ESQRP", 0x111E},
    {"DESQR", 0x011F},  {"DESQRP", 0x111F},     {"DPOW", 0x0121},      {"DPOWP", 0x1121},
    {"INT", 0x0122},    {"INTP", 0x1122},       {"DINT", 0x0123},      {"DINTP", 0x1123},
    {"SIN", 0x0124},    {"SINP", 0x1124},       {"DSIN", 0x0125},      {"DSINP", 0x1125},
    {"COS", 0x0126},    {"COSP", 0x1126},       {"DCOS", 0x0127},      {"DCOSP", 0x1127},
    {"TAN", 0x0128},    {"TANP", 0x1128},       {"DTAN", 0x0129},      {"DTANP", 0x1129},
    {"DASIN", 0x012B},  {"DASINP", 0x112B},     {"DACOS", 0x012D},     {"DACOSP", 0x112D},
    {"DATAN", 0x012F},  {"DATANP", 0x112F},     {"DSINH", 0x0131},     {"DSINHP", 0x1131},
    {"DCOSH", 0x0133},  {"DCOSHP", 0x1133},     {"DTANH", 0x0135},     {"DTANHP", 0x1135},
    {"DELAY", 0x013E},  {"DELAYP", 0x113E},     {"RPR", 0x0136},       {"RPRP", 0x1136},
    {"WPR", 0x0138},    {"WPRP", 0x1138},       {"FPID", 0x013A},      {"FPIDP", 0x113A},
    {"FREQ", 0x013C},   {"FREQP", 0x113C},      {"GPWM", 0x0140},      {"FTC", 0x0142},
    {"CVM", 0x0144},    {"SWAP", 0x0146},       {"SWAPP", 0x1146},     {"DSWAP", 0x0147},
    {"DSWAPP", 0x1147}, {"MEMR", 0x0148},       {"MEMRP", 0x1148},     {"DMEMR", 0x0149},
    {"DMEMRP", 0x1149}, {"MEMW", 0x014A},       {"MEMWP", 0x114A},     {"DMEMW", 0x014B},
    {"DMEMWP", 0x114B}, {"MODRW", 0x014C},      {"PWD", 0x014E},       {"RTMU", 0x0150},
    {"RTMD", 0x0152},   {"RAND", 0x0154},       {"RANDP", 0x1154},     {"ABSR", 0x0156},
    {"DABSR", 0x0157},  {"ZRN", 0x0158},        {"DZRN", 0x0159},      {"PLSV", 0x015A},
    {"DPLSV", 0x015B},  {"DRVI", 0x015C},       {"DDRVI", 0x015D},     {"DRVA", 0x015E},
    {"DDRVA", 0x015F},  {"TCMP", 0x0160},       {"TCMPP", 0x1160},     {"TZCP", 0x0162},
    {"TZCPP", 0x1162},  {"TADD", 0x0164},       {"TADDP", 0x1164},     {"TSUB", 0x0166},
    {"TSUBP", 0x1166},  {"TRD", 0x016A},        {"TRDP", 0x116A},      {"TWR", 0x016C},
    {"TWRP", 0x116C},   {"HOUR", 0x0170},       {"DHOUR", 0x0171},     {"GRY", 0x0172},
    {"GRYP", 0x1172},   {"DGRY", 0x0173},       {"DGRYP", 0x1173},     {"GBIN", 0x0174},
    {"GBINP", 0x1174},  {"DGBIN", 0x0175},      {"DGBINP", 0x1175},    {"DADDR", 0x0177},
    {"DADDRP", 0x1177}, {"DSUBR", 0x0179},      {"DSUBRP", 0x1179},    {"DMULR", 0x017B},
    {"DMULRP", 0x117B}, {"DDIVR", 0x017D},      {"DDIVRP", 0x117D},    {"MAND", 0x0186},
    {"MANDP", 0x1186},  {"MOR", 0x0188},        {"MORP", 0x1188},      {"MXOR", 0x018A},
    {"MXORP", 0x118A},  {"MXNR", 0x018C},       {"MXNRP", 0x118C},     {"MINV", 0x018E},
    {"MINVP", 0x118E},  {"MCMP", 0x0190},       {"MCMPP", 0x1190},     {"MBRD", 0x0192},
    {"MBRDP", 0x1192},  {"MBWR", 0x0194},       {"MBWRP", 0x1194},     {"MBS", 0x0196},
    {"MBSP", 0x1196},   {"MBR", 0x0198},        {"MBRP", 0x1198},      {"MBC", 0x019A},
    {"MBCP", 0x119A},   {"DPPMR", 0x019D},      {"DPPMA", 0x019F},     {"DCIMR", 0x01A1},
    {"DCIMA", 0x01A3},  {"DPTPO", 0x01A5},      {"HST", 0x01A6},       {"HSTP", 0x11A6},
    {"DCLLM", 0x01A9},  {"SCAL", 0x01B2},       {"SCALP", 0x11B2},     {"SCLP", 0x01B4},
    {"SCLPP", 0x11B4},  {"DSCLP", 0x01B5},      {"DSCLPP", 0x11B5},    {"LD", 0x0202},
    {"LDI", 0x0203},    {"AND", 0x0204},        {"ANI", 0x0205},       {"OR", 0x0206},
    {"ORI", 0x0207},    {"OUT", 0x020C},        {"SET", 0x020D},       {"FUN1", 0x01AE},
    {"DFUN1", 0x01AF},  {"FUN2", 0x01B0},       {"DFUN2", 0x01B1},     {"ERROR", 0xC400},
};

// One row per IL mnemonic, found by exact name in fnGetILOperandAreas; op1 answers operand 1 and
// op2 every other operand number.
struct stILOperand {
    const char* name;
    int op1;
    int op2;
};

// The comparison rows share one pair of values, and rows with 0 in both give nothing for either
// operand; an unknown mnemonic also yields 0, so a caller cannot tell it from such a row.
const stILOperand g_ILOperandTable[kILOperandCount] = {
    {"P_SET", 0x2D, 0},
    {"P_RST", 0x72D, 0},
    {"P_PLS", 0x2D, 0},
    {"P_PLF", 0x2D, 0},
    {"P_TIM100MS", 0x100, 0x3880},
    {"P_TIM10MS", 0x100, 0x3880},
    {"P_CNTU", 0x200, 0x3880},
    {"P_CNTD", 0x400, 0x3880},
    {"P_OUT_NOT", 0x2D, 0},
    {"P_CLK", 0x400, 0x3880},
    {"", 0, 0},
    {"LD", 0x77D, 0},
    {"LDI", 0x77D, 0},
    {"AND", 0x77D, 0},
    {"ANI", 0x77D, 0},
    {"OR", 0x77D, 0},
    {"ORI", 0x77D, 0},
    {"OUT", 0x2D, 0},
    {"P", 0, 0},
    {"I", 0, 0},
    {"ANB", 0x77D, 0},
    {"ORB", 0x77D, 0},
    {"MPS", 0, 0},
    {"MRD", 0, 0},
    {"MPP", 0, 0},
    {"INV", 0, 0},
    {"NP", 0, 0},
    {"PN", 0, 0},
    {"MACRO", 0, 0},
    {"API", 0, 0},
    {"LDP", 0x77D, 0},
    {"LDF", 0x77D, 0},
    {"ANDP", 0x77D, 0},
    {"ANDF", 0x77D, 0},
    {"ORP", 0x77D, 0},
    {"ORF", 0x77D, 0},
    {"TRIGGER", 0, 0},
    {"LD=", 0x7078F, 0x73F8F},
    {"LD>", 0x7078F, 0x73F8F},
    {"LD<", 0x7078F, 0x73F8F},
    {"LD<>", 0x7078F, 0x73F8F},
    {"LD<=", 0x7078F, 0x73F8F},
    {"LD>=", 0x7078F, 0x73F8F},
    {"AND=", 0x7078F, 0x73F8F},
    {"AND>", 0x7078F, 0x73F8F},
    {"AND<", 0x7078F, 0x73F8F},
    {"AND<>", 0x7078F, 0x73F8F},
    {"AND<=", 0x7078F, 0x73F8F},
    {"AND>=", 0x7078F, 0x73F8F},
    {"OR=", 0x7078F, 0x73F8F},
    {"OR>", 0x7078F, 0x73F8F},
    {"OR<", 0x7078F, 0x73F8F},
    {"OR<>", 0x7078F, 0x73F8F},
    {"OR<=", 0x7078F, 0x73F8F},
    {"OR>=", 0x7078F, 0x73F8F},
    {"DLD=", 0x7078F, 0x73F8F},
    {"DLD>", 0x7078F, 0x73F8F},
    {"DLD<", 0x7078F, 0x73F8F},
    {"DLD<>", 0x7078F, 0x73F8F},
    {"DLD<=", 0x7078F, 0x73F8F},
    {"DLD>=", 0x7078F, 0x73F8F},
    {"DAND=", 0x7078F, 0x73F8F},
    {"DAND>", 0x7078F, 0x73F8F},
    {"DAND<", 0x7078F, 0x73F8F},
    {"DAND<>", 0x7078F, 0x73F8F},
    {"DAND<=", 0x7078F, 0x73F8F},
    {"DAND>=", 0x7078F, 0x73F8F},
    {"DOR=", 0x7078F, 0x73F8F},
    {"DOR>", 0x7078F, 0x73F8F},
    {"DOR<", 0x7078F, 0x73F8F},
    {"DOR<>", 0x7078F, 0x73F8F},
    {"DOR<=", 0x7078F, 0x73F8F},
    {"DOR>=", 0x7078F, 0x73F8F},
};

// Formats of ids 0..104.
std::uint8_t fnFormatOf(int id) {
    // One run of consecutive ids, both ends inclusive, sharing one format byte.
    struct Range {
        int from, to;
        std::uint8_t fmt;
    };
    // Runs ascend back to back and cover 0..104 with no gap. fnGetInstLength reads the low four
    // bits as the length and fnIsInst32Bit reads bit 0x10. Example: id 45 (DCMP) falls in {45, 45,
    // 0x14}, so length 4 and 32-bit; id 43 (CMP) has 0x04, length 4 and not 32-bit.
    static const Range ranges[] = {
        {0, 8, 0x02},   {9, 20, 0x01},  {21, 22, 0x02}, {23, 23, 0x01},  {24, 24, 0x02}, {25, 28, 0x03},
        {29, 29, 0x01}, {30, 30, 0x02}, {31, 31, 0x22}, {32, 32, 0x02},  {33, 33, 0x22}, {34, 38, 0x01},
        {39, 39, 0x02}, {40, 41, 0x01}, {42, 42, 0x21}, {43, 43, 0x04},  {44, 44, 0x24}, {45, 45, 0x14},
        {46, 46, 0x34}, {47, 47, 0x05}, {48, 48, 0x25}, {49, 49, 0x15},  {50, 50, 0x35}, {51, 51, 0x03},
        {52, 52, 0x23}, {53, 53, 0x13}, {54, 54, 0x33}, {55, 55, 0x02},  {56, 57, 0x03}, {58, 59, 0x02},
        {60, 60, 0x03}, {61, 68, 0x02}, {69, 86, 0x03}, {87, 104, 0x13},
    };
    // The first run holding the id wins; since runs do not overlap, it is the only one.
    for (const Range& r : ranges)
        if (id >= r.from && id <= r.to)
            return r.fmt;
    // Ids outside 0..104 get format 0, meaning length 0 and not 32-bit; fnInitInstSetMap never
    // asks for them.
    return 0;
}

// One '|'-separated list of type names, used for both type columns of every compare row in
// g_LdElemInfo.
const QString kCompareType = QStringLiteral("INT|DINT|REAL48");

// Rows are reached by number through fnGetLdElemInfo, not by name, so their order is what callers
// depend on. The order differs from g_ILOperandTable: LD> comes before LD= here. The
// single-operand rows give only a first type, BOOL, and leave the second empty.
const tagLdElemInfo g_LdElemInfo[kLdElemInfoCount] = {
    {"P_SET", 0x802D, 0, "BOOL", ""},
    {"P_RST", 0x872D, 0, "BOOL", ""},
    {"P_PLS", 0x802D, 0, "BOOL", ""},
    {"P_PLF", 0x802D, 0, "BOOL", ""},
    {"P_OUT_NOT", 0x803D, 0, "BOOL", ""},
    {"P_TIM100MS", 0x100, 0x1008F, "INT", "INT"},
    {"P_TIM10MS", 0x100, 0x1008F, "INT", "INT"},
    {"P_CNTU", 0x200, 0x1008F, "INT", "INT"},
    {"P_CNTD", 0x400, 0x1008F, "INT", "INT"},
    {"P_CLK", 0x400, 0x1008F, "INT", "INT"},
    {"LD>", 0x1078F, 0x1078F, kCompareType, kCompareType},
    {"LD<", 0x1078F, 0x1078F, kCompareType, kCompareType},
    {"LD=", 0x1078F, 0x1078F, kCompareType, kCompareType},
    {"LD>=", 0x1078F, 0x1078F, kCompareType, kCompareType},
    {"LD<=", 0x1078F, 0x1078F, kCompareType, kCompareType},
    {"LD<>", 0x1078F, 0x1078F, kCompareType, kCompareType},
    {"DLD>", 0x3078F, 0x3078F, kCompareType, kCompareType},
    {"DLD<", 0x3078F, 0x3078F, kCompareType, kCompareType},
    {"DLD=", 0x3078F, 0x3078F, kCompareType, kCompareType},
    {"DLD>=", 0x3078F, 0x3078F, kCompareType, kCompareType},
    {"DLD<=", 0x3078F, 0x3078F, kCompareType, kCompareType},
    {"DLD<>", 0x3078F, 0x3078F, kCompareType, kCompareType},
};

// Created on its first call, so it exists whenever a look-up runs; it lives until program exit and
// is the one map every caller shares.
CInstSetMap& fnMapStorage() {
    static CInstSetMap map;
    return map;
}

} // namespace

// The pointer goes into the static table and stays valid for the whole program; a negative id or
// one at or past kInstTableSize gives nullptr.
const stInstEntry* fnGetInstEntry(int id) {
    if (id < 0 || id >= kInstTableSize)
        return nullptr;
    return &g_InstTable[id];
}

// Case-insensitive through strcasecmp, first match wins: "ld" gives 0 and never reaches the later
// LD entry. A null name or no match gives kInstIdNotFound.
int fnFindIlMnemonic(const char* name) {
    if (!name)
        return kInstIdNotFound;
    for (int id = 0; id < kInstTableSize; ++id)
        if (strcasecmp(g_InstTable[id].name, name) == 0)
            return id;
    return kInstIdNotFound;
}

// Goes through Latin-1, where Qt turns characters it cannot hold into '?', so such a name matches
// no table mnemonic.
int fnFindIlMnemonic(const QString& name) {
    return fnFindIlMnemonic(name.toLatin1().constData());
}

// Maps a code word back to an id in three stages. Examples: 0x2123 shares the top nibble of LD and
// gives 0; 0xB123 gives 9 (P); 0xB900 gives 10 (I); 0x0028 is matched exactly to MOV at id 51.
int fnGetInstIndexByCode(std::uint16_t code) {
    // Ids 0..8 each own a distinct top nibble, so only bits 12..15 are compared and the low twelve
    // bits may hold anything.
    for (int id = 0; id <= 8; ++id) {
        if ((code & 0xF000) == (g_InstTable[id].code & 0xF000))
            return code == 0xC400 ? kInstIdError : id;
    }
    // Spans that map to P and I; codes 0xBBE8..0xBFFF fall through to the exact search.
    if (code >= 0xB000 && code <= 0xB7FF)
        return 9;
    if (code >= 0xB800 && code <= 0xBBE7)
        return 10;
    // Exact match over ids 11..526, first match wins; a code whose top nibble belongs to ids 0..8
    // has already returned.
    for (int id = 11; id <= 526; ++id)
        if (g_InstTable[id].code == code)
            return id;
    // Anything unmatched is reported as kInstIdError, not kInstIdNotFound; this includes
    // 0xBBE8..0xBFFF and codes absent from the table.
    return kInstIdError;
}

// A non-empty map counts as already filled, so later calls do nothing. Only ids 0..104 are added,
// each with its table name and its format from fnFormatOf.
void fnInitInstSetMap() {
    CInstSetMap& map = fnMapStorage();
    if (map.fnGetCount() != 0)
        return;
    for (int id = 0; id <= 104; ++id) {
        CmdSet cmd;
        cmd.strMnemonic = QString::fromLatin1(g_InstTable[id].name);
        cmd.byFormat = fnFormatOf(id);
        map.fnAddValue(id, cmd);
    }
}

// Readers come through here, so the map is filled before its first use and again after each
// fnResetInstSetMap.
CInstSetMap& fnGetInstSetMap() {
    fnInitInstSetMap();
    return fnMapStorage();
}

// The assignment empties the same static object, so a reference taken earlier from fnGetInstSetMap
// now sees an empty map until the next fill.
void fnResetInstSetMap() {
    // A fresh map; the next look-up fills it again.
    fnMapStorage() = CInstSetMap();
}

// Returns the low four bits of the format, or 0 for any id not in the map, which covers negative
// ids and every id above 104. Example: id 26 (P_TIM10MS) has format 0x03, giving 3.
int fnGetInstLength(int id) {
    CmdSet cmd;
    if (!fnGetInstSetMap().fnGetValue(id, cmd))
        return 0;
    return cmd.byFormat & 0x0F;
}

// Tests bit 0x10 of the format and gives false for ids not in the map. Example: id 53 (DMOV) has
// 0x13, so it is 32-bit with length 3, while id 51 (MOV) has 0x03 and is not.
bool fnIsInst32Bit(int id) {
    CmdSet cmd;
    if (!fnGetInstSetMap().fnGetValue(id, cmd))
        return false;
    return (cmd.byFormat & 0x10) != 0;
}

// Comparison is exact and case-sensitive, unlike fnFindIlMnemonic: ("LD=", 2) gives the second
// value of the LD= row, while "ld=" gives 0. Any operandNo other than 1 reads the second value.
int fnGetILOperandAreas(int operandNo, const QString& mnemonic) {
    for (const stILOperand& e : g_ILOperandTable) {
        if (mnemonic == QLatin1String(e.name))
            return operandNo == 1 ? e.op1 : e.op2;
    }
    return 0;
}

// A row out of range gets one shared static entry of empty strings and zeros instead of a failure,
// so every caller receives a reference that stays valid for the program's life.
const tagLdElemInfo& fnGetLdElemInfo(int row) {
    static const tagLdElemInfo kNone{QString(), 0, 0, QString(), QString()};
    if (row < 0 || row >= kLdElemInfoCount)
        return kNone;
    return g_LdElemInfo[row];
}
