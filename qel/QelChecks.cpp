// Code generator: the type checks of operands, operators and parameters with their messages.

#include "qel/QelCodegen.h"

namespace qel {

// Returns true after reporting an error. An unknown name or a record typed DT_NONE, one that
// yields no value, is refused.
bool check_operand(CompilerState& st, const expr_info& x) {
    if (x.kind == EK_UNKNOWN) {
        report_error(st, "Variable '" + q(x.text) + "' not found.", true);
        return true;
    }
    if (x.type != nullptr && x.type->data_type == DT_NONE) {
        report_error(st, "The connected data ('" + q(record_name(x.type)) + "') is not return any value.",
                     true);
        return true;
    }
    return false;
}

// Equal type texts pass unless a BOOL constant meets a non-BOOL operand. Different texts pass only
// for BOOL against a bool-like operand, or DINT against an INT constant on either side. The
// message names the left operand's type.
bool check_types(CompilerState& st, const expr_info& a, const expr_info& b, const char* op) {
    std::string ta = type_text(a);
    std::string tb = type_text(b);
    bool ok = false;
    if (ta == tb) {
        ok = !((a.kind == EK_BOOL_CONST && dtype(b) != DT_BOOL) ||
               (b.kind == EK_BOOL_CONST && dtype(a) != DT_BOOL));
    } else {
        ok = (ta == "BOOL" && bool_like(b)) || (tb == "BOOL" && bool_like(a)) ||
             (ta == "DINT" && tb == "INT" && is_const(b)) || (tb == "DINT" && ta == "INT" && is_const(a));
    }
    if (ok)
        return false;
    report_error(st,
                 std::string("The connected data types of '") + op +
                     "' are not equal! (Expected data type : '" + q(ta) + "')",
                 true);
    return true;
}

// Group numbers follow act_parameter: 1 input, 3 in-out, 2 output.
const char* group_name(int group) {
    switch (group) {
    case 1:
        return "VAR_INPUT";
    case 3:
        return "VAR_IN_OUT";
    case 2:
        return "VAR_OUTPUT";
    default:
        return "VAR";
    }
}

// Unlike check_types, this check is one-sided. A DINT formal accepts an INT constant, and an
// in-out accepts an actual whose type text contains the formal's type text.
bool check_param_type(CompilerState& st, const var_info* formal, int group, const expr_info& actual,
                      const char* callName) {
    std::string tf = formal_type_text(formal);
    std::string ta = type_text(actual);
    bool ok = false;
    if (tf == ta) {
        ok = !(formal->data_type != DT_BOOL && actual.kind == EK_BOOL_CONST);
    } else {
        ok = (tf == "BOOL" && bool_like(actual)) ||
             (tf == "DINT" && dtype(actual) == DT_INT && is_const(actual)) ||
             (group == 3 && ta.find(tf) != std::string::npos);
    }
    if (ok)
        return false;
    report_error(st,
                 std::string("The connected data type at ") + group_name(group) + " parameter '" +
                     q(record_name(formal)) + "' of function '" + q(callName) +
                     "' is not valid! (Expected data type: '" + q(tf) + "')",
                 true);
    return true;
}

} // namespace qel
