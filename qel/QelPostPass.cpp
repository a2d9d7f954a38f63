// Post-pass of the Structured Text compiler: the stack balance check, the IL text with both line
// tables, and the optimiser that turns push/pop pairs into register moves.

#include "qel/QelState.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

namespace qel {

namespace {

// One IL line taken apart: an optional label in the first column, the instruction, its operands.
struct LineFields {
    // A line that starts with a blank has no label; otherwise the label is skipped. For example,
    // "__N2\tSTK_FREE 6" gives instr "STK_FREE" and operands "6", and a bare label such as "__T2"
    // gives an empty instr. Both views point into the line, so they are valid only as long as the
    // line's text lives.
    std::string_view instr;
    std::string_view operands;
};

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

LineFields split_line(std::string_view line) {
    std::size_t i = 0;
    if (!line.empty() && !is_blank(line[0])) {
        while (i < line.size() && !is_blank(line[i]))
            ++i; // label
    }
    while (i < line.size() && is_blank(line[i]))
        ++i;
    std::size_t b = i;
    while (i < line.size() && !is_blank(line[i]))
        ++i;
    LineFields f;
    f.instr = line.substr(b, i - b);
    while (i < line.size() && is_blank(line[i]))
        ++i;
    f.operands = line.substr(i);
    return f;
}

// The count of a stack instruction: the number after the "," of its operands, or the first number.
long stack_count(std::string_view operands) {
    // With a comma, the digit scan starts at the comma, so "AR5, 1" yields 1 and not the 5 of AR5.
    // Without one, the first digit run counts, as in "STK_FREE 6". Once the value reaches
    // 100000000 further digits are dropped, so a long run cannot overflow.
    std::size_t comma = operands.find(',');
    std::size_t i = comma == std::string_view::npos ? 0 : comma;
    while (i < operands.size() && (operands[i] < '0' || operands[i] > '9'))
        ++i;
    long v = 0;
    while (i < operands.size() && operands[i] >= '0' && operands[i] <= '9') {
        if (v < 100000000)
            v = v * 10 + (operands[i] - '0');
        ++i;
    }
    return v;
}

// The run of digits that ends a line (0 when it does not end in a digit).
long end_number(std::string_view line) {
    // Only the last nine digits are read, so the value always fits a long. "PUSH ACC, 2" gives 2,
    // "STK_GET 12" gives 12, and a line ending in a letter gives 0.
    std::size_t e = line.size();
    std::size_t b = e;
    while (b > 0 && line[b - 1] >= '0' && line[b - 1] <= '9')
        --b;
    if (e - b > 9)
        b = e - 9;
    long v = 0;
    for (std::size_t i = b; i < e; ++i)
        v = v * 10 + (line[i] - '0');
    return v;
}

// Empty lines are never passed to f, and the last line need not end in "\n".
template <typename F> void for_each_line(const std::string& text, F f) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t nl = text.find('\n', start);
        std::size_t end = nl == std::string::npos ? text.size() : nl;
        if (end > start)
            f(std::string_view(text).substr(start, end - start));
        if (nl == std::string::npos)
            break;
        start = nl + 1;
    }
}

// Optimiser frames: one per open push or stack frame.
struct Frame {
    // The PUSH or STK_GET line that opened the frame; plain() puts it back in front of the body
    // when no rewrite happens.
    std::string open;
    std::string body; // lines, each ended by "\n"
    // The IL line number and byte offset at which the open line was written, where a rewrite of
    // this frame restarts the IL.
    int ilLine = 0;
    std::size_t pos = 0;
    // Words the opening line reserves, read from the end of that line.
    long count = 0;
    // Registers AR0 to AR5 named in the body or in inner frames that were closed into it. A pop
    // into one of them cannot become a register move.
    bool used[6] = {};
    // A push of anything but ACC is never rewritten: its pop closes the frame with the text
    // unchanged.
    bool notAcc = false;
    bool stkGet = false;
    // The largest word count among this STK_GET and the STK_GET frames merged into it; 0 until a
    // merge happens.
    long merged = 0;
};

// When done, the IL from pos on is replaced by text (no final newline), and the IL line counter
// restarts at ilLine plus the lines of text.
struct Rewrite {
    bool done = false;
    std::size_t pos = 0;
    int ilLine = 0;
    std::string text;
};

} // namespace

// The caller still writes every line to the IL as it comes. The optimiser only keeps copies of
// each open frame, and a rewrite cuts the IL back to the frame's opening line and puts in the new
// text.
class IlOptimiser {
public:
    Rewrite line(std::string_view line, int ilLine, std::size_t pos) {
        LineFields f = split_line(line);
        // The opening line is written to the IL as usual (the empty Rewrite is not done); the
        // frame keeps it in case its close rewrites it.
        if (f.instr == "PUSH" || f.instr == "STK_GET") {
            Frame fr;
            fr.open = std::string(line);
            fr.ilLine = ilLine;
            fr.pos = pos;
            fr.count = end_number(line);
            fr.notAcc = f.instr == "PUSH" && f.operands.find("ACC") == std::string_view::npos;
            fr.stkGet = f.instr == "STK_GET";
            m_frames.push_back(std::move(fr));
            return {};
        }
        if (f.instr == "POP")
            return pop(line, f);
        if (f.instr == "STK_FREE")
            return stkFree(line);
        return passThrough(line);
    }

    // A line that opens and closes nothing goes into the open frame's body.
    Rewrite passThrough(std::string_view line) {
        // Only the top frame gets the line; outer frames receive it when the top frame closes,
        // through close().
        if (!m_frames.empty()) {
            Frame& top = m_frames.back();
            top.body.append(line);
            top.body.push_back('\n');
            // One pass marks every register "AR0" to "AR5" that the line mentions.
            for (std::size_t i = 0; i + 2 < line.size(); ++i)
                if (line[i] == 'A' && line[i + 1] == 'R' && line[i + 2] >= '0' && line[i + 2] <= '5')
                    top.used[line[i + 2] - '0'] = true;
        }
        return {};
    }

private:
    Rewrite pop(std::string_view line, const LineFields& f) {
        // A pop pairs with a push; a stack frame is left to its STK_FREE.
        if (m_frames.empty() || m_frames.back().stkGet)
            return {};
        Frame& fr = m_frames.back();
        // Pop text goes through plain(), so the frame's whole text passes to the frame below
        // unchanged.
        if (fr.notAcc) {
            close(plain(fr, line));
            return {};
        }
        std::size_t ar = f.operands.find("AR");
        if (ar != std::string_view::npos) {
            std::size_t i = ar + 2;
            int k = -1;
            // The digit must end the register name (end of operands, ',' or blank) for the pop to
            // count as a pop into that register.
            if (i < f.operands.size() && f.operands[i] >= '0' && f.operands[i] <= '5' &&
                (i + 1 == f.operands.size() || f.operands[i + 1] == ',' || is_blank(f.operands[i + 1])))
                k = f.operands[i] - '0';
            if (k >= 0 && !fr.used[k]) {
                // The pushed ACC goes straight into the register, and the body follows. For
                // example, "PUSH ACC, 1 / LACCW x / POP AR5, 1" becomes "SALW AR5 / LACCW x" when
                // the body never names AR5. A two-word pop uses SACCL into XAR instead.
                std::string text = (stack_count(f.operands) == 2 ? "\tSACCL XAR" : "\tSALW AR") +
                                   std::to_string(k) + "\n" + fr.body;
                if (!text.empty() && text.back() == '\n')
                    text.pop_back();
                Rewrite r{true, fr.pos, fr.ilLine, text};
                // The register now holds a value across the enclosing code; close() passes this
                // mark to the frame below.
                fr.used[k] = true;
                close(text);
                return r;
            }
            close(plain(fr, line));
            return {};
        }
        // A push with nothing before its ACC pop cancels out: the push line is cut from the IL and
        // the pop is not written.
        if (fr.body.empty()) {
            Rewrite r{true, fr.pos, fr.ilLine, std::string()};
            close(std::string());
            return r;
        }
        close(plain(fr, line));
        return {};
    }

    Rewrite stkFree(std::string_view line) {
        long n = end_number(line);
        Rewrite result;
        bool first = true;
        // Frames are closed from the top until the freed words are accounted for. n drops by each
        // frame's count, and a frame of count 0 takes the rest, which ends the loop.
        while (n > 0 && !m_frames.empty()) {
            Frame& fr = m_frames.back();
            // Only a frame that alone accounts for the freed words is rewritten.
            bool single = first && fr.count >= n;
            long count = fr.count;
            // Two nested STK_GET frames merge into one. For "STK_GET 4 … STK_GET 6 … STK_FREE 6 …
            // STK_FREE 4", the inner pair is dropped and the outer frame's merged becomes 6.
            if (single && fr.stkGet && m_frames.size() >= 2 && m_frames[m_frames.size() - 2].stkGet) {
                Frame& below = m_frames[m_frames.size() - 2];
                long a = below.merged > 0 ? below.merged : below.count;
                below.merged = a > fr.count ? a : fr.count;
                std::string text = fr.body;
                if (!text.empty() && text.back() == '\n')
                    text.pop_back();
                result = Rewrite{true, fr.pos, fr.ilLine, text};
                close(text);
            } else if (single && fr.merged > 0) {
                // The frame that merged inner frames is rewritten with the largest size. In the
                // example above, the outer frame becomes "STK_GET 6 … STK_FREE 6".
                std::string text = "\tSTK_GET " + std::to_string(fr.merged) + "\n" + fr.body + "\tSTK_FREE " +
                                   std::to_string(fr.merged);
                result = Rewrite{true, fr.pos, fr.ilLine, text};
                close(text);
            } else {
                // Only the first frame takes the STK_FREE line as its closing text; any further
                // frames close with their text as it stands.
                close(first ? plain(fr, line) : plain(fr, std::string_view()));
            }
            first = false;
            n -= count > 0 ? count : n;
        }
        return result;
    }

    static std::string plain(const Frame& fr, std::string_view closing) {
        // The trailing newline is removed because close() and il_flush each add one after the
        // text.
        std::string t = fr.open + "\n" + fr.body;
        t.append(closing);
        if (!t.empty() && t.back() == '\n')
            t.pop_back();
        return t;
    }

    // The frame's registers and text go to the frame below it.
    void close(const std::string& text) {
        // With no frame left, the text is already in the IL (written line by line, or by the
        // rewrite), so there is nothing to pass on.
        Frame fr = std::move(m_frames.back());
        m_frames.pop_back();
        if (m_frames.empty())
            return;
        Frame& below = m_frames.back();
        for (int k = 0; k < 6; ++k)
            below.used[k] = below.used[k] || fr.used[k];
        if (!text.empty()) {
            below.body += text;
            below.body.push_back('\n');
        }
    }

    std::vector<Frame> m_frames;
};

namespace {

// Counts the lines of a text that has no final newline: "" gives 0 and "a\nb" gives 2. This
// matches Rewrite texts, whose last newline is removed.
int count_lines(const std::string& text) {
    if (text.empty())
        return 0;
    int n = 1;
    for (char c : text)
        if (c == '\n')
            ++n;
    return n;
}

} // namespace

namespace {

// The words a node pushes minus those it pops; an early exit's stack frees are not counted.
long long node_balance(const code_node* n) {
    // For example, "PUSH ACC, 2" adds 2, "STK_GET 6" adds 6, and "POP AR5, 1" subtracts 1.
    long long total = 0;
    for_each_line(n->text, [&](std::string_view line) {
        // Only the instruction field counts: names that contain PUSH or POP are operands.
        LineFields f = split_line(line);
        if (f.instr == "PUSH" || f.instr == "STK_GET")
            total += stack_count(f.operands);
        else if (f.instr == "POP" || (f.instr == "STK_FREE" && !n->early_exit))
            total -= stack_count(f.operands);
    });
    return total;
}

} // namespace

// The deleter is defined here because IlOptimiser is a complete type only in this file, while
// IlStream holds it through a unique_ptr.
void IlOptimiserFree::operator()(IlOptimiser* p) const {
    delete p;
}

// --- text buffer -------------------------------------------------------------------------------

TextBuffer::~TextBuffer() {
    release();
}

void TextBuffer::append(std::string_view text) {
    if (text.empty())
        return;
    // The + 1 is room for the NUL that always follows the text.
    const std::size_t need = m_size + text.size() + 1;
    if (need > m_capacity) {
        // Grows by half again: a small block moves, a large one is remapped in place.
        std::size_t capacity = m_capacity + m_capacity / 2;
        if (capacity < need)
            capacity = need;
        // Starting at 256 bytes means short texts need few reallocations.
        if (capacity < 256)
            capacity = 256;
        // On failure realloc leaves the old block as it was, so the buffer keeps its text when
        // bad_alloc is thrown.
        void* p = std::realloc(m_p, capacity);
        if (p == nullptr)
            throw std::bad_alloc();
        m_p = static_cast<char*>(p);
        m_capacity = capacity;
    }
    std::memcpy(m_p + m_size, text.data(), text.size());
    m_size += text.size();
    m_p[m_size] = '\0';
}

void TextBuffer::truncate(std::size_t n) {
    // A length at or beyond the size leaves the text unchanged. Otherwise m_size > 0, so m_p is a
    // live block.
    if (n >= m_size)
        return;
    m_size = n;
    m_p[m_size] = '\0';
}

void TextBuffer::release() {
    std::free(m_p);
    m_p = nullptr;
    m_size = m_capacity = 0;
}

char* TextBuffer::take() noexcept {
    char* p = m_p;
    // The room grown for appends goes back: the text may be kept long.
    if (p != nullptr && m_capacity > m_size + 1)
        if (void* q = std::realloc(p, m_size + 1))
            p = static_cast<char*>(q);
    m_p = nullptr;
    m_size = m_capacity = 0;
    return p;
}

void TextBuffer::swap(TextBuffer& other) noexcept {
    std::swap(m_p, other.m_p);
    std::swap(m_size, other.m_size);
    std::swap(m_capacity, other.m_capacity);
}

// --- the IL ------------------------------------------------------------------------------------

int check_balance(const CodeList& list) {
    // Returns 0 when the pushes and pops of all nodes cancel, and -1 otherwise.
    long long total = 0;
    for (const code_node* n = list.head; n != nullptr; n = n->next)
        total += node_balance(n);
    return total == 0 ? 0 : -1;
}

void il_begin(CompilerState& st, int opt) {
    IlStream& s = st.stream;
    // A new compile drops the previous stream's text and line table. The new optimiser starts with
    // no frames, so nothing carries over from an earlier compile.
    s.il.release();
    s.st2msm.clear();
    s.ilLine = 0;
    s.balance = 0;
    s.opt = opt;
    s.optimiser.reset(new IlOptimiser);
    // While streaming is set, act_statement_done flushes each completed top-level statement
    // through il_flush.
    st.streaming = true;
}

void il_flush(CompilerState& st) {
    IlStream& s = st.stream;
    for (const code_node* n = st.code.head; n != nullptr; n = n->next) {
        // The balance is counted on the node text before optimisation, so rewrites do not change
        // it.
        s.balance += node_balance(n);
        if (n->text.empty())
            continue;
        if (n->line >= 0) {
            const auto line = static_cast<std::size_t>(n->line);
            if (line >= s.st2msm.size())
                s.st2msm.resize(line + 1, -1);
            if (s.st2msm[line] == -1)
                s.st2msm[line] = n->text[0] == '\t' ? s.ilLine : s.ilLine + 1;
        }
        for_each_line(n->text, [&](std::string_view line) {
            if (s.opt > 0) {
                // An early exit's STK_FREE joins the open frame's body as a plain line, so it is
                // never paired with a frame.
                Rewrite r = n->early_exit && split_line(line).instr == "STK_FREE"
                                ? s.optimiser->passThrough(line)
                                : s.optimiser->line(line, s.ilLine, s.il.size());
                if (r.done) {
                    // Truncating to the frame's offset removes its opening line and everything
                    // written after it.
                    s.il.truncate(r.pos);
                    if (!r.text.empty()) {
                        s.il.append(r.text);
                        s.il.push_back('\n');
                    }
                    s.ilLine = r.ilLine + count_lines(r.text);
                    return;
                }
            }
            s.il.append(line);
            s.il.push_back('\n');
            ++s.ilLine;
        });
    }
    // The nodes can be freed because the optimiser's open frames hold copies of their text, so a
    // frame may stay open across flushes.
    st.code = CodeList{};
    st.nodeArena.clear();
}

bool il_finish(CompilerState& st) {
    il_flush(st);
    IlStream& s = st.stream;
    st.streaming = false;
    // With an unbalanced stack, the results of the last compile stay unchanged.
    if (s.balance != 0)
        return false;
    // One entry per scanned ST line; entries for lines that produced no code stay -1.
    const int stLines = st.line + 1;
    const int ilLine = s.ilLine;
    s.st2msm.resize(static_cast<std::size_t>(stLines), -1);
    st.il.swap(s.il);
    st.st2msm.swap(s.st2msm);
    st.msm2st.assign(static_cast<std::size_t>(ilLine), -1);
    int prev = -1;
    // Each IL line belongs to the last mapped ST line at or before it. The loop runs one step past
    // the end to close the last range at ilLine. With st2msm {0, -1, 5} and 9 IL lines, IL 0 to 4
    // map to ST 0 and IL 5 to 8 map to ST 2.
    for (int k = 0; k <= stLines; ++k) {
        bool last = k == stLines;
        if (!last && st.st2msm[static_cast<std::size_t>(k)] == -1)
            continue;
        if (prev >= 0) {
            int from = st.st2msm[static_cast<std::size_t>(prev)];
            int to = last ? ilLine : st.st2msm[static_cast<std::size_t>(k)];
            for (int i = from < 0 ? 0 : from; i < to && i < ilLine; ++i)
                st.msm2st[static_cast<std::size_t>(i)] = prev;
        }
        prev = last ? prev : k;
    }
    return true;
}

} // namespace qel
