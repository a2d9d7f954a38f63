// Types of the code generator's operands: the type texts of the checks and the values that
// generated code computes.

#include "qel/QelCodegen.h"

#include <cstdlib>

namespace qel {

std::string type_text(const expr_info& x) {
    const var_info* t = x.type;
    if (t == nullptr)
        return "BOOL";
    if (t->data_type == DT_UDT)
        return t->type_name != nullptr ? t->type_name : "";
    if (x.text != nullptr && t->is_array && t->dim > 0)
        return format("ARRAY [%d] OF %s", t->dim, plain_type_name(t->data_type));
    return plain_type_name(t->data_type);
}

std::string formal_type_text(const var_info* f) {
    if (f->data_type == DT_UDT)
        return f->type_name != nullptr ? f->type_name : "";
    if (f->is_array && f->dim >= 1)
        return format("ARRAY [%d] OF %s", f->dim, plain_type_name(f->data_type));
    return plain_type_name(f->data_type);
}

expr_info failed_value(CompilerState& st) {
    return expr_info{nullptr, EK_COMPUTED, st.newRecord(), nullptr, 0, nullptr};
}

expr_info computed_value(CompilerState& st, int dataType, int size) {
    var_info* r = st.newRecord();
    r->data_type = dataType;
    r->size = size;
    return expr_info{nullptr, EK_COMPUTED, r, nullptr, 0, nullptr};
}

// A user data type, or an array named as a whole (the operands whose type text is "ARRAY ...").
bool is_whole_copy(const expr_info& target) {
    const var_info* t = target.type;
    return dtype(target) == DT_UDT || (t != nullptr && target.text != nullptr && t->is_array && t->dim > 0);
}

long long parse_number(const char* text) {
    return std::strtoll(text, nullptr, 10);
}

} // namespace qel
