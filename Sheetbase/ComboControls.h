// Two owner-drawn combo boxes of the framework: a multi-column list whose edit field completes what the user
// types from the list, and a list of pictures with optional captions.
#pragma once

#include <vector>

#include <wx/bmpcbox.h>
#include <wx/odcombo.h>

#include "Platform/Types.h"

// 1: typing must keep matching the start (or, in reverse entry, the end) of some item; a key that would
// leave every item is refused with a beep. 0: any text may be typed.
enum AutoComboBoxType : int {
    AutoComboBoxFreeText = 0,
    AutoComboBoxMatchList = 1,
};

// Item i of the list and row i of the extra columns correspond by position, so the list is never sorted.
// In a read-only (drop-down list) box only the columns apply; completion works in a box with an edit field.
class CAutoComboBox : public wxOwnerDrawnComboBox {
public:
    CAutoComboBox() : CAutoComboBox(AutoComboBoxMatchList) {}
    explicit CAutoComboBox(AutoComboBoxType type);
    ~CAutoComboBox() override;

    // Adds an item showing text in column 0 and columns in columns 1 and up; the first row of an empty box
    // fixes the column count (columns + 1). The item's index.
    int AddRow(const wxString& text, const std::vector<wxString>& columns);
    int AddRow(const wxString& text);
    // Element 0 as the text, the rest as the columns; -1 when the vector is empty.
    int AddRow(const std::vector<wxString>& row);
    // Remove the item and its row; the number of items left.
    int DeleteRow(int index);
    int DeleteString(int index) { return DeleteRow(index); }
    // Empties the list, the columns and the rows.
    void ResetContent();
    // ResetContent, then n columns of width 0.
    void SetColCount(int n);
    int GetColCount() const { return static_cast<int>(m_columnEdges.size()); }
    // The right edge of each column in pixels from the item's left edge.
    const std::vector<int>& GetColumnEdges() const { return m_columnEdges; }
    // The texts of an item's columns 1 and up.
    const std::vector<wxString>& GetRowColumns(int index) const;
    // The item's string; empty for an item without text.
    void GetLBText(int index, wxString& text) const;
    // The item completion last chose; -1 for none.
    int GetSelectedRow();
    // No item selected, no row chosen.
    void ResetSelection();
    void SetReverseEntry(bool reverse) { m_reverseEntry = reverse; }
    // Sets the popup's width to the widest item string and returns it.
    int SetDroppedWidthForTextLengths();

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    wxCoord OnMeasureItem(size_t item) const override;
    wxCoord OnMeasureItemWidth(size_t item) const override;

private:
    // Whether item's first (reverse: last) characters equal typed, ignoring case.
    bool LineInString(const wxString& typed, const wxString& item) const;
    // The index of the one item typed matches (an exact match wins at once), else -1; match receives the
    // matching string (the shortest when several match).
    int FindUniqueMatchedItem(const wxString& typed, wxString& match) const;
    // Widens the columns to fit an item's texts.
    void MeasureRow(const wxString& text, const std::vector<wxString>& columns);
    void OnEditUpdate(wxCommandEvent& event);
    void OnTextKeyDown(wxKeyEvent& event);
    void OnDropdown(wxCommandEvent& event);
    void BindTextControl();

    int m_selectedRow = -1;
    bool m_completionArmed = true;
    bool m_reverseEntry = false;
    bool m_heightSet = false;
    AutoComboBoxType m_type;
    std::vector<int> m_columnEdges;
    std::vector<std::vector<wxString>> m_rows;
    bool m_textBound = false;
    bool m_updating = false;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(CAutoComboBox);
};

// A combo box of pictures, each with an optional caption.
class CBitmapPickerCombo : public wxBitmapComboBox {
public:
    CBitmapPickerCombo() = default;

    // Inserts a picture with its caption (none: empty) at index; the new index, or -1 when the box refuses
    // (an index past the end).
    int InsertBitmap(int index, const wxBitmap& bitmap, const wxString& caption = wxString());
    // The picture comes from the current resource module; -1 when it holds none of that id.
    int InsertBitmap(int index, UINT bitmapId, const wxString& caption = wxString());
    int AddBitmap(const wxBitmap& bitmap, const wxString& caption = wxString());
    int AddBitmap(UINT bitmapId, const wxString& caption = wxString());

    // Items without a picture are refused.
    int AddString(const wxString&) { return -1; }
    int InsertString(int, const wxString&) { return -1; }
    int DeleteString(int) { return -1; }

    // The widest and tallest picture so far.
    wxSize GetLargestBitmapSize() const { return m_largest; }

private:
    wxSize m_largest{0, 0};

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(CBitmapPickerCombo);
};
