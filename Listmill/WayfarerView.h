// The "Wayfarer List" window's view: the repeater list that the separately installed Wayfarer program
// produced last, read from its database ("~result.mdb", table Result) and its current query ("~select.txt")
// through ODBC, one grid row and one channel record per repeater.
#pragma once

#include <array>
#include <memory>

#include "Listmill/BaseView.h"
#include "Listmill/Odbc.h"

// The ODBC driver and connect string for the Wayfarer database, settings under the suite's key. The
// template's first "%s" takes the driver, the second the database path.
inline constexpr const char* kWayfarerSettingsKey = "Software\\Vantrel V5\\Wavesmith\\Settings";
inline constexpr const char* kWayfarerDriverValue = "WayfarerOdbcDriver";
inline constexpr const char* kWayfarerConnectValue = "WayfarerOdbcConnect";
inline constexpr const char* kWayfarerDefaultDriver = "MDBTools";
inline constexpr const char* kWayfarerDefaultConnect = "ODBC;DRIVER={%s};DBQ=%s";
// Where the Wayfarer program keeps its folder, and where the host stores the database it found.
inline constexpr const char* kWayfarerInstallKey = "Software\\VB and VBA Program Settings\\Wayfarer\\Install";
inline constexpr const char* kWayfarerLocationValue = "Wayfarer Location";

// The record set of table Result: 44 columns, texts of at most 255 characters and numbers as floats.
class CDBReaderSet : public CRecordset {
public:
    enum Field {
        Sequence,
        Band,
        Country,
        State,
        Region,
        Location,
        Output_Frequency,
        Input_Frequency,
        Call_Sign,
        Repeater_Notes,
        CTCSS_Tones,
        Sponsor,
        Distance,
        Bearing,
        RouteBearing,
        OpenRpt,
        Closed,
        Bilingual,
        LiTZ,
        Tone,
        DCS,
        DTMF,
        Remote_Base,
        Autopatch,
        Closed_Patch,
        Emergency_Power,
        Emergency_Sun,
        Emergency_Wind,
        Linked,
        Portable,
        RACES,
        ARES,
        Wide_Area,
        Law,
        Weather,
        CloseSeg,
        R,
        NOF,
        NIF,
        NPL,
        Lat,
        Lon,
        Source,
        Color
    };
    static constexpr int kFieldCount = 44;

    explicit CDBReaderSet(CDatabase* database) : CRecordset(database) {}

    // The current record's text field (empty for a number column) and number field (0 for a text column).
    const wxString& Text(Field field) const { return m_text[field]; }
    float Number(Field field) const { return m_number[field]; }

protected:
    // Finds the 44 columns by name; a column the result lacks stays empty.
    void OnOpen() override;
    // Binds the 44 columns from the current row.
    void OnRow() override;

private:
    // The result column of each field, -1 when the result lacks it.
    std::array<int, kFieldCount> m_columns{};
    std::array<wxString, kFieldCount> m_text;
    std::array<float, kFieldCount> m_number{};
};

class CDBReaderView : public CBaseView {
public:
    // Finds the database.
    CDBReaderView();
    ~CDBReaderView() override;

    UINT GetCloseNotification() const override { return UM_LIST_FRAME_CLOSED; }
    void OnInitialUpdate() override;

    // Sets the record's comment from the column whose caption is the Comment choice.
    void BuildCommentFromColumn(StdMemory& rec, const wxString& commentCaption, const CDBReaderSet& set);

    const wxString& GetDatabasePath() const { return m_databasePath; }
    const wxString& GetQueryFilePath() const { return m_queryFilePath; }
    const wxString& GetConnectString() const { return m_connect; }
    const wxString& GetListQuery() const { return m_query; }
    bool IsFound() const { return m_found; }
    int GetRecordCount() const { return m_recordCount; }
    const std::vector<StdMemory>& GetRecords() const { return m_records; }

    // The list query from the query file's first line: "Select * " and the part from "FROM", double quotes
    // made apostrophes, upper case, the table's column names in square brackets. Empty when the line would
    // run more than one statement.
    static wxString BuildListQuery(const wxString& line);

protected:
    void InitSpreadSheet() override;
    void FillGrid() override;

private:
    void FindDatabase();
    // Number and text formats of the columns for rows first..last.
    void FormatRows(int first, int last);
    // Converts the set's current record; false when it is left out.
    bool ConvertRecord(const CDBReaderSet& set, StdMemory& rec, std::array<wxString, 12>& cells);
    void DatabaseError(const CDBException& e);

    CDatabase m_database;
    std::unique_ptr<CDBReaderSet> m_set;
    wxString m_driverName;
    wxString m_connect;
    wxString m_query;
    bool m_found = false;
    wxString m_databasePath;
    wxString m_queryFilePath;
};
