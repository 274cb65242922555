/*
 * Runs the file dialog in a loop until the user cancels or the chosen name passes the check
 * against the name the radio requires; on a mismatch the check asks the user, and a No starts
 * another round.
 */
#include "RadioModules/Yaesu/Tunerdeck/SdCardFileDialog.h"

#include "Platform/MessageBox.h"

CFileDialogSDCardEx::CFileDialogSDCardEx(bool open, const wxString& defExt, const wxString& fileName,
                                         const wxString& requiredName, DWORD flags, const wxString& filter,
                                         wxWindow* parent)
    : CFileDialogEx(open, defExt, fileName, flags, filter, parent), m_strRequiredName(requiredName) {}

int CFileDialogSDCardEx::DoModal() {
    for (;;) {
        if (CFileDialogEx::DoModal() != IDOK)
            return IDCANCEL;
        if (OnFileNameOK() == 0)
            return IDOK;
        // The toolkit's dialog has closed by now: it comes back where the user was, with the refused name.
        m_ofn.fileName = GetPathName();
    }
}

int CFileDialogSDCardEx::OnFileNameOK() {
    // The comparison ignores case, so "backup.dat" passes for "BACKUP.DAT" without a question.
    if (m_strRequiredName.empty() || GetFileName().CmpNoCase(m_strRequiredName) == 0)
        return 0;
    const int answer =
        MessageBox(nullptr,
                   "Filename does not match the default name required by the radio.\nUse the this "
                   "filename?",
                   "SDCard", MB_YESNO);
    return answer == IDYES ? 0 : 1;
}
