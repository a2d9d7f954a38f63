// Code generator: the operators of expressions.

#include "qel/QelCodegen.h"

#include "QelParser.hpp"

#include <algorithm>

namespace qel {

namespace {

expr_info arithmetic(CompilerState& st, expr_info left, int tok, expr_info right) {
    static const char* const ops[] = {"+", "-", "*", "/"};
    static const char* const instr[] = {"ADD", "SUB", "MUL", "DIV"};
    // The index depends on the four tokens being numbered consecutively; it selects both the
    // message text and the instruction.
    int i = tok - ADD; // ADD, SUB, MUL, DIV follow each other
    if (check_operand(st, left) || check_operand(st, right) || check_types(st, left, right, ops[i]))
        return failed_value(st);
    // Right's fragment is moved ahead of left's. Left is then loaded into the accumulator, and
    // right is either named directly or popped.
    swap_operands(st, left, right);
    Scratch s;
    load_operand(st, left, s);
    std::string operand;
    bool onStack = false;
    if (right.text != nullptr) {
        operand = right.text;
    } else {
        operand = pop_operand(st, right, s);
        // A right value read in place on the stack must be released after the instruction, by its
        // word count.
        onStack = operand == "*SP[0]";
    }
    s.addf("\t%s%s %s\n", instr[i], width_letter(dtype(right)), operand.c_str());
    if (onStack)
        s.addf("\tSTK_FREE %d\n", words(right));
    // The result takes the wider width. For example, a 1-word and a 2-word operand give PUSH ACC,
    // 2 and the data type for 2 words.
    int w = std::max(words(left), words(right));
    s.addf("\tPUSH ACC, %d\n", w);
    int dt = data_type_of_words(w);
    expr_info result = computed_value(st, dt, w);
    merge_code(st, result, left, right, s);
    return result;
}

expr_info power(CompilerState& st, expr_info left, expr_info right) {
    if (check_operand(st, left) || check_operand(st, right))
        return failed_value(st);
    // Only a 3-word left and a right of at most one word pass; the result is always 3 words of
    // DT_REAL48.
    if (words(left) != 3 || words(right) > 1) {
        report_error(st,
                     "The connected data types to the operator '**' are not equal! (Expected data type : "
                     "('REAL48')**('INT')",
                     true);
        return failed_value(st);
    }
    swap_operands(st, left, right);
    Scratch s;
    load_operand(st, left, s);
    std::string operand = right.text != nullptr ? std::string(right.text) : pop_operand(st, right, s);
    s.addf("\tMATH_ACC %s,POWER\n", operand.c_str());
    s.add("\tPUSH ACC, 3\n");
    expr_info result = computed_value(st, DT_REAL48, 3);
    merge_code(st, result, left, right, s);
    return result;
}

expr_info modulo(CompilerState& st, expr_info left, expr_info right) {
    if (check_operand(st, left) || check_operand(st, right))
        return failed_value(st);
    int w = std::max(words(left), words(right));
    // Anything wider than two words is rejected before the type check runs.
    if (w > 2) {
        report_error(
            st,
            "The connected data types to the function 'MOD' are not equal! (Expected data type : 'INT', "
            "'DINT')",
            true);
        return failed_value(st);
    }
    if (check_types(st, left, right, "MOD"))
        return failed_value(st);
    Scratch s;
    std::string operand;
    // Right is prepared before left is loaded, because loading left overwrites the accumulator. A
    // one-word named right travels through the accumulator into XAR0, while a wider named one is
    // used by its text.
    if (right.text == nullptr) {
        operand = pop_operand(st, right, s);
    } else if (words(right) == 1) {
        s.addf("\tLACCW %s\n", right.text);
        s.add("\tSACCL XAR0\n");
        operand = "XAR0";
    } else {
        operand = right.text;
    }
    load_operand(st, left, s);
    s.addf("\tMODL %s\n", operand.c_str());
    s.addf("\tPUSH ACC, %d\n", w);
    expr_info result = computed_value(st, data_type_of_words(w), w);
    merge_code(st, result, left, right, s);
    return result;
}

const char* comparison_text(int tok) {
    // Any token not listed, including GT, yields ">".
    switch (tok) {
    case EQ:
        return "=";
    case NEQ:
        return "<>";
    case LEQ:
        return "<=";
    case GEQ:
        return ">=";
    case LT:
        return "<";
    default:
        return ">";
    }
}

expr_info comparison(CompilerState& st, expr_info left, int tok, expr_info right) {
    const char* op = comparison_text(tok);
    if (check_operand(st, left) || check_operand(st, right) || check_types(st, left, right, op))
        return failed_value(st);
    expr_info result = computed_value(st, DT_BOOL, 1);
    // Two BOOL-like sides are compared on the logic stack: XOR is true when they differ, and EQ
    // inverts that.
    if (bool_like(left) && bool_like(right)) {
        Scratch s;
        load_condition(st, left, s);
        load_condition(st, right, s);
        s.add("\tP_XOR_LD\n");
        if (tok == EQ)
            s.add("\tP_NOT_LD\n");
        merge_code(st, result, left, right, s);
        return result;
    }
    // A BOOL constant facing a non-BOOL side is rejected, even when check_types passed.
    if ((left.kind == EK_BOOL_CONST && !bool_like(right)) ||
        (right.kind == EK_BOOL_CONST && !bool_like(left))) {
        report_error(st,
                     std::string("The connected data types to the function '") + op +
                         "' are not equal! (Expected data type : 'BOOL')",
                     true);
        return failed_value(st);
    }
    if (words(left) == 2 && words(right) == 1) {
        // The INT side is widened into XAR0.
        Scratch s;
        bool computedRight = right.text == nullptr;
        if (!computedRight && is_const(right)) {
            s.addf("\tMOVL XAR0, %s\n", right.text);
        } else if (!computedRight) {
            s.addf("\tLACCW %s\n", right.text);
            s.add("\tSACCL XAR0\n");
        } else if (right.type != nullptr && right.type->is_array) {
            Scratch r;
            load_operand(st, right, r);
            r.add("\tPUSH ACC, 2\n");
            append_to_fragment(st, right, r);
        } else {
            // For another computed right, the fragment's last part, from offset `last` on, is cut
            // and replaced by a two-word push.
            flush_pending_result(st, right);
            if (right.code != nullptr) {
                right.code->text.resize(right.code->last);
                right.code->text += "\tPUSH ACC, 2\n";
            }
        }
        swap_operands(st, left, right);
        load_operand(st, left, s);
        // A computed right is popped into XAR0 only after left is loaded, so the two words come
        // off the stack at that point.
        if (computedRight)
            s.add("\tPOP XAR0, 2\n");
        s.add("\tCMPL XAR0\n");
        s.addf("\tP_LDSR @%s\n", op);
        merge_code(st, result, left, right, s);
        return result;
    }
    int rdt = dtype(right);
    int rw = words(right);
    Scratch r;
    // A 3-word named right is pushed onto the word stack. A narrower one goes into the register
    // for its type, by a direct move when left is a constant, or through the accumulator
    // otherwise.
    if (right.text != nullptr && rw == 3) {
        r.addf("\tLACCF %s\n", right.text);
        r.add("\tPUSH ACC, 3\n");
    } else if (right.text != nullptr && is_const(left)) {
        r.addf("\tMOV%s %s, %s\n", width_letter(rdt), register_of(rdt), right.text);
    } else if (right.text != nullptr) {
        r.addf("\tLACC%s %s\n", width_letter(rdt), right.text);
        r.addf("\t%s %s\n", store_instr(rdt), register_of(rdt));
    } else if (right.type != nullptr && right.type->is_array) {
        load_operand(st, right, r);
        if (rw == 3)
            r.addf("\tPUSH ACC, %d\n", rw);
        else
            r.addf("\t%s %s\n", store_instr(rdt), register_of(rdt));
    } else if (rw < 3) {
        load_operand(st, right, r);
        r.addf("\t%s %s\n", store_instr(rdt), register_of(rdt));
    }
    append_to_fragment(st, right, r);
    // Clearing the text makes the rest treat right as a computed value whose code is in its
    // fragment.
    right.text = nullptr;
    Scratch s;
    // A 3-word right is compared on the stack at *SP[0] and then released; a narrower one is
    // compared against its register.
    if (rw >= 3) {
        flush_pending_result(st, right);
        swap_operands(st, left, right);
        load_operand(st, left, s);
        s.add("\tCMPF *SP[0]\n");
        s.addf("\tP_LDSR @%s\n", op);
        s.addf("\tSTK_FREE %d\n", rw);
    } else {
        load_operand(st, left, s);
        s.addf("\tCMP%s %s\n", width_letter(rdt), register_of(rdt));
        s.addf("\tP_LDSR @%s\n", op);
    }
    merge_code(st, result, left, right, s);
    return result;
}

expr_info logical(CompilerState& st, expr_info left, int tok, expr_info right) {
    // Any token other than OR and XOR is treated as AND.
    const char* name = tok == OR ? "OR" : tok == XOR ? "XOR" : "AND";
    if (check_operand(st, left) || check_operand(st, right))
        return failed_value(st);
    if (!bool_like(left) || !bool_like(right)) {
        report_error(st,
                     std::string("The connected data types to the operator '") + name +
                         "' are not equal! (Expected data type : 'BOOL')",
                     true);
        return failed_value(st);
    }
    Scratch s;
    // Both conditions go on the logic stack, left first, and the last line combines them.
    load_condition(st, left, s);
    load_condition(st, right, s);
    s.add(tok == OR ? "\tP_ORB\n" : tok == XOR ? "\tP_XOR_LD\n" : "\tP_ANB\n");
    expr_info result = computed_value(st, DT_BOOL, 1);
    merge_code(st, result, left, right, s);
    return result;
}

} // namespace

expr_info act_binary(CompilerState& st, expr_info left, expr_info op, expr_info right) {
    // The default branch handles EQ, NEQ, LEQ, GEQ, LT, GT and any other token.
    switch (op.tok) {
    case ADD:
    case SUB:
    case MUL:
    case DIV:
        return arithmetic(st, left, op.tok, right);
    case MOD:
        return modulo(st, left, right);
    case EXPT:
        return power(st, left, right);
    case OR:
    case AND:
    case XOR:
        return logical(st, left, op.tok, right);
    default:
        return comparison(st, left, op.tok, right);
    }
}

expr_info act_negate(CompilerState& st, expr_info x) {
    if (check_operand(st, x))
        return failed_value(st);
    // A constant is negated in its text with no code: "5" becomes "-5" and "-5" becomes "5".
    if (is_const(x)) {
        // A negative constant negated again loses its sign instead of getting a second one.
        std::string t = x.text[0] == '-' ? std::string(x.text + 1) : "-" + std::string(x.text);
        expr_info r = x;
        r.text = st.str(t);
        r.code = nullptr;
        return r;
    }
    Scratch s;
    load_operand(st, x, s);
    s.add("\tMULW -1\n");
    // Width and type are kept: the value is multiplied by -1 and pushed back with its own word
    // count.
    s.addf("\tPUSH ACC, %d\n", words(x));
    expr_info result = computed_value(st, dtype(x), words(x));
    merge_code(st, result, x, expr_info{}, s);
    return result;
}

expr_info act_not(CompilerState& st, expr_info x) {
    if (check_operand(st, x))
        return failed_value(st);
    if (!bool_like(x)) {
        report_error(
            st, "The connected data types to the operator 'NOT' are not equal! (Expected data type : 'BOOL')",
            true);
        return failed_value(st);
    }
    Scratch s;
    // The condition goes on the logic stack and is inverted there; the result is a 1-word BOOL.
    load_condition(st, x, s);
    s.add("\tP_NOT_LD\n");
    expr_info result = computed_value(st, DT_BOOL, 1);
    merge_code(st, result, x, expr_info{}, s);
    return result;
}

} // namespace qel
