// Code generator: operand loads, and the operands named in the text (variables, structure members,
// array elements).

#include "qel/QelCodegen.h"

namespace qel {

void flush_pending_result(CompilerState& st, expr_info& x) {
    if (x.type == nullptr || !x.type->pending)
        return;
    Scratch s;
    if (x.code != nullptr && x.code->multi_output && x.code->has_holder) {
        const expr_info& h = x.code->holder;
        const char* mark = dtype(x) == DT_BOOL ? ",0" : "";
        if (h.text != nullptr)
            s.addf("\tLACC%s %s%s\n", width_letter(dtype(h)), record_name(h.type), mark);
        else
            s.addf("\tLACC%s *AR5%s\n", width_letter(dtype(h)), mark);
        x.code->has_holder = false;
    }
    if (bool_like(x))
        s.add("\tP_LDSR @<>\n");
    else
        s.addf("\tPUSH ACC, %d\n", words(x));
    x.type->pending = 0;
    append_to_fragment(st, x, s);
}

void load_operand(CompilerState& st, expr_info& x, Scratch& s) {
    if (x.text != nullptr) {
        if (bool_like(x) && is_special_relay(x)) {
            s.addf("\tP_LDSR @%s\n", x.text);
            s.add("\tLACCB PLC_STK,0\n");
        } else {
            s.addf("\tLACC%s %s%s\n", width_letter(dtype(x)), x.text, bit_mark(st, x));
        }
        return;
    }
    flush_pending_result(st, x);
    if (x.type != nullptr && x.type->is_array) {
        s.add("\tPOP AR5, 1\n");
        s.addf("\tLACC%s *AR5%s\n", width_letter(dtype(x)), dtype(x) == DT_BOOL ? ",0" : "");
    } else if (bool_like(x)) {
        s.add("\tLACCB PLC_STK,0\n");
    } else {
        s.addf("\tPOP ACC,%d\n", words(x));
    }
}

void load_condition(CompilerState& st, expr_info& x, Scratch& s) {
    if (x.text == nullptr) {
        flush_pending_result(st, x);
        // An element of a BOOL array has its address on the word stack, not its value on the
        // logic stack.
        if (x.type != nullptr && x.type->is_array) {
            s.add("\tPOP AR5, 1\n");
            s.add("\tLACCB *AR5,0\n");
            s.add("\tP_LDSR @<>\n");
        }
        return;
    }
    int dt = dtype(x);
    if (dt != DT_BOOL) {
        s.addf("\tLACC%s %s\n", width_letter(dt), x.text);
        s.add("\tP_LDSR @<>\n");
    } else if (is_special_relay(x)) {
        s.addf("\tP_LDSR @%s\n", x.text);
    } else {
        s.addf("\tLACCB %s%s\n", x.text, bit_mark(st, x));
        s.add("\tP_LDSR @<>\n");
    }
}

void load_copy_address(const expr_info& x, const char* reg, Scratch& s) {
    if (x.text != nullptr) {
        s.addf("\tLACCW #%s\n", x.text);
        s.addf("\tSALW %s\n", reg);
    } else {
        s.addf("\tPOP %s,1\n", reg);
    }
}

// Takes the second operand of an operation off the word stack; returns the operand text.
std::string pop_operand(CompilerState& st, expr_info& x, Scratch& s) {
    flush_pending_result(st, x);
    if (x.type != nullptr && x.type->is_array) {
        s.add("\tPOP AR0, 1\n");
        return "*AR0";
    }
    int w = words(x);
    if (w < 3) {
        s.addf("\tPOP %s, %d\n", register_of(dtype(x)), w);
        return register_of(dtype(x));
    }
    return "*SP[0]";
}

// ---------------------------------------------------------------------------------------------
// Names

namespace {

expr_info lookup_symbol(CompilerState& st, const std::string& name) {
    if (st.vlookup == nullptr)
        return expr_info{st.str(name), EK_UNKNOWN, st.newRecord(), nullptr, 0, nullptr};
    std::string buf = name;
    var_info* vi = nullptr;
    if (!st.vlookup(st.pou, buf.data(), &vi) || vi == nullptr)
        return expr_info{st.str(name), EK_UNKNOWN, st.newRecord(), nullptr, 0, nullptr};
    vi->pending = 0;
    expr_info e{st.str(name), EK_VARIABLE, vi, nullptr, 0, nullptr};
    e.path = e.text;
    if (!vi->is_array && vi->param_kind == 3) {
        // The variable holds an address: its word goes onto the word stack.
        Scratch s;
        s.addf("\tLACCW %s\n", name.c_str());
        s.add("\tPUSH ACC, 1\n");
        append_to_fragment(st, e, s);
        e.text = nullptr;
    }
    return e;
}

} // namespace

expr_info act_identifier(CompilerState& st, expr_info name) {
    if (st.vlookup == nullptr) {
        report_error(st, "symbol table not exist", true);
        return expr_info{name.text, EK_UNKNOWN, st.newRecord(), nullptr, 0, nullptr};
    }
    return lookup_symbol(st, name.text != nullptr ? name.text : "");
}

expr_info act_member(CompilerState& st, expr_info base, expr_info member) {
    if (check_operand(st, base))
        return failed_value(st);
    const char* mem = member.text != nullptr ? member.text : "";
    if (dtype(base) == DT_OBJECT) {
        std::string path = std::string(base.text != nullptr ? base.text : record_name(base.type)) + "." + mem;
        expr_info e = lookup_symbol(st, path);
        if (e.kind != EK_VARIABLE) {
            // The name of an object function: its record carries the instance for the call.
            e.type->name = const_cast<char*>(st.str(record_name(base.type)));
        }
        return e;
    }
    // The member is asked for by the name as written, so that the host finds the variable.
    std::string baseName = base.path != nullptr   ? base.path
                           : base.text != nullptr ? base.text
                                                  : record_name(base.type);
    expr_info e = lookup_symbol(st, baseName + "." + mem);
    if (e.kind != EK_VARIABLE)
        return e;
    if (base.text != nullptr)
        return e; // a named member is its own operand; no address is needed
    // A member of a computed base (an array element or an address parameter): its address.
    Scratch s;
    flush_pending_result(st, base);
    s.add("\tPOP ACC,1\n");
    s.addf("\tADDW %d\n", e.type->member_offset);
    s.add("\tPUSH ACC,1\n");
    var_info* r = st.newRecord();
    *r = *e.type;
    r->is_array = 1;
    expr_info result{nullptr, EK_VARIABLE, r, nullptr, 0, e.path};
    merge_code(st, result, base, e, s);
    return result;
}

expr_info act_index(CompilerState& st, expr_info base, expr_info index) {
    if (check_operand(st, base) || check_operand(st, index))
        return failed_value(st);
    var_info* r = base.type;
    bool bad = r == nullptr || !r->is_array || words(index) > 2;
    if (!bad && index.kind == EK_INT_CONST && index.text != nullptr && r->param_kind != 3) {
        long long v = parse_number(index.text);
        // The last valid index is the element count - 1.
        if (v < 0 || (r->dim > 0 ? v >= r->dim : v > r->dim))
            bad = true;
    }
    if (bad) {
        report_error(st, "Illegal array dimension in '" + q(record_name(r)) + "'!", true);
        return failed_value(st);
    }
    Scratch s;
    load_operand(st, index, s);
    int element = words_of_record(r);
    if (element > 1)
        s.addf("\tMULW %d\n", element);
    if (base.text == nullptr) {
        s.add("\tPOP AR0,1\n");
        s.add("\tADDW AR0\n");
    } else {
        if (st.library && r->is_array && r->param_kind != 3)
            s.add("\tADDW 0\n");
        const char* name = (r->data_type == DT_UDT) ? base.text : record_name(r);
        s.addf("\tADDW %s%s\n", r->param_kind == 3 ? "" : "#", name);
    }
    s.add("\tPUSH ACC, 1\n");
    expr_info result{nullptr, base.kind, r, nullptr, 0, base.path};
    merge_code(st, result, base, index, s);
    return result;
}

} // namespace qel
