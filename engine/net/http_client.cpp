#include "engine/net/http_client.h"

#include <curl/curl.h>

#include <cmath>
#include <map>
#include <mutex>
#include <string_view>
#include <utility>

#include "engine/core/log.h"
#include "engine/net/device_time.h"
#include "engine/net/file_url.h"

namespace engine {
namespace {

std::once_flag g_curlInit;
constexpr long kCaCacheSeconds = 24L * 60L * 60L;

long Milliseconds(float seconds) {
    // curl reads 0 as "no time-out", so a zero or negative setting still gets a short one.
    const double ms = std::ceil(static_cast<double>(seconds) * 1000.0);
    return ms < 1.0 ? 1L : static_cast<long>(ms);
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
    return s;
}

}  // namespace

struct HttpClient::Impl {
    struct Transfer {
        HttpRequestId id = 0;
        HttpRequest request;
        HttpCallback done;
        CURL* easy = nullptr;
        curl_slist* headerList = nullptr;
        HttpResponse response;
        char error[CURL_ERROR_SIZE] = {};
        bool tooLarge = false;
    };

    CURLM* multi = nullptr;
    std::map<HttpRequestId, std::unique_ptr<Transfer>> active;
    // Finished in this poll and not yet answered; a callback may cancel one of them.
    std::map<HttpRequestId, std::pair<HttpCallback, HttpResult>> answering;
    // "device:time" requests, answered from the clock at the next poll.
    std::map<HttpRequestId, std::pair<HttpCallback, HttpRequest>> deviceTime;
    HttpRequestId nextId = 1;

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        if (t->response.body.size() + bytes > t->request.maxResponseBytes) {
            t->tooLarge = true;
            return 0;  // makes curl stop with a write error
        }
        t->response.body.append(data, bytes);
        return bytes;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        std::string_view line(data, bytes);
        if (line.rfind("HTTP/", 0) == 0) {
            t->response.headers.clear();  // a new answer after a redirect: keep only the last one's
        } else if (const size_t colon = line.find(':'); colon != std::string_view::npos) {
            t->response.headers.push_back({std::string(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1)))});
        }
        return bytes;
    }

    void Free(Transfer& t) {
        if (t.easy) {
            curl_multi_remove_handle(multi, t.easy);
            curl_easy_cleanup(t.easy);
            t.easy = nullptr;
        }
        if (t.headerList) {
            curl_slist_free_all(t.headerList);
            t.headerList = nullptr;
        }
    }

    HttpResult Outcome(Transfer& t, CURLcode code) {
        const std::string what = std::string(HttpMethodName(t.request.method)) + " " + t.request.url + ": ";
        if (code != CURLE_OK) {
            if (t.tooLarge) return HttpResult::Fail(what + "answer larger than " + std::to_string(t.request.maxResponseBytes) + " bytes");
            const std::string detail = t.error[0] ? std::string(t.error) : std::string(curl_easy_strerror(code));
            return HttpResult::Fail(what + detail);
        }
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        char* finalUrl = nullptr;
        curl_easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &finalUrl);
        t.response.status = static_cast<int>(status);
        t.response.url = finalUrl ? finalUrl : t.request.url;
        if (status >= 400) return HttpResult::Fail(what + "HTTP " + std::to_string(status));
        return HttpResult(std::move(t.response));
    }
};

HttpClient::HttpClient() : m_impl(std::make_unique<Impl>()) {
    std::call_once(g_curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    m_impl->multi = curl_multi_init();
    if (!m_impl->multi) Log::Error("http: the transfer engine could not start; every request will fail");
}

HttpClient::~HttpClient() {
    for (auto& [id, t] : m_impl->active) m_impl->Free(*t);
    m_impl->active.clear();
    if (m_impl->multi) curl_multi_cleanup(m_impl->multi);
}

HttpRequestId HttpClient::Send(HttpRequest request, HttpCallback done) {
    Impl& impl = *m_impl;
    const HttpRequestId id = impl.nextId++;
    auto t = std::make_unique<Impl::Transfer>();
    t->id = id;
    t->request = std::move(request);
    t->done = std::move(done);

    if (DeviceTime::Is(t->request.url)) {
        impl.deviceTime.emplace(id, std::make_pair(std::move(t->done), std::move(t->request)));
        return id;
    }
    if (FileUrl::Is(t->request.url)) {
        // A shipped document: read now, answered at the next poll like a transfer.
        HttpResult result =
            t->request.method == HttpMethod::Get
                ? FileUrl::Read(t->request.url, fileRoot(), t->request.maxResponseBytes)
                : HttpResult::Fail(std::string(HttpMethodName(t->request.method)) + " " + t->request.url + ": only GET reads a file");
        impl.answering.emplace(id, std::make_pair(std::move(t->done), std::move(result)));
        return id;
    }
    CURL* easy = impl.multi ? curl_easy_init() : nullptr;
    if (!easy) {
        // Answered at the next poll like any other failure, never inside Send.
        impl.answering.emplace(
            id, std::make_pair(std::move(t->done), HttpResult::Fail(std::string(HttpMethodName(t->request.method)) + " " + t->request.url +
                                                                    ": could not start the transfer")));
        return id;
    }
    t->easy = easy;
    const HttpRequest& r = t->request;
    curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // A name lookup that never answers must not hold a frame: the resolver runs on its own
    // thread, and a transfer that ends (time-out, cancel, quit) leaves that thread behind
    // instead of waiting for it.
    curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
    // The CA store is read once and kept, not parsed again for every request.
    curl_easy_setopt(easy, CURLOPT_CA_CACHE_TIMEOUT, kCaCacheSeconds);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, r.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(r.maxRedirects > 0 ? r.maxRedirects : 0));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(r.connectTimeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(r.totalTimeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "IdleEmpire/0.1");
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->error);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Impl::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, t.get());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
    if (r.method == HttpMethod::Post || r.method == HttpMethod::Put) {
        // A PUT sends its body as a POST does, under its own verb; curl's upload mode would
        // read the body through a callback and ask the server to "continue" first.
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        if (r.method == HttpMethod::Put) curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, r.body.c_str());
    }
    // Without this curl asks a server to "continue" before a larger body and waits for it.
    if (r.method != HttpMethod::Get) t->headerList = curl_slist_append(t->headerList, "Expect:");
    for (const HttpHeader& h : r.headers) {
        const std::string line = h.value.empty() ? h.name + ";" : h.name + ": " + h.value;
        t->headerList = curl_slist_append(t->headerList, line.c_str());
    }
    if (t->headerList) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->headerList);

    if (curl_multi_add_handle(impl.multi, easy) != CURLM_OK) {
        impl.Free(*t);
        impl.answering.emplace(id, std::make_pair(std::move(t->done), HttpResult::Fail(std::string(HttpMethodName(r.method)) + " " + r.url +
                                                                                       ": could not queue the transfer")));
        return id;
    }
    impl.active.emplace(id, std::move(t));
    return id;
}

void HttpClient::Cancel(HttpRequestId id) {
    Impl& impl = *m_impl;
    if (auto it = impl.active.find(id); it != impl.active.end()) {
        impl.Free(*it->second);
        impl.active.erase(it);
    }
    impl.answering.erase(id);
    impl.deviceTime.erase(id);
}

void HttpClient::Poll() {
    Impl& impl = *m_impl;
    if (impl.multi && !impl.active.empty()) {
        int running = 0;
        const CURLMcode performed = curl_multi_perform(impl.multi, &running);
        if (performed != CURLM_OK) Log::Error(std::string("http: ") + curl_multi_strerror(performed));
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(impl.multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Impl::Transfer* raw = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
            const CURLcode code = msg->data.result;
            if (!raw) continue;
            auto it = impl.active.find(raw->id);
            if (it == impl.active.end()) continue;
            std::unique_ptr<Impl::Transfer> t = std::move(it->second);
            impl.active.erase(it);
            HttpResult result = impl.Outcome(*t, code);
            impl.Free(*t);
            impl.answering.emplace(t->id, std::make_pair(std::move(t->done), std::move(result)));
        }
    }
    for (auto& [id, waiting] : impl.deviceTime) {
        impl.answering.emplace(id, std::make_pair(std::move(waiting.first), AnswerDeviceTime(waiting.second)));
    }
    impl.deviceTime.clear();
    // Answer in id order; a callback may send, or cancel one still waiting here.
    while (!impl.answering.empty()) {
        auto node = impl.answering.extract(impl.answering.begin());
        auto& [done, result] = node.mapped();
        if (done) done(result);
    }
}

size_t HttpClient::pendingCount() const { return m_impl->active.size() + m_impl->answering.size() + m_impl->deviceTime.size(); }

}  // namespace engine
