// The radio module's grid view: what every radio view of this module family adds to the framework's grid
// view. The column table, the column-layout file and the hidden columns, the answers to the radio link's and
// the settings window's questions, the cable list, the grid font and simple mode.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <wx/string.h>

#include "Platform/Types.h"
#include "Sheetbase/FormExEx.h"

class CBaseRadioDoc;

// Which commands a sheet allows.
struct SheetCommandFlags {
    bool cut = false;
    bool copy = true;
    bool paste = false;
    bool insert = false;
    bool remove = false;
    bool clear = false;
    bool addRange = false;
    bool sort = false;
    bool import = false;
    bool exportRows = true;
    bool gotoChannel = false;
    bool move = false;
};

// A sheet's hidden columns: its setting name and one bit per column id, most significant bit first.
struct HiddenColumnsEntry {
    char name[25] = {};
    BYTE bits[20] = {};
};

namespace tunerdeck {

inline constexpr int kLayoutColumns = 104;
inline constexpr int kLayoutSheets = 5;
inline constexpr size_t kLayoutNamesSize = 5200;
// The column-layout file: arrangement, names and widths, each followed by its 17-byte marker.
inline constexpr size_t kLayoutFileSize = 11491;

// One row of the module's column table.
struct ColumnTableRow {
    int sheet;
    int colId;
    int lastRow;
    int cellType;
    int size;
    int textStyle;
    int width;
    int visible;
};

// The module's column table: 104 rows, the unused ones zero.
const std::array<ColumnTableRow, kLayoutColumns>& ModuleColumnTable();

} // namespace tunerdeck

class CBaseRadioView : public CFormExEx {
public:
    ~CBaseRadioView() override;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnInitialUpdate() override;
    void OnClosing() override;

    // ---- Framework operations the module answers
    int GetNameFieldSize(int sheetIndex) override;
    int GetNameFieldSize() override;
    wxString GetVersionString() override;
    // Fills a row whose receive frequency was just typed with the defaults for that frequency.
    void InitRow(LONG row) override;
    void SetBankColumn(int sheet, bool shown) override;
    void SetColumnArray(int sheetIndex, int entry, int colId) override;
    void GetColumnInformation(int index, int* sheet, int* colId, int* lastRow, int* cellType, int* size,
                              int* textStyle, int* width, bool* visible) override;
    void GetColumnInformation(int sheet, int index, int* sheetOut, int* colId, int* lastRow, int* cellType,
                              int* size, int* textStyle, int* width, bool* visible) override;
    double GetColumnWidths(int sheetIndex, int colId) override;
    int GetSheetModes(int sheet) override;
    void SetSheetModes(int sheet, bool on) override;
    void SetNameFieldSize(int sheetIndex, int length) override;
    bool IsColumnForRadio(int colId) override;
    short ValidateKeyPress(short key) override;
    void LoadHeaders(HINSTANCE module, int stringId, int row, int col) override;
    void OnRadioSetSendSpeed(UINT command) override;
    void ReadDatFile() override;
    void HideColumns() override;
    void OnRadioGetDataFrom() override;
    void OnRadioSendDataTo() override;

    // ---- The module family's own operations
    virtual void SetSaveUSBDeviceAfterTransfer(bool save);
    // The radio link's cable entry number index: fields ended by '|'; an empty entry ends the list.
    virtual wxString GetCableDeviceList(int index);
    virtual bool HandleToneModeMessage(LPARAM row);
    virtual void SetGridFont(const wxString& faceName, int pointSize);
    virtual LRESULT HandleMessage80FC(LPARAM value);
    virtual void InitRowRecord(StdMemory* record);
    virtual void AfterInitRow(LONG row, StdMemory* record);
    virtual void SetUSBDevicePath(const wxString& path);
    virtual void SaveUSBDeviceID();
    virtual wxString GetUSBDeviceID();
    virtual void BuildColumnIndexTables(int mode);
    virtual void OnToggleSimpleMode();
    virtual void OnChooseFont();

    // The module's document; null while the view has none of that kind.
    CBaseRadioDoc* GetRadioDocument() const;
    // Where the column-layout file lies: the module's data folder.
    wxString GetLayoutFilePath();
    // Writes the column-layout file now; false (after saying why) when it cannot be written.
    bool WriteDatFile();

    // The value lists' tables, for the concrete view to fill: list index -> its table.
    int32_t* ValueTable(int listIndex) { return m_ValueLists[listIndex].values; }

protected:
    CBaseRadioView();

    // A text of the module's string table, from its language library when one is loaded.
    static wxString ModuleString(UINT id);

    std::array<SheetCommandFlags, 6> m_SheetCommands{};
    std::array<HiddenColumnsEntry, 6> m_HiddenColumns{};
    std::array<std::array<int32_t, tunerdeck::kLayoutColumns>, tunerdeck::kLayoutSheets> m_ColumnArray{};
    std::vector<BYTE> m_ColumnNames = std::vector<BYTE>(tunerdeck::kLayoutNamesSize);
    std::array<std::array<double, tunerdeck::kLayoutColumns>, tunerdeck::kLayoutSheets> m_ColumnWidths{};
    std::array<bool, 6> m_SheetModes{true, true, true, true, true, true};
    BYTE m_nDcsPrefix = 0;
    int32_t m_nModelCode = 0;
    wxString m_strUSBDevicePath;
    wxString m_strCableText;
    wxString m_strUSBDeviceID;
    bool m_bSaveUSBDeviceAfterTransfer = false;
    std::array<std::array<WORD, tunerdeck::kLayoutColumns>, tunerdeck::kLayoutSheets> m_SimpleModeHidden{};
    std::array<bool, 6> m_BankColumn{};
    std::array<int32_t, tunerdeck::kLayoutSheets> m_NameFieldSize{};
    // 1 = ordinary channel sheet; bit 2 = a sheet simple mode hides.
    std::array<BYTE, tunerdeck::kLayoutSheets> m_SheetKind{1, 1, 1, 1, 1};
    // Read- and write-instruction string ids; a first entry -1 numbers them from a fixed base.
    std::array<int32_t, 10> m_ReadInstructions;
    std::array<int32_t, 10> m_WriteInstructions;
    bool m_bSettingUp = false;
    bool m_bWidthsChanged = false;

private:
    // Every sheet shows the table's columns in table order, no widths stored.
    void SetDefaultLayout();
    // Applies the layout file's bytes; false when the file is to be deleted.
    bool ApplyLayoutFile(const std::vector<BYTE>& data);
    LRESULT OnSetColumnHidden(WPARAM wParam, LPARAM lParam);
    LRESULT CopyInstruction(bool writing, WPARAM size, LPARAM buffer);
    void BindGridEvents();

    // Storage the framework's value lists point at.
    std::vector<int32_t> m_ValueTables;
    bool m_bGridEventsBound = false;

    wxDECLARE_ABSTRACT_CLASS(CBaseRadioView);
};
