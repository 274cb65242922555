/*
 * Wraps ODBC handles in a connection and a forward-only record set. CDatabase owns the environment
 * and connection handles; CRecordset borrows the connection and owns its statement. Open runs the
 * query, collects the column names and calls Fetch, and MoveNext calls Fetch again; each Fetch
 * copies a whole row into m_row, from which GetFieldValue answers. A record set has to be closed
 * before its database, because SQLDisconnect frees the statements of the connection.
 */
#include "Listmill/Odbc.h"

// The narrow calls: texts go to and come from the drivers as UTF-8. This file is compiled without the
// precompiled header, whose Windows-like types the ODBC headers declare again.
#undef UNICODE
#undef _UNICODE
#include <sql.h>
#include <sqlext.h>

#include <string>

#include "Platform/Ansi.h"

namespace {

// One value is read at most this long; longer texts are cut.
constexpr size_t kMaxValueBytes = 64 * 1024;

// Database texts are UTF-8 from the drivers here; anything that is not is taken as the 8-bit code page.
wxString DecodeText(const std::string& bytes) {
    // FromUTF8 answers invalid bytes with an empty string, so an empty text from bytes that are
    // not empty marks the failure.
    wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
    if (text.empty() && !bytes.empty())
        text = plat::AnsiToString(bytes);
    return text;
}

// Joins the handle's diagnostic records, one to a line. Call it before the handle is freed, since
// the records go with it.
wxString Diagnostics(SQLSMALLINT type, SQLHANDLE handle, const wxString& fallback) {
    wxString text;
    SQLCHAR state[6] = {};
    SQLCHAR message[1024] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    // ODBC numbers the records from 1, and the first failing call ends the list. A null handle
    // skips the loop and gives the fallback.
    for (SQLSMALLINT i = 1; handle; ++i) {
        const SQLRETURN r = SQLGetDiagRec(type, handle, i, state, &native, message, sizeof message, &length);
        if (r != SQL_SUCCESS && r != SQL_SUCCESS_WITH_INFO)
            break;
        if (!text.empty())
            text += "\n";
        text += DecodeText(reinterpret_cast<const char*>(message));
    }
    return text.empty() ? fallback : text;
}

bool Ok(SQLRETURN r) {
    return r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO;
}

} // namespace

CDatabase::~CDatabase() {
    Close();
}

void CDatabase::OpenEx(const wxString& connect) {
    Close();
    wxString text = connect;
    // The prefix is matched in any case, but the rest keeps its own: "odbc;DSN=Lists" becomes
    // "DSN=Lists".
    if (text.Upper().StartsWith("ODBC;"))
        text = text.Mid(5);
    SQLHENV env = SQL_NULL_HENV;
    if (!Ok(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        throw CDBException("The ODBC driver manager cannot be used.");
    // Stored at once, so that Close can free it on the failure paths below.
    m_env = env;
    // The version has to be set before a connection handle is allocated; the driver manager
    // refuses the allocation otherwise.
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLHDBC dbc = SQL_NULL_HDBC;
    if (!Ok(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) {
        const wxString error = Diagnostics(SQL_HANDLE_ENV, env, "The ODBC connection cannot be made.");
        Close();
        throw CDBException(error);
    }
    // Both attributes are set before connecting, as the login timeout (15 seconds) has no effect
    // on a connection already made.
    SQLSetConnectAttr(dbc, SQL_ATTR_ACCESS_MODE, reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
    SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(15), 0);
    const std::string bytes = text.utf8_string();
    SQLCHAR out[1024] = {};
    SQLSMALLINT outLength = 0;
    const SQLRETURN r = SQLDriverConnect(dbc, nullptr, (SQLCHAR*)bytes.c_str(), SQL_NTS, out, sizeof out,
                                         &outLength, SQL_DRIVER_NOPROMPT);
    if (!Ok(r)) {
        // The text is read first, then the connection handle is freed here, because m_dbc is not
        // set yet and Close would not see it. The environment can be freed only after that.
        const wxString error = Diagnostics(SQL_HANDLE_DBC, dbc, "The database cannot be opened.");
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        Close();
        throw CDBException(error);
    }
    // Set only once connected: IsOpen tests this member, and Close disconnects whatever it holds.
    m_dbc = dbc;
}

void CDatabase::Close() {
    if (m_dbc) {
        // ODBC wants this order: disconnect, free the connection, then free the environment. The
        // null tests make a second Close harmless.
        SQLDisconnect(m_dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, m_dbc);
        m_dbc = nullptr;
    }
    if (m_env) {
        SQLFreeHandle(SQL_HANDLE_ENV, m_env);
        m_env = nullptr;
    }
}

CRecordset::~CRecordset() {
    Close();
}

void CRecordset::Open(const wxString& sql) {
    Close();
    if (!m_database || !m_database->IsOpen())
        throw CDBException("The database is not open.");
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    if (!Ok(SQLAllocHandle(SQL_HANDLE_STMT, m_database->GetHandle(), &stmt)))
        throw CDBException(
            Diagnostics(SQL_HANDLE_DBC, m_database->GetHandle(), "The query cannot be prepared."));
    m_stmt = stmt;
    const std::string bytes = sql.utf8_string();
    const SQLRETURN r = SQLExecDirect(stmt, (SQLCHAR*)bytes.c_str(), SQL_NTS);
    // SQL_NO_DATA is no failure here: ODBC 3 returns it for an update or delete that touched no
    // rows.
    if (!Ok(r) && r != SQL_NO_DATA) {
        const wxString error = Diagnostics(SQL_HANDLE_STMT, stmt, "The query failed.");
        Close();
        throw CDBException(error);
    }
    SQLSMALLINT columns = 0;
    SQLNumResultCols(stmt, &columns);
    // ODBC counts columns from 1 while m_names counts from 0. A statement without a result has 0
    // columns, so m_names stays empty and Fetch reports the end.
    for (SQLSMALLINT c = 1; c <= columns; ++c) {
        SQLCHAR name[256] = {};
        SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        SQLDescribeCol(stmt, c, name, sizeof name, &nameLength, &type, &size, &digits, &nullable);
        m_names.push_back(DecodeText(reinterpret_cast<const char*>(name)));
    }
    // OnOpen can already use FindColumn but has no row yet; Fetch then loads the first row and
    // calls OnRow.
    m_eof = false;
    OnOpen();
    Fetch();
}

void CRecordset::Close() {
    if (m_stmt) {
        SQLFreeHandle(SQL_HANDLE_STMT, m_stmt);
        m_stmt = nullptr;
    }
    m_eof = true;
    m_names.clear();
    m_row.clear();
}

void CRecordset::MoveNext() {
    if (!m_eof)
        Fetch();
}

void CRecordset::Fetch() {
    // Emptied first, so past the last row GetFieldValue raises an exception instead of giving old
    // values.
    m_row.clear();
    if (m_names.empty()) {
        m_eof = true;
        return;
    }
    const SQLRETURN r = SQLFetch(m_stmt);
    if (r == SQL_NO_DATA) {
        m_eof = true;
        return;
    }
    if (!Ok(r)) {
        // Set before the exception, so a later MoveNext does nothing rather than read on after a
        // failure.
        m_eof = true;
        throw CDBException(Diagnostics(SQL_HANDLE_STMT, m_stmt, "A record cannot be read."));
    }
    // Every column in order: not every driver lets columns be read in any order.
    for (size_t c = 0; c < m_names.size(); ++c) {
        std::string bytes;
        bool isNull = false;
        char piece[4096];
        for (;;) {
            SQLLEN indicator = 0;
            // Repeated calls for the same column give the next piece of a long value, each closed
            // by a zero byte.
            const SQLRETURN g = SQLGetData(m_stmt, static_cast<SQLUSMALLINT>(c + 1), SQL_C_CHAR, piece,
                                           sizeof piece, &indicator);
            if (g == SQL_NO_DATA)
                break;
            if (!Ok(g))
                throw CDBException(Diagnostics(SQL_HANDLE_STMT, m_stmt, "A value cannot be read."));
            if (indicator == SQL_NULL_DATA) {
                isNull = true;
                break;
            }
            // The indicator holds the bytes left before this call, or SQL_NO_TOTAL if the driver
            // cannot tell. A value of 5000 bytes first reports 5000, and 4095 are kept beside the
            // zero byte; the next call reports 905 and ends the loop.
            const bool more = g == SQL_SUCCESS_WITH_INFO &&
                              (indicator == SQL_NO_TOTAL || indicator >= SQLLEN(sizeof piece));
            const size_t got = more ? sizeof piece - 1 : static_cast<size_t>(indicator);
            // Once the limit is reached, further pieces are still read but dropped.
            if (bytes.size() < kMaxValueBytes)
                bytes.append(piece, std::min(got, sizeof piece - 1));
            if (!more)
                break;
        }
        // NULL becomes nullopt and so stays distinct from an empty text.
        m_row.push_back(isNull ? std::nullopt : std::optional<wxString>(DecodeText(bytes)));
    }
    OnRow();
}

int CRecordset::FindColumn(const wxString& name) const {
    // When several columns share a name, the first one is found.
    for (size_t c = 0; c < m_names.size(); ++c)
        if (m_names[c].CmpNoCase(name) == 0)
            return static_cast<int>(c);
    return -1;
}

std::optional<wxString> CRecordset::GetFieldValue(int index) const {
    // The index counts from 0, but the message counts from 1. Before Open and past the last row
    // m_row is empty, so any index raises this exception.
    if (index < 0 || static_cast<size_t>(index) >= m_row.size())
        throw CDBException(wxString::Format("Column %d does not exist.", index + 1));
    return m_row[index];
}

std::optional<wxString> CRecordset::GetFieldValue(const wxString& name) const {
    const int index = FindColumn(name);
    if (index < 0)
        throw CDBException(wxString::Format("Column %s does not exist.", name));
    return GetFieldValue(index);
}
