// Code generator: the state helpers, the text of generated lines, the code fragments, the messages,
// the values made by the scanner and the shared copy routines.

#include "qel/QelCodegen.h"

#include <cstring>

namespace qel {

// ---------------------------------------------------------------------------------------------
// State helpers

const char* CompilerState::str(std::string s) {
    // Keeps its own copy of the text and returns a pointer into that copy, so the pointer stays
    // usable until dropWorkingData clears `strings`.
    strings.push_back(std::move(s));
    return strings.back().c_str();
}

// The record is zeroed after it is made, so every field starts as zero or null. The pointer lives
// in `records` until dropWorkingData clears them.
var_info* CompilerState::newRecord() {
    records.emplace_back();
    var_info* r = &records.back();
    std::memset(r, 0, sizeof(*r));
    return r;
}

// Stamps the node with the current source line. The node is not linked here, so the caller must
// follow with appendNode. `last` is the offset in `text` where the fragment's last part starts.
code_node* CompilerState::newNode(const std::string& text, std::size_t last) {
    nodeArena.emplace_back();
    code_node* n = &nodeArena.back();
    n->text = text;
    n->last = last;
    n->line = line;
    return n;
}

// Links the node at the tail; on an empty list it also becomes the head.
void CompilerState::appendNode(code_node* n) {
    n->prev = code.tail;
    n->next = nullptr;
    if (code.tail != nullptr)
        code.tail->next = n;
    else
        code.head = n;
    code.tail = n;
}

// The list heads are reset before the arena that holds their nodes is cleared. The shared list and
// its arena, the IL text, the line tables and the error text are left as they are, so they outlive
// a compile.
void CompilerState::dropWorkingData() {
    code = CodeList{};
    nodeArena.clear();
    streaming = false;
    stream.il.release();
    // Assigning a fresh vector drops its storage as well as its elements.
    stream.st2msm = std::vector<int>();
    stream.optimiser.reset();
    strings.clear();
    records.clear();
    blocks.clear();
    calls.clear();
}

// On top of dropWorkingData, clears the label counter, both error flags, the copy-routine flag and
// the error text; `hasIl` is left untouched.
void CompilerState::resetCompile() {
    dropWorkingData();
    labelCounter = 0;
    errorFlag = false;
    copyRoutinesDone = false;
    hasError = false;
    error.clear();
}

// ---------------------------------------------------------------------------------------------
// Text of generated lines

// The generator's formats use only %s, %d and %lld: they are filled here directly, which is much
// cheaper than the general printf machinery on every generated line.
void append_formatted(std::string& out, const char* fmt, va_list ap) {
    // A run of plain text is appended in one call: `q` stops on the character before the next '%'
    // or the end. For "\tADD %s\n", the first pass appends "\tADD " and the loop's ++p lands on
    // the '%'.
    for (const char* p = fmt; *p != '\0'; ++p) {
        if (*p != '%') {
            const char* q = p;
            while (q[1] != '\0' && q[1] != '%')
                ++q;
            out.append(p, static_cast<std::size_t>(q - p + 1));
            p = q;
            continue;
        }
        // `p` now points at the conversion letter. A lone '%' at the end of the format points it
        // at the terminator, which falls through to the break below, so the loop never steps past
        // the end.
        ++p;
        if (*p == 's') {
            const char* a = va_arg(ap, const char*);
            out += a != nullptr ? a : "(null)";
        } else if (*p == 'd' || (p[0] == 'l' && p[1] == 'l' && p[2] == 'd')) {
            // The argument is read with the type its conversion names; the printf format attribute
            // on the callers checks that the arguments match.
            long long v = *p == 'd' ? va_arg(ap, int) : va_arg(ap, long long);
            if (*p == 'l')
                p += 2;
            char digits[24];
            int n = 0;
            // The magnitude is taken in unsigned arithmetic, so negating the most negative long
            // long cannot overflow. For example, v = -42 gives u = 42, the digits '2','4' are
            // stored backwards, and "-42" is written out.
            unsigned long long u =
                v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
            // A do-while, so that zero still yields the single digit "0".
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

// A null name quotes as empty; a longer name is cut to kQuotedNameMax characters.
std::string q(const char* name) {
    std::string s = name != nullptr ? name : "";
    if (s.size() > kQuotedNameMax)
        s.resize(kQuotedNameMax);
    return s;
}

std::string q(const std::string& name) {
    return q(name.c_str());
}

// ---------------------------------------------------------------------------------------------
// Fragments

void append_to_fragment(CompilerState& st, expr_info& x, const Scratch& s) {
    // An empty scratch leaves the operand as it is, without making a node.
    if (s.text.empty())
        return;
    if (x.code == nullptr) {
        x.code = st.newNode(s.text, s.last);
        st.appendNode(x.code);
        return;
    }
    // The scratch's offsets are moved past the existing text. For example, with 20 characters
    // already present and s.last = 6, `last` becomes 26.
    x.code->last = x.code->text.size() + s.last;
    x.code->text += s.text;
}

namespace {

// Head and tail are repaired when the node sits at an end. The node stays in the arena, so its
// memory is kept until the arena is cleared.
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

// `before` must be in the list and `n` must already be unlinked.
void insert_before(CompilerState& st, code_node* n, code_node* before) {
    n->next = before;
    n->prev = before->prev;
    if (before->prev != nullptr)
        before->prev->next = n;
    else
        st.code.head = n;
    before->prev = n;
}

} // namespace

// Joins the operands' fragments (in list order) and appends the operation's lines.
void merge_code(CompilerState& st, expr_info& result, const expr_info& a, const expr_info& b,
                const Scratch& s) {
    code_node* first = a.code;
    code_node* second = b.code;
    code_node* survivor = nullptr;
    // When b's node directly precedes a's, the roles swap so the texts join in list order. The
    // later node is then taken out of the list.
    if (first != nullptr && second != nullptr && first != second) {
        if (second->next == first)
            std::swap(first, second);
        first->text += second->text;
        unlink(st, second);
        survivor = first;
    } else {
        // With one fragment, or the same node on both sides, that node is used as it is and
        // nothing is joined.
        survivor = first != nullptr ? first : second;
    }
    // Neither operand produced code (both named operands or constants), so an empty node is made
    // to hold the operation's lines.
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
    // Does nothing when either operand has no fragment or both share one. Otherwise b's node is
    // moved directly ahead of a's.
    if (a.code == nullptr || b.code == nullptr || a.code == b.code)
        return;
    unlink(st, b.code);
    insert_before(st, b.code, a.code);
}

// ---------------------------------------------------------------------------------------------
// Shared copy routines

void emit_copy_routines(CompilerState& st) {
    // The flag is reset by resetCompile, so the routines are added at most once per compile.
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
    // The node lives in sharedArena, which dropWorkingData does not clear. It is put at the head
    // of the shared list, ahead of any nodes already there.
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

// ---------------------------------------------------------------------------------------------
// Errors

namespace {
// The text is cut to kMessageBuffer - 1 characters so that, with its terminator, it fits the
// message buffer. Each new message replaces the one before, so only the last is kept.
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
    // Does not set errorFlag. The last token is quoted through `q`, so it is cut like any name.
    set_error(st, format("(%d): error : %s '%s'\n", st.line, msg, q(st.lastToken).c_str()));
}

// ---------------------------------------------------------------------------------------------
// Values made by the scanner

expr_info make_token(int tok) {
    // Only the token number is filled in; there is no text, record or fragment.
    return expr_info{nullptr, 0, nullptr, nullptr, tok, nullptr};
}

expr_info make_literal(CompilerState& st, int kind, const std::string& text, const char* name, int dataType,
                       int size) {
    // When no name is given, the record's name shares the same stored pointer as the value's text.
    // The const_cast is needed because the record's name field is non-const.
    var_info* r = st.newRecord();
    const char* t = st.str(text);
    r->name = const_cast<char*>(name != nullptr ? st.str(name) : t);
    r->data_type = dataType;
    r->size = size;
    return expr_info{t, kind, r, nullptr, 0, nullptr};
}

expr_info make_letter(CompilerState& st, const char* text) {
    // The text is stored and its kind is left as EK_UNKNOWN, with no record attached.
    return expr_info{st.str(text), EK_UNKNOWN, nullptr, nullptr, 0, nullptr};
}

void scan_collect(CompilerState& st, const char* text, std::size_t len) {
    // A qualified name may carry blanks around its ":" and before "("; the list holds it without.
    std::string entry;
    entry.reserve(len);
    // Blanks are dropped anywhere in the text. For example, "FB : Run (" is stored as "FB:Run(",
    // and a list already holding "A(" becomes "A(,FB:Run(".
    for (std::size_t i = 0; i < len; ++i)
        if (text[i] != ' ' && text[i] != '\t')
            entry.push_back(text[i]);
    if (!st.used.empty())
        st.used.push_back(',');
    st.used += entry;
}

} // namespace qel
