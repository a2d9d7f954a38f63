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

// A string table that answers every id with "<id>": a test sees which of the texts it reads came
// from the language tables (and by which id) and which were built into the code.
class CNumberedUi : public CRecordingUi {
public:
    QString fnLoadString(int id) override { return QStringLiteral("<%1>").arg(id); }
};
