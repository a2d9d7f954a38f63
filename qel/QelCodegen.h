#pragma once

// The shared parts of the code generator: the text of generated lines, the code fragments, the
// checks and the operand loads that the calls, expressions and statements build on. The generator
// keeps one file per section: types (QelTypes), checks (QelChecks), operands (QelOperands), calls
// (QelCalls), expressions (QelExpressions) and statements (QelStatements); QelCodegen.cpp holds the
// state helpers, the fragments, the messages, the values made by the scanner and the shared copy
// routines.

#include "qel/QelState.h"
#include "qel/QelTypes.h"

#include <cstdarg>
#include <cstddef>
#include <string>

namespace qel {

// ---------------------------------------------------------------------------------------------
// Text of generated lines and messages

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void append_formatted(std::string& out, const char* fmt, va_list ap);

// Names quoted in a message are cut so that every message fits the message buffer.
std::string q(const char* name);
std::string q(const std::string& name);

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
// Fragments

// Appends the lines to the operand's fragment (a new fragment when it has none).
void append_to_fragment(CompilerState& st, expr_info& x, const Scratch& s);
// Joins the operands' fragments (in list order) and appends the operation's lines.
void merge_code(CompilerState& st, expr_info& result, const expr_info& a, const expr_info& b,
                const Scratch& s);
// Puts the second operand's fragment before the first's so that the first operand's value ends
// up on top of the word stack.
void swap_operands(CompilerState& st, expr_info& a, expr_info& b);

// The copy routines of user data types and whole arrays, once per compile.
void emit_copy_routines(CompilerState& st);

// ---------------------------------------------------------------------------------------------
// Checks (QelChecks.cpp): each returns true when the check failed and its message is reported.

bool check_operand(CompilerState& st, const expr_info& x);
bool check_types(CompilerState& st, const expr_info& a, const expr_info& b, const char* op);
bool check_param_type(CompilerState& st, const var_info* formal, int group, const expr_info& actual,
                      const char* callName);
// The name of a parameter group (1 VAR_INPUT, 2 VAR_OUTPUT, 3 VAR_IN_OUT) in messages.
const char* group_name(int group);

// ---------------------------------------------------------------------------------------------
// Operand loads (QelOperands.cpp)

// Pushes a call's value that still sits in the accumulator.
void flush_pending_result(CompilerState& st, expr_info& x);
// Loads the operand into the accumulator.
void load_operand(CompilerState& st, expr_info& x, Scratch& s);
// Puts a BOOL operand on the logic stack.
void load_condition(CompilerState& st, expr_info& x, Scratch& s);
// Puts the address of a copy's source or destination into the register (AR0 the source, AR5 the
// destination): a named operand's own address, or the address that code left on the word stack.
void load_copy_address(const expr_info& x, const char* reg, Scratch& s);
// Takes the second operand of an operation off the word stack; returns the operand text.
std::string pop_operand(CompilerState& st, expr_info& x, Scratch& s);

} // namespace qel
