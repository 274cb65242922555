// A small database layer over ODBC (unixODBC): a connection opened by connect string, and a forward-only
// record set whose current row is read as texts. Failures are raised as CDBException with the driver's
// diagnostic text.
#pragma once

#include <optional>
#include <stdexcept>
#include <vector>

#include <wx/string.h>

class CDBException : public std::runtime_error {
public:
    explicit CDBException(const wxString& error)
        : std::runtime_error(error.utf8_string()), m_strError(error) {}
    wxString m_strError;
};

class CDatabase {
public:
    CDatabase() = default;
    ~CDatabase();
    CDatabase(const CDatabase&) = delete;
    CDatabase& operator=(const CDatabase&) = delete;

    // Connects with the connect string; a leading "ODBC;" is dropped. The connection asks the driver for
    // read-only access: nothing here writes to a database. Raises CDBException when the connection fails.
    void OpenEx(const wxString& connect);
    bool IsOpen() const { return m_dbc != nullptr; }
    void Close();
    void* GetHandle() const { return m_dbc; }

private:
    void* m_env = nullptr;
    void* m_dbc = nullptr;
};

class CRecordset {
public:
    explicit CRecordset(CDatabase* database) : m_database(database) {}
    virtual ~CRecordset();
    CRecordset(const CRecordset&) = delete;
    CRecordset& operator=(const CRecordset&) = delete;

    // Runs the statement and moves to its first row. Raises CDBException.
    void Open(const wxString& sql);
    void Close();
    // True past the last row (and for a statement without rows).
    bool IsEOF() const { return m_eof; }
    // Moves to the next row. Raises CDBException.
    void MoveNext();

    // The result column of that name (any case), -1 when there is none.
    int FindColumn(const wxString& name) const;
    // The current row's value of a column as text; nullopt for a NULL value. Raises CDBException for a
    // column that does not exist.
    std::optional<wxString> GetFieldValue(int index) const;
    std::optional<wxString> GetFieldValue(const wxString& name) const;

protected:
    // Called once the statement has run and its columns are known, before the first row.
    virtual void OnOpen() {}
    // Called after every move onto a row.
    virtual void OnRow() {}

private:
    void Fetch();

    CDatabase* m_database;
    void* m_stmt = nullptr;
    bool m_eof = true;
    std::vector<wxString> m_names;
    std::vector<std::optional<wxString>> m_row;
};
