/*
 * Hands the compiler variables and functions that a test declares, through the two look-up
 * callbacks that the constructor registers. Compile passes the Host itself as the pou pointer, and
 * each callback casts it back to reach the maps and to log the names it was asked for. Records
 * live behind unique_ptr in maps, so a record keeps its address while other names are added.
 * Strings given to records live in a deque. HostTest gives each test a fresh Host, and SetUp
 * declares what the programs use.
 */
#pragma once

// A host for the compiler in tests: variables and functions declared by the test, handed out
// through the two look-up callbacks the way the editor does.

#include "qel/QelCompiler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qeltest {

// Each line gets a trailing newline, so {"a", "b"} gives "a\nb\n", the shape of a listing from
// get_il.
inline std::string Lines(std::initializer_list<const char*> lines) {
    std::string out;
    for (const char* l : lines) {
        out += l;
        out += '\n';
    }
    return out;
}

class Host {
public:
    Host() {
        compiler.set_lookup_fptr(&Host::lookupFunction);
        compiler.set_lookup_vptr(&Host::lookupVariable);
    }

    // A variable; the record's name is `recordName` when given (BOOL variables carry their address).
    var_info& Var(const std::string& name, int dataType, int scope = 0, const char* recordName = nullptr) {
        auto v = std::make_unique<var_info>();
        // Zeroing first leaves every field not set below at 0, such as is_array and dim.
        std::memset(v.get(), 0, sizeof(var_info));
        v->name = Str(recordName != nullptr ? recordName : name);
        v->data_type = dataType;
        // Data type 2 takes size 2, type 3 takes size 3, and any other type takes 1.
        v->size = dataType == 2 ? 2 : dataType == 3 ? 3 : 1;
        v->scope = static_cast<unsigned char>(scope);
        var_info& ref = *v;
        // Declaring a name again replaces and frees its earlier record, so a reference returned
        // for that name must not be kept.
        m_vars[name] = std::move(v);
        return ref;
    }

    var_info& Array(const std::string& name, int dataType, int dim) {
        var_info& v = Var(name, dataType);
        v.is_array = 1;
        v.dim = dim;
        // The size scales with dim: for example, dim 10 of data type 2 gives 20.
        v.size = dim * (dataType == 2 ? 2 : dataType == 3 ? 3 : 1);
        return v;
    }

    var_info& Struct(const std::string& name, const char* typeName, int size) {
        // The record is named after the type name, while the map key stays the variable's name.
        var_info& v = Var(name, 4, 0, typeName);
        v.type_name = Str(typeName);
        v.size = size;
        return v;
    }

    static var_info Param(const char* name, int dataType, int kind) {
        var_info v;
        std::memset(&v, 0, sizeof(v));
        // The pointer is stored without a copy, so name must outlive the record.
        v.name = const_cast<char*>(name);
        v.data_type = dataType;
        v.size = dataType == 2 ? 2 : dataType == 3 ? 3 : 1;
        v.param_kind = kind;
        return v;
    }

    func_info& Func(const std::string& name, std::vector<var_info> inputs, std::vector<var_info> outputs,
                    std::vector<var_info> inOuts = {}, int stackWords = 0) {
        auto f = std::make_unique<Function>();
        f->inputs = std::move(inputs);
        f->outputs = std::move(outputs);
        f->inOuts = std::move(inOuts);
        std::memset(&f->info, 0, sizeof(func_info));
        f->info.input_count = static_cast<int>(f->inputs.size());
        // An empty list is passed as null, not as data() of an empty vector. The vectors sit in
        // the same heap Function as info, so these pointers stay valid while the map entry lives.
        f->info.inputs = f->inputs.empty() ? nullptr : f->inputs.data();
        f->info.output_count = static_cast<int>(f->outputs.size());
        f->info.outputs = f->outputs.empty() ? nullptr : f->outputs.data();
        f->info.in_out_count = static_cast<int>(f->inOuts.size());
        f->info.in_outs = f->inOuts.empty() ? nullptr : f->inOuts.data();
        f->info.stack_words = stackWords;
        func_info& ref = f->info;
        m_funcs[name] = std::move(f);
        return ref;
    }

    // The function most programs of the tests call: INT inputs in1 and in2, an INT output out,
    // four stack words.
    func_info& TwoInOneOut(const std::string& name) {
        return Func(name, {Param("in1", 1, 1), Param("in2", 1, 1)}, {Param("out", 1, 2)}, {}, 4);
    }

    char* Str(const std::string& s) {
        // push_back on a deque keeps earlier elements in place, so pointers handed out before stay
        // valid.
        m_strings.push_back(s);
        return m_strings.back().data();
    }

    bool Compile(const std::string& text, int opt = 0) {
        // A null name with this Host as pou. Tests that need a library name call set_pou
        // themselves.
        compiler.set_pou(this, nullptr, false);
        return compiler.compile(text.c_str(), opt);
    }

    std::string Il() {
        const char* il = compiler.get_il();
        // Null becomes "<null>" so that comparisons and substr in the tests stay defined.
        return il != nullptr ? il : "<null>";
    }

    std::string Error() {
        const char* e = compiler.get_error();
        return e != nullptr ? e : "<null>";
    }

    std::vector<int> St2Msm() {
        int* t = nullptr;
        int n = 0;
        compiler.get_st2msm_line_table(&t, &n);
        return std::vector<int>(t, t + n);
    }

    std::vector<int> Msm2St() {
        int* t = nullptr;
        int n = 0;
        compiler.get_msm2st_line_table(&t, &n);
        return std::vector<int>(t, t + n);
    }

    std::vector<std::string> asked; // names asked of the variable look-up
    std::vector<std::string> calledNames;
    QelCompiler compiler;

private:
    struct Function {
        func_info info;
        std::vector<var_info> inputs, outputs, inOuts;
    };

    // Every name is logged, misses included. An unknown name returns false and leaves out
    // untouched.
    static bool lookupVariable(void* pou, char* name, var_info** out) {
        auto* h = static_cast<Host*>(pou);
        h->asked.emplace_back(name);
        auto it = h->m_vars.find(name);
        if (it == h->m_vars.end())
            return false;
        *out = it->second.get();
        return true;
    }

    static bool lookupFunction(void* pou, char* name, func_info** out) {
        auto* h = static_cast<Host*>(pou);
        h->calledNames.emplace_back(name);
        auto it = h->m_funcs.find(name);
        if (it == h->m_funcs.end())
            return false;
        *out = &it->second->info;
        return true;
    }

    std::map<std::string, std::unique_ptr<var_info>> m_vars;
    std::map<std::string, std::unique_ptr<Function>> m_funcs;
    std::deque<std::string> m_strings;
};

// The fixture of the tests that compile against one host: SetUp declares what the programs use.
class HostTest : public ::testing::Test {
protected:
    // The IL of a program that must compile.
    std::string Compile(const std::string& text, int opt = 0) {
        // A failure reports the program text with the compiler's message, and the IL is returned
        // anyway.
        EXPECT_TRUE(host.Compile(text, opt)) << text << ": " << host.Error();
        return host.Il();
    }

    Host host;
};

} // namespace qeltest
