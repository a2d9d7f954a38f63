#include "foundation/UiText.h"

#include "foundation/UiServices.h"

QString fnLangText(int id, const char* english) {
    const QString text = fnGetUiServices()->fnLoadString(id);
    return text.isEmpty() ? QString::fromUtf8(english) : text;
}
