// The Font page of the preferences: a font chooser that marks monospaced faces (bold in the face list, a blue
// "MONOSPACED" label when one is chosen). The choice is kept as "FontName" and "FontSize" and sent to the
// owner view, which redraws its grid with it.
#pragma once

#include <functional>
#include <vector>

#include <wx/font.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/vlbox.h>

#include "Platform/Types.h"
#include "Platform/Window.h"

class wxComboBox;
class wxStaticText;

// Font data bits of a face.
inline constexpr DWORD XFONT_TRUETYPE = 0x0001;
inline constexpr DWORD XFONT_OPENTYPE = 0x0002;
inline constexpr DWORD XFONT_RASTER = 0x0004;
inline constexpr DWORD XFONT_VECTOR = 0x0008;
inline constexpr DWORD XFONT_BOLD = 0x0100;
inline constexpr DWORD XFONT_ITALIC = 0x0200;
inline constexpr DWORD XFONT_SYMBOL = 0x0400;
inline constexpr DWORD XFONT_MONOSPACED = 0x0800;
inline constexpr DWORD XFONT_OEM = 0x1000;

// Font filter bits: which faces the list offers. A face with a property whose bit is clear is left out.
inline constexpr DWORD XFONT_SHOW_SYMBOL = 0x01;
inline constexpr DWORD XFONT_SHOW_MONOSPACED = 0x02;
inline constexpr DWORD XFONT_SHOW_BOLD = 0x04;
inline constexpr DWORD XFONT_SHOW_ITALIC = 0x08;
inline constexpr DWORD XFONT_SHOW_NORMAL = 0x10;
inline constexpr DWORD XFONT_SHOW_ALL = 0xFF;

// The font description the chooser keeps (the fields it uses of the classic one).
struct LOGFONT {
    LONG lfHeight = 0;
    LONG lfWeight = 400;
    BYTE lfCharSet = 1;
    wxString lfFaceName;
};

// Points and logical heights of the display, from its vertical resolution read once per process.
class CXFontSize {
public:
    // abs(height x 72 / resolution), rounded; 0 when the resolution is unknown.
    static int PointsFromHeight(int height);
    // -(points x resolution / 72), rounded; 0 when the resolution is unknown.
    static int HeightFromPoints(int points);
    static int Resolution();
};

// The edit part of the face list: read-only, bold while the chosen face is monospaced.
class CXMonoFontListComboEdit : public wxTextCtrl {
public:
    CXMonoFontListComboEdit(wxWindow* parent, wxWindowID id);
    void SetBold(bool bold);
    bool IsBold() const { return m_bold; }

private:
    bool m_bold = false;
};

// The face list, always open, with its edit part above it. Monospaced faces are drawn in bold.
class CXMonoFontListCombo : public wxPanel {
public:
    CXMonoFontListCombo(wxWindow* parent, wxWindowID id);

    // Fills the list with the faces the filter lets through and selects the initial face (else the first).
    void Fill(DWORD filter, bool boldMonospaced, const LOGFONT& initial);
    int GetCount() const { return static_cast<int>(m_faces.size()); }
    int GetCurSel() const;
    void SetCurSel(int index);
    wxString GetLBText(int index) const;
    DWORD GetItemData(int index) const;
    int FindStringExact(const wxString& face) const;
    CXMonoFontListComboEdit* GetEdit() const { return m_edit; }
    // A typed character: the first face beginning with it; -1 when none does.
    int FindByFirstCharacter(wxChar ch) const;
    // The owner is told of every change of the selection by the user.
    void SetSelectionHandler(std::function<void()> handler) { m_onSelect = std::move(handler); }

    struct Face {
        wxString name;
        DWORD data;
    };

private:
    class List;
    // The selection changed: the edit part follows, and the owner hears of it when the user made it.
    void Selected(bool byUser);

    CXMonoFontListComboEdit* m_edit;
    List* m_list;
    std::vector<Face> m_faces;
    bool m_boldMonospaced = true;
    std::function<void()> m_onSelect;
    friend class List;
};

class CXMonoFontDialog : public wxPanel, public plat::MessageTarget {
public:
    // The first three arguments are not used; the font comes from the settings ("FontName", "FontSize").
    CXMonoFontDialog(const LOGFONT* font, DWORD flags, void* dc, wxWindow* parent);
    ~CXMonoFontDialog() override;

    // Makes the page's window from its template with the resource switch; false (after a message) when it
    // cannot be made.
    bool Create(UINT templateId, wxWindow* parent);
    // The view told by Apply.
    void SetWindowOwner(HWND owner) { m_hOwner = owner; }
    // Stores the face and size and tells the view (UM_FONT_CHANGED), once the user changed either.
    void Apply();
    void GetCurrentFont(LOGFONT* font) const;

    CXMonoFontDialog& SetCaption(const wxString& caption);
    CXMonoFontDialog& SetSampleText(const wxString& text);
    CXMonoFontDialog& SetMonospacedLabel(const wxString& text);
    CXMonoFontDialog& SetFontFilter(DWORD filter);
    CXMonoFontDialog& ShowMonospacedLabel(bool show);
    CXMonoFontDialog& ShowMonospacedAsBold(bool bold);

    wxString GetFaceName() const { return m_strFaceName; }
    // In tenths of a point.
    int GetSize() const { return m_nPointSize * 10; }
    int GetWeight() const { return static_cast<int>((m_dwFontData >> 16) & 0xFFF); }
    DWORD GetFontData() const { return m_dwFontData; }
    DWORD GetFontFilter() const { return m_dwFontFilter; }
    wxString GetCaption() const { return m_strCaption; }
    wxString GetSampleText() const { return m_strSampleText; }
    int GetTmHeight() const { return m_nTmHeight; }
    bool IsTrueType() const { return (m_dwFontData & XFONT_TRUETYPE) != 0; }
    bool IsOpenType() const { return (m_dwFontData & XFONT_OPENTYPE) != 0; }
    bool IsVector() const { return (m_dwFontData & XFONT_VECTOR) != 0; }
    bool IsSymbol() const { return (m_dwFontData & XFONT_SYMBOL) != 0; }
    bool IsMonospaced() const { return (m_dwFontData & XFONT_MONOSPACED) != 0; }
    // The page chooses face and size only: no style, colour or effects.
    wxString GetStyleName() const { return wxString(); }
    COLORREF GetColor() const { return 0; }
    bool IsBold() const { return false; }
    bool IsItalic() const { return false; }
    bool IsUnderline() const { return false; }
    bool IsStrikeOut() const { return false; }

    // The standard sizes offered for a scalable face.
    static const std::vector<int>& StandardSizes();
    // The font data of a face: its kind, weight and whether "W" and "!" are as wide.
    static DWORD FontDataOf(const wxString& face);
    // Whether the filter lets a face with that font data through.
    static bool PassesFilter(DWORD data, DWORD filter);

    // WM_TIMER: the deferred selection notice (1), size choice (2) and typed size (3).
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void InitPage();
    // A face was chosen: its sizes, the current size, the sample.
    void OnFaceChosen(bool notify);
    void RebuildSample();
    void OnSizeChosen(wxCommandEvent& event);
    void OnSizeTyped(wxCommandEvent& event);
    // The user changed the face or the size: the preferences hear of it and Apply stores the choice.
    void MarkChanged();

    HWND m_hOwner = nullptr;
    wxString m_strCaption = "Font";
    wxString m_strSampleText = "AaBbYyZz 0123456789";
    wxString m_strMonoLabel = "MONOSPACED";
    DWORD m_dwFontFilter = 0;
    bool m_bShowMonoLabel = true;
    bool m_bMonoAsBold = true;
    LOGFONT m_lf;
    wxString m_strFaceName;
    int m_nPointSize = 8;
    DWORD m_dwFontData = 0;
    int m_nTmHeight = 0;
    bool m_bChanged = false;
    wxFont m_sampleFont;
    CXMonoFontListCombo* m_faces = nullptr;
    wxComboBox* m_sizes = nullptr;
    wxStaticText* m_sample = nullptr;
    wxStaticText* m_monoLabel = nullptr;
};
