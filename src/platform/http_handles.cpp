/*
 * Implements the Windows-style Internet entry points on top of the handle table and HttpRequest.
 * InternetOpenA makes a session holding agent and proxy settings, InternetConnectA copies that
 * session into a connection with host and port, and HttpOpenRequestA builds an HttpRequest from
 * the connection, so each handle carries its own copies. Every later call first looks its handle
 * up in the process-wide table by kind and refuses unknown or wrong-kind handles. The shared_ptr
 * from that lookup keeps the object alive for the whole call even if the handle is closed
 * meanwhile.
 */
#include "platform/http_handles.h"

#include <string.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/gbk_bytes.h"
#include "platform/http_handle_table.h"
#include "platform/http_header_text.h"
#include "platform/http_transfer.h"

namespace platform {
namespace {

// Maps nullptr to an empty string so optional text parameters can be used directly.
std::string TextOrEmpty(const char* text) {
    return text ? std::string(text) : std::string();
}

// "http=host:port", "host:port" or "http://host:port" (among entries for other schemes) as a
// libcurl proxy address; empty when the list names no HTTP proxy.
std::string HttpProxyOf(std::string_view list) {
    std::string proxy;
    ForEachPiece(list, "; \t", [&](std::string_view entry) {
        // Once a proxy is found, the remaining entries are ignored.
        if (!proxy.empty()) return;
        const std::size_t equals = entry.find('=');
        if (equals != std::string_view::npos) {
            // An entry with '=' counts only when it names the http scheme, so "https=h:443" or
            // "ftp=f" are skipped.
            if (!StartsWithIgnoringAsciiCase(entry, "http=") || equals != 4) return;
            entry.remove_prefix(equals + 1);
        }
        if (StartsWithIgnoringAsciiCase(entry, "http://")) entry.remove_prefix(7);
        if (entry.empty()) return;
        proxy = "http://" + std::string(entry);
        if (entry.find(':') == std::string_view::npos) proxy += ":80";  // libcurl would take 1080
    });
    return proxy;
}

// A bypass list ("a.example; b.example") in libcurl's comma-separated form.
std::string NoProxyOf(std::string_view list) {
    // "a.example; b.example\tc" becomes "a.example,b.example,c"; runs of separators add no empty
    // entries because ForEachPiece skips them.
    std::string hosts;
    ForEachPiece(list, "; \t", [&](std::string_view entry) {
        if (!hosts.empty()) hosts += ',';
        hosts.append(entry);
    });
    return hosts;
}

}  // namespace

HINTERNET InternetOpenA(const char* agent, DWORD access_type, const char* proxy,
                        const char* proxy_bypass, DWORD /*flags*/) {
    auto session = std::make_shared<HttpSession>();
    session->agent = TextOrEmpty(agent);
    if (access_type == INTERNET_OPEN_TYPE_PROXY) {
        session->proxy = HttpProxyOf(TextOrEmpty(proxy));
        // A proxy access type whose list has no HTTP entry fails instead of going direct.
        if (session->proxy.empty()) return nullptr;
        session->no_proxy = NoProxyOf(TextOrEmpty(proxy_bypass));
    } else if (access_type != INTERNET_OPEN_TYPE_DIRECT) {
        return nullptr;
    }
    // The returned handle is the session's address and is accepted only while the table still
    // holds it.
    return InternetHandles().Add(std::move(session));
}

HINTERNET InternetConnectA(HINTERNET internet, const char* server, INTERNET_PORT port,
                           const char* /*user*/, const char* /*password*/, DWORD service,
                           DWORD /*flags*/, DWORD_PTR /*context*/) {
    // Only a session handle passes; a connection or request handle given as `internet` fails the
    // kind check in Find.
    std::shared_ptr<HttpSession> session = InternetHandles().Find<HttpSession>(internet);
    if (!session || service != INTERNET_SERVICE_HTTP || server == nullptr || *server == '\0') {
        return nullptr;
    }
    auto connection = std::make_shared<HttpConnection>();
    // The session is copied by value, so closing the Internet handle later leaves this connection
    // usable.
    connection->session = *session;
    connection->host = server;
    // Port 0 becomes 80; every other port is kept as given.
    connection->port = port == INTERNET_INVALID_PORT_NUMBER ? INTERNET_DEFAULT_HTTP_PORT : port;
    return InternetHandles().Add(std::move(connection));
}

HINTERNET HttpOpenRequestA(HINTERNET connection, const char* verb, const char* object_name,
                           const char* version, const char* referrer, const char** accept_types,
                           DWORD /*flags*/, DWORD_PTR /*context*/) {
    std::shared_ptr<HttpConnection> parent = InternetHandles().Find<HttpConnection>(connection);
    if (!parent) return nullptr;
    // An empty verb is treated like nullptr.
    const std::string verb_text = (verb == nullptr || *verb == '\0') ? "GET" : verb;
    // Only the exact text "HTTP/1.0" selects 1.0; "http/1.0", nullptr or anything else gives 1.1.
    const long http_version =
        TextOrEmpty(version) == "HTTP/1.0" ? CURL_HTTP_VERSION_1_0 : CURL_HTTP_VERSION_1_1;
    // The constructor copies the connection's session, host and port, so the request does not
    // depend on the connection handle staying open.
    auto request =
        std::make_shared<HttpRequest>(*parent, verb_text, TextOrEmpty(object_name), http_version);
    if (referrer != nullptr && *referrer != '\0')
        request->AddHeaderLine("Referer: " + std::string(referrer));
    if (accept_types != nullptr && accept_types[0] != nullptr) {
        std::string accept = "Accept: ";
        for (const char** type = accept_types; *type != nullptr; ++type) {
            if (type != accept_types) accept += ", ";
            accept += *type;
        }
        request->AddHeaderLine(accept);
    }
    return InternetHandles().Add(std::move(request));
}

bool InternetSetOptionA(HINTERNET handle, DWORD option, void* buffer, DWORD buffer_length) {
    std::shared_ptr<HttpRequest> request = InternetHandles().Find<HttpRequest>(handle);
    // Only request handles take options, and the buffer must hold at least a DWORD.
    if (!request || buffer == nullptr || buffer_length < sizeof(DWORD)) return false;
    DWORD milliseconds = 0;
    // memcpy reads the DWORD without requiring the caller's buffer to be aligned.
    memcpy(&milliseconds, buffer, sizeof milliseconds);
    // SetTimeout returns false for any option other than the three time-outs.
    return request->SetTimeout(option, milliseconds);
}

bool HttpSendRequestA(HINTERNET handle, const char* headers, DWORD headers_length,
                      const void* optional, DWORD optional_length) {
    std::shared_ptr<HttpRequest> request = InternetHandles().Find<HttpRequest>(handle);
    if (!request) return false;
    std::string header_text;
    if (headers != nullptr) {
        // LENGTH_UP_TO_ZERO reads up to the first zero byte; any other length copies exactly that
        // many bytes, zero bytes included.
        header_text = headers_length == LENGTH_UP_TO_ZERO ? std::string(headers)
                                                          : std::string(headers, headers_length);
    }
    std::string body;
    if (optional != nullptr) body.assign(static_cast<const char*>(optional), optional_length);
    // Send blocks until the final answer's headers arrive, running the process-events hook
    // meanwhile; the local shared_ptr keeps the request alive if a handler closes its handle
    // during that wait.
    return request->Send(std::move(header_text), std::move(body));
}

bool InternetReadFile(HINTERNET handle, void* buffer, DWORD bytes_to_read, DWORD* bytes_read) {
    std::shared_ptr<HttpRequest> request = InternetHandles().Find<HttpRequest>(handle);
    // The count is zeroed before any check, so a refused call still reports 0 bytes.
    if (bytes_read != nullptr) *bytes_read = 0;
    // A null buffer is accepted only for a zero-byte read.
    if (!request || bytes_read == nullptr || (buffer == nullptr && bytes_to_read > 0)) return false;
    std::size_t got = 0;
    const bool ok = request->Read(static_cast<char*>(buffer), bytes_to_read, &got);
    *bytes_read = static_cast<DWORD>(got);
    return ok;
}

bool HttpQueryInfoA(HINTERNET handle, DWORD info_level, void* buffer, DWORD* buffer_length,
                    DWORD* /*index*/) {
    std::shared_ptr<HttpRequest> request = InternetHandles().Find<HttpRequest>(handle);
    if (!request || info_level != HTTP_QUERY_RAW_HEADERS_CRLF || buffer_length == nullptr)
        return false;
    const std::string& headers = request->RawHeaders();
    // Empty headers mean no final answer is held (not sent yet, or Send failed), so there is
    // nothing to copy.
    if (headers.empty()) return false;
    // The size check counts the zero byte: 120 header bytes need a 121-byte buffer, and a shorter
    // one gets *buffer_length = 121 with its contents untouched.
    if (buffer == nullptr || *buffer_length < headers.size() + 1) {
        *buffer_length = static_cast<DWORD>(headers.size() + 1);
        return false;
    }
    memcpy(buffer, headers.data(), headers.size());
    static_cast<char*>(buffer)[headers.size()] = '\0';
    *buffer_length = static_cast<DWORD>(headers.size());
    return true;
}

bool InternetCloseHandle(HINTERNET handle) {
    // Removing the table's reference frees the object unless a running call still holds one.
    return handle != nullptr && InternetHandles().Remove(handle);
}

}  // namespace platform
