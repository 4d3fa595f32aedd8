#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace engine {

// An ad network's account. Empty by default: accounts are configured per build, never
// embedded, and never written to the log.
struct AdAccount {
    std::string appId;
    std::string appKey;
};

// The videos a desktop player meets.
struct LocalVideoSettings {
    float videoSeconds = 5.0f;
    // A network "loads" this long (game time) before its next video is ready.
    float loadSeconds = 2.0f;
    int reward = 1;
};

// The hosted database spoken to over HTTP (GET and PUT of "<url>/<path>.json"). An empty
// address keeps the database local: the cloud folder, or memory.
struct HostedDatabaseSettings {
    std::string url;
    // A watched path is read again this long after its last answer.
    float pollSeconds = 5.0f;
    float connectTimeoutSeconds = 5.0f;
    float totalTimeoutSeconds = 10.0f;
    size_t maxValueBytes = 4u * 1024u * 1024u;
};

struct PlatformSettings {
    // The connectivity probe: one GET of a well-known public address; any failure, a time-out
    // included, counts as offline. The app and tests can point it elsewhere.
    std::string probeUrl = "https://clients3.google.com/generate_204";
    float probeConnectTimeoutSeconds = 5.0f;
    float probeTotalTimeoutSeconds = 10.0f;

    AdAccount mediationAccount;
    AdAccount placementAccount;
    LocalVideoSettings localVideo;

    // The store's product table (ids, titles, local prices); empty: the store sells nothing
    // and its initialisation fails.
    std::filesystem::path storeCatalogue;

    // The folder that stands for the hosted database and account (one profile, one file per
    // database path); empty: the database lives in memory and local sign-in has no account.
    std::filesystem::path cloudFolder;
    HostedDatabaseSettings database;

    // The hosted services' readiness check: no answer within this many seconds of game time
    // counts as not ready ("TimedOut").
    float readinessTimeoutSeconds = 10.0f;
    // analytics.jsonl moves aside to analytics.1.jsonl past this size.
    uintmax_t analyticsMaxBytes = uintmax_t{1} << 20;

    // Where "file:" addresses point: the documents shipped with the game.
    std::filesystem::path shippedData;
    // The addresses of the documents the game downloads, by the game's own names; a name with no
    // entry takes the game's default.
    std::map<std::string, std::string> documentAddresses;
};

}  // namespace engine
