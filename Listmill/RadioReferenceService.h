// The RadioReference directory's SOAP web service as the RadioReference list calls it: where it is
// (settings), the request envelope of each operation, and one call that posts it and loads the answer.
#pragma once

#include <string>

#include <pugixml.hpp>
#include <wx/string.h>

class wxWindow;

namespace rrservice {

// The registry key of the RadioReference list's settings.
inline constexpr const char* kSettingsKey = "Software\\VantrelV4u\\RadioReference\\Settings";

// Where the service is and the program's key with it. The host is a host name (optionally with a port);
// "https://" in front of it has the requests go over TLS. Both are empty until the user sets them.
struct ServiceSettings {
    wxString host;
    wxString appKey;
    bool Complete() const { return !host.empty() && !appKey.empty(); }
    // The service namespace: the plain-HTTP address of the host with the path "/soap2".
    std::string Namespace() const;
    // The endpoint: the namespace followed by "/index.php".
    std::string Endpoint() const;
    // Where the requests go: the endpoint, over TLS when the host setting asks for it.
    std::string RequestUrl() const;
};
ServiceSettings ReadServiceSettings();

// The account the requests carry.
struct Account {
    wxString userId;
    wxString password;
};

// The envelope of one operation: idName is the id element ("stid", "ctid", "aid", "scid") or empty for
// none.
std::string BuildEnvelope(const ServiceSettings& settings, const Account& account,
                          const std::string& operation, const std::string& idName, const wxString& idText);

// The "SOAPAction" of an operation.
std::string SoapAction(const ServiceSettings& settings, const std::string& operation);

// Posts one operation and loads its answer into answer, the windows going on meanwhile (owner disabled; a
// progress window unless the caller's own Cancel flag is given). False when no answer came: the service is
// not set up, could not be reached, the request was cancelled, or the answer is not XML (why goes into
// failure). Window thread only.
bool Call(const ServiceSettings& settings, const Account& account, const std::string& operation,
          const std::string& idName, const wxString& idText, pugi::xml_document& answer, wxString& failure,
          wxWindow* owner = nullptr, const bool* cancelled = nullptr);

// The first element of that name in document order, at any depth; empty when there is none.
pugi::xml_node FindFirst(const pugi::xml_node& from, const char* name);

} // namespace rrservice
