/*
 * Downloads a URL into a caller's string, over https or over plain http to this machine only.
 * httpGet parses and checks the address before it creates a curl handle, then gives curl one
 * Transfer record that both callbacks receive as their user pointer. onData appends the body and
 * enforces the size cap, while onProgress watches for silence. Each can stop the transfer through
 * its return value and leaves a flag, by which httpGet tells a reached cap, which counts as
 * success, from a stall, which is an error.
 */
#include "update_http.hpp"

#include <chrono>
#include <curl/curl.h>
#include <memory>

namespace noctavo {
namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct CurlText {
    void operator()(char* text) const { curl_free(text); }
};

struct Address {
    std::string scheme;
    std::string host;
};

// With flags 0 curl guesses no scheme, so "example.com/x" is an error here and not an http
// address.
Result<Address> parseAddress(std::string_view url) {
    std::unique_ptr<CURLU, UrlDeleter> handle(curl_url());
    if (!handle) {
        return fail("нет памяти для разбора адреса");
    }
    const std::string text(url);
    // The explicit length 5 keeps the leading NUL in the set. An embedded NUL must be refused
    // because c_str() would end there, and curl would check a shorter address than the caller
    // passed.
    if (text.find_first_of(std::string_view("\0\r\n\t ", 5)) != std::string::npos ||
        curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) {
        return fail("некорректный адрес обновления: " + text);
    }
    Address address;
    for (auto [part, target] :
         {std::pair{CURLUPART_SCHEME, &address.scheme}, std::pair{CURLUPART_HOST, &address.host}}) {
        char* raw = nullptr;
        if (curl_url_get(handle.get(), part, &raw, 0) != CURLUE_OK) {
            return fail("некорректный адрес обновления: " + text);
        }
        // curl allocates each part, so it is owned here and freed with curl_free once copied.
        std::unique_ptr<char, CurlText> owned(raw);
        *target = owned.get();
    }
    return address;
}

bool isLoopbackHost(const std::string& host) {
    // Whole-host comparison, so "localhost.example.com" does not match. The IPv6 form has brackets
    // because curl returns it that way.
    return host == "127.0.0.1" || host == "[::1]" || host == "localhost";
}

// State shared by httpGet and the two callbacks during one transfer. The cap limits the total size
// of *out, including what it held before the download.
struct Transfer {
    std::string* out;
    std::size_t cap;
    std::chrono::seconds idle;
    bool capped = false;
    bool stalled = false;
    // No real count is -1, so the first progress call always registers as a change and restarts
    // the idle clock.
    curl_off_t lastBytes = -1;
    std::chrono::steady_clock::time_point lastData = std::chrono::steady_clock::now();
};

// curl's own low-speed check averages over several seconds, so a server that sends half a
// file and then goes quiet is only caught here: by the time since the last byte arrived.
int onProgress(void* user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<Transfer*>(user);
    const auto now = std::chrono::steady_clock::now();
    if (received != transfer->lastBytes) {
        transfer->lastBytes = received;
        transfer->lastData = now;
        return 0;
    }
    if (now - transfer->lastData > transfer->idle) {
        transfer->stalled = true;
        // A nonzero result makes curl abort; the flag is what later identifies the cause as a
        // stall.
        return 1;
    }
    return 0;
}

size_t onData(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t length = size * count;
    // The min keeps the unsigned subtraction from wrapping when out is already past the cap. With
    // cap 100 and 90 bytes held, room is 10: a 16-byte chunk is cut to 10 and stops the transfer,
    // while a chunk of exactly 10 is accepted in full.
    const std::size_t room = transfer->cap - std::min(transfer->cap, transfer->out->size());
    if (length > room) {
        transfer->out->append(data, room);
        transfer->capped = true;
        return 0; // stops the transfer
    }
    transfer->out->append(data, length);
    return length;
}

} // namespace

Result<void> checkUpdateAddress(std::string_view url) {
    auto address = parseAddress(url);
    if (!address) {
        return address.error();
    }
    // Only scheme and host are compared, so a loopback address may use any port.
    if (address.value().scheme == "https" ||
        (address.value().scheme == "http" && isLoopbackHost(address.value().host))) {
        return {};
    }
    return fail("адрес обновления должен начинаться с https: " + std::string(url));
}

Result<void> httpGet(std::string_view url, const HttpLimits& limits, std::string& out,
                     HttpFailure& kind) {
    kind = HttpFailure::Request;
    auto address = parseAddress(url);
    if (!address) {
        return address.error();
    }
    if (auto allowed = checkUpdateAddress(url); !allowed) {
        return allowed;
    }
    // Runs once per process, even with several threads calling; a failed result is kept, and later
    // calls then fail as well.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    std::unique_ptr<CURL, CurlDeleter> curl(initialised ? curl_easy_init() : nullptr);
    if (!curl) {
        return fail("HTTP-клиент не запустился");
    }
    const std::string text(url);
    // checkUpdateAddress has passed by now, so http here can only mean a loopback address.
    const bool plainLoopback = address.value().scheme == "http";
    // The cap is counted from the current end of out: with a 6-byte prefix and capBytes of 100 the
    // buffer may grow to 106.
    Transfer transfer{&out, out.size() + limits.capBytes, std::chrono::seconds(limits.idleSeconds)};
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, text.c_str());
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, plainLoopback ? "http" : "https");
    // Redirects keep to the scheme of the first address, so an https download cannot be sent on to
    // http.
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, plainLoopback ? "http" : "https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, limits.connectSeconds);
    // curl calls the progress function only when this option is 0; without it stalls would go
    // unnoticed.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
    // Makes a status of 400 or above an error, so the server's error page is not taken for the
    // file.
    curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_USERAGENT, "Noctavo-Updater");
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &onData);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
    const CURLcode code = curl_easy_perform(h);
    // A write error is forgiven only when onData caused it by reaching the cap. The caller then
    // gets success with a truncated body and must detect that itself.
    if (code == CURLE_OK || (code == CURLE_WRITE_ERROR && transfer.capped)) {
        return {};
    }
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    // Only a final 2xx answer has a body in flight; anything earlier is the request.
    kind = (status >= 200 && status < 300 && code != CURLE_HTTP_RETURNED_ERROR)
               ? HttpFailure::Body
               : HttpFailure::Request;
    // Tested before curl's own text, which would only say that a callback aborted the transfer.
    if (transfer.stalled) {
        return fail("нет данных от сервера дольше " + std::to_string(limits.idleSeconds) + " с");
    }
    return fail(errorText[0] != '\0' ? std::string(errorText) : curl_easy_strerror(code));
}

} // namespace noctavo
