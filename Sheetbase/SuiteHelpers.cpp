/*
 * Sends trace records to a separate window, converts between text and single-byte fields, fetches
 * strings and message boxes by id, and times work. SendFormatted fills in its number and hands the
 * result to SendString, as SendText does with its converted text, while SendBytes cuts raw data
 * into pieces; all of these end in SendRecord. The public send methods test Active first, so they
 * do no conversion while tracing is off. The timer needs Start before Stop, because Stop measures
 * from the stored start point.
 */
#include "Sheetbase/SuiteHelpers.h"

#include "Platform/Ansi.h"
#include "Platform/MessageBox.h"
#include "Platform/NamedWindow.h"
#include "Platform/Packed.h"
#include "Platform/Resources.h"
#include "Respack/Respack.h"
#include "Sheetbase/TemplateText.h"

namespace {

constexpr int kMaxPiece = 255;

} // namespace

// ---- DebugLogSender

DebugLogSender::DebugLogSender() : m_window(plat::NamedWindowLink::Connect("#32770", "VntDebugWindow")) {}

// Defined here because the header only forward-declares NamedWindowLink, and the unique_ptr needs
// the complete type to delete it.
DebugLogSender::~DebugLogSender() = default;

bool DebugLogSender::HasWindow() const {
    return m_window && m_window->IsConnected();
}

bool DebugLogSender::Active() const {
    return m_enabled && m_window;
}

// Uses m_window unchecked, so callers must have passed Active first.
void DebugLogSender::SendRecord(DWORD code, const void* data, size_t size) {
    m_window->SendCopyData(0, code, data, size);
}

void DebugLogSender::SendBytes(const void* data, int length, DWORD code) {
    if (!Active() || length < 0)
        return;
    const auto* p = static_cast<const uint8_t*>(data);
    // The loop below sends nothing for length 0, so the empty record goes out here.
    if (length == 0) {
        SendRecord(code, p, 0);
        return;
    }
    // With 600 bytes the records hold 255, 255 and 90.
    for (int done = 0; done < length; done += kMaxPiece)
        SendRecord(code, p + done, static_cast<size_t>(std::min(kMaxPiece, length - done)));
}

void DebugLogSender::SendText(const char16_t* text) {
    if (!Active())
        return;
    // A null pointer becomes an empty view, so it is sent like an empty string.
    std::u16string_view units = text ? std::u16string_view(text) : std::u16string_view();
    SendString(plat::FromUtf16(units));
}

void DebugLogSender::SendString(const wxString& text) {
    if (!Active())
        return;
    const std::u16string units = plat::ToUtf16(text);
    // Two bytes per UTF-16 unit plus two for the terminator: "AB" makes a record of 6 bytes.
    std::vector<uint8_t> bytes(2 * units.size() + 2);
    plat::WriteUtf16LE(bytes.data(), units.size() + 1, text);
    SendRecord(kDebugLogText, bytes.data(), bytes.size());
}

void DebugLogSender::SendFormatted(const wxString& format, int number) {
    if (!Active())
        return;
    SendString(sheetbase::FormatOneNumber(format, number));
}

void DebugLogSender::Clear() {
    if (Active())
        m_window->SendMessage(kDebugLogClear, 0, 0);
}

// ---- conversions

bool IsRunningOnWow64() {
    return false;
}

wxString CopyBytesToString(const BYTE* field, int length) {
    std::string bytes;
    for (int i = 0; i < length && field[i] != 0 && field[i] != 0xFF; ++i)
        bytes += static_cast<char>(field[i]);
    return plat::AnsiToString(bytes);
}

void CopyStringToBytes(const wxString& text, BYTE* field, int length, BYTE fill) {
    const std::u16string units = plat::ToUtf16(text);
    // Longer text is cut and no terminator is added; "AB" in 4 bytes with fill 0xFF gives 41 42 FF
    // FF.
    for (int i = 0; i < length; ++i)
        field[i] = static_cast<size_t>(i) < units.size() ? static_cast<BYTE>(units[i] & 0xFF) : fill;
}

char WideCharToAnsiChar(char16_t c) {
    // Half of a surrogate pair is no character by itself, so it has no single-byte form.
    if (c >= 0xD800 && c <= 0xDFFF)
        return 0;
    return static_cast<char>(plat::WideCharToAnsi(c));
}

char16_t AnsiCharToWideChar(char c) {
    // Plain char may be signed; without the cast, 0xE9 could arrive as a negative number.
    return plat::AnsiCharToWide(static_cast<unsigned char>(c));
}

// ---- strings and message boxes by id

wxString DocGetResString(UINT id) {
    return GetResString(id);
}

// A language pack is data, so its formats are filled without printf.
wxString DocGetResString(UINT id, int number) {
    return sheetbase::FormatOneNumber(GetResString(id), number);
}

namespace {

wxString OwnOrSuiteString(UINT id) {
    const wxString own = plat::LoadResString(id);
    return own.empty() ? DocGetResString(id) : own;
}

} // namespace

int ResourceMessageBox(HWND owner, UINT textId, UINT captionId, UINT style) {
    return ::MessageBox(owner, OwnOrSuiteString(textId), OwnOrSuiteString(captionId), style);
}

int ResourceMessageBox(HWND owner, const wxString& text, UINT captionId, UINT style) {
    return ::MessageBox(owner, text, OwnOrSuiteString(captionId), style);
}

// ---- CPerformanceTimer

CPerformanceTimer::CPerformanceTimer(const wxString& name) : m_name(name) {}

CPerformanceTimer::CPerformanceTimer(const wxString& name, int number)
    : m_name(wxString::Format("%s %d", name, number)) {}

void CPerformanceTimer::Start() {
    m_start = std::chrono::steady_clock::now();
}

wxString CPerformanceTimer::Stop() {
    m_stop = std::chrono::steady_clock::now();
    m_elapsedMs = std::chrono::duration<double, std::milli>(m_stop - m_start).count();
    // The cast drops the fraction: 12.9 ms is reported as 12, while m_elapsedMs keeps 12.9.
    m_report = wxString::Format("%s timer ran for %d ms\n", m_name, static_cast<int>(m_elapsedMs));
    return m_report;
}
