#pragma once

#include <QHash>
#include <QString>

class CLangMgr;

// Switching the language while windows are open: every window built its texts from the string
// tables when it was made, so a text that is the string of an id in the language being left is
// replaced by the string of that id in the new one. A window that composes a text (a number, a
// name, a key after a tab) keeps the parts that are not a string of the tables.

// The texts of the active language and their ids (the first id of each text).
QHash<QString, int> fnShownTextIds(const CLangMgr& mgr);

// Renews the texts of every open window (titles, labels, buttons, group boxes, tabs, combo box
// items, menus and actions, table and tree headers, placeholders) from the strings of the
// language now active.
void fnRetranslateOpenWindows(const QHash<QString, int>& shown, const CLangMgr& mgr);
