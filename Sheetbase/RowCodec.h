// The row codec: a channel record turned into the values of one sheet row's cells, and the values a row's
// cells hold turned back into a record. It needs no window: the view reads and writes the cells, and the
// radio module's decisions come in through RowCodec::Radio.
#pragma once

#include <array>
#include <vector>

#include <wx/string.h>

#include "Platform/Types.h"
#include "Sheetbase/StdMemory.h"
#include "Sheetbase/ValueListRules.h"

namespace sheetbase {

// One column of a sheet row: its column id and the cell type of the row's cell in it.
struct RowColumn {
    int colId = 0;
    short cellType = 0;
};

// What a row's cell holds, as the codec reads it.
struct CellRead {
    RowColumn column;
    wxString text;
    wxString buttonText; // a button cell's button text
    short selection = 0; // the combo selection, -1 for none
    bool checked = false;
};

// One value the codec gives a row's cell, and how the view puts it there.
struct CellFill {
    enum class How {
        Text,               // text
        ButtonText,         // text, on the cell's button
        Check,              // the box's state is value
        CheckWhenOtherwise, // as Check, only when the box does not already show value
        Selection,          // combo entry value
        SelectionOrClear,   // combo entry value, -2 clearing the selection (the view's SetComboCurSel)
        RawSelection,       // combo selection value, written as it is
        ReceiveFrequency,   // value Hz, with the row's lists following the frequency
        Frequency,          // value Hz
        Offset,             // value Hz, selected in or added to the cell's list
        Direction,          // direction code value
        OperatingMode,      // operating mode code value
        ToneMode,           // combo entry value, standing for tone mode code
        Bank,               // combo entry value, which the module may refuse
    };
    int column = 0; // the grid column, from 1
    int colId = 0;
    How how = How::Text;
    int value = 0;
    int code = 0;
    wxString text;
};

class RowCodec {
public:
    // What the radio module decides about a row; the view answers for the row at hand.
    class Radio {
    public:
        virtual ~Radio() = default;
        // A frequency cell's text in Hz (0 when empty).
        virtual LONG Frequency(const wxString& text) = 0;
        // The frequency a frequency cell reads back as once it is given hz.
        virtual LONG ShownFrequency(LONG hz) = 0;
        // The row's offset direction as the module knows it; negative when it leaves it to the cell.
        virtual int ModuleOffsetDirection() = 0;
        virtual int OperatingModeCode(int position) = 0;
        virtual bool IsColumnForRadio(int colId) = 0;
        virtual int SkipValue(int value, bool toIndex) = 0;
        virtual bool ToggledSteps(DWORD rxHz, int value, BYTE* out, bool toCode) = 0;
        virtual bool ToggledOperatingMode(DWORD rxHz, int value, BYTE* out, bool toCode) = 0;
        virtual wxString ShownName(const wxString& name) = 0;
        // The band plan's standard offset at a receive frequency (0 without a band plan).
        virtual LONG StandardOffset(LONG rxHz) = 0;
        virtual int BankCounter(int bank) = 0;
    };

    // What a fill gives: the cells' values, and the record as the row then holds it.
    struct Fill {
        std::vector<CellFill> cells;
        StdMemory record{};
    };

    RowCodec(const std::array<ValueList, VL_COUNT>& lists, Radio& radio) : m_lists(lists), m_radio(radio) {}

    // The values of the row's shown columns (grid column and column) for record. writeTexts writes the
    // frequencies, offset and direction, nameTexts the name; shownRxHz is what the row's receive cell
    // reads before the fill. Fields of columns not shown are left out of the record given back.
    Fill FillRow(const StdMemory& record, const std::vector<std::pair<int, RowColumn>>& shown,
                 bool writeTexts, bool nameTexts, LONG shownRxHz, bool showSimplexOffset);

    // The record the cells hold, over base (of which only its bytes 60-61 are kept); false, with the record
    // not in use and the cells after the receive cell unread, when the row has no receive frequency.
    bool ReadRow(const std::vector<CellRead>& cells, const StdMemory& base, BYTE toneSet, StdMemory& record);

private:
    const std::array<ValueList, VL_COUNT>& m_lists;
    Radio& m_radio;
};

} // namespace sheetbase
