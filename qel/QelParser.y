%{
// Grammar of the statement part of a Structured Text body. Code is generated while parsing: each
// rule calls one action of the code generator when it is reduced, so the order of the generated
// fragments and their line numbers follow the reduce points below.
%}

%code requires {
#include "qel/QelState.h"
}

%code provides {
namespace qel {
int scan_token(YYSTYPE* lval, CompilerState& st);
}
}

%code {
#define YYINITDEPTH 200
#define YYMAXDEPTH 10000

static int yylex(YYSTYPE* lval, qel::CompilerState& st)
{
    return qel::scan_token(lval, st);
}

static void yyerror(qel::CompilerState& st, const char* msg)
{
    qel::report_syntax_error(st, msg);
}

// After the actions of these rules the parse stops once the compile has an error.
#define STOP_ON_ERROR                                                                                       \
    do {                                                                                                    \
        if (st.errorFlag)                                                                                   \
            YYABORT;                                                                                        \
    } while (0)

using namespace qel;
}

%define api.pure full
%define api.value.type {qel::expr_info}
%parse-param {qel::CompilerState& st}
%lex-param {qel::CompilerState& st}
%expect 0

%token PROGRAM 258 END_PROGRAM 259 ADD 260 SUB 261 MUL 262 DIV 263 MOD 264 EXPT 265
%token EQ 266 NEQ 267 LEQ 268 GEQ 269 LT 270 GT 271 NOT 272 OR 273 AND 274 XOR 275 ASSIGN 276
%token IF 277 THEN 278 ELSEIF 279 ELSE 280 END_IF 281 CASE 282 OF 283 END_CASE 284
%token FOR 285 TO 286 BY 287 DO 288 END_FOR 289 WHILE 290 END_WHILE 291 REPEAT 292 UNTIL 293
%token END_REPEAT 294 EXIT 295 RETURN 296 TRUE 297 FALSE 298 BIT 299 INTEGER 300 FLOAT 301
%token LETTER 302 DOTDOT 303 HEX_INTEGER 304 OCTAL_INTEGER 305 BIN_INTEGER 306 STRING_LITERAL 307
%token CASE_ELEMENT 308 MSM_TOKEN 309 END_TOKEN 310

%start start

%%

start
    : StatementList
    ;

/* Written left-recursive with one empty alternative so that the grammar has no conflict. A
   completed statement lets the code of a finished top-level statement go out as IL. */
StatementList
    : %empty
    | StatementList Statement       { act_statement_done(st, yychar == YYEMPTY); }
    ;

Statement
    : IfStatement ';'
    | WhileStatement ';'
    | CaseStatement ';'
    | ForStatement ';'
    | RepeatStatement ';'
    | AssignmentStatemnet ';'
    | FunctionInvocation ';'
    | EXIT ';'                      { act_exit(st); }
    | RETURN ';'                    { act_return(st); }
    ;

AssignmentStatemnet
    : AssignmentHead Expression     { act_assignment(st, $1, $2); STOP_ON_ERROR; }
    ;

AssignmentHead
    : Identifier ASSIGN             { $$ = $1; }
    ;

IfStatement
    : IfStatementHead StatementList END_IF                                      { act_if_end(st); }
    | IfStatementHead StatementList ElseStatement END_IF                        { act_if_end(st); }
    | IfStatementHead StatementList ElseIfStatementList END_IF                  { act_if_end(st); }
    | IfStatementHead StatementList ElseIfStatementList ElseStatement END_IF    { act_if_end(st); }
    ;

IfStatementHead
    : IF Expression THEN            { act_if_condition(st, $2); STOP_ON_ERROR; }
    ;

ElseIfStatementList
    : ElseIfStatement
    | ElseIfStatementList ElseIfStatement
    ;

ElseIfStatement
    : ElseIfStatementHead StatementList
    ;

ElseIfStatementHead
    : ELSEIF Expression THEN        { act_elsif_condition(st, $2); STOP_ON_ERROR; }
    ;

ElseStatement
    : ELSE StatementList
    ;

CaseStatement
    : CaseStatementHead CaseElementList END_CASE                    { act_case_end(st); }
    | CaseStatementHead CaseElementList ElseStatement END_CASE      { act_case_end(st); }
    ;

CaseStatementHead
    : CASE Expression OF            { act_case_selector(st, $2); STOP_ON_ERROR; }
    ;

CaseElementList
    : CaseElement
    | CaseElementList CaseElement
    ;

CaseElement
    : CaseLabelList ':'             { act_case_branch(st, $1); } StatementList
    ;

CaseLabelList
    : CaseLabel
    | CaseLabelList ',' CaseLabel   { $$ = act_join_labels(st, $1, ",", $3); }
    ;

CaseLabel
    : INTEGER
    | IntegerSubRange
    ;

IntegerSubRange
    : INTEGER DOTDOT INTEGER        { $$ = act_join_labels(st, $1, "..", $3); }
    ;

ForStatement
    : ForStatementHead StatementList END_FOR    { act_for_end(st); }
    ;

ForStatementHead
    : FOR AssignmentStatemnet TO Expression DO                  { act_for_head(st, $4, nullptr); STOP_ON_ERROR; }
    | FOR AssignmentStatemnet TO Expression BY Expression DO    { act_for_head(st, $4, &$6); STOP_ON_ERROR; }
    ;

WhileStatement
    : WhileStatementHead StatementList END_WHILE    { act_while_end(st); }
    ;

WhileStatementHead
    : WHILE Expression DO           { act_while_condition(st, $2); STOP_ON_ERROR; }
    ;

RepeatStatement
    : REPEAT StatementList UNTIL Expression END_REPEAT  { act_repeat_end(st, $4); STOP_ON_ERROR; }
    ;

Expression
    : XorExpression
    | Expression OR XorExpression   { $$ = act_binary(st, $1, $2, $3); STOP_ON_ERROR; }
    ;

XorExpression
    : AndExpression
    | XorExpression XOR AndExpression   { $$ = act_binary(st, $1, $2, $3); STOP_ON_ERROR; }
    ;

AndExpression
    : EquExpression
    | AndExpression AND EquExpression   { $$ = act_binary(st, $1, $2, $3); STOP_ON_ERROR; }
    ;

EquExpression
    : CompExpression
    | EquExpression RelationalOperator CompExpression   { $$ = act_binary(st, $1, $2, $3); STOP_ON_ERROR; }
    ;

CompExpression
    : AddExpression
    | CompExpression NumericRelationalOperator AddExpression    { $$ = act_binary(st, $1, $2, $3); STOP_ON_ERROR; }
    ;

AddExpression
    : MulExpression
    | AddExpression ADD MulExpression   { $$ = act_binary(st, $1, $2, $3); STOP_ON_ERROR; }
    | AddExpression SUB MulExpression   { $$ = act_binary(st, $1, $2, $3); STOP_ON_ERROR; }
    ;

MulExpression
    : ExpExpression
    | MulExpression MUL ExpExpression   { $$ = act_binary(st, $1, $2, $3); STOP_ON_ERROR; }
    | MulExpression DIV ExpExpression   { $$ = act_binary(st, $1, $2, $3); STOP_ON_ERROR; }
    | MulExpression MOD ExpExpression   { $$ = act_binary(st, $1, $2, $3); STOP_ON_ERROR; }
    ;

ExpExpression
    : UaryExpression
    | ExpExpression EXPT UaryExpression { $$ = act_binary(st, $1, $2, $3); STOP_ON_ERROR; }
    ;

UaryExpression
    : PrimaryExpression
    | SUB PrimaryExpression         { $$ = act_negate(st, $2); STOP_ON_ERROR; }
    | NOT PrimaryExpression         { $$ = act_not(st, $2); STOP_ON_ERROR; }
    ;

PrimaryExpression
    : Non_Negative_Constant
    | Identifier
    | '(' Expression ')'            { $$ = $2; }
    | FunctionInvocation
    ;

Non_Negative_Constant
    : INTEGER
    | FLOAT
    | BoolLiteral
    | HEX_INTEGER
    | OCTAL_INTEGER
    | BIN_INTEGER
    ;

BoolLiteral
    : TRUE
    | FALSE
    ;

Identifier
    : LETTER                        { $$ = act_identifier(st, $1); STOP_ON_ERROR; }
    | Identifier '.' LETTER         { $$ = act_member(st, $1, $3); STOP_ON_ERROR; }
    | Identifier ArrayIndex         { $$ = act_index(st, $1, $2); STOP_ON_ERROR; }
    ;

ArrayIndex
    : '[' Expression ']'            { $$ = $2; }
    ;

FunctionInvocation
    : FunctionInvocationHead ParameterList ')'  { $$ = act_call_end(st); STOP_ON_ERROR; }
    | FunctionInvocationHead ')'                { $$ = act_call_end(st); STOP_ON_ERROR; }
    | MSM_TOKEN '(' STRING_LITERAL ')'          { $$ = act_inline_msm(st, $3); STOP_ON_ERROR; }
    ;

/* A library routine is called by its qualified name "library:routine". */
FunctionInvocationHead
    : Identifier '('                { $$ = act_call_head(st, $1); STOP_ON_ERROR; }
    | LETTER ':' LETTER '('         { $$ = act_call_head(st, act_qualified_name(st, $1, $3)); STOP_ON_ERROR; }
    ;

ParameterList
    : Parameter
    | ParameterList ',' Parameter
    ;

Parameter
    : Expression                    { act_parameter(st, $1); STOP_ON_ERROR; }
    ;

NumericRelationalOperator
    : LEQ
    | GEQ
    | LT
    | GT
    ;

RelationalOperator
    : EQ
    | NEQ
    ;

%%

namespace qel {

int parse_statements(CompilerState& st)
{
    return yyparse(st);
}

} // namespace qel
