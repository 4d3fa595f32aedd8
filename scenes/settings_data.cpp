/*
 * Reads the sound, link and cross-promotion settings and checks them before use. For each type,
 * `Load` picks the fixed file and calls `Read`, which fetches the text and passes it to `Parse`.
 * `Parse` and `Read` report a failure to their caller, while `Load` logs it and falls back to an
 * empty value or none, so a bad file costs its feature and does not stop the caller.
 */
#include "scenes/settings_data.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/net/table_reader.h"
#include "scenes/data_folder.h"

namespace scenes {
namespace {

bool IsWebAddress(const std::string& url) {
    for (const std::string_view scheme : {"https://", "http://"}) {
        if (url.starts_with(scheme)) {
            const std::string_view rest = std::string_view(url).substr(scheme.size());
            return !rest.empty() && rest.front() != '/' && rest.find_first_of(" \t\r\n") == std::string_view::npos;
        }
    }
    return false;
}

// local@domain, nothing that could add headers or another recipient to the mail link.
bool IsMailAddress(const std::string& mail) {
    const size_t at = mail.find('@');
    // Requires one '@' with something on both sides: "a@" fails because `at` is 1 and the size 2,
    // and "a@b@c" fails on its second '@'.
    if (at == std::string::npos || at == 0 || at + 1 >= mail.size() || mail.find('@', at + 1) != std::string::npos) return false;
    for (const char c : mail) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_' ||
                        c == '+' || c == '@';
        if (!ok) return false;
    }
    // The search starts at the '@', so a dot in the local part does not count: "first.last@host"
    // is refused.
    return mail.find('.', at) != std::string::npos;
}

}  // namespace

engine::Result<AudioSettings> AudioSettings::Parse(std::string_view text, const std::string& source) {
    const auto root = engine::TableReader::Parse(text, source);
    TRY(root);
    AudioSettings out;
    engine::TableReader table;
    TRY(root->List("clipTable", table, engine::ListSize::Exactly(kClipCount)));
    for (size_t i = 0; i < table.size(); ++i) {
        std::string clip;
        TRY(table.TextAt(i, clip));
        out.clipTable.push_back(std::move(clip));
    }
    TRY(root->Text("tapClip", out.tapClip));
    engine::TableReader music;
    TRY(root->Object("music", music));
    // The keys are scene names, not a fixed set, so the object is walked entry by entry. One track
    // that fails to read as text fails the whole parse.
    for (auto it = music.json().begin(); it != music.json().end(); ++it) {
        std::string track;
        TRY(music.Text(it.key(), track));
        out.music.emplace(it.key(), std::move(track));
    }
    return out;
}

engine::Result<AudioSettings> AudioSettings::Read(const std::filesystem::path& file) {
    engine::Result<std::string> text = ReadTableText(file);
    if (!text) return engine::Status::Fail(text.message());
    return Parse(text.value(), file.string());
}

AudioSettings AudioSettings::Load() {
    engine::Result<AudioSettings> read = Read(DataFolder() / "settings" / "audio.json");
    if (!read) {
        engine::Log::Error("sounds left out: " + read.message());
        // This table has no clips at all, so code that indexes `clipTable` must go by its size and
        // not by `kClipCount`.
        return {};
    }
    return std::move(read).value();
}

engine::Result<LinkSettings> LinkSettings::Parse(std::string_view text, const std::string& source) {
    const auto root = engine::TableReader::Parse(text, source);
    TRY(root);
    LinkSettings out;
    // Each pair ties a key to the address of its field in `out`, so one loop can fill and check
    // the four web links. `supportMail` is read apart because it follows another rule.
    for (auto [key, field] : {std::pair{"likeus", &out.likeus}, std::pair{"moregames", &out.moregames}, std::pair{"privacy", &out.privacy},
                              std::pair{"GplayRateMeLink", &out.GplayRateMeLink}}) {
        TRY(root->Text(key, *field));
        if (!IsWebAddress(*field)) return root->Fail(key, "must be an http or https address");
    }
    TRY(root->Text("supportMail", out.supportMail));
    if (!IsMailAddress(out.supportMail)) return root->Fail("supportMail", "must be a plain mail address");
    return out;
}

engine::Result<LinkSettings> LinkSettings::Read(const std::filesystem::path& file) {
    engine::Result<std::string> text = ReadTableText(file);
    if (!text) return engine::Status::Fail(text.message());
    return Parse(text.value(), file.string());
}

LinkSettings LinkSettings::Load() {
    engine::Result<LinkSettings> read = Read(DataFolder() / "settings" / "links.json");
    if (!read) {
        engine::Log::Error("settings links left out: " + read.message());
        // One bad address empties them all: the fields already read are dropped with the failed
        // parse.
        return {};
    }
    return std::move(read).value();
}

engine::Result<CrossPromoSettings> CrossPromoSettings::Parse(std::string_view text, const std::string& source) {
    const auto root = engine::TableReader::Parse(text, source);
    TRY(root);
    CrossPromoSettings out;
    TRY(root->Text("BundleIdString", out.BundleIdString));
    if (!engine::Device::IsReverseDomainId(out.BundleIdString)) {
        return root->Fail("BundleIdString", "must be a reverse-domain application id such as com.example.game");
    }
    TRY(root->Text("storeBase", out.storeBase));
    constexpr std::string_view kHttps = "https://";
    // `substr` throws when it starts past the end, so the start is capped at the length: the four
    // letters "http" give an empty host, which the next check refuses.
    const std::string_view host = std::string_view(out.storeBase).substr(std::min(out.storeBase.size(), kHttps.size()));
    if (!out.storeBase.starts_with(kHttps) || host.empty() || host.find_first_of("/?#@ \t\r\n") != std::string_view::npos) {
        return root->Fail("storeBase", "must be https and a host only, such as https://play.google.com");
    }
    TRY(root->Text("title", out.title));
    if (out.title.empty() || out.title.size() > 40) return root->Fail("title", "must be 1 to 40 characters");
    return out;
}

engine::Result<CrossPromoSettings> CrossPromoSettings::Read(const std::filesystem::path& file) {
    engine::Result<std::string> text = ReadTableText(file);
    if (!text) return engine::Status::Fail(text.message());
    return Parse(text.value(), file.string());
}

std::optional<CrossPromoSettings> CrossPromoSettings::Load() {
    engine::Result<CrossPromoSettings> read = Read(DataFolder() / "settings" / "cross_promo.json");
    if (!read) {
        engine::Log::Error("cross-promotion left out: " + read.message());
        return std::nullopt;
    }
    return std::move(read).value();
}

}  // namespace scenes
