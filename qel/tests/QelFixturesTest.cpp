// Program in, listing out: every body in fixtures/codegen/<folder>/ is compiled against the host
// that the folder's host.txt declares, and its IL text, both line tables and the shared text are
// compared exactly with the files beside it (see fixtures/codegen/README.md). A difference is shown
// line by line; QEL_UPDATE_FIXTURES=1 rewrites the expected files from the compiler's output.

#include "qel/tests/QelTestHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using qeltest::Host;

namespace {

// All cases are searched for recursively below this folder.
const fs::path kRoot = fs::path(MOVIK_FIXTURES) / "codegen";

bool UpdateRequested() {
    const char* v = std::getenv("QEL_UPDATE_FIXTURES");
    // Only the exact value "1" turns on rewriting; "true" or "yes" do not.
    return v != nullptr && std::string(v) == "1";
}

// Binary mode keeps line endings byte for byte, so the comparison sees CR characters. If the file
// cannot be opened, the function returns false and leaves out untouched.
bool ReadFile(const fs::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    // A read error after a successful open also counts as a failure.
    return !in.bad();
}

// Rewrites an expected file; only the update run writes.
::testing::AssertionResult WriteFile(const fs::path& p, const std::string& text) {
    // trunc replaces the old content, and binary prevents newline translation.
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushing before the check makes a failed write show up here rather than at destruction.
    out.flush();
    if (!out)
        return ::testing::AssertionFailure() << "cannot write " << p;
    return ::testing::AssertionSuccess();
}

// Splits a text into lines. An empty text gives no lines, and a final newline adds no empty line.
// A last line without a newline gets a visible marker, so a missing final newline shows in the
// diff. Example: "a\nb" gives "a" and "b  (no newline at the end)".
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t nl = text.find('\n', start);
        if (nl == std::string::npos) {
            lines.push_back(text.substr(start) + "  (no newline at the end)");
            break;
        }
        lines.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    return lines;
}

// Tabs are shown so that "\tLACCW" and "LACCW" differ visibly.
std::string Visible(const std::string& line) {
    std::string out;
    for (char c : line)
        out += c == '\t' ? std::string("\\t") : std::string(1, c);
    return out;
}

// A line diff of the expected and the actual text ("-" expected only, "+" actual only), from the
// longest common subsequence; texts too long for that show their first differing line.
std::string Diff(const std::string& expected, const std::string& actual) {
    std::vector<std::string> a = SplitLines(expected);
    std::vector<std::string> b = SplitLines(actual);
    std::ostringstream out;
    // The table has (a.size()+1)*(b.size()+1) ints, so 4000000 cells (two 2000-line texts) is the
    // cap. Beyond it, only the first differing line is reported, counted from 1, with "<end>" for
    // a text that ran out.
    if (a.size() * b.size() > 4000000) {
        std::size_t i = 0;
        while (i < a.size() && i < b.size() && a[i] == b[i])
            ++i;
        out << "first difference at line " << i + 1 << ":\n- " << (i < a.size() ? Visible(a[i]) : "<end>")
            << "\n+ " << (i < b.size() ? Visible(b[i]) : "<end>") << "\n";
        return out.str();
    }
    std::vector<std::vector<int>> lcs(a.size() + 1, std::vector<int>(b.size() + 1, 0));
    // lcs[i][j] is the longest common subsequence of a[i..] and b[j..]. Filling from the end means
    // lcs[i+1][...] and lcs[...][j+1] are ready when needed.
    for (std::size_t i = a.size(); i-- > 0;)
        for (std::size_t j = b.size(); j-- > 0;)
            lcs[i][j] = a[i] == b[j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
    std::size_t i = 0, j = 0;
    // Equal lines print with two blanks. Otherwise a "+" is printed when skipping b[j] keeps at
    // least as long a common subsequence as skipping a[i], so insertions come first on a tie.
    // Example: expected "x" and actual "y" print "+ y" then "- x".
    while (i < a.size() || j < b.size()) {
        if (i < a.size() && j < b.size() && a[i] == b[j]) {
            out << "  " << Visible(a[i]) << "\n";
            ++i;
            ++j;
        } else if (j < b.size() && (i == a.size() || lcs[i][j + 1] >= lcs[i + 1][j])) {
            out << "+ " << Visible(b[j++]) << "\n";
        } else {
            out << "- " << Visible(a[i++]) << "\n";
        }
    }
    return out.str();
}

// Example: the name "st2msm" with table {0, 2} gives "st2msm 0 2\n".
std::string TableText(const char* name, const std::vector<int>& table) {
    std::string out = name;
    for (int v : table)
        out += " " + std::to_string(v);
    return out + "\n";
}

// ---------------------------------------------------------------------------------------------
// host.txt: one declaration a line, "#" starts a comment.
//   var NAME TYPE [global] [record=NAME] [typename=NAME] [size=N] [dim=N] [address] [offset=N] [kind=N]
//   func NAME [in=P,...] [out=P,...] [inout=P,...] [stack=N] [inline=TEXT] [object=TEXT]
//   library NAME
// TYPE is BOOL, INT, DINT, REAL48, NONE, OBJECT or the name of a user data type. A parameter P is
// NAME:TYPE, or NAME:TYPE:SIZE for a user data type. In TEXT, \t stands for a tab and \s for a blank.

struct HostSpec {
    // Set only by a "library" line. The name is then passed to set_pou as the POU name together
    // with the library flag.
    std::string library; // empty: not a library routine
    bool isLibrary = false;
};

// Any name not in the table gives 4, which the callers treat as a user data type.
int TypeCode(const std::string& t) {
    static const std::pair<const char*, int> kTypes[] = {{"BOOL", 0},   {"INT", 1},  {"DINT", 2},
                                                         {"REAL48", 3}, {"NONE", 6}, {"OBJECT", 7}};
    for (const auto& [name, code] : kTypes)
        if (t == name)
            return code;
    return 4;
}

// Gives the size of one element for an array's default size: DINT 2, REAL48 3, every other code 1.
int Width(int code) {
    return code == 2 ? 2 : code == 3 ? 3 : 1;
}

// Needed because Words splits on blanks, so a blank in TEXT must be written \s. Any other escaped
// character is kept without its backslash, and a lone trailing backslash stays. Example: "a\\sb"
// gives "a b".
std::string Unescape(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            char c = s[++i];
            out += c == 't' ? '\t' : c == 's' ? ' ' : c;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Splits on any whitespace.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    std::string w;
    while (in >> w)
        words.push_back(w);
    return words;
}

// Splits at the first '=', so the value may itself contain '='. A word without '=' returns false
// and leaves key and value as they were.
bool KeyValue(const std::string& word, std::string& key, std::string& value) {
    std::size_t eq = word.find('=');
    if (eq == std::string::npos)
        return false;
    key = word.substr(0, eq);
    value = word.substr(eq + 1);
    return true;
}

// Splits the spec at every colon. "x:INT" gives two parts; "p:MYTYPE:6" gives a user type MYTYPE
// of size 6. One part or more than three sets error and returns an empty var_info. A size on a
// built-in type is accepted and ignored.
var_info MakeParam(Host& host, const std::string& spec, int kind, std::string& error) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t colon = spec.find(':', start);
        parts.push_back(spec.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
        if (colon == std::string::npos)
            break;
        start = colon + 1;
    }
    if (parts.size() < 2 || parts.size() > 3) {
        error = "parameter '" + spec + "' is not NAME:TYPE[:SIZE]";
        return var_info{};
    }
    int code = TypeCode(parts[1]);
    var_info p = Host::Param(host.Str(parts[0]), code, kind);
    if (code == 4) {
        p.type_name = host.Str(parts[1]);
        // atoi gives 0 for text that is not a number.
        p.size = parts.size() == 3 ? std::atoi(parts[2].c_str()) : 0;
    }
    return p;
}

// Splits at commas and stops at the first faulty parameter, whose empty entry is still pushed;
// callers return the error instead of using the list. An empty list gives no parameters, and a
// trailing comma adds none.
std::vector<var_info> MakeParams(Host& host, const std::string& list, int kind, std::string& error) {
    std::vector<var_info> params;
    std::size_t start = 0;
    while (start < list.size() && error.empty()) {
        std::size_t comma = list.find(',', start);
        params.push_back(MakeParam(
            host, list.substr(start, comma == std::string::npos ? std::string::npos : comma - start), kind,
            error));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return params;
}

// w[1] is the name and w[2] the type. The record name is needed before Var creates the entry, so
// options are scanned once for record= and then again for the rest. An explicit record= wins;
// otherwise a user type is its own record, and built-in types get none.
std::string DeclareVar(Host& host, const std::vector<std::string>& w) {
    if (w.size() < 3)
        return "var needs a name and a type";
    int code = TypeCode(w[2]);
    const char* record = nullptr;
    std::string recordName;
    for (std::size_t k = 3; k < w.size(); ++k) {
        std::string key, value;
        if (KeyValue(w[k], key, value) && key == "record")
            recordName = value;
    }
    if (!recordName.empty())
        record = recordName.c_str();
    else if (code == 4)
        record = w[2].c_str();
    var_info& v = host.Var(w[1], code, 0, record);
    if (code == 4) {
        v.type_name = host.Str(w[2]);
        // Reset to 0 so that the size= check below detects a missing size for a user type.
        v.size = 0;
    }
    bool sized = false;
    for (std::size_t k = 3; k < w.size(); ++k) {
        std::string key, value;
        if (w[k] == "global") {
            v.scope = 1;
        } else if (w[k] == "address") {
            v.is_array = 1;
        } else if (!KeyValue(w[k], key, value)) {
            return "unknown word '" + w[k] + "'";
        } else if (key == "record") {
        } else if (key == "typename") {
            v.type_name = host.Str(value);
        } else if (key == "size") {
            v.size = std::atoi(value.c_str());
            sized = true;
        } else if (key == "dim") {
            v.is_array = 1;
            v.dim = std::atoi(value.c_str());
        } else if (key == "offset") {
            v.member_offset = std::atoi(value.c_str());
        } else if (key == "kind") {
            v.param_kind = std::atoi(value.c_str());
        } else {
            return "unknown key '" + key + "'";
        }
    }
    // Without size=, a built-in array's size comes from its dimension. Example: dim=10 INT gives
    // 10, and dim=4 REAL48 gives 12.
    if (!sized && v.dim > 0 && code != 4)
        v.size = v.dim * Width(code);
    // The variable is already in the host when this fault returns; LoadHost then stops.
    if (code == 4 && !sized)
        return "a user data type needs size=";
    return {};
}

// Parameter kinds are 1 for in, 2 for out and 3 for inout. A repeated key replaces the earlier
// list. If both inline= and object= are given, both flags are set and the object text ends up in
// f.text.
std::string DeclareFunc(Host& host, const std::vector<std::string>& w) {
    if (w.size() < 2)
        return "func needs a name";
    std::vector<var_info> in, out, inOut;
    int stack = 0;
    std::string inlineText, objectText;
    bool isInline = false, isObject = false;
    std::string error;
    // The loop ends as soon as a parameter list sets error.
    for (std::size_t k = 2; k < w.size() && error.empty(); ++k) {
        std::string key, value;
        if (!KeyValue(w[k], key, value))
            return "unknown word '" + w[k] + "'";
        if (key == "in")
            in = MakeParams(host, value, 1, error);
        else if (key == "out")
            out = MakeParams(host, value, 2, error);
        else if (key == "inout")
            inOut = MakeParams(host, value, 3, error);
        else if (key == "stack")
            stack = std::atoi(value.c_str());
        else if (key == "inline")
            isInline = true, inlineText = Unescape(value);
        else if (key == "object")
            isObject = true, objectText = Unescape(value);
        else
            return "unknown key '" + key + "'";
    }
    if (!error.empty())
        return error;
    func_info& f = host.Func(w[1], in, out, inOut, stack);
    if (isInline) {
        f.is_inline = 1;
        f.text = host.Str(inlineText);
    }
    if (isObject) {
        f.is_object_function = 1;
        f.text = host.Str(objectText);
    }
    return {};
}

// Declares the folder's names in the host; returns the first fault of the file ("" when none).
std::string LoadHost(const fs::path& file, Host& host, HostSpec& spec) {
    std::string text;
    if (!ReadFile(file, text))
        return "cannot read " + file.string();
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::size_t hash = line.find('#');
        std::vector<std::string> w = Words(line.substr(0, hash));
        if (w.empty())
            continue;
        std::string fault;
        if (w[0] == "var") {
            fault = DeclareVar(host, w);
        } else if (w[0] == "func") {
            fault = DeclareFunc(host, w);
        } else if (w[0] == "library" && w.size() == 2) {
            spec.isLibrary = true;
            spec.library = w[1];
        } else {
            fault = "unknown declaration '" + w[0] + "'";
        }
        if (!fault.empty())
            return file.string() + ":" + std::to_string(number) + ": " + fault;
    }
    return {};
}

// ---------------------------------------------------------------------------------------------
// The cases

struct FixtureCase {
    fs::path body; // <folder>/<name>.st
    std::string name;
};

std::vector<FixtureCase> FindCases() {
    std::vector<FixtureCase> cases;
    std::error_code ec;
    // The error_code form does not throw. A missing root ends the loop with no cases, which the
    // HoldsCases test reports.
    for (fs::recursive_directory_iterator it(kRoot, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".st")
            continue;
        // Test names allow only letters, digits and '_'. Example: "expr/add-1.st" becomes
        // "expr_add_1".
        std::string name = fs::relative(it->path(), kRoot).replace_extension().generic_string();
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        cases.push_back(FixtureCase{it->path(), name});
    }
    // Sorting makes the order independent of the directory listing order.
    std::sort(cases.begin(), cases.end(),
              [](const FixtureCase& a, const FixtureCase& b) { return a.name < b.name; });
    return cases;
}

// Makes gtest print a case as its body's file path.
void PrintTo(const FixtureCase& c, std::ostream* os) {
    *os << c.body.string();
}

class Fixture : public ::testing::TestWithParam<FixtureCase> {
protected:
    // Compares one expected file with the actual text, or rewrites it on request. A missing
    // optional file stands for the empty text.
    void Check(const fs::path& file, const std::string& actual, bool optional) {
        std::string expected;
        bool present = ReadFile(file, expected);
        // On an update run nothing is compared. An optional file whose output is empty is deleted;
        // any other file is written only if it is missing or different.
        if (UpdateRequested()) {
            if (optional && actual.empty()) {
                if (present)
                    fs::remove(file);
            } else if (!present || expected != actual) {
                ASSERT_TRUE(WriteFile(file, actual));
                std::cout << "rewrote " << file.string() << "\n";
            }
            return;
        }
        // A missing optional file keeps expected empty and is compared as the empty text.
        if (!present && !optional) {
            ADD_FAILURE() << file.string() << " is missing; QEL_UPDATE_FIXTURES=1 writes it";
            return;
        }
        if (expected != actual)
            ADD_FAILURE() << file.string() << " differs (- expected, + actual):\n" << Diff(expected, actual);
    }

    // Compiles the body at one optimiser level and checks the files of that level.
    void Run(const std::string& body, int opt, const std::string& stem) {
        Host host;
        HostSpec spec;
        // host.txt is read again for each level, so each compile starts from a fresh host.
        std::string fault = LoadHost(GetParam().body.parent_path() / "host.txt", host, spec);
        ASSERT_TRUE(fault.empty()) << fault;
        // Library folders compile under their library name with the library flag; other folders
        // pass a null name.
        host.compiler.set_pou(&host, spec.isLibrary ? spec.library.c_str() : nullptr, spec.isLibrary);
        ASSERT_TRUE(host.compiler.compile(body.c_str(), opt))
            << GetParam().body.string() << ": " << host.Error();
        const fs::path dir = GetParam().body.parent_path();
        Check(dir / (stem + ".il"), host.Il(), false);
        // Both line tables share one .lines file, st2msm first.
        Check(dir / (stem + ".lines"),
              TableText("st2msm", host.St2Msm()) + TableText("msm2st", host.Msm2St()), false);
        // The stem comes from the body, not from the level's stem, so levels 0 and 1 check the
        // same .shared file.
        Check(dir / (GetParam().body.stem().string() + ".shared"), host.compiler.get_shared(), true);
    }
};

TEST_P(Fixture, Compiles) {
    const FixtureCase& c = GetParam();
    std::string body;
    ASSERT_TRUE(ReadFile(c.body, body)) << c.body.string();
    const std::string stem = c.body.stem().string();
    Run(body, 0, stem);
    // The optimised output is checked where the folder keeps one.
    const fs::path dir = c.body.parent_path();
    // Level 1 runs only where an .opt.il or .opt.lines file already exists, so an update run does
    // not create them for a new case.
    if (fs::exists(dir / (stem + ".opt.il")) || fs::exists(dir / (stem + ".opt.lines")))
        Run(body, 1, stem + ".opt");
}

// Each instance is named by its case's sanitised path.
INSTANTIATE_TEST_SUITE_P(Codegen, Fixture, ::testing::ValuesIn(FindCases()),
                         [](const ::testing::TestParamInfo<FixtureCase>& info) { return info.param.name; });

// A moved or emptied folder must not pass silently.
TEST(FixtureFolder, HoldsCases) {
    EXPECT_FALSE(FindCases().empty()) << kRoot.string();
}

} // namespace
