// Code generator: statements, with the block stack and the labels of control statements.

#include "qel/QelCodegen.h"

#include "QelParser.hpp"

#include <initializer_list>

namespace qel {

namespace {

// Searches the stack from the top, so it returns the innermost entry whose token is any of those
// given, or -1.
int find_block(const CompilerState& st, std::initializer_list<int> tokens) {
    for (int i = static_cast<int>(st.blocks.size()) - 1; i >= 0; --i)
        for (int t : tokens)
            if (st.blocks[static_cast<std::size_t>(i)].token == t)
                return i;
    return -1;
}

// Removes the entry at index and every entry above it; an index outside the stack leaves it
// unchanged.
void pop_to(CompilerState& st, int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < st.blocks.size())
        st.blocks.resize(static_cast<std::size_t>(index));
}

// For example, kind "F" and block 7 give "__F7", followed by the state's suffix.
std::string label(const CompilerState& st, const char* kind, int n) {
    return format("__%s%d%s", kind, n, st.suffix.c_str());
}

void add_node(CompilerState& st, const Scratch& s) {
    // An empty scratch adds no node.
    if (s.text.empty())
        return;
    st.appendNode(st.newNode(s.text, s.last));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Blocks

void push_block(CompilerState& st, int token) {
    if (st.blocks.size() >= static_cast<std::size_t>(kBlockStackSize)) {
        report_error(st, "stack overflow", false);
        return;
    }
    // Ends the branch before the ELSIF. It jumps to the IF's end label N, then places the F label
    // of the block on top, where the previous condition jumps when false. With IF 3 on top, this
    // emits "JMP_C $__N3,UNC" and "__F3"; the ELSIF pushed next gets label 4, and its condition
    // jumps to __F4.
    if (token == ELSEIF) {
        int i = find_block(st, {IF});
        if (i < 0) {
            report_error(st, "stack error", false);
        } else {
            Scratch s;
            s.addf("\tJMP_C $%s,UNC\n", label(st, "N", st.blocks[static_cast<std::size_t>(i)].label).c_str());
            s.add(label(st, "F", st.blocks.back().label) + "\n");
            add_node(st, s);
        }
    } else if (token == ELSE) {
        int i = find_block(st, {IF, CASE});
        if (i < 0) {
            report_error(st, "stack error", false);
        } else {
            const block_entry& b = st.blocks[static_cast<std::size_t>(i)];
            Scratch s;
            s.addf("\tJMP_C $%s,UNC\n", label(st, "N", b.label).c_str());
            // Under an IF, ELSE places the false label of the last branch. Under a CASE, it places
            // the CASE's own F label, which act_case_end jumps to when no label matches.
            s.add(label(st, "F", b.token == IF ? st.blocks.back().label : b.label) + "\n");
            add_node(st, s);
        }
    }
    st.blocks.push_back(block_entry{token, st.labelCounter++, nullptr});
    // WHILE and REPEAT place their top label T now, before the condition or body, so the loop's
    // backward jump lands here.
    if (token == WHILE || token == REPEAT) {
        Scratch s;
        s.add(label(st, "T", st.blocks.back().label) + "\n");
        add_node(st, s);
    }
}

// ---------------------------------------------------------------------------------------------
// Statements

void act_assignment(CompilerState& st, expr_info target, expr_info source) {
    if (target.kind != EK_VARIABLE) {
        report_error(st, "The symbol left side of ':=' operator must be variable.", true);
        return;
    }
    if (check_operand(st, source) || check_types(st, target, source, ":="))
        return;
    Scratch s;
    int dt = dtype(target);
    if (is_whole_copy(target)) {
        // Whole copies take the source address in AR0, the target address in AR5 and the word
        // count in AR1 before calling the copy routine.
        emit_copy_routines(st);
        load_copy_address(source, "AR0", s);
        load_copy_address(target, "AR5", s);
        s.addf("\tMOVW AR1,%d\n", target.type->size);
        s.add("\tCALL $ST:__C_CPY\n");
    } else {
        load_operand(st, source, s);
        if (target.text != nullptr) {
            s.addf("\t%s %s%s\n", store_instr(dt), target.text, bit_mark(st, target));
        } else {
            // A computed target has its address on the word stack; it is popped into AR5 and the
            // value is stored through it.
            s.add("\tPOP AR5, 1\n");
            s.addf("\t%s *AR5%s\n", store_instr(dt), dt == DT_BOOL ? ",0" : "");
        }
    }
    code_node* n = st.newNode(s.text, s.last);
    st.appendNode(n);
    // The first assignment to a named variable inside the innermost FOR whose node is still unset
    // becomes that loop's initial assignment. Its node and variable are what act_head and
    // act_for_end use.
    if (target.text != nullptr) {
        int i = find_block(st, {FOR});
        if (i >= 0 && st.blocks[static_cast<std::size_t>(i)].node == nullptr) {
            st.blocks[static_cast<std::size_t>(i)].node = n;
            n->control_type = target.type;
        }
    }
}

namespace {

void condition_jump(CompilerState& st, expr_info cond, const std::string& jump) {
    Scratch s;
    load_condition(st, cond, s);
    s.add(jump);
    add_node(st, s);
}

// True when the condition is a BOOL value; otherwise the message is reported.
bool check_condition(CompilerState& st, const expr_info& cond, const char* message) {
    if (check_operand(st, cond))
        return false;
    if (!bool_like(cond)) {
        report_error(st, message, true);
        return false;
    }
    return true;
}

// An empty stack reports the error and gives label 0.
int top_label(CompilerState& st) {
    if (st.blocks.empty()) {
        report_error(st, "stack error", false);
        return 0;
    }
    return st.blocks.back().label;
}

} // namespace

void act_if_condition(CompilerState& st, expr_info cond) {
    if (!check_condition(st, cond, "Condition of 'IF' statement is based on BOOL type."))
        return;
    int t = top_label(st);
    // A false condition jumps to the F label of the block just pushed (the IF or ELSIF), and T
    // marks where its branch starts.
    condition_jump(st, cond,
                   format("\tP_JMP $%s,OFF\n", label(st, "F", t).c_str()) + label(st, "T", t) + "\n");
}

void act_elsif_condition(CompilerState& st, expr_info cond) {
    if (!check_condition(
            st, cond,
            "condition of 'ELSIF' statement is based on boolean expressions that evaluate to true or false"))
        return;
    int t = top_label(st);
    condition_jump(st, cond,
                   format("\tP_JMP $%s,OFF\n", label(st, "F", t).c_str()) + label(st, "T", t) + "\n");
}

void act_if_end(CompilerState& st) {
    int i = find_block(st, {IF});
    if (i < 0) {
        report_error(st, "stack error", false);
        return;
    }
    int n = st.blocks[static_cast<std::size_t>(i)].label;
    const block_entry& top = st.blocks.back();
    Scratch s;
    // With only an IF there is no ELSIF or ELSE, so nothing jumps to N and only F is placed. After
    // an ELSIF, the last condition's F and the N of the earlier branches are both needed. After an
    // ELSE, F was already placed, so only N is.
    if (top.token == IF) {
        s.add(label(st, "F", top.label) + "\n");
    } else if (top.token == ELSEIF) {
        s.add(label(st, "F", top.label) + "\n");
        s.add(label(st, "N", n) + "\n");
    } else {
        s.add(label(st, "N", n) + "\n");
    }
    add_node(st, s);
    // Removes the IF together with the ELSIF and ELSE entries above it.
    pop_to(st, i);
}

void act_case_selector(CompilerState& st, expr_info sel) {
    if (check_operand(st, sel))
        return;
    int dt = dtype(sel);
    if (dt != DT_INT && dt != DT_DINT) {
        report_error(st, "Condition of 'CASE' statement is based on INT/DINT type.", true);
        return;
    }
    Scratch s;
    load_operand(st, sel, s);
    // The selector node stays reachable through the CASE entry, so each branch appends its jump
    // table to it and act_case_end appends the final jump.
    code_node* n = st.newNode(s.text, s.last);
    st.appendNode(n);
    int i = find_block(st, {CASE});
    if (i >= 0)
        st.blocks[static_cast<std::size_t>(i)].node = n;
}

expr_info act_join_labels(CompilerState& st, expr_info a, const char* sep, expr_info b) {
    // For example, "1", "," and "3..5" give "1,3..5".
    std::string t = std::string(a.text != nullptr ? a.text : "") + sep + (b.text != nullptr ? b.text : "");
    return expr_info{st.str(t), EK_LABEL_LIST, nullptr, nullptr, 0, nullptr};
}

namespace {
// A range of CASE labels expands into one jump per value; a range wider than a 16-bit selector
// can take is refused instead of flooding the output.
constexpr long long kMaxCaseRange = 65536;
} // namespace

void act_case_branch(CompilerState& st, expr_info labels) {
    int ci = find_block(st, {CASE});
    if (ci < 0) {
        report_error(st, "stack error", false);
        return;
    }
    block_entry& cb = st.blocks[static_cast<std::size_t>(ci)];
    int c = cb.label;
    std::string list = labels.text != nullptr ? labels.text : "";
    std::string labelText;
    // The label text replaces ',' with '&' and ".." with '~', so "1,3..5" names the branch
    // "__1&3~5C" followed by the CASE's number.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == ',') {
            labelText += '&';
        } else if (list[i] == '.' && i + 1 < list.size() && list[i + 1] == '.') {
            labelText += '~';
            ++i;
        } else {
            labelText += list[i];
        }
    }
    std::string table;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t comma = list.find(',', start);
        std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        std::size_t dots = item.find("..");
        long long from = parse_number(item.c_str());
        // An item without ".." is a single value, with from equal to to.
        long long to = dots == std::string::npos ? from : parse_number(item.c_str() + dots + 2);
        // "0..65535" has a width of 65535 and is accepted, while "0..65536" is refused.
        if (to - from >= kMaxCaseRange) {
            report_error(st, "Illegal constant! ('" + q(item) + "')", true);
            return;
        }
        // Counted from the first value so that a label at the top of the range cannot overflow.
        for (long long k = 0; from <= to && k <= to - from; ++k)
            table += format("\tJMP_AL $__%sC%d, %lld\n", labelText.c_str(), c, from + k);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    if (cb.node != nullptr && !table.empty()) {
        // last is set to the start of the final JMP_AL line just appended.
        cb.node->last = cb.node->text.size() + table.rfind("\tJMP_AL");
        cb.node->text += table;
    }
    int earlier = -1;
    // Finds the lowest CASE_ELEMENT above the CASE, the first branch still open.
    for (int k = static_cast<int>(st.blocks.size()) - 1; k > ci; --k)
        if (st.blocks[static_cast<std::size_t>(k)].token == CASE_ELEMENT)
            earlier = k;
    if (earlier >= 0) {
        std::string jump = format("\tJMP_C $%s,UNC\n", label(st, "N", c).c_str());
        // The previous branch ends with a jump to the CASE's end label, added to the last node
        // written.
        if (st.code.tail != nullptr) {
            st.code.tail->last = st.code.tail->text.size();
            st.code.tail->text += jump;
        }
        // The earlier branch is finished: its entry leaves the stack, so that a CASE with many
        // branches does not fill it.
        pop_to(st, earlier);
    }
    Scratch s;
    s.addf("__%sC%d\n", labelText.c_str(), c);
    add_node(st, s);
    // The branch label is placed even when the stack is full; only its entry is then left off.
    if (st.blocks.size() >= static_cast<std::size_t>(kBlockStackSize)) {
        report_error(st, "stack overflow", false);
        return;
    }
    st.blocks.push_back(block_entry{CASE_ELEMENT, st.labelCounter++, nullptr});
}

void act_case_end(CompilerState& st) {
    int ci = find_block(st, {CASE});
    if (ci < 0) {
        report_error(st, "stack error", false);
        return;
    }
    const block_entry& cb = st.blocks[static_cast<std::size_t>(ci)];
    bool hasElse = false;
    for (std::size_t k = static_cast<std::size_t>(ci) + 1; k < st.blocks.size(); ++k)
        if (st.blocks[k].token == ELSE)
            hasElse = true;
    if (cb.node != nullptr) {
        cb.node->last = cb.node->text.size();
        // Jumps to the ELSE branch's F label when there is one, otherwise straight to N, when no
        // JMP_AL matched.
        cb.node->text += format("\tJMP_C $%s,UNC\n", label(st, hasElse ? "F" : "N", cb.label).c_str());
    }
    Scratch s;
    s.add(label(st, "N", cb.label) + "\n");
    add_node(st, s);
    // Removes the CASE together with its branch and ELSE entries.
    pop_to(st, ci);
}

void act_for_head(CompilerState& st, expr_info final, expr_info* step) {
    int fi = find_block(st, {FOR});
    if (fi < 0) {
        report_error(st, "stack error", false);
        return;
    }
    block_entry& fb = st.blocks[static_cast<std::size_t>(fi)];
    code_node* node = fb.node;
    // The control variable recorded by act_assignment; it is null when no initial assignment was
    // found.
    var_info* v = node != nullptr ? node->control_type : nullptr;
    if (check_operand(st, final) || (step != nullptr && check_operand(st, *step)))
        return;
    if (v == nullptr || (v->data_type != DT_INT && v->data_type != DT_DINT && v->data_type != DT_REAL48)) {
        report_error(
            st,
            "The 'initial_value' data type in FOR Loop is invalid! (Expected data type : 'INT', 'DINT', "
            "'REAL48'",
            true);
        return;
    }
    bool real = v->data_type == DT_REAL48;
    // A value of 3 words is taken as REAL48 here. The final value, and below the increment, must
    // be REAL48 exactly when the variable is.
    if ((words(final) == 3) != real) {
        report_error(st,
                     std::string("The 'final_value' data type in FOR Loop is not same with 'initial_value' ! "
                                 "(Expected data type : '") +
                         plain_type_name(v->data_type) + "')",
                     true);
        return;
    }
    // Without BY, the increment is the INT constant 1.
    expr_info stepv = step != nullptr ? *step : make_literal(st, EK_INT_CONST, "1", nullptr, DT_INT, 1);
    if ((words(stepv) == 3) != real) {
        report_error(st,
                     std::string("The 'increment' data type in FOR Loop is not same with 'initial_value' ! "
                                 "(Expected data type : '") +
                         plain_type_name(v->data_type) + "')",
                     true);
        return;
    }
    node->final_type = final.type;
    node->step_type = stepv.type;
    node->step_const = is_const(stepv);
    if (node->step_const) {
        std::string t = stepv.text;
        // "-1" is negative, but "-0" and "-0.0" are not, because they contain only characters from
        // "-0._".
        node->step_negative = t[0] == '-' && t.find_first_not_of("-0._") != std::string::npos;
    }
    // A computed value is skipped; named and constant ones are loaded and pushed here. After
    // swap_operands the comparisons expect the final value at *SP[0] and the increment just below
    // it.
    for (expr_info* x : {&final, &stepv}) {
        if (x->kind == EK_COMPUTED)
            continue;
        Scratch s;
        load_operand(st, *x, s);
        s.addf("\tPUSH ACC,%d\n", words(*x));
        append_to_fragment(st, *x, s);
    }
    swap_operands(st, final, stepv);
    int n = fb.label;
    const char* wv = width_letter(v->data_type);
    const char* ws = width_letter(dtype(stepv));
    const char* vname = record_name(v);
    std::string top = label(st, "T", n);
    std::string end = label(st, "N", n);
    Scratch s;
    // The variable is loaded once before T. act_for_end loads, increments and stores it before
    // jumping back.
    s.addf("\tLACC%s %s\n", wv, vname);
    s.add(top + "\n");
    // A positive constant increment leaves the loop as soon as the variable exceeds the final
    // value.
    if (node->step_const && !node->step_negative) {
        s.addf("\tCMP%s *SP[0]\n", ws);
        s.addf("\tJMP_C $%s,GT\n", end.c_str());
    } else if (node->step_const) {
        // A negative increment counts down: the loop runs while the variable is not below the
        // final value.
        s.addf("\tCMP%s *SP[0]\n", ws);
        s.add("\tP_LDSR @>=\n");
        s.addf("\tP_JMP $%s,OFF\n", end.c_str());
    } else {
        // The sign of the increment is known only at run time: up while it is not negative and
        // the variable is not above the final value, down while it is negative and the variable
        // is not below the final value.
        int sdt = dtype(stepv);
        // The increment lies below the final value, so its offset is the final value's word count.
        std::string stepAt = format("*SP[%d]", words(final));
        const char* reg = register_of(sdt);
        s.addf("\tCMP%s *SP[0]\n", ws);
        s.add("\tP_LDSR @<=\n");
        s.addf("\tLACC%s %s\n", ws, stepAt.c_str());
        s.addf("\tMOV%s %s, 0\n", ws, reg);
        s.addf("\tCMP%s %s\n", ws, reg);
        s.add("\tP_LDSR @>=\n");
        s.add("\tP_ANB\n");
        s.addf("\tLACC%s %s\n", wv, vname);
        s.addf("\tCMP%s *SP[0]\n", ws);
        s.add("\tP_LDSR @>=\n");
        s.addf("\tLACC%s %s\n", ws, stepAt.c_str());
        s.addf("\tMOV%s %s, 0\n", ws, reg);
        s.addf("\tCMP%s %s\n", ws, reg);
        s.add("\tP_LDSR @<\n");
        s.add("\tP_ANB\n");
        s.add("\tP_ORB\n");
        s.addf("\tP_JMP $%s,OFF\n", end.c_str());
    }
    expr_info result{};
    merge_code(st, result, final, stepv, s);
}

void act_for_end(CompilerState& st) {
    int fi = find_block(st, {FOR});
    if (fi < 0) {
        report_error(st, "stack error", false);
        return;
    }
    const block_entry& fb = st.blocks[static_cast<std::size_t>(fi)];
    code_node* node = fb.node;
    // If the head failed, no loop code is emitted, but the entry is still popped.
    if (node != nullptr && node->control_type != nullptr && node->final_type != nullptr &&
        node->step_type != nullptr) {
        var_info* v = node->control_type;
        int wf = words_of_record(node->final_type);
        int wst = words_of_record(node->step_type);
        Scratch s;
        s.addf("\tLACC%s %s\n", width_letter(v->data_type), record_name(v));
        // The increment sits at *SP[wf], below the final value's wf words.
        s.addf("\tADD%s *SP[%d]\n", width_letter(node->step_type->data_type), wf);
        s.addf("\t%s %s\n", store_instr(v->data_type), record_name(v));
        s.addf("\tJMP_C $%s,UNC\n", label(st, "T", fb.label).c_str());
        // The label N and the STK_FREE of both values share one line, so EXIT's jump to N also
        // frees them. A 2-word final value and a 2-word increment free 4 words.
        s.addf("%s\tSTK_FREE %d\n", label(st, "N", fb.label).c_str(), wf + wst);
        add_node(st, s);
    }
    pop_to(st, fi);
}

void act_while_condition(CompilerState& st, expr_info cond) {
    if (!check_condition(
            st, cond,
            "condition of 'WHILE' statement is based on boolean expressions that evaluate to true or false"))
        return;
    int t = top_label(st);
    // A false condition leaves the loop through N.
    condition_jump(st, cond, format("\tP_JMP $%s,OFF\n", label(st, "N", t).c_str()));
}

void act_while_end(CompilerState& st) {
    int i = find_block(st, {WHILE});
    if (i < 0) {
        report_error(st, "stack error", false);
        return;
    }
    int n = st.blocks[static_cast<std::size_t>(i)].label;
    Scratch s;
    // Jumps back to the T label that push_block placed before the condition.
    s.addf("\tJMP_C $%s,UNC\n", label(st, "T", n).c_str());
    s.add(label(st, "N", n) + "\n");
    add_node(st, s);
    pop_to(st, i);
}

void act_repeat_end(CompilerState& st, expr_info cond) {
    if (!check_condition(
            st, cond,
            "condition of 'REPEAT' statement is based on boolean expressions that evaluate to true or false"))
        return;
    int i = find_block(st, {REPEAT});
    if (i < 0) {
        report_error(st, "stack error", false);
        return;
    }
    int n = st.blocks[static_cast<std::size_t>(i)].label;
    // A false condition jumps back to T, placed by push_block before the body; a true one falls
    // through to N.
    condition_jump(st, cond,
                   format("\tP_JMP $%s,OFF\n", label(st, "T", n).c_str()) + label(st, "N", n) + "\n");
    pop_to(st, i);
}

void act_exit(CompilerState& st) {
    int i = find_block(st, {FOR, WHILE, REPEAT});
    if (i < 0) {
        report_error(st, "EXIT without interation statement", false);
        return;
    }
    Scratch s;
    // Jumps to the innermost loop's N; for a FOR that label frees the loop's values on the stack.
    s.addf("\tJMP_C $%s,UNC\n", label(st, "N", st.blocks[static_cast<std::size_t>(i)].label).c_str());
    add_node(st, s);
}

void act_return(CompilerState& st) {
    // The final value and the increment of every enclosing FOR sit on the stack; leaving the
    // body frees them, innermost loop first, or the caller's stack would be off by their size.
    Scratch s;
    for (int i = static_cast<int>(st.blocks.size()) - 1; i >= 0; --i) {
        const block_entry& b = st.blocks[static_cast<std::size_t>(i)];
        const code_node* node = b.node;
        if (b.token != FOR || node == nullptr || node->final_type == nullptr || node->step_type == nullptr)
            continue;
        s.addf("\tSTK_FREE %d\n", words_of_record(node->final_type) + words_of_record(node->step_type));
    }
    bool frees = !s.text.empty();
    // __END is placed once, by act_end_of_body at the end of the body.
    s.add("\tJMP_C $__END,UNC\n");
    code_node* n = st.newNode(s.text, s.last);
    // Only a node that holds frees is marked, so the balance check and the optimiser skip exactly
    // these STK_FREE lines.
    n->early_exit = frees;
    st.appendNode(n);
}

void act_end_of_body(CompilerState& st) {
    Scratch s;
    s.add("__END\n");
    add_node(st, s);
}

void act_statement_done(CompilerState& st, bool bLookaheadFree) {
    // Only between top-level statements: an open block or call still refers to its nodes, and
    // a failed compile produces no IL.
    if (!st.streaming || !st.blocks.empty() || !st.calls.empty() || st.hasError || st.errorFlag)
        return;
    // Moves the finished statement's code into the IL and frees its nodes.
    il_flush(st);
    // The texts and records of the finished statement; a token read ahead may hold one.
    if (bLookaheadFree) {
        st.strings.clear();
        st.records.clear();
    }
}

} // namespace qel
