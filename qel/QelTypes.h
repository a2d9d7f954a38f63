#pragma once

// Types of the code generator's operands: their widths, instruction letters and type texts. The
// small helpers are inline since every generated line asks them.

#include "qel/QelState.h"

#include <cstring>
#include <string>

namespace qel {

inline int dtype(const expr_info& x) {
    return x.type != nullptr ? x.type->data_type : DT_BOOL;
}

inline int words_of_record(const var_info* t) {
    if (t == nullptr)
        return 0;
    switch (t->data_type) {
    case DT_BOOL:
    case DT_INT:
        return 1;
    case DT_DINT:
        return 2;
    case DT_REAL48:
        return 3;
    case DT_NONE:
        return 0;
    default:
        return t->size;
    }
}

inline int words(const expr_info& x) {
    return words_of_record(x.type);
}

inline const char* width_letter(int dt) {
    switch (dt) {
    case DT_BOOL:
        return "B";
    case DT_DINT:
        return "L";
    case DT_REAL48:
        return "F";
    default:
        return "W";
    }
}

inline const char* store_instr(int dt) {
    switch (dt) {
    case DT_BOOL:
        return "SALB";
    case DT_DINT:
        return "SACCL";
    case DT_REAL48:
        return "SACCF";
    default:
        return "SALW";
    }
}

inline const char* register_of(int dt) {
    switch (dt) {
    case DT_DINT:
        return "XAR0";
    case DT_REAL48:
        return "DAR0";
    default:
        return "AR0";
    }
}

inline const char* acc_part(int dt) {
    return (dt == DT_DINT || dt == DT_REAL48) ? "ACC" : "AL";
}

inline const char* plain_type_name(int dt) {
    switch (dt) {
    case DT_BOOL:
        return "BOOL";
    case DT_INT:
        return "INT";
    case DT_DINT:
        return "DINT";
    case DT_REAL48:
        return "REAL48";
    default:
        return "";
    }
}

inline int data_type_of_words(int w) {
    if (w >= 3)
        return DT_REAL48;
    if (w == 2)
        return DT_DINT;
    return DT_INT;
}

inline const char* record_name(const var_info* t) {
    return (t != nullptr && t->name != nullptr) ? t->name : "";
}

inline bool bool_like(const expr_info& x) {
    int dt = dtype(x);
    if (dt == DT_BOOL)
        return true;
    return dt == DT_INT && x.text != nullptr &&
           (std::strcmp(x.text, "1") == 0 || std::strcmp(x.text, "0") == 0);
}

inline bool is_const(const expr_info& x) {
    return x.text != nullptr && x.kind != EK_VARIABLE && x.kind != EK_COMPUTED && x.kind != EK_FUNCTION;
}

inline bool is_special_relay(const expr_info& x) {
    return x.type != nullptr && x.type->name != nullptr && std::strstr(x.type->name, "SM") != nullptr;
}

// ",0" marks a local BOOL variable of a library routine.
inline const char* bit_mark(const CompilerState& st, const expr_info& x) {
    if (st.library && x.kind == EK_VARIABLE && x.type != nullptr && x.type->data_type == DT_BOOL &&
        x.type->scope == 0)
        return ",0";
    return "";
}

// The type text of an operand as the messages and the type checks compare it.
std::string type_text(const expr_info& x);
// The type text of a formal parameter.
std::string formal_type_text(const var_info* f);
// The value of an operand whose check failed: the parse stops, the value is never used.
expr_info failed_value(CompilerState& st);
// A value that generated code leaves on the stack.
expr_info computed_value(CompilerState& st, int dataType, int size);
// A user data type, or an array named as a whole (the operands whose type text is "ARRAY ...").
bool is_whole_copy(const expr_info& target);
long long parse_number(const char* text);

} // namespace qel
