#pragma once

// Internal state of one compiler object: the code list, the control-block and call stacks, the
// results of the last compile and the scanner's line counter.

#include "qel/QelCompiler.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

enum ExprKind {
    EK_UNKNOWN = 0,
    EK_BOOL_CONST = 1,
    EK_INT_CONST = 2,
    EK_REAL_CONST = 3,
    EK_VARIABLE = 4,
    EK_CODED_CONST = 5,
    EK_LABEL_LIST = 6,
    EK_COMPUTED = 7,
    EK_FUNCTION = 8,
};

enum DataType { DT_BOOL = 0, DT_INT = 1, DT_DINT = 2, DT_REAL48 = 3, DT_UDT = 4, DT_NONE = 6, DT_OBJECT = 7 };

struct code_node;

// The value of every grammar symbol. Trivially copyable: the parser relocates its stacks.
struct expr_info {
    const char* text; // operand text, or null when code computes the value
    int kind;
    var_info* type;
    code_node* code;
    int tok;          // token code of operator and keyword tokens
    const char* path; // the variable's name as written, kept through indexes (for member look-ups)
};

struct code_node {
    std::string text;
    std::size_t last = 0; // start of the last part appended
    code_node* next = nullptr;
    code_node* prev = nullptr;
    int line = 0;
    var_info* final_type = nullptr;
    var_info* step_type = nullptr;
    bool step_const = false; // the increment is a constant (its sign is known)
    bool step_negative = false;
    bool multi_output = false;
    bool has_holder = false;
    expr_info holder{};
    var_info* control_type = nullptr;
    // An early exit's stack frees: they leave open loops on one path only, so neither the balance
    // check nor the optimiser's push/free pairing counts them.
    bool early_exit = false;
};

struct block_entry {
    int token;
    int label;
    code_node* node;
};

struct call_entry {
    const char* name;
    code_node* code;
    func_info* fi;
    int count;
    int words;
    bool has_holder;
    expr_info holder;
};

struct CodeList {
    code_node* head = nullptr;
    code_node* tail = nullptr;
};

constexpr int kBlockStackSize = 101;
constexpr int kCallStackSize = 100;
constexpr std::size_t kMessageBuffer = 512;
// Names quoted in a message are cut to this length so that every message fits its buffer.
constexpr std::size_t kQuotedNameMax = 128;

// A growing text kept in one block from the C library's allocator, always ended by a NUL. A large
// block grows by remapping its pages, so a long IL never exists twice while it grows.
class TextBuffer {
public:
    TextBuffer() = default;
    ~TextBuffer();
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;
    void append(std::string_view text);
    void push_back(char c) { append(std::string_view(&c, 1)); }
    // Cuts the text to n bytes (n not beyond the size).
    void truncate(std::size_t n);
    void clear() { truncate(0); }
    // Frees the block.
    void release();
    // Hands over the block (malloc'd, size() + 1 bytes with the terminator; null when empty)
    // and leaves the buffer empty.
    char* take() noexcept;
    void swap(TextBuffer& other) noexcept;
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    char* data() { return m_p != nullptr ? m_p : m_empty; }

private:
    char* m_p = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
    char m_empty[1] = {0};
};

class IlOptimiser;
struct IlOptimiserFree {
    void operator()(IlOptimiser* p) const;
};

// The IL of the compile in progress: each top-level statement's code goes into it as the
// statement completes, and its nodes are freed.
struct IlStream {
    TextBuffer il;
    std::vector<int> st2msm;
    int ilLine = 0;
    long long balance = 0; // words pushed minus words popped so far
    int opt = 0;
    std::unique_ptr<IlOptimiser, IlOptimiserFree> optimiser;
};

struct CompilerState {
    // Host side.
    QelCompiler::func_lookup flookup = nullptr;
    QelCompiler::var_lookup vlookup = nullptr;
    void* pou = nullptr;
    bool library = false;
    std::string suffix;

    // Per compile.
    CodeList code;
    CodeList shared;
    std::deque<code_node> nodeArena; // nodes of the code list of the current compile
    std::deque<code_node> sharedArena;
    std::deque<std::string> strings; // texts made by the compiler during one compile
    std::deque<var_info> records;    // records made by the compiler during one compile
    std::vector<block_entry> blocks;
    std::vector<call_entry> calls;
    int labelCounter = 0;
    bool errorFlag = false;
    bool copyRoutinesDone = false;
    int line = 0;
    std::string lastToken; // text of the token last returned by the scanner
    void* scanner = nullptr;
    std::string source;     // a text handed over to compile_owned, while it is scanned
    bool streaming = false; // a compile (not the scan for used functions) is running
    IlStream stream;

    // Results.
    bool hasError = false;
    std::string error;
    bool hasIl = false;
    TextBuffer il;
    std::vector<int> st2msm;
    std::vector<int> msm2st;
    std::string sharedText;
    std::string used;

    // Helpers of the code generator (QelCodegen.cpp).
    const char* str(std::string s);
    var_info* newRecord();
    code_node* newNode(const std::string& text, std::size_t last);
    void appendNode(code_node* n);
    void resetCompile();
    // Frees the working data of one compile; its results stay.
    void dropWorkingData();
};

// Entry points of the generated parser and scanner.
int parse_statements(CompilerState& st);
void scanner_begin(CompilerState& st, const char* text, bool scanMode);
// Scans text[0..size) where it lies: text[size] and text[size + 1] are 0, and the scanner writes
// within the text while it runs.
void scanner_begin_in_place(CompilerState& st, char* text, std::size_t size);
void scanner_end(CompilerState& st);

// Code generator actions, called by the parser and the scanner (QelCodegen.cpp, QelOperands.cpp,
// QelCalls.cpp, QelExpressions.cpp, QelStatements.cpp).
void report_error(CompilerState& st, const std::string& msg, bool setFlag);
void report_syntax_error(CompilerState& st, const char* msg);
void push_block(CompilerState& st, int token);
expr_info make_literal(CompilerState& st, int kind, const std::string& text, const char* name, int dataType,
                       int size);
expr_info make_token(int tok);
expr_info make_letter(CompilerState& st, const char* text);
void scan_collect(CompilerState& st, const char* text, std::size_t len);

expr_info act_identifier(CompilerState& st, expr_info name);
expr_info act_member(CompilerState& st, expr_info base, expr_info member);
expr_info act_index(CompilerState& st, expr_info base, expr_info index);
expr_info act_qualified_name(CompilerState& st, expr_info lib, expr_info fn);
expr_info act_call_head(CompilerState& st, expr_info callee);
void act_parameter(CompilerState& st, expr_info actual);
expr_info act_call_end(CompilerState& st);
expr_info act_inline_msm(CompilerState& st, expr_info text);

expr_info act_binary(CompilerState& st, expr_info left, expr_info op, expr_info right);
expr_info act_negate(CompilerState& st, expr_info x);
expr_info act_not(CompilerState& st, expr_info x);

void act_assignment(CompilerState& st, expr_info target, expr_info source);
void act_if_condition(CompilerState& st, expr_info cond);
void act_elsif_condition(CompilerState& st, expr_info cond);
void act_if_end(CompilerState& st);
void act_case_selector(CompilerState& st, expr_info sel);
void act_case_branch(CompilerState& st, expr_info labels);
void act_case_end(CompilerState& st);
expr_info act_join_labels(CompilerState& st, expr_info a, const char* sep, expr_info b);
void act_for_head(CompilerState& st, expr_info final, expr_info* step);
void act_for_end(CompilerState& st);
void act_while_condition(CompilerState& st, expr_info cond);
void act_while_end(CompilerState& st);
void act_repeat_end(CompilerState& st, expr_info cond);
void act_exit(CompilerState& st);
void act_return(CompilerState& st);
void act_end_of_body(CompilerState& st);
// A statement of a statement list was reduced; bLookaheadFree when the parser holds no token
// read ahead (whose text the compile's strings may hold).
void act_statement_done(CompilerState& st, bool bLookaheadFree);

// Post-pass (QelPostPass.cpp).
int check_balance(const CodeList& list);
// The IL of a compile, built statement by statement: il_begin starts it, il_flush moves the code
// list into it and frees the nodes, il_finish flushes the rest and, when the stack balances,
// makes it the result (the IL text and both line tables); false with the results unchanged
// otherwise.
void il_begin(CompilerState& st, int opt);
void il_flush(CompilerState& st);
bool il_finish(CompilerState& st);

} // namespace qel
