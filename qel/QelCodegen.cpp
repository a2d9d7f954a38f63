// Types, operands, checks and code generation of the Structured Text compiler.

#include "qel/QelState.h"

#include "QelParser.hpp"

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace qel {

// ---------------------------------------------------------------------------------------------
// State helpers

const char* CompilerState::str(std::string s) {
    strings.push_back(std::move(s));
    return strings.back().c_str();
}

var_info* CompilerState::newRecord() {
    records.emplace_back();
    var_info* r = &records.back();
    std::memset(r, 0, sizeof(*r));
    return r;
}

code_node* CompilerState::newNode(const std::string& text, std::size_t last) {
    nodeArena.emplace_back();
    code_node* n = &nodeArena.back();
    n->text = text;
    n->last = last;
    n->line = line;
    return n;
}

void CompilerState::appendNode(code_node* n) {
    n->prev = code.tail;
    n->next = nullptr;
    if (code.tail != nullptr)
        code.tail->next = n;
    else
        code.head = n;
    code.tail = n;
}

void CompilerState::dropWorkingData() {
    code = CodeList{};
    nodeArena.clear();
    strings.clear();
    records.clear();
    blocks.clear();
    calls.clear();
}

void CompilerState::resetCompile() {
    dropWorkingData();
    labelCounter = 0;
    errorFlag = false;
    copyRoutinesDone = false;
    hasError = false;
    error.clear();
}

namespace {

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// The generator's formats use only %s, %d and %lld: they are filled here directly, which is much
// cheaper than the general printf machinery on every generated line.
void append_formatted(std::string& out, const char* fmt, va_list ap) {
    for (const char* p = fmt; *p != '\0'; ++p) {
        if (*p != '%') {
            const char* q = p;
            while (q[1] != '\0' && q[1] != '%')
                ++q;
            out.append(p, static_cast<std::size_t>(q - p + 1));
            p = q;
            continue;
        }
        ++p;
        if (*p == 's') {
            const char* a = va_arg(ap, const char*);
            out += a != nullptr ? a : "(null)";
        } else if (*p == 'd' || (p[0] == 'l' && p[1] == 'l' && p[2] == 'd')) {
            long long v = *p == 'd' ? va_arg(ap, int) : va_arg(ap, long long);
            if (*p == 'l')
                p += 2;
            char digits[24];
            int n = 0;
            unsigned long long u =
                v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
            do {
                digits[n++] = static_cast<char>('0' + u % 10);
                u /= 10;
            } while (u != 0);
            if (v < 0)
                out.push_back('-');
            while (n > 0)
                out.push_back(digits[--n]);
        } else if (*p == '%') {
            out.push_back('%');
        } else {
            break; // no other conversion is used
        }
    }
}

std::string format(const char* fmt, ...) {
    std::string out;
    va_list ap;
    va_start(ap, fmt);
    append_formatted(out, fmt, ap);
    va_end(ap);
    return out;
}

// Names quoted in a message are cut so that every message fits the message buffer.
std::string q(const char* name) {
    std::string s = name != nullptr ? name : "";
    if (s.size() > kQuotedNameMax)
        s.resize(kQuotedNameMax);
    return s;
}

std::string q(const std::string& name) {
    return q(name.c_str());
}

// Lines of one action: appending a line records where it starts (the fragment's last part).
struct Scratch {
    std::string text;
    std::size_t last = 0;
    void add(const std::string& line) {
        last = text.size();
        text += line;
    }
    void addf(const char* fmt, ...) __attribute__((format(printf, 2, 3))) {
        last = text.size();
        va_list ap;
        va_start(ap, fmt);
        append_formatted(text, fmt, ap);
        va_end(ap);
    }
};

// ---------------------------------------------------------------------------------------------
// Types

int dtype(const expr_info& x) {
    return x.type != nullptr ? x.type->data_type : DT_BOOL;
}

int words_of_record(const var_info* t) {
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

int words(const expr_info& x) {
    return words_of_record(x.type);
}

const char* width_letter(int dt) {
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

const char* store_instr(int dt) {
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

const char* register_of(int dt) {
    switch (dt) {
    case DT_DINT:
        return "XAR0";
    case DT_REAL48:
        return "DAR0";
    default:
        return "AR0";
    }
}

const char* acc_part(int dt) {
    return (dt == DT_DINT || dt == DT_REAL48) ? "ACC" : "AL";
}

const char* plain_type_name(int dt) {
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

int data_type_of_words(int w) {
    if (w >= 3)
        return DT_REAL48;
    if (w == 2)
        return DT_DINT;
    return DT_INT;
}

const char* record_name(const var_info* t) {
    return (t != nullptr && t->name != nullptr) ? t->name : "";
}

std::string type_text(const expr_info& x) {
    const var_info* t = x.type;
    if (t == nullptr)
        return "BOOL";
    if (t->data_type == DT_UDT)
        return t->type_name != nullptr ? t->type_name : "";
    if (x.text != nullptr && t->is_array && t->dim > 0)
        return format("ARRAY [%d] OF %s", t->dim, plain_type_name(t->data_type));
    return plain_type_name(t->data_type);
}

std::string formal_type_text(const var_info* f) {
    if (f->data_type == DT_UDT)
        return f->type_name != nullptr ? f->type_name : "";
    if (f->is_array && f->dim >= 1)
        return format("ARRAY [%d] OF %s", f->dim, plain_type_name(f->data_type));
    return plain_type_name(f->data_type);
}

bool bool_like(const expr_info& x) {
    int dt = dtype(x);
    if (dt == DT_BOOL)
        return true;
    return dt == DT_INT && x.text != nullptr &&
           (std::strcmp(x.text, "1") == 0 || std::strcmp(x.text, "0") == 0);
}

bool is_const(const expr_info& x) {
    return x.text != nullptr && x.kind != EK_VARIABLE && x.kind != EK_COMPUTED && x.kind != EK_FUNCTION;
}

bool is_special_relay(const expr_info& x) {
    return x.type != nullptr && x.type->name != nullptr && std::strstr(x.type->name, "SM") != nullptr;
}

// ",0" marks a local BOOL variable of a library routine.
const char* bit_mark(const CompilerState& st, const expr_info& x) {
    if (st.library && x.kind == EK_VARIABLE && x.type != nullptr && x.type->data_type == DT_BOOL &&
        x.type->scope == 0)
        return ",0";
    return "";
}

expr_info failed_value(CompilerState& st) {
    return expr_info{nullptr, EK_COMPUTED, st.newRecord(), nullptr, 0, nullptr};
}

// ---------------------------------------------------------------------------------------------
// Fragments

void append_to_fragment(CompilerState& st, expr_info& x, const Scratch& s) {
    if (s.text.empty())
        return;
    if (x.code == nullptr) {
        x.code = st.newNode(s.text, s.last);
        st.appendNode(x.code);
        return;
    }
    x.code->last = x.code->text.size() + s.last;
    x.code->text += s.text;
}

void unlink(CompilerState& st, code_node* n) {
    if (n->prev != nullptr)
        n->prev->next = n->next;
    else
        st.code.head = n->next;
    if (n->next != nullptr)
        n->next->prev = n->prev;
    else
        st.code.tail = n->prev;
    n->next = n->prev = nullptr;
}

void insert_before(CompilerState& st, code_node* n, code_node* before) {
    n->next = before;
    n->prev = before->prev;
    if (before->prev != nullptr)
        before->prev->next = n;
    else
        st.code.head = n;
    before->prev = n;
}

// Joins the operands' fragments (in list order) and appends the operation's lines.
void merge_code(CompilerState& st, expr_info& result, const expr_info& a, const expr_info& b,
                const Scratch& s) {
    code_node* first = a.code;
    code_node* second = b.code;
    code_node* survivor = nullptr;
    if (first != nullptr && second != nullptr && first != second) {
        if (second->next == first)
            std::swap(first, second);
        first->text += second->text;
        unlink(st, second);
        survivor = first;
    } else {
        survivor = first != nullptr ? first : second;
    }
    if (survivor == nullptr) {
        survivor = st.newNode(std::string(), 0);
        st.appendNode(survivor);
    }
    if (!s.text.empty()) {
        survivor->last = survivor->text.size() + s.last;
        survivor->text += s.text;
    }
    result.code = survivor;
}

// Puts the second operand's fragment before the first's so that the first operand's value ends
// up on top of the word stack.
void swap_operands(CompilerState& st, expr_info& a, expr_info& b) {
    if (a.code == nullptr || b.code == nullptr || a.code == b.code)
        return;
    unlink(st, b.code);
    insert_before(st, b.code, a.code);
}

// ---------------------------------------------------------------------------------------------
// Messages and checks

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

// ---------------------------------------------------------------------------------------------
// Primitive loads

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

expr_info computed_value(CompilerState& st, int dataType, int size) {
    var_info* r = st.newRecord();
    r->data_type = dataType;
    r->size = size;
    return expr_info{nullptr, EK_COMPUTED, r, nullptr, 0, nullptr};
}

// ---------------------------------------------------------------------------------------------
// Labels and blocks

int find_block(const CompilerState& st, std::initializer_list<int> tokens) {
    for (int i = static_cast<int>(st.blocks.size()) - 1; i >= 0; --i)
        for (int t : tokens)
            if (st.blocks[static_cast<std::size_t>(i)].token == t)
                return i;
    return -1;
}

void pop_to(CompilerState& st, int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < st.blocks.size())
        st.blocks.resize(static_cast<std::size_t>(index));
}

std::string label(const CompilerState& st, const char* kind, int n) {
    return format("__%s%d%s", kind, n, st.suffix.c_str());
}

void add_node(CompilerState& st, const Scratch& s) {
    if (s.text.empty())
        return;
    st.appendNode(st.newNode(s.text, s.last));
}

void emit_copy_routines(CompilerState& st) {
    if (st.copyRoutinesDone)
        return;
    st.copyRoutinesDone = true;
    static const char* const kRoutines = "ST:__C_CPY\tLACCW *AR0\n"
                                         "\tREG_ADDW AR0,1\n"
                                         "\tSALW *AR5\n"
                                         "\tREG_ADDW AR5,1\n"
                                         "\tREG_ADDW AR1,-1\n"
                                         "\tLACCW AR1\n"
                                         "\tJMP_C $ST:__C_CPY,NZ\n"
                                         "\tJMP_C $ST:__N_CPY,UNC\n"
                                         "ST:__C_CPY_ARG_IN\tLACCW *SP[0]\n"
                                         "\tADDW 2\n"
                                         "\tADDW SP\n"
                                         "\tSALW AR5\n"
                                         "\tJMP_C $ST:__C_CPY,UNC\n"
                                         "ST:__C_CPY_ARG_OUT\tLACCW *SP[0]\n"
                                         "\tADDW 2\n"
                                         "\tADDW SP\n"
                                         "\tSALW AR0\n"
                                         "\tJMP_C $ST:__C_CPY,UNC\n"
                                         "ST:__N_CPY\tRET\n\n";
    st.sharedArena.emplace_back();
    code_node* n = &st.sharedArena.back();
    n->text = kRoutines;
    n->line = st.line;
    n->next = st.shared.head;
    if (st.shared.head != nullptr)
        st.shared.head->prev = n;
    else
        st.shared.tail = n;
    st.shared.head = n;
}

// A user data type, or an array named as a whole (the operands whose type text is "ARRAY ...").
bool is_whole_copy(const expr_info& target) {
    const var_info* t = target.type;
    return dtype(target) == DT_UDT || (t != nullptr && target.text != nullptr && t->is_array && t->dim > 0);
}

std::string macro_name(const char* called) {
    const char* colon = std::strchr(called, ':');
    if (colon == nullptr)
        return format("API:%s", called);
    return format("API:%s:%s", std::string(called, colon).c_str(), colon + 1);
}

long long parse_number(const char* text) {
    return std::strtoll(text, nullptr, 10);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Errors

namespace {
void set_error(CompilerState& st, std::string text) {
    if (text.size() > kMessageBuffer - 1)
        text.resize(kMessageBuffer - 1);
    st.hasError = true;
    st.error = std::move(text);
}
} // namespace

void report_error(CompilerState& st, const std::string& msg, bool setFlag) {
    set_error(st, format("(%d): error : %s \n", st.line, msg.c_str()));
    if (setFlag)
        st.errorFlag = true;
}

void report_syntax_error(CompilerState& st, const char* msg) {
    set_error(st, format("(%d): error : %s '%s'\n", st.line, msg, q(st.lastToken).c_str()));
}

// ---------------------------------------------------------------------------------------------
// Values made by the scanner

expr_info make_token(int tok) {
    return expr_info{nullptr, 0, nullptr, nullptr, tok, nullptr};
}

expr_info make_literal(CompilerState& st, int kind, const std::string& text, const char* name, int dataType,
                       int size) {
    var_info* r = st.newRecord();
    const char* t = st.str(text);
    r->name = const_cast<char*>(name != nullptr ? st.str(name) : t);
    r->data_type = dataType;
    r->size = size;
    return expr_info{t, kind, r, nullptr, 0, nullptr};
}

expr_info make_letter(CompilerState& st, const char* text) {
    return expr_info{st.str(text), EK_UNKNOWN, nullptr, nullptr, 0, nullptr};
}

void scan_collect(CompilerState& st, const char* text, std::size_t len) {
    // A qualified name may carry blanks around its ":" and before "("; the list holds it without.
    std::string entry;
    entry.reserve(len);
    for (std::size_t i = 0; i < len; ++i)
        if (text[i] != ' ' && text[i] != '\t')
            entry.push_back(text[i]);
    if (!st.used.empty())
        st.used.push_back(',');
    st.used += entry;
}

// ---------------------------------------------------------------------------------------------
// Blocks

void push_block(CompilerState& st, int token) {
    if (st.blocks.size() >= static_cast<std::size_t>(kBlockStackSize)) {
        report_error(st, "stack overflow", false);
        return;
    }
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
            s.add(label(st, "F", b.token == IF ? st.blocks.back().label : b.label) + "\n");
            add_node(st, s);
        }
    }
    st.blocks.push_back(block_entry{token, st.labelCounter++, nullptr});
    if (token == WHILE || token == REPEAT) {
        Scratch s;
        s.add(label(st, "T", st.blocks.back().label) + "\n");
        add_node(st, s);
    }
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

// ---------------------------------------------------------------------------------------------
// Calls

expr_info act_qualified_name(CompilerState& st, expr_info lib, expr_info fn) {
    std::string name =
        std::string(lib.text != nullptr ? lib.text : "") + ":" + (fn.text != nullptr ? fn.text : "");
    return expr_info{st.str(name), EK_UNKNOWN, st.newRecord(), nullptr, 0, nullptr};
}

expr_info act_call_head(CompilerState& st, expr_info callee) {
    const char* name = callee.text != nullptr ? callee.text : record_name(callee.type);
    func_info* fi = nullptr;
    std::string buf = name;
    if (st.flookup == nullptr || !st.flookup(st.pou, buf.data(), &fi) || fi == nullptr) {
        report_error(st, "\"" + q(name) + "\" function not exist", true);
        return failed_value(st);
    }
    if (st.calls.size() >= static_cast<std::size_t>(kCallStackSize)) {
        // Deeper nesting has no room; the compile cannot go on.
        report_error(st, "func stack error", true);
        return failed_value(st);
    }
    callee.kind = EK_FUNCTION;
    fi->name = callee.type != nullptr && callee.type->name != nullptr
                   ? const_cast<char*>(st.str(callee.type->name))
                   : nullptr;
    call_entry ce{st.str(name), nullptr, fi, 0, 0, false, expr_info{}};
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
    st.calls.push_back(ce);
    return callee;
}

namespace {
int count_of(std::int32_t n) {
    return n > 0 ? n : 0;
}
} // namespace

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
    if (callable && pos == 0)
        s.addf("\tP_MACRO $%s,ALWS\n", macro.c_str());
    // A routine without inputs and in-outs is called before its outputs are read.
    if (callable && !fi->is_object_function && pos == 0 && nin + nio == 0)
        s.addf("\tCALL $%s\n", macro.c_str());
    int fdt = formal->data_type;
    bool formalCopy = fdt == DT_UDT || (formal->is_array && formal->dim >= 1);
    if (group == 1) {
        if (!callable) {
            if (actual.text != nullptr)
                s.addf("\tLACC%s %s%s\n", width_letter(fdt), actual.text, bit_mark(st, actual));
            else
                load_operand(st, actual, s);
        } else if (formalCopy) {
            emit_copy_routines(st);
            if (actual.text != nullptr) {
                s.addf("\tLACCW #%s\n", actual.text);
                s.add("\tSALW AR0\n");
            } else {
                s.add("\tPOP AR0,1\n");
            }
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
            if (first) {
                ce.has_holder = true;
                ce.holder = actual;
                var_info* r = st.newRecord();
                *r = *actual.type;
                ce.holder.type = r;
            }
            if (formalCopy) {
                emit_copy_routines(st);
                if (actual.text != nullptr) {
                    s.addf("\tLACCW #%s\n", actual.text);
                    s.add("\tSALW AR5\n");
                } else {
                    s.add("\tPOP AR5,1\n");
                }
                s.addf("\tMOVW AR1,%d\n", formal->size);
                s.add("\tCALL $ST:__C_CPY_ARG_OUT\n");
                s.addf("\tPARA_ADD %d\n", actual.type->size);
            } else if (actual.text != nullptr) {
                s.addf("\tARG_OU%s %s%s\n", width_letter(fdt), actual.text, bit_mark(st, actual));
            } else {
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
    if (callable && ce.count == nin + nio)
        s.addf("\tCALL $%s\n", macro.c_str());
    expr_info call{nullptr, EK_FUNCTION, nullptr, ce.code, 0, nullptr};
    expr_info merged = call;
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
    if (ce.count != nin + nio && ce.count != nin + nio + nout) {
        fi->name = nullptr;
        report_error(st, "The function '" + q(ce.name) + "' called with an incorrect number of parameters.",
                     true);
        return failed_value(st);
    }
    Scratch s;
    std::string macro = macro_name(ce.name);
    bool callable = !fi->is_inline && !fi->is_object_function;
    if (callable && ce.count == 0) {
        // A call without arguments is still called.
        s.addf("\tP_MACRO $%s,ALWS\n", macro.c_str());
        s.addf("\tCALL $%s\n", macro.c_str());
    }
    int dt = DT_NONE;
    int size = 0;
    const var_info* out0 = (nout >= 1 && fi->outputs != nullptr) ? &fi->outputs[0] : nullptr;
    if (out0 != nullptr) {
        dt = out0->data_type;
        size = words_of_record(out0);
        if (ce.count == nin + nio && !fi->is_inline)
            s.addf("\tARG_OU%s %s\n", dt == DT_BOOL ? "W" : width_letter(dt),
                   (dt == DT_BOOL || dt == DT_INT) ? "AL" : "ACC");
    }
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

expr_info act_inline_msm(CompilerState& st, expr_info text) {
    Scratch s;
    s.addf("%s\n", text.text != nullptr ? text.text : "");
    expr_info result = computed_value(st, DT_BOOL, 0);
    result.code = st.newNode(s.text, s.last);
    st.appendNode(result.code);
    return result;
}

// ---------------------------------------------------------------------------------------------
// Operators

namespace {

expr_info arithmetic(CompilerState& st, expr_info left, int tok, expr_info right) {
    static const char* const ops[] = {"+", "-", "*", "/"};
    static const char* const instr[] = {"ADD", "SUB", "MUL", "DIV"};
    int i = tok - ADD; // ADD, SUB, MUL, DIV follow each other
    if (check_operand(st, left) || check_operand(st, right) || check_types(st, left, right, ops[i]))
        return failed_value(st);
    swap_operands(st, left, right);
    Scratch s;
    load_operand(st, left, s);
    std::string operand;
    bool onStack = false;
    if (right.text != nullptr) {
        operand = right.text;
    } else {
        operand = pop_operand(st, right, s);
        onStack = operand == "*SP[0]";
    }
    s.addf("\t%s%s %s\n", instr[i], width_letter(dtype(right)), operand.c_str());
    if (onStack)
        s.addf("\tSTK_FREE %d\n", words(right));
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
            flush_pending_result(st, right);
            if (right.code != nullptr) {
                right.code->text.resize(right.code->last);
                right.code->text += "\tPUSH ACC, 2\n";
            }
        }
        swap_operands(st, left, right);
        load_operand(st, left, s);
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
    right.text = nullptr;
    Scratch s;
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
    load_condition(st, left, s);
    load_condition(st, right, s);
    s.add(tok == OR ? "\tP_ORB\n" : tok == XOR ? "\tP_XOR_LD\n" : "\tP_ANB\n");
    expr_info result = computed_value(st, DT_BOOL, 1);
    merge_code(st, result, left, right, s);
    return result;
}

} // namespace

expr_info act_binary(CompilerState& st, expr_info left, expr_info op, expr_info right) {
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
    load_condition(st, x, s);
    s.add("\tP_NOT_LD\n");
    expr_info result = computed_value(st, DT_BOOL, 1);
    merge_code(st, result, x, expr_info{}, s);
    return result;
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
        emit_copy_routines(st);
        if (source.text != nullptr) {
            s.addf("\tLACCW #%s\n", source.text);
            s.add("\tSALW AR0\n");
        } else {
            s.add("\tPOP AR0,1\n");
        }
        if (target.text != nullptr) {
            s.addf("\tLACCW #%s\n", target.text);
            s.add("\tSALW AR5\n");
        } else {
            s.add("\tPOP AR5,1\n");
        }
        s.addf("\tMOVW AR1,%d\n", target.type->size);
        s.add("\tCALL $ST:__C_CPY\n");
    } else {
        load_operand(st, source, s);
        if (target.text != nullptr) {
            s.addf("\t%s %s%s\n", store_instr(dt), target.text, bit_mark(st, target));
        } else {
            s.add("\tPOP AR5, 1\n");
            s.addf("\t%s *AR5%s\n", store_instr(dt), dt == DT_BOOL ? ",0" : "");
        }
    }
    code_node* n = st.newNode(s.text, s.last);
    st.appendNode(n);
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
    if (top.token == IF) {
        s.add(label(st, "F", top.label) + "\n");
    } else if (top.token == ELSEIF) {
        s.add(label(st, "F", top.label) + "\n");
        s.add(label(st, "N", n) + "\n");
    } else {
        s.add(label(st, "N", n) + "\n");
    }
    add_node(st, s);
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
    code_node* n = st.newNode(s.text, s.last);
    st.appendNode(n);
    int i = find_block(st, {CASE});
    if (i >= 0)
        st.blocks[static_cast<std::size_t>(i)].node = n;
}

expr_info act_join_labels(CompilerState& st, expr_info a, const char* sep, expr_info b) {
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
        long long to = dots == std::string::npos ? from : parse_number(item.c_str() + dots + 2);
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
        cb.node->last = cb.node->text.size() + table.rfind("\tJMP_AL");
        cb.node->text += table;
    }
    int earlier = -1;
    for (int k = static_cast<int>(st.blocks.size()) - 1; k > ci; --k)
        if (st.blocks[static_cast<std::size_t>(k)].token == CASE_ELEMENT)
            earlier = k;
    if (earlier >= 0) {
        std::string jump = format("\tJMP_C $%s,UNC\n", label(st, "N", c).c_str());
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
        cb.node->text += format("\tJMP_C $%s,UNC\n", label(st, hasElse ? "F" : "N", cb.label).c_str());
    }
    Scratch s;
    s.add(label(st, "N", cb.label) + "\n");
    add_node(st, s);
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
    if ((words(final) == 3) != real) {
        report_error(st,
                     std::string("The 'final_value' data type in FOR Loop is not same with 'initial_value' ! "
                                 "(Expected data type : '") +
                         plain_type_name(v->data_type) + "')",
                     true);
        return;
    }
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
        node->step_negative = t[0] == '-' && t.find_first_not_of("-0._") != std::string::npos;
    }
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
    s.addf("\tLACC%s %s\n", wv, vname);
    s.add(top + "\n");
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
    if (node != nullptr && node->control_type != nullptr && node->final_type != nullptr &&
        node->step_type != nullptr) {
        var_info* v = node->control_type;
        int wf = words_of_record(node->final_type);
        int wst = words_of_record(node->step_type);
        Scratch s;
        s.addf("\tLACC%s %s\n", width_letter(v->data_type), record_name(v));
        s.addf("\tADD%s *SP[%d]\n", width_letter(node->step_type->data_type), wf);
        s.addf("\t%s %s\n", store_instr(v->data_type), record_name(v));
        s.addf("\tJMP_C $%s,UNC\n", label(st, "T", fb.label).c_str());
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
    s.addf("\tJMP_C $%s,UNC\n", label(st, "N", st.blocks[static_cast<std::size_t>(i)].label).c_str());
    add_node(st, s);
}

void act_return(CompilerState& st) {
    Scratch s;
    s.add("\tJMP_C $__END,UNC\n");
    add_node(st, s);
}

void act_end_of_body(CompilerState& st) {
    Scratch s;
    s.add("__END\n");
    add_node(st, s);
}

} // namespace qel
