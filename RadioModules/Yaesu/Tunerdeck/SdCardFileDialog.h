// The file dialog for the radio's SD-card backup: an ordinary open or save dialog that asks before it
// accepts a file whose name is not the one the radio requires.
#pragma once

#include "Sheetbase/SmallDialogs.h"

class CFileDialogSDCardEx : public CFileDialogEx {
public:
    // requiredName empty: any name is accepted without a question.
    CFileDialogSDCardEx(bool open, const wxString& defExt, const wxString& fileName,
                        const wxString& requiredName, DWORD flags, const wxString& filter,
                        wxWindow* parent = nullptr);

    // IDOK when a file was chosen and accepted, IDCANCEL otherwise. A refused name brings the dialog back
    // for another choice.
    int DoModal() override;

    const wxString& GetRequiredName() const { return m_strRequiredName; }

protected:
    // Nonzero keeps the dialog open (the user refused the chosen name), 0 accepts it.
    virtual int OnFileNameOK();

private:
    wxString m_strRequiredName;
};
