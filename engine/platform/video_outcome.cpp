/*
 * Maps four words to outcomes and back through two separate lists, so a new outcome needs a line
 * in both; matching is exact and case-sensitive, and any other word gives nullopt.
 */
#include "engine/platform/video_outcome.h"

namespace engine {

std::optional<VideoOutcome> ParseVideoOutcome(std::string_view word) {
    if (word == "complete") return VideoOutcome::Complete;
    if (word == "fail") return VideoOutcome::Fail;
    if (word == "skip") return VideoOutcome::Skip;
    if (word == "never") return VideoOutcome::NeverCompletes;
    return std::nullopt;
}

const char* VideoOutcomeName(VideoOutcome outcome) {
    switch (outcome) {
        case VideoOutcome::Complete: return "complete";
        case VideoOutcome::Fail: return "fail";
        case VideoOutcome::Skip: return "skip";
        case VideoOutcome::NeverCompletes: return "never";
    }
    return "?";
}

}  // namespace engine
