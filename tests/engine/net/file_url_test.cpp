// "file:" addresses: shipped documents read through the one HTTP client, and nothing else.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/net/file_url.h"
#include "engine/net/http_client.h"
#include "engine/net/scripted_http.h"

namespace engine_test {

namespace {

namespace fs = std::filesystem;

// The process id in the names keeps test processes running at the same time out of each other's
// files.
struct FileUrlTest : ::testing::Test {
    fs::path root = fs::temp_directory_path() / ("idle-file-url-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::create_directories(root / "deals");
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before a test reads it.
        std::ofstream(root / "deals" / "weekend_deal.json") << R"({"Version_": "1"})";
        // Lies beside the root, not in it: the ../ case below then points at a file that exists,
        // so a refusal cannot come from the file being absent.
        std::ofstream(root.parent_path() / ("idle-file-url-secret-" + std::to_string(::getpid()))) << "secret";
    }
    void TearDown() override {
        fs::remove_all(root);
        fs::remove(root.parent_path() / ("idle-file-url-secret-" + std::to_string(::getpid())));
    }
};

TEST_F(FileUrlTest, OnlyPlainRelativePathsInsideTheShippedFolderResolve) {
    struct Case {
        std::string url;
        bool resolves;
    };
    // A query or fragment does not count towards the path, while dot segments, doubled slashes,
    // backslashes and percent escapes are refused outright, even where the path would name the
    // shipped file.
    const Case cases[] = {
        {"file:deals/weekend_deal.json", true},
        {"file:deals/weekend_deal.json?rand=42", true},
        {"file:deals/weekend_deal.json#top", true},
        {"file:/etc/passwd", false},
        {"file:///etc/passwd", false},
        {"file://host/deals/weekend_deal.json", false},
        {"file:../idle-file-url-secret-" + std::to_string(::getpid()), false},
        {"file:deals/../../x", false},
        {"file:deals/./weekend_deal.json", false},
        {"file:deals//weekend_deal.json", false},
        {"file:deals\\weekend_deal.json", false},
        {"file:deals/%2e%2e/x", false},
        {"file:", false},
        {"file:?rand=1", false},
        {"https://example.com/deals.json", false},
    };
    for (const Case& c : cases) {
        const auto resolved = engine::FileUrl::Resolve(c.url, root);
        EXPECT_EQ(resolved.ok(), c.resolves) << c.url << ": " << resolved.message();
        if (resolved.ok()) {
            // The resolving cases all name the same document, so one expected path serves them.
            EXPECT_EQ(resolved.value(), root / "deals" / "weekend_deal.json");
        }
    }
    EXPECT_FALSE(engine::FileUrl::Resolve("file:deals/weekend_deal.json", {}).ok()) << "no folder, no file";
}

TEST_F(FileUrlTest, BothClientsAnswerAFileAddressAtTheNextPoll) {
    engine::HttpClient real;
    engine::ScriptedHttp scripted;
    // The casts give the braced list one element type; two different pointer types would not
    // deduce.
    for (engine::IHttp* http : {static_cast<engine::IHttp*>(&real), static_cast<engine::IHttp*>(&scripted)}) {
        http->SetFileRoot(root);
        std::optional<std::string> body;
        std::optional<std::string> missing;
        http->Get("file:deals/weekend_deal.json?rand=7", [&](const engine::HttpResult& r) { body = r.ok() ? r->body : "failed"; });
        // A file that does not exist is reported like a missing web page, with status 404 and the
        // address in the message.
        http->Get("file:deals/nothing.json", [&](const engine::HttpResult& r) { missing = r.ok() ? "ok" : r.message(); });
        EXPECT_FALSE(body.has_value()) << "never inside Send";
        http->Poll();
        EXPECT_EQ(body, std::optional<std::string>(R"({"Version_": "1"})"));
        EXPECT_EQ(missing, std::optional<std::string>("GET file:deals/nothing.json: HTTP 404"));
    }
}

TEST_F(FileUrlTest, AFileLargerThanTheRequestAllowsFails) {
    // The document is 17 bytes long, so a limit of 4 is exceeded.
    const engine::HttpResult result = engine::FileUrl::Read("file:deals/weekend_deal.json", root, 4);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.message(), "GET file:deals/weekend_deal.json: answer larger than 4 bytes");
}

}  // namespace

}  // namespace engine_test
