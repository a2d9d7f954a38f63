#pragma once

// Records that cross between the editor and the Structured Text compiler. The editor allocates and
// owns them; the compiler reads them and writes only `var_info::pending` and `func_info::name`.

#include <cstdint>

struct var_info {
    char* name;                 // operand text of the variable (quoted in messages)
    unsigned char pending;      // the compiler's: a call value still sits in the accumulator
    unsigned char is_array;     // nonzero for an array (or an address held on the word stack)
    std::int32_t dim;           // element count of an array
    std::int32_t size;          // words of a user data type, or of a whole array
    std::int32_t data_type;     // 0 BOOL, 1 INT, 2 DINT, 3 REAL48, 4 user data type, 6 no value, 7 object
    char* type_name;            // user data type name (data type 4)
    std::int32_t param_kind;    // 0 VAR, 1 VAR_INPUT, 2 VAR_OUTPUT, 3 VAR_IN_OUT
    std::int32_t member_offset; // word offset of a structure member
    unsigned char scope;        // 0 the POU's own variable, 1 a global variable of the device
};

struct func_info {
    char* name;           // the compiler's while a call is generated (instance name or null)
    std::int32_t st_flag; // not read by the compiler
    char* text;           // inline text, or the object function's OBJ_CALL operand
    std::int32_t input_count;
    var_info* inputs;
    std::int32_t output_count; // the first output is the function's value
    var_info* outputs;
    std::int32_t in_out_count;
    var_info* in_outs;
    std::int32_t var_count;           // not read by the compiler
    var_info* vars;                   // not read by the compiler
    std::int32_t stack_words;         // words of stack frame that a call needs
    unsigned char is_inline;          // the call is replaced by the function's text
    unsigned char is_object_function; // the call is an OBJ_CALL
};
