#pragma once

// The Structured Text compiler library. It uses the C++ standard library only.
//
// One object compiles the statement part of one Structured Text body at a time into MSM text (the IL
// text) with two line tables. Names are resolved through the two look-up callbacks that the host
// installs. Every text and table that a member returns belongs to the object: the IL text, the line
// tables and the shared text stay valid until the next successful compile or `dispose`, the error
// text until the next compile.

#include "qel/QelInfo.h"

#include <cstddef>
#include <string>
#include <vector>

#if defined(QEL_BUILDING)
#define QEL_API __attribute__((visibility("default")))
#else
#define QEL_API
#endif

namespace qel {
struct CompilerState;
}

class QEL_API QelCompiler {
public:
    using func_lookup = bool (*)(void* pou, char* name, func_info** info);
    using var_lookup = bool (*)(void* pou, char* name, var_info** info);

    QelCompiler();
    ~QelCompiler();
    QelCompiler(const QelCompiler&) = delete;
    // The host keeps one object; assignment leaves it as it is.
    QelCompiler& operator=(const QelCompiler&) { return *this; }

    void set_lookup_fptr(func_lookup fn);
    void set_lookup_vptr(var_lookup fn);
    // With `library` set, every numbered label of the next compile gets the suffix "_" + name with
    // each ":" replaced by "_".
    void set_pou(void* pou, const char* name, bool library);
    // Compiles one body; opt > 0 runs the optimiser. True on success.
    bool compile(const char* text, int opt);
    // As compile, on a text handed over: the compiler reads it where it lies (no copy) and frees
    // it as soon as it is read, before the IL is finished.
    bool compile_owned(std::string text, int opt);
    // Error text of the last compile; null after a successful one.
    char* get_error();
    // IL text of the last successful compile (null before the first one).
    char* get_il();
    // Hands over the IL text of the last successful compile (a block of size + 1 bytes, the
    // last one a terminator, to be freed with std::free) and its length; null when there is none.
    // get_il gives null after it until the next successful compile.
    char* take_il(std::size_t* size);
    void get_st2msm_line_table(int** table, int* count);
    void get_msm2st_line_table(int** table, int* count);
    // Hands over both line tables of the last compile; the object's become empty.
    void take_line_tables(std::vector<int>& st2msm, std::vector<int>& msm2st);
    // Joined text of the shared copy routines.
    char* get_shared();
    // Forgets the shared routines; the shared text stays until the next successful compile.
    void clear_shared();
    // Lists the functions that the text calls ("name(" entries joined by ","); returns the length.
    int parse_used_function(const char* text);
    // Copies the list (length + 1 bytes) into dst and forgets it.
    void get_used_function(char* dst);
    void dispose();

private:
    bool compile_text(const char* copied, char* inPlace, std::size_t size, int opt);
    qel::CompilerState* m_state;
};
