#pragma once
#include <optional>
#include <string_view>

namespace engine {

// How a rewarded video ends. NeverCompletes is the network that goes quiet: no callback comes.
enum class VideoOutcome { Complete, Fail, Skip, NeverCompletes };

// "complete", "fail", "skip", "never" (the words of the script's `ads` command).
std::optional<VideoOutcome> ParseVideoOutcome(std::string_view word);
const char* VideoOutcomeName(VideoOutcome outcome);

}  // namespace engine
