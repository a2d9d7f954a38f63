#pragma once

// The user interface of a test: message boxes are recorded, questions take their default
// answer, the folder dialog is cancelled.

#include "foundation/UiServices.h"

#include <QStringList>

class CRecordingUi : public IUiServices {
public:
    void fnMessageBox(const QString& text) override { m_messages.append(text); }
    bool fnAskYesNo(const QString&, bool bDefault) override { return bDefault; }
    bool fnBrowseFolder(const QString&, const QString&, QString& path) override {
        path.clear();
        return false;
    }
    QStringList m_messages;
};
