// Code generator: function calls (routines, inline functions, object functions) and inline MSM text.

#include "qel/QelCodegen.h"

#include <cstring>

namespace qel {

namespace {

// Builds the name used after P_MACRO and CALL. For example, "LIB:SCALE" gives "API:LIB:SCALE",
// matching the CALL $API:LIB:SCALE the ladder tests expect. Only the first colon splits the text.
std::string macro_name(const char* called) {
    const char* colon = std::strchr(called, ':');
    if (colon == nullptr)
        return format("API:%s", called);
    return format("API:%s:%s", std::string(called, colon).c_str(), colon + 1);
}

// Negative counts in a function record are treated as zero parameters of that group.
int count_of(std::int32_t n) {
    return n > 0 ? n : 0;
}

} // namespace

// Joins the library and function names with a colon, using empty text for a missing part; for
// example, LIB and SCALE give "LIB:SCALE". The result stays EK_UNKNOWN until act_call_head
// resolves it.
expr_info act_qualified_name(CompilerState& st, expr_info lib, expr_info fn) {
    std::string name =
        std::string(lib.text != nullptr ? lib.text : "") + ":" + (fn.text != nullptr ? fn.text : "");
    return expr_info{st.str(name), EK_UNKNOWN, st.newRecord(), nullptr, 0, nullptr};
}

expr_info act_call_head(CompilerState& st, expr_info callee) {
    const char* name = callee.text != nullptr ? callee.text : record_name(callee.type);
    func_info* fi = nullptr;
    std::string buf = name;
    // The lookup gets a mutable copy of the name. A missing lookup hook, a false return or a null
    // record all end in the same "not exist" error.
    if (st.flookup == nullptr || !st.flookup(st.pou, buf.data(), &fi) || fi == nullptr) {
        report_error(st, "\"" + q(name) + "\" function not exist", true);
        return failed_value(st);
    }
    // Calls nested inside arguments stack up in st.calls. At kCallStackSize entries the compile
    // stops.
    if (st.calls.size() >= static_cast<std::size_t>(kCallStackSize)) {
        // Deeper nesting has no room; the compile cannot go on.
        report_error(st, "func stack error", true);
        return failed_value(st);
    }
    callee.kind = EK_FUNCTION;
    // act_call_end uses this name as the first OBJ_CALL operand and clears it again, so it only
    // lives for one call.
    fi->name = callee.type != nullptr && callee.type->name != nullptr
                   ? const_cast<char*>(st.str(callee.type->name))
                   : nullptr;
    call_entry ce{st.str(name), nullptr, fi, 0, 0, false, expr_info{}};
    // Inline functions reserve no stack. An object function reserves stack_words (no STK_GET when
    // 0) plus PARA_B 0, and a routine reserves stack_words + 15. ce.words keeps the amount so
    // act_call_end frees the same number; for example, stack_words 4 gives STK_GET 19 and STK_FREE
    // 19.
    if (!fi->is_inline) {
        Scratch s;
        if (fi->is_object_function) {
            if (fi->stack_words != 0)
                s.addf("\tSTK_GET %d\n", fi->stack_words);
            s.add("\tPARA_B 0\n");
            ce.words = fi->stack_words;
        } else {
            s.addf("\tSTK_GET %d\n", fi->stack_words + 15);
            ce.words = fi->stack_words + 15;
        }
        ce.code = st.newNode(s.text, s.last);
        st.appendNode(ce.code);
    }
    // act_parameter works on the back entry and act_call_end pops it, so a call in an argument
    // list is finished before its caller.
    st.calls.push_back(ce);
    return callee;
}

// Places the argument at position ce.count: first the inputs, then the in-outs, then the outputs.
// With one input and one output, position 0 is group 1, position 1 is group 2, and position 2
// finds no formal and reports a wrong parameter count.
void act_parameter(CompilerState& st, expr_info actual) {
    if (st.calls.empty()) {
        report_error(st, "func stack error", false);
        return;
    }
    call_entry& ce = st.calls.back();
    func_info* fi = ce.fi;
    if (check_operand(st, actual))
        return;
    int nin = count_of(fi->input_count);
    int nio = count_of(fi->in_out_count);
    int nout = count_of(fi->output_count);
    int pos = ce.count;
    const var_info* formal = nullptr;
    int group = 0;
    if (pos < nin) {
        formal = fi->inputs != nullptr ? &fi->inputs[pos] : nullptr;
        group = 1;
    } else if (pos < nin + nio) {
        formal = fi->in_outs != nullptr ? &fi->in_outs[pos - nin] : nullptr;
        group = 3;
    } else if (pos < nin + nio + nout) {
        formal = fi->outputs != nullptr ? &fi->outputs[pos - nin - nio] : nullptr;
        group = 2;
    }
    if (formal == nullptr) {
        report_error(st, "The function '" + q(ce.name) + "' called with an incorrect number of parameters.",
                     true);
        return;
    }
    // In-outs and outputs are written back, so constants and computed expressions are refused for
    // them.
    if (group != 1 && (is_const(actual) || actual.kind == EK_COMPUTED)) {
        report_error(st,
                     std::string("The ") + group_name(group) + " parameter can't be constant or expression.",
                     true);
        return;
    }
    if (check_param_type(st, formal, group, actual, ce.name))
        return;
    Scratch s;
    bool callable = !fi->is_inline;
    std::string macro = macro_name(ce.name);
    // Only the first argument opens the macro frame; inline functions get none.
    if (callable && pos == 0)
        s.addf("\tP_MACRO $%s,ALWS\n", macro.c_str());
    // A routine without inputs and in-outs is called before its outputs are read.
    if (callable && !fi->is_object_function && pos == 0 && nin + nio == 0)
        s.addf("\tCALL $%s\n", macro.c_str());
    int fdt = formal->data_type;
    // UDT and array formals are passed by copying through the shared copy routines with an address
    // and a size, not by ARG_IN or ARG_OU.
    bool formalCopy = fdt == DT_UDT || (formal->is_array && formal->dim >= 1);
    if (group == 1) {
        // Inline functions take an input in the accumulator via LACC, since they have no argument
        // frame.
        if (!callable) {
            if (actual.text != nullptr)
                s.addf("\tLACC%s %s%s\n", width_letter(fdt), actual.text, bit_mark(st, actual));
            else
                load_operand(st, actual, s);
        } else if (formalCopy) {
            emit_copy_routines(st);
            load_copy_address(actual, "AR0", s);
            s.addf("\tMOVW AR1,%d\n", actual.type->size);
            s.add("\tCALL $ST:__C_CPY_ARG_IN\n");
            s.addf("\tPARA_ADD %d\n", actual.type->size);
        } else if (fdt == DT_BOOL && actual.text != nullptr) {
            load_operand(st, actual, s);
            s.add("\tARG_INB AL,0\n");
        } else if (actual.text != nullptr) {
            s.addf("\tARG_IN%s %s%s\n", width_letter(fdt), actual.text, bit_mark(st, actual));
        } else {
            load_operand(st, actual, s);
            s.addf("\tARG_IN%s %s%s\n", width_letter(fdt), acc_part(fdt),
                   dtype(actual) == DT_BOOL ? ",0" : "");
        }
    } else if (group == 3) {
        // A named in-out is passed by address ('#'). An expression is popped into ACC and passed
        // from AL. Inline functions emit nothing for in-outs.
        if (callable) {
            if (actual.text != nullptr) {
                s.addf("\tARG_INW #%s\n", actual.text);
            } else {
                s.add("\tPOP ACC, 1\n");
                s.add("\tARG_INW AL\n");
            }
        }
    } else {
        bool first = pos == nin + nio;
        if (!callable) {
            if (actual.text != nullptr)
                s.addf("\t%s %s%s\n", store_instr(fdt), actual.text, bit_mark(st, actual));
        } else {
            // The first output becomes the call's holder, with its own copy of the actual's
            // record. act_call_end attaches it when two or more outputs are all given.
            if (first) {
                ce.has_holder = true;
                ce.holder = actual;
                var_info* r = st.newRecord();
                *r = *actual.type;
                ce.holder.type = r;
            }
            if (formalCopy) {
                emit_copy_routines(st);
                load_copy_address(actual, "AR5", s);
                s.addf("\tMOVW AR1,%d\n", formal->size);
                s.add("\tCALL $ST:__C_CPY_ARG_OUT\n");
                s.addf("\tPARA_ADD %d\n", actual.type->size);
            } else if (actual.text != nullptr) {
                s.addf("\tARG_OU%s %s%s\n", width_letter(fdt), actual.text, bit_mark(st, actual));
            } else {
                // An output whose target is not a plain name is read into the accumulator and then
                // stored to the popped operand.
                std::string p = pop_operand(st, actual, s);
                s.addf("\tARG_OU%s %s%s\n", width_letter(fdt), acc_part(fdt),
                       dtype(actual) == DT_BOOL ? ",0" : "");
                s.addf("\t%s %s\n", store_instr(fdt), p.c_str());
                if (first)
                    s.add("\tREG_CPYW @AR5,@AR0\n");
            }
        }
    }
    ++ce.count;
    // The call goes right after the last input or in-out, so the outputs that follow read its
    // results; with two inputs, CALL follows the second argument.
    if (callable && ce.count == nin + nio)
        s.addf("\tCALL $%s\n", macro.c_str());
    expr_info call{nullptr, EK_FUNCTION, nullptr, ce.code, 0, nullptr};
    expr_info merged = call;
    // Appends this argument's code and the actual's code to what the call has produced so far;
    // ce.code holds the growing sequence.
    merge_code(st, merged, call, actual, s);
    ce.code = merged.code;
}

expr_info act_call_end(CompilerState& st) {
    if (st.calls.empty()) {
        report_error(st, "func stack error", false);
        return failed_value(st);
    }
    call_entry ce = st.calls.back();
    st.calls.pop_back();
    func_info* fi = ce.fi;
    int nin = count_of(fi->input_count);
    int nio = count_of(fi->in_out_count);
    int nout = count_of(fi->output_count);
    // Outputs may be left out entirely but not given in part. With one input and two outputs, a
    // count of 1 or 3 passes and 2 fails.
    if (ce.count != nin + nio && ce.count != nin + nio + nout) {
        fi->name = nullptr;
        report_error(st, "The function '" + q(ce.name) + "' called with an incorrect number of parameters.",
                     true);
        return failed_value(st);
    }
    Scratch s;
    std::string macro = macro_name(ce.name);
    // Object functions are excluded here because OBJ_CALL below performs their call.
    bool callable = !fi->is_inline && !fi->is_object_function;
    if (callable && ce.count == 0) {
        // A call without arguments is still called.
        s.addf("\tP_MACRO $%s,ALWS\n", macro.c_str());
        s.addf("\tCALL $%s\n", macro.c_str());
    }
    int dt = DT_NONE;
    int size = 0;
    // The first output gives the value's type and size. When outputs were left out, ARG_OU fetches
    // it: into AL for BOOL and INT, with BOOL using width W, and into ACC otherwise.
    const var_info* out0 = (nout >= 1 && fi->outputs != nullptr) ? &fi->outputs[0] : nullptr;
    if (out0 != nullptr) {
        dt = out0->data_type;
        size = words_of_record(out0);
        if (ce.count == nin + nio && !fi->is_inline)
            s.addf("\tARG_OU%s %s\n", dt == DT_BOOL ? "W" : width_letter(dt),
                   (dt == DT_BOOL || dt == DT_INT) ? "AL" : "ACC");
    }
    // Closes the call the way act_call_head opened it: OBJ_CALL with a conditional STK_FREE, the
    // inline text, or P_MACRO_END with STK_FREE of ce.words.
    if (fi->is_object_function) {
        s.addf("\tOBJ_CALL %s,%s\n", fi->name != nullptr ? fi->name : "",
               fi->text != nullptr ? fi->text : "");
        if (ce.words != 0)
            s.addf("\tSTK_FREE %d\n", ce.words);
    } else if (fi->is_inline) {
        s.addf("%s\n", fi->text != nullptr ? fi->text : "");
    } else {
        s.add("\tP_MACRO_END 0\n");
        s.addf("\tSTK_FREE %d\n", ce.words);
    }
    fi->name = nullptr;
    // The result record is marked pending and carries the call's name and first-output type, for
    // whatever uses the call's value.
    var_info* r = st.newRecord();
    r->pending = 1;
    r->name = const_cast<char*>(ce.name);
    r->data_type = dt;
    r->size = size;
    expr_info result{nullptr, EK_FUNCTION, r, nullptr, 0, nullptr};
    expr_info call{nullptr, EK_FUNCTION, nullptr, ce.code, 0, nullptr};
    merge_code(st, result, call, expr_info{}, s);
    if (ce.count == nin + nio + nout && nout >= 2 && ce.has_holder) {
        result.code->multi_output = true;
        result.code->has_holder = true;
        result.code->holder = ce.holder;
    }
    return result;
}

// Copies the MSM text as one node line of its own. The result is a computed BOOL value.
expr_info act_inline_msm(CompilerState& st, expr_info text) {
    Scratch s;
    s.addf("%s\n", text.text != nullptr ? text.text : "");
    expr_info result = computed_value(st, DT_BOOL, 0);
    result.code = st.newNode(s.text, s.last);
    st.appendNode(result.code);
    return result;
}

} // namespace qel
