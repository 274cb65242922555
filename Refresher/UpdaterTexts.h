// The updater's own texts, in groups of 100 per language (base = the "Language" setting x 100).
#pragma once

#include <wx/string.h>

enum UpdaterText {
    kTextUpdateNeeded = 1,
    kTextUpdateNotNeeded = 2,
    kTextCancel = 3,
    kTextClose = 4,
    kTextOldSystem = 5,
    kTextUntestedSystem = 6,
    kTextCaption = 7,
    kTextFolderNotWritable = 8,
    kTextCloseWavesmiths = 9,
    kTextErrorCaption = 10,
    kTextRestart = 11,
    kTextSendLog = 12,
    kTextCompleted = 13,
    kTextNoInternet = 14,
    kTextNoUpdateFile = 15,
    kTextUpToDate = 16,
    kTextUpdating = 17,
    kTextUpdated = 18,
    kTextCanceled = 19,
    kTextFileProgress = 20,
    kTextTotalProgress = 21,
    kTextFilesToUpdate = 22,
    kTextModule = 23,
    kTextVersion = 24,
    kTextStatus = 25,
    kTextUpdate = 26,
    kTextNotUpdated = 27,
};

// The group base of a "Language" value; a value outside 0 to 6 uses the English group.
int TextGroupBase(long language);
// The string of that id (group base + offset); empty when the resources hold none.
wxString LoadUpdaterString(int id);
// The text of a group; the Japanese group, which holds none, falls back to English.
wxString UpdaterString(int groupBase, UpdaterText text);
