#include "foundation/UiText.h"

#include "foundation/UiServices.h"

QString fnUiString(int id, const char* builtin) {
    const QString s = fnGetUiServices()->fnLoadString(id);
    return s.isEmpty() ? QString::fromUtf8(builtin) : s;
}
