/*
 * Builds the directory's SOAP requests, posts them and parses the answers. The settings supply
 * host and application key; Call refuses to start without both, wraps operation, optional id and
 * account in an envelope, and loads the reply into the caller's document, where FindFirst can pick
 * out elements. Settings and account are passed in with each call, and nothing is kept between
 * calls. The service's name in the XML and the address the request goes to are built separately,
 * because only the latter follows the TLS choice.
 */
#include "Listmill/RadioReferenceService.h"

#include <cstring>
#include <sstream>

#include "Listmill/WebDirectory.h"
#include "Platform/Registry.h"
#include "Platform/ServiceFetch.h"

namespace rrservice {

namespace {

constexpr const char* kTlsPrefix = "https://";
constexpr const char* kPlainPrefix = "http://";
std::string Utf8(const wxString& text) {
    const wxScopedCharBuffer bytes = text.utf8_str();
    return std::string(bytes.data(), bytes.length());
}

// The host name without a scheme in front.
std::string BareHost(const wxString& host) {
    std::string bare = Utf8(host);
    for (const char* prefix : {kTlsPrefix, kPlainPrefix})
        if (bare.rfind(prefix, 0) == 0)
            bare.erase(0, std::string(prefix).size());
    while (!bare.empty() && bare.back() == '/')
        bare.pop_back();
    return bare;
}

} // namespace

std::string ServiceSettings::Namespace() const {
    return kPlainPrefix + BareHost(host) + "/soap2";
}

std::string ServiceSettings::Endpoint() const {
    return Namespace() + "/index.php";
}

std::string ServiceSettings::RequestUrl() const {
    const bool tls = host.Lower().StartsWith(kTlsPrefix);
    return (tls ? kTlsPrefix : kPlainPrefix) + BareHost(host) + "/soap2/index.php";
}

ServiceSettings ReadServiceSettings() {
    plat::Registry& registry = plat::Registry::User();
    ServiceSettings settings;
    settings.host = registry.ReadString(kSettingsKey, "ServiceHost").value_or(wxString());
    settings.appKey = registry.ReadString(kSettingsKey, "AppKey").value_or(wxString());
    // Trimming both ends makes a value of blanks count as missing in Complete().
    settings.host.Trim(true).Trim(false);
    settings.appKey.Trim(true).Trim(false);
    return settings;
}

// Values are set through pugixml, which escapes markup characters, so a password containing & or <
// still gives well-formed XML. Building the text by hand would lose that.
std::string BuildEnvelope(const ServiceSettings& settings, const Account& account,
                          const std::string& operation, const std::string& idName, const wxString& idText) {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    pugi::xml_node envelope = doc.append_child("soapenv:Envelope");
    envelope.append_attribute("xmlns:xsi") = "http://www.w3.org/2001/XMLSchema-instance";
    envelope.append_attribute("xmlns:xsd") = "http://www.w3.org/2001/XMLSchema";
    envelope.append_attribute("xmlns:soapenv") = "http://schemas.xmlsoap.org/soap/envelope/";
    envelope.append_attribute("xmlns:soap") = settings.Namespace().c_str();
    pugi::xml_node call = envelope.append_child("soapenv:Body").append_child(("soap:" + operation).c_str());
    // An operation that takes no id gets no id element at all, rather than an empty one.
    if (!idName.empty())
        call.append_child(idName.c_str()).text() = Utf8(idText).c_str();
    pugi::xml_node auth = call.append_child("authInfo");
    auth.append_child("username").text() = Utf8(account.userId).c_str();
    auth.append_child("password").text() = Utf8(account.password).c_str();
    auth.append_child("appKey").text() = Utf8(settings.appKey).c_str();
    auth.append_child("version").text() = "latest";
    auth.append_child("style").text() = "doc";
    std::ostringstream out;
    // Raw format writes no indentation or line breaks. The output is UTF-8, which matches the
    // declaration added above.
    doc.save(out, "", pugi::format_raw);
    return out.str();
}

std::string SoapAction(const ServiceSettings& settings, const std::string& operation) {
    // The account query names the endpoint as its action; the other operations share "#getInfo",
    // whatever their own name.
    return operation == "getUserData" ? settings.Endpoint() : settings.Namespace() + "#getInfo";
}

bool Call(const ServiceSettings& settings, const Account& account, const std::string& operation,
          const std::string& idName, const wxString& idText, pugi::xml_document& answer, wxString& failure,
          wxWindow* owner, const bool* cancelled) {
    // Cleared before the first check, so a failed call cannot leave an earlier answer in the
    // caller's document.
    answer.reset();
    if (!settings.Complete()) {
        failure = "The RadioReference service is not set up: its host and application key are missing.";
        return false;
    }
    // The request holds only a pointer to this string, so it has to live until FetchAnswer
    // returns.
    const std::string envelope = BuildEnvelope(settings, account, operation, idName, idText);
    plat::ServiceRequest request;
    request.service = "RadioReference";
    request.url = settings.RequestUrl();
    request.postBody = &envelope;
    request.headers = {"Content-Type: text/xml", "SOAPAction: " + SoapAction(settings, operation)};
    request.userAgent.clear();
    request.keepErrorBody = true; // faults come with status 500
    request.owner = owner;
    request.cancelled = cancelled;
    std::string body;
    const plat::HttpResult result = plat::FetchAnswer(request, body);
    if (!result.Ok()) {
        failure = result.message;
        return false;
    }
    // load_buffer copies the bytes, so the document stays valid after body is gone. A true result
    // says only that the answer is XML: its content is not examined, and a fault that parses
    // counts as an answer too.
    const pugi::xml_parse_result parsed = answer.load_buffer(body.data(), body.size());
    if (!parsed || !answer.document_element()) {
        answer.reset();
        failure = wxString::Format("The RadioReference service gave an answer that cannot be read (HTTP "
                                   "status %ld).",
                                   result.status);
        return false;
    }
    return true;
}

// The search covers descendants, not the starting node itself. Names are compared with any prefix
// included, so "Body" does not match "soapenv:Body". The type test keeps out other named nodes,
// such as processing instructions.
pugi::xml_node FindFirst(const pugi::xml_node& from, const char* name) {
    return from.find_node([name](const pugi::xml_node& node) {
        return node.type() == pugi::node_element && std::strcmp(node.name(), name) == 0;
    });
}

} // namespace rrservice
