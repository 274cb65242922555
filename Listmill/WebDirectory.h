// What the online directory views share: the service addresses and keys kept in the settings, the answer's
// text, query values made safe for a URL, and the '|'-separated tables the directories answer with (the
// request itself: Platform/ServiceFetch.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <wx/string.h>

namespace listmill {

// Where the addresses of the online services live (values named below); every one is empty until set up.
inline constexpr const char* kServicesKey = "Software\\Vantrel V5\\Listmill\\Settings";
inline constexpr const char* kGeocodeServerValue = "GeocodeServer";
inline constexpr const char* kRepeaterBookServerValue = "RepeaterBookServer";
inline constexpr const char* kRFinderServerValue = "RFinderServer";
inline constexpr const char* kRFinderRegistrationValue = "RFinderRegistration";
// The keyring service under which the geocoder's keys are kept (accounts "General" and "RepeaterBook") and
// the one under which the RFinder password is kept (account: the user's e-mail).
inline constexpr const char* kGeocodeKeyService = "Vantrel V5 geocoder";
inline constexpr const char* kRFinderPasswordService = "Vantrel V5 RFinder";
// The start of a service's addresses from a setting: a host name (with an optional port) gets the scheme
// the service is spoken with; a setting that is already an http:// or https:// address is used as it is,
// without a trailing slash. Empty when the setting is empty.
std::string ServiceBase(const wxString& setting, const char* scheme);
// The setting of a service address (empty when not set up).
wxString ReadServiceSetting(const char* value);

// An answer's bytes as text: UTF-8 when they are valid UTF-8, else the ANSI code page.
wxString AnswerText(std::string_view bytes);

// A query value with every byte other than letters, digits, "-._~" and "," percent-encoded (a blank
// becomes %20), so that no value can add parameters of its own or end the query.
std::string EncodeQueryValue(std::string_view bytes);

// Rows of fields separated by delimiter, rows by line ends (LF, CRLF or CR). A field that starts with a
// double quote runs to the matching quote, a doubled quote inside standing for one, and may hold the
// delimiter and line ends. Empty lines make no row.
std::vector<std::vector<wxString>> ReadDelimitedTable(const wxString& text, wxUniChar delimiter);

// Field i of a row; empty when the row is shorter.
wxString FieldOf(const std::vector<wxString>& row, size_t i);

// The leading decimal digits of a text as a whole number (an optional sign first); 0 when there are none.
long LeadingNumber(const wxString& text);

} // namespace listmill
