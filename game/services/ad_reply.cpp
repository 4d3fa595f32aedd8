/*
 * Holds the fixed table of what a watched video sends back and looks up a row by ad name, falling
 * back to the last row.
 */
#include "game/services/ad_reply.h"

#include <array>

#include "game/services/ad_messages.h"

namespace game {
namespace {

namespace m = ad_messages;

// Only the last place matters: a row added after the boost's would become the reply for unknown
// names.
constexpr std::array<AdReply, 10> kReplies{{
    {"offline", m::OnDoubleScreen, 0, 1.0f, "DoubleEarningOfflinebtn", false},
    {"freeReward", m::OnShowReward, 0, 1.0f, "FreeReward", false},
    {"proTip", m::OnShowAdvisor, 1, 1.5f, "Adviser", false},
    {"LauchAds", m::OnLaunchAds, 0, 1.0f, "BusinessTimeReduce", false},
    {"WatchSpin", m::OnWatchAndSpin, 0, 1.0f, "OnWatchAndSpin", false},
    {"WatchSpinAddtime", m::OnWatchAndSpinAddTime, 0, 1.0f, "WatchSpinAddtime", false},
    {"BoostExploration", m::OnDoneWatchingBoost, 0, 1.0f, "Boost_Eploration", false},
    {"WatchAdsGodFather", m::OnDoneWatchAdsGodFather, 0, 1.0f, "Boost_Eploration", false},
    {"WatchflyCoinDouble", m::OnDoneWatchflyCoinDouble, 0, 1.0f, "WatchflyCoinDouble", false},
    {"admultiplier", m::OnStartAdMultiplierTime, 0, 1.0f, "Double_Multiplier", true},
}};

}  // namespace

std::span<const AdReply> AdReplies() { return kReplies; }

const AdReply& AdReplyFor(std::string_view adName) {
    // Case counts: "freeReward" finds OnShowReward, while "FreeReward" matches no name and gets
    // the boost's row.
    for (const AdReply& reply : kReplies) {
        if (reply.adName == adName) return reply;
    }
    return kReplies.back();
}

}  // namespace game
