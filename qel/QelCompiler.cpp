/*
 * Puts the public compiler object in front of one CompilerState that it owns. The host installs
 * the look-up callbacks and the POU, and then compiles. Both compile entries go through
 * compile_text, which resets the state, starts the IL, runs the scanner and the parser over the
 * body, checks the stack balance and then joins the shared routines into one text. The getters
 * return pointers into the state's own strings and tables, while the take members move those out.
 * parse_used_function reuses the scanner and parser to build the list of called names, without
 * disturbing the line counter.
 */
#include "qel/QelCompiler.h"

#include "qel/QelState.h"

#include <cstdlib>
#include <cstring>
#include <new>

using qel::CompilerState;

// The state is held by raw pointer: copying is deleted and assignment does nothing, so the state
// is never deleted twice.
QelCompiler::QelCompiler() : m_state(new CompilerState) {}

QelCompiler::~QelCompiler() {
    // The scanner is ended before the state it works in is freed.
    qel::scanner_end(*m_state);
    delete m_state;
}

void QelCompiler::set_lookup_fptr(func_lookup fn) {
    m_state->flookup = fn;
}

void QelCompiler::set_lookup_vptr(var_lookup fn) {
    m_state->vlookup = fn;
}

void QelCompiler::set_pou(void* pou, const char* name, bool library) {
    CompilerState& st = *m_state;
    st.pou = pou;
    st.library = library;
    // The suffix is cleared on every call and set only for a library. For example, name "Lib:Pou"
    // gives the suffix "_Lib_Pou".
    st.suffix.clear();
    if (library) {
        // The name fits the message buffer together with the label it is appended to.
        std::string n = name != nullptr ? name : "";
        if (n.size() > qel::kMessageBuffer - 1)
            n.resize(qel::kMessageBuffer - 1);
        for (char& c : n)
            if (c == ':')
                c = '_';
        st.suffix = "_" + n;
    }
}

bool QelCompiler::compile(const char* text, int opt) {
    return compile_text(text, nullptr, 0, opt);
}

bool QelCompiler::compile_owned(std::string text, int opt) {
    CompilerState& st = *m_state;
    // std::string's own terminator plus the '\0' pushed below make two terminators after the text.
    // `size` counts only the text itself.
    st.source = std::move(text);
    const std::size_t size = st.source.size();
    // The scanner reads the text where it lies, ended by two terminators.
    st.source.push_back('\0');
    return compile_text(nullptr, st.source.data(), size, opt);
}

bool QelCompiler::compile_text(const char* copied, char* inPlace, std::size_t size, int opt) {
    CompilerState& st = *m_state;
    // The reset comes first so that no fragment, record or error from the last compile is carried
    // over. The IL is begun before the scanner starts.
    st.resetCompile();
    st.line = 0;
    qel::il_begin(st, opt);
    if (inPlace != nullptr)
        qel::scanner_begin_in_place(st, inPlace, size);
    else
        qel::scanner_begin(st, copied, false);
    qel::parse_statements(st);
    qel::act_end_of_body(st);
    qel::scanner_end(st);
    // The text is read: it goes before the IL is finished.
    std::string().swap(st.source);
    bool ok = false;
    if (!st.hasError) {
        // Runs only when parsing reported nothing. Both a nonzero balance on the shared list and a
        // failed IL finish give the same message.
        if (qel::check_balance(st.shared) != 0 || !qel::il_finish(st)) {
            st.hasError = true;
            st.error = "stack error detected.";
        } else {
            st.hasIl = true;
            // Shared text is rebuilt only on success, from head to tail. After a failure the text
            // from the last good compile remains.
            st.sharedText.clear();
            for (const qel::code_node* n = st.shared.head; n != nullptr; n = n->next)
                st.sharedText += n->text;
            ok = true;
        }
    }
    // The label suffix serves one compile only.
    st.suffix.clear();
    // Runs on failure as well. The error text and the IL survive it, because dropWorkingData
    // leaves them alone.
    st.dropWorkingData();
    return ok;
}

char* QelCompiler::get_error() {
    // The pointer is into the state's own string and stays valid until the next compile changes
    // it.
    return m_state->hasError ? m_state->error.data() : nullptr;
}

char* QelCompiler::get_il() {
    return m_state->hasIl ? m_state->il.data() : nullptr;
}

char* QelCompiler::take_il(std::size_t* size) {
    CompilerState& st = *m_state;
    if (size != nullptr)
        *size = st.hasIl ? st.il.size() : 0;
    if (!st.hasIl)
        return nullptr;
    // Clearing `hasIl` makes get_il and a second take_il return null.
    st.hasIl = false;
    const std::size_t n = st.il.size();
    char* p = st.il.take();
    if (p == nullptr) {
        // An empty text has no block of its own.
        p = static_cast<char*>(std::calloc(1, 1));
        if (p == nullptr)
            throw std::bad_alloc();
    }
    if (size != nullptr)
        *size = n;
    return p;
}

void QelCompiler::take_line_tables(std::vector<int>& st2msm, std::vector<int>& msm2st) {
    // The caller's old contents are dropped, and the vectors swapped back leave the object's
    // tables empty.
    st2msm.clear();
    msm2st.clear();
    st2msm.swap(m_state->st2msm);
    msm2st.swap(m_state->msm2st);
}

void QelCompiler::get_st2msm_line_table(int** table, int* count) {
    auto& v = m_state->st2msm;
    // An empty table is reported as null with count 0.
    if (table != nullptr)
        *table = v.empty() ? nullptr : v.data();
    if (count != nullptr)
        *count = static_cast<int>(v.size());
}

void QelCompiler::get_msm2st_line_table(int** table, int* count) {
    auto& v = m_state->msm2st;
    if (table != nullptr)
        *table = v.empty() ? nullptr : v.data();
    if (count != nullptr)
        *count = static_cast<int>(v.size());
}

char* QelCompiler::get_shared() {
    return m_state->sharedText.data();
}

void QelCompiler::clear_shared() {
    // Only the list and its nodes go; `sharedText` is left until the next successful compile
    // rebuilds it.
    m_state->shared = qel::CodeList{};
    m_state->sharedArena.clear();
}

int QelCompiler::parse_used_function(const char* text) {
    CompilerState& st = *m_state;
    st.used.clear();
    // The line is saved and restored, so listing between compiles does not move the line counter.
    int savedLine = st.line;
    st.line = 0;
    qel::scanner_begin(st, text, true);
    qel::parse_statements(st);
    qel::scanner_end(st);
    st.line = savedLine;
    // The length excludes the terminator, so the caller needs length + 1 bytes for
    // get_used_function.
    return static_cast<int>(st.used.size());
}

void QelCompiler::get_used_function(char* dst) {
    if (dst == nullptr)
        return;
    CompilerState& st = *m_state;
    // Without a list since the last call the copy is the empty text.
    std::memcpy(dst, st.used.c_str(), st.used.size() + 1);
    st.used.clear();
    st.used.shrink_to_fit();
}

void QelCompiler::dispose() {
    CompilerState& st = *m_state;
    // Beyond resetCompile, drops the IL, both line tables, the shared text and the used list.
    // Callbacks, POU and the shared list remain.
    st.resetCompile();
    st.hasIl = false;
    st.il.release();
    st.st2msm.clear();
    st.msm2st.clear();
    st.sharedText.clear();
    st.used.clear();
}
