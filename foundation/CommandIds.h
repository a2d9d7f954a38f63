#pragma once

// Command ids that more than one area routes: the standard file, edit and application commands,
// and the frame's commands that the editors' own keys and menus reach too. The frame's other
// commands are in ui/FrameCommands.h, each editor's own in its area. Each command's menu text is
// the string of the same id in the language tables.
enum E_COMMAND_ID : int {
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_SAVE = 57603,
    // The first of the recently used files; the others follow it.
    ID_FILE_MRU_FILE1 = 57616,
    ID_EDIT_CLEAR = 57632,
    ID_EDIT_COPY = 57634,
    ID_EDIT_CUT = 57635,
    ID_EDIT_PASTE = 57637,
    ID_EDIT_UNDO = 57643,
    ID_EDIT_REDO = 57644,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    // The project's save (the toolbar's and the editors' second save id), save-as and close.
    ID_SAVE_PROJECT = 33519,
    ID_SAVE_PROJECT_AS = 33520,
    ID_CLOSE_PROJECT = 33576,
    ID_SELECT_ALL = 32929,
    // Adds what is at the cursor to the watch list.
    ID_ADD_WATCH = 33705,
    ID_COMPILE = 32830,
    ID_DOWNLOAD = 33011,
    ID_RUN_STOP = 33148,
    ID_CONTINUE_TASK = 33956, // Ctrl+E in the text views
    // The languages of the user interface (the language tables name their commands).
    ID_LANG_ENG = 33561,
    ID_LANG_CHT = 33564,
    ID_LANG_CHS = 33565,
    // Frame commands that the project tree's menus offer too.
    ID_PROJECT_PASSWORD = 33667,
    ID_MACHINE_KEY = 33677,
    ID_WRITE_IMAGE = 33710,
    ID_TWXNET_STATION = 33971,
};
