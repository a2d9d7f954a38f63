#pragma once

// The download tool's side of the user interface: message boxes and questions of its own and the
// language of its texts.

#include "foundation/UiServices.h"

#include <QObject>
#include <QProcessEnvironment>
#include <QString>

#include <functional>

class QWidget;

// Message boxes and yes/no questions for any thread, shown over the given window.
class CToolkitUiServices : public QObject, public IUiServices {
public:
    explicit CToolkitUiServices(QObject* parent = nullptr) : QObject(parent) {}
    void fnSetWindow(QWidget* pWindow) { m_pWindow = pWindow; }
    void fnMessageBox(const QString& text) override;
    bool fnAskYesNo(const QString& text, bool bDefault) override;
    bool fnBrowseFolder(const QString& title, const QString& startFolder, QString& path) override;
    // The texts the tool shares with the editor (the link's, the image's): the editor's string
    // table of the language fnSetToolkitLanguage chose.
    QString fnLoadString(int id) override;

private:
    QWidget* m_pWindow = nullptr;
};

// Languages of the tool's texts: 0 English, 1 Traditional Chinese, 2 Simplified Chinese.
// Installs the tool's table of that language from folder ("<program folder>/data/Lang" when
// empty); English needs none. False when the table could not be loaded (English texts stay).
// The editor's string table of that language, from the same folder, answers the string ids of
// the texts the tool shares with the editor; without it those texts stay in English. Qt's own
// translation of the language (its standard buttons and dialogs) is installed as the editor's is.
bool fnSetToolkitLanguage(int code, const QString& folder = QString());
// The language of the system's locale.
int fnGetToolkitDefaultLanguage();
// The language the tool starts in: the editor's when the editor started it (its environment),
// else the system locale's.
int fnGetToolkitStartLanguage(const QProcessEnvironment& env);
// Every window of the tool opens wide enough for its title in the language shown, as the
// editor's windows do. Once per application; a second call changes nothing.
void fnFitToolkitWindowsToTitles();
