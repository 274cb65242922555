/*
 * Writes trace text to a file that is opened on request, flushing after each piece so that what
 * was logged outlives a crash. Plain and formatted text need just an open file, while hex dumps
 * also stop during Suspend.
 */
#include "Portline/Log.h"

#include <cstdarg>
#include <string>

#include <wx/filename.h>

CLog::~CLog() {
    if (m_file)
        std::fclose(m_file);
}

void CLog::OpenLog(const wxString& folder, const wxString& name, bool debug) {
    if (!debug)
        return;
    // A second call closes the earlier file first, so its handle is not lost.
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    const wxString path = wxFileName(folder, name).GetFullPath();
    m_file = std::fopen(path.fn_str(), "wb");
    if (!m_file)
        return;
    m_enabled = debug;
    Resume();
}

void CLog::WriteText(const char* text) {
    if (m_file && text) {
        std::fputs(text, m_file);
        std::fflush(m_file);
    }
}

void CLog::WriteFormat(const char* format, ...) {
    if (!m_file)
        return;
    char line[255];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    WriteText(line);
}

void CLog::WriteHexDump(const BYTE* data, int count) {
    if (!m_file || !m_enabled || !m_active || !data || count <= 0)
        return;
    std::string text;
    static const char digits[] = "0123456789ABCDEF";
    for (int i = 0; i < count; ++i) {
        text += digits[data[i] >> 4];
        text += digits[data[i] & 0xF];
        // Exactly 16 bytes end in two line breaks, one from here and one from after the loop.
        if ((i + 1) % 16 == 0)
            text += "\r\n";
    }
    text += "\r\n";
    WriteText(text.c_str());
}
