// The notice that the radio has to be read before data can go to it.
#pragma once

#include <wx/dialog.h>

#include "Platform/Types.h"
#include "RadioModules/Yaesu/Tunerdeck/StaticLink.h"

inline constexpr UINT kGetDataFirstTemplate = 110;
// The "More Information" text, made a link to the page this setting names (shown only when it is set).
inline constexpr int kMoreInformationId = 1068;
inline constexpr const char* kReadFirstPageKey = "Software\\Vantrel V5\\Wavesmith\\Settings";
inline constexpr const char* kReadFirstPageValue = "ReadRadioFirstPage";

// Dialog template 110 from the current resource module: the notice, the link and OK.
class CGetDataFirst : public wxDialog {
public:
    explicit CGetDataFirst(wxWindow* parent = nullptr);

    // Shows the notice until OK: IDOK, or -1 when the current module holds no template 110.
    int DoModal();

    const CStaticLink& GetLink() const { return m_link; }

private:
    wxWindow* m_pParent;
    CStaticLink m_link;
};
