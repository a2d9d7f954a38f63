// libFuzzer target: arbitrary text through the compiler (plain and optimised) and the used-function
// scan, with a host that knows a few variables and functions of every kind.

#include "foundation/fuzz/FuzzSupport.h"
#include "qel/QelCompiler.h"

#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Serves as the compiler's symbol table. set_pou hands the compiler this object as the pou
// pointer, and the two static callbacks cast it back. The std::map nodes never move once they are
// built, so the pointers the lookups hand out stay valid across every run.
struct FuzzHost {
    std::map<std::string, var_info> vars;
    std::map<std::string, func_info> funcs;
    std::vector<var_info> params;
    // The inline function G reads its text from this buffer and the object function o.M reads its
    // text from objText; both are plain members so that the func_info records can point into them.
    char inlineText[16] = "\tNOP";
    char objText[8] = "65537";

    FuzzHost() {
        const char* names[] = {"b", "i", "d", "r", "s", "o", "a", "io"};
        // The type codes pair with the names by index; "a" and "io" start as copies of "i" and are
        // changed below.
        const int types[] = {0, 1, 2, 3, 4, 7, 1, 1};
        for (int k = 0; k < 8; ++k) {
            var_info v;
            std::memset(&v, 0, sizeof(v));
            v.name = const_cast<char*>(names[k]);
            v.data_type = types[k];
            // The width comes from the code: code 2 gives 2 words, code 3 gives 3, code 4 gives 4,
            // and every other code gives 1.
            v.size = types[k] == 2 ? 2 : types[k] == 3 ? 3 : types[k] == 4 ? 4 : 1;
            vars[names[k]] = v;
        }
        // "a" becomes a five-element array whose size is its element count.
        vars["a"].is_array = 1;
        vars["a"].dim = 5;
        vars["a"].size = 5;
        vars["s"].type_name = const_cast<char*>("T");
        vars["io"].param_kind = 3;
        // "s.m" reuses the record of "i" under a dotted member name, flagged as an array at member
        // offset 1, so member access on "s" finds a record.
        var_info m = vars["i"];
        m.name = const_cast<char*>("s.m");
        m.is_array = 1;
        m.member_offset = 1;
        vars["s.m"] = m;
        // The records are shared by F and G: params[0] is the input, params[1] the in-out and
        // params[2..3] the outputs, matching the counts 1, 1 and 2 below. The vector is never
        // resized again, so the pointers into it stay valid.
        params.resize(4);
        for (auto& p : params) {
            std::memset(&p, 0, sizeof(p));
            p.name = const_cast<char*>("p");
            p.data_type = 1;
            p.size = 1;
        }
        params[1].param_kind = 3;
        params[2].param_kind = 2;
        params[3].param_kind = 2;
        func_info f;
        std::memset(&f, 0, sizeof(f));
        f.input_count = 1;
        f.inputs = &params[0];
        f.in_out_count = 1;
        f.in_outs = &params[1];
        f.output_count = 2;
        f.outputs = &params[2];
        f.stack_words = 3;
        // F is registered twice because "l:F" is the pou name set for odd-length inputs.
        funcs["F"] = f;
        funcs["l:F"] = f;
        // G copies F's parameters and only adds the inline flag and its text.
        func_info g = f;
        g.is_inline = 1;
        g.text = inlineText;
        funcs["G"] = g;
        // o.M is an object function with a single input and no outputs.
        func_info h;
        std::memset(&h, 0, sizeof(h));
        h.input_count = 1;
        h.inputs = &params[0];
        h.is_object_function = 1;
        h.text = objText;
        h.stack_words = 1;
        funcs["o.M"] = h;
        // Z is all zeros, so it has no parameters and no stack words.
        func_info z;
        std::memset(&z, 0, sizeof(z));
        funcs["Z"] = z;
    }

    // Returns false on an unknown name and leaves *out untouched.
    static bool vlookup(void* pou, char* name, var_info** out) {
        auto* h = static_cast<FuzzHost*>(pou);
        auto it = h->vars.find(name);
        if (it == h->vars.end())
            return false;
        *out = &it->second;
        return true;
    }
    static bool flookup(void* pou, char* name, func_info** out) {
        auto* h = static_cast<FuzzHost*>(pou);
        auto it = h->funcs.find(name);
        if (it == h->funcs.end())
            return false;
        *out = &it->second;
        return true;
    }
};

// The seeds: the corpus beside this file and the body that the tests compile.
void fnWriteSeeds() {
    const QDir source(fuzz::fnSourceDir());
    const QDir corpus(source.filePath(QStringLiteral("qel/fuzz/corpus")));
    // Any unreadable seed ends the run through fnFail instead of being skipped.
    for (const QString& name : corpus.entryList(QDir::Files)) {
        QFile f(corpus.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            fuzz::fnFail(("a seed could not be read: " + f.fileName()).toLocal8Bit().constData());
        fuzz::fnWriteSeed(name, f.readAll());
    }
    QFile valid(source.filePath(QStringLiteral("qel/tests/fixtures/corpus/valid.st")));
    if (!valid.open(QIODevice::ReadOnly))
        fuzz::fnFail("the compiled body could not be read as a seed");
    fuzz::fnWriteSeed(QStringLiteral("valid.st"), valid.readAll());
}

void fnRunOne(const std::uint8_t* data, std::size_t size) {
    // The host and compiler are static, so state left by one input carries into the next; the
    // lookup pointers are set only on the first call.
    static FuzzHost host;
    static QelCompiler compiler;
    static bool init = false;
    if (!init) {
        compiler.set_lookup_fptr(&FuzzHost::flookup);
        compiler.set_lookup_vptr(&FuzzHost::vlookup);
        init = true;
    }
    std::string text(reinterpret_cast<const char*>(data), size);
    // The string is cut at the first NUL, so bytes after an embedded zero never reach the
    // compiler.
    text = text.c_str(); // the host passes NUL-terminated text
    // Each input is compiled twice, with opt 0 and opt 1.
    for (int opt = 0; opt < 2; ++opt) {
        // The length's lowest bit chooses the mode: an odd size compiles as pou "l:F" with the
        // flag set, an even size with no pou name.
        compiler.set_pou(&host, (size & 1) != 0 ? "l:F" : nullptr, (size & 1) != 0);
        compiler.compile(text.c_str(), opt);
        compiler.get_il();
        compiler.get_error();
    }
    int n = compiler.parse_used_function(text.c_str());
    // The buffer is the size that parse_used_function reports plus one byte.
    std::vector<char> buf(static_cast<std::size_t>(n) + 1);
    compiler.get_used_function(buf.data());
    // The shared state is cleared only when the size is a multiple of 8, so most runs keep it.
    if ((size & 7) == 0)
        compiler.clear_shared();
}

} // namespace

MOVIK_FUZZ_TARGET(fnWriteSeeds, fnRunOne)
