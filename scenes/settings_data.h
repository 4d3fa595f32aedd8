#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"

namespace scenes {

// data/settings/audio.json: the click clip table, the persistent tap clip and each scene's music.
struct AudioSettings {
    static constexpr size_t kClipCount = 8;

    std::vector<std::string> clipTable;  // exactly kClipCount names, "PopButton" n plays entry n - 1
    std::string tapClip;
    std::map<std::string, std::string, std::less<>> music;  // scene name -> track; a scene not listed is silent

    static engine::Result<AudioSettings> Parse(std::string_view text, const std::string& source);
    static engine::Result<AudioSettings> Read(const std::filesystem::path& file);
    // data/settings/audio.json, or an empty table with the failure logged.
    static AudioSettings Load();
};

// data/settings/links.json: the addresses the settings screen opens.
struct LinkSettings {
    std::string likeus;
    std::string moregames;
    std::string privacy;
    std::string supportMail;
    std::string GplayRateMeLink;  // the package identifier follows it

    // Web addresses must be http or https with a host; the mail must be a plain address.
    static engine::Result<LinkSettings> Parse(std::string_view text, const std::string& source);
    static engine::Result<LinkSettings> Read(const std::filesystem::path& file);
    // data/settings/links.json, or no links (the buttons then log and do nothing) with the failure logged.
    static LinkSettings Load();
};

// data/settings/cross_promo.json: the studio's other game that the shop's button promotes.
struct CrossPromoSettings {
    std::string BundleIdString;  // reverse-domain application id
    std::string storeBase;       // https and a host only: the page's path and query follow it
    std::string title;           // the game's name on the button

    static engine::Result<CrossPromoSettings> Parse(std::string_view text, const std::string& source);
    static engine::Result<CrossPromoSettings> Read(const std::filesystem::path& file);
    // data/settings/cross_promo.json, or nothing (the button is left out) with the failure logged.
    static std::optional<CrossPromoSettings> Load();
};

}  // namespace scenes
