#pragma once

#include "editors/text/ColorEditModel.h"
#include "foundation/UiServices.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// The hosting view of the tests: records every notification and answers 1.
class CRecordingParent : public IColorEditParent {
public:
    struct stNote {
        int code, a, b;
        bool operator==(const stNote&) const = default;
    };
    int fnOnEditNotify(CColorEditModel*, int code, int a, int b) override {
        notes.push_back({code, a, b});
        return 1;
    }
    void fnOnEditCommand(CColorEditModel*, int code) override { commands.push_back(code); }
    // The notifications of one code, in order.
    std::vector<stNote> fnOf(int code) const {
        std::vector<stNote> r;
        for (const stNote& n : notes)
            if (n.code == code)
                r.push_back(n);
        return r;
    }
    void fnClear() {
        notes.clear();
        commands.clear();
    }
    std::vector<stNote> notes;
    std::vector<int> commands;
};

class CFakeOwner : public IColorEditOwner {
public:
    bool fnIsLocked() const override { return locked; }
    bool fnIsProjectOpen() const override { return projectOpen; }
    bool fnIsMonitoring() const override { return monitoring; }
    void fnMarkModified() override { ++marks; }
    bool locked = false;
    bool projectOpen = true;
    bool monitoring = false;
    int marks = 0;
};

class CFakeClipboard : public IColorEditClipboard {
public:
    bool fnHasText() const override { return has; }
    bool fnGetText(QString& t) const override {
        t = text;
        return has;
    }
    bool fnSetText(const QString& t) override {
        text = t;
        has = true;
        ++sets;
        return true;
    }
    QString text;
    bool has = false;
    int sets = 0;
};

// Message boxes of the tests: remembered, never shown.
class CRecordingUi : public IUiServices {
public:
    CRecordingUi() { m_pPrev = fnSetUiServices(this); }
    ~CRecordingUi() override { fnSetUiServices(m_pPrev); }
    void fnMessageBox(const QString& text) override { messages << text; }
    bool fnAskYesNo(const QString&, bool b) override { return b; }
    bool fnBrowseFolder(const QString&, const QString&, QString&) override { return false; }
    // Numbered: the string table answers each id with "<id>", so a test sees which texts came
    // from the language tables.
    QString fnLoadString(int id) override { return numbered ? QStringLiteral("<%1>").arg(id) : QString(); }
    QStringList messages;
    bool numbered = false;

private:
    IUiServices* m_pPrev;
};

// An editor with a recording parent, a fake owner and a fake clipboard.
struct CEditorFixture {
    CEditorFixture() {
        editor.fnSetParent(&parent);
        editor.fnSetClipboard(&clipboard);
    }
    // Sets the text and places the caret (the anchor with it).
    void fnLoad(const QString& text, int col = 0, int line = 0) {
        editor.fnSetText(text);
        editor.fnSetCaretPos(col, line);
        editor.fnSetAnchor(col, line);
        parent.fnClear();
        owner.marks = 0;
    }
    // Puts the caret (and the anchor with it) at a position.
    void fnPlace(int col, int line) { editor.fnSetSel(col, line, col, line); }
    QStringList fnLines() const { return editor.fnGetLines(); }
    std::pair<int, int> fnCaret() const { return {editor.fnGetCaretCol(), editor.fnGetCaretLine()}; }
    std::pair<int, int> fnAnchor() const { return {editor.fnGetAnchorCol(), editor.fnGetAnchorLine()}; }
    void fnType(const QString& keys) {
        for (QChar ch : keys) {
            if (ch == u'\n')
                editor.fnTypeEnter();
            else if (ch == u'\b')
                editor.fnTypeBackspace();
            else if (ch == u'\x7f')
                editor.fnTypeDelete();
            else if (ch == u'\t')
                editor.fnTypeTab();
            else
                editor.fnTypeChar(ch);
        }
    }

    CFakeOwner owner;
    CRecordingParent parent;
    CFakeClipboard clipboard;
    CColorEditModel editor{&owner};
};
