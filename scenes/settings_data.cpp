#include "scenes/settings_data.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "scenes/data_folder.h"

namespace scenes {
namespace {

using Json = nlohmann::json;

engine::Status Fail(const std::string& source, const std::string& field, const std::string& problem) {
    return engine::Status::Fail(source + ": field \"" + field + "\" " + problem);
}

engine::Status Text(const Json& object, const std::string& key, const std::string& source, const std::string& field,
                    std::string& out) {
    const auto it = object.find(key);
    if (it == object.end()) return Fail(source, field, "is missing");
    if (!it->is_string()) return Fail(source, field, "must be a text");
    out = it->get<std::string>();
    if (out.empty()) return Fail(source, field, "must not be empty");
    return engine::Status::Ok();
}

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
    if (at == std::string::npos || at == 0 || at + 1 >= mail.size() || mail.find('@', at + 1) != std::string::npos) return false;
    for (const char c : mail) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
                        c == '_' || c == '+' || c == '@';
        if (!ok) return false;
    }
    return mail.find('.', at) != std::string::npos;
}

engine::Result<Json> ParseObject(std::string_view text, const std::string& source) {
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) return Fail(source, "(file)", "is not valid JSON");
    if (!root.is_object()) return Fail(source, "(file)", "must be an object");
    return root;
}

}  // namespace

engine::Result<AudioSettings> AudioSettings::Parse(std::string_view text, const std::string& source) {
    engine::Result<Json> parsed = ParseObject(text, source);
    if (!parsed) return engine::Status::Fail(parsed.message());
    const Json& root = parsed.value();
    AudioSettings out;
    const auto table = root.find("clipTable");
    if (table == root.end()) return Fail(source, "clipTable", "is missing");
    if (!table->is_array() || table->size() != kClipCount) {
        return Fail(source, "clipTable", "must be a list of " + std::to_string(kClipCount) + " clip names");
    }
    for (size_t i = 0; i < table->size(); ++i) {
        const Json& clip = (*table)[i];
        if (!clip.is_string() || clip.get<std::string>().empty()) {
            return Fail(source, "clipTable[" + std::to_string(i) + "]", "must be a clip name");
        }
        out.clipTable.push_back(clip.get<std::string>());
    }
    if (auto s = Text(root, "tapClip", source, "tapClip", out.tapClip); !s) return s;
    const auto music = root.find("music");
    if (music == root.end()) return Fail(source, "music", "is missing");
    if (!music->is_object()) return Fail(source, "music", "must map scene names to tracks");
    for (auto it = music->begin(); it != music->end(); ++it) {
        std::string track;
        if (auto s = Text(*music, it.key(), source, "music." + it.key(), track); !s) return s;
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
        return {};
    }
    return std::move(read).value();
}

engine::Result<LinkSettings> LinkSettings::Parse(std::string_view text, const std::string& source) {
    engine::Result<Json> parsed = ParseObject(text, source);
    if (!parsed) return engine::Status::Fail(parsed.message());
    const Json& root = parsed.value();
    LinkSettings out;
    for (auto [key, field] : {std::pair{"likeus", &out.likeus}, std::pair{"moregames", &out.moregames},
                              std::pair{"privacy", &out.privacy}, std::pair{"GplayRateMeLink", &out.GplayRateMeLink}}) {
        if (auto s = Text(root, key, source, key, *field); !s) return s;
        if (!IsWebAddress(*field)) return Fail(source, key, "must be an http or https address");
    }
    if (auto s = Text(root, "supportMail", source, "supportMail", out.supportMail); !s) return s;
    if (!IsMailAddress(out.supportMail)) return Fail(source, "supportMail", "must be a plain mail address");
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
        return {};
    }
    return std::move(read).value();
}

}  // namespace scenes
