#pragma once

#include "editors/text/views/PouViewModel.h"

// The Structured Text view's rules: identifier completion over the text aliases, the POU's and
// the global variables; Enter or TAB takes the list's entry; API call lines for the API dialog.
// Lines inserted or removed keep the POU's marks.
class CPouViewSTModel : public CPouViewModel {
public:
    using CPouViewModel::CPouViewModel;

    int fnOnEditNotify(CColorEditModel* pEditor, int code, int a, int b) override;
    void fnOnCharAfter(int ch, int flags);
    void fnOnCharBefore(int ch);
    void fnInsertApiCallText(const QString& library, const QString& api, const stCallArgs& args,
                             int trigger) override;
};
