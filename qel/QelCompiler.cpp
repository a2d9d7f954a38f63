#include "qel/QelCompiler.h"

#include "qel/QelState.h"

#include <cstring>

using qel::CompilerState;

QelCompiler::QelCompiler() : m_state(new CompilerState) {}

QelCompiler::~QelCompiler() {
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
    CompilerState& st = *m_state;
    st.resetCompile();
    st.line = 0;
    qel::il_begin(st, opt);
    qel::scanner_begin(st, text, false);
    qel::parse_statements(st);
    qel::act_end_of_body(st);
    qel::scanner_end(st);
    bool ok = false;
    if (!st.hasError) {
        if (qel::check_balance(st.shared) != 0 || !qel::il_finish(st)) {
            st.hasError = true;
            st.error = "stack error detected.";
        } else {
            st.hasIl = true;
            st.sharedText.clear();
            for (const qel::code_node* n = st.shared.head; n != nullptr; n = n->next)
                st.sharedText += n->text;
            ok = true;
        }
    }
    // The label suffix serves one compile only.
    st.suffix.clear();
    st.dropWorkingData();
    return ok;
}

char* QelCompiler::get_error() {
    return m_state->hasError ? m_state->error.data() : nullptr;
}

char* QelCompiler::get_il() {
    return m_state->hasIl ? m_state->il.data() : nullptr;
}

void QelCompiler::get_st2msm_line_table(int** table, int* count) {
    auto& v = m_state->st2msm;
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
    m_state->shared = qel::CodeList{};
    m_state->sharedArena.clear();
}

int QelCompiler::parse_used_function(const char* text) {
    CompilerState& st = *m_state;
    st.used.clear();
    int savedLine = st.line;
    st.line = 0;
    qel::scanner_begin(st, text, true);
    qel::parse_statements(st);
    qel::scanner_end(st);
    st.line = savedLine;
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
    st.resetCompile();
    st.hasIl = false;
    st.il.release();
    st.st2msm.clear();
    st.msm2st.clear();
    st.sharedText.clear();
    st.used.clear();
}
