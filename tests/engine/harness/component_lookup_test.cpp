// The harness's component lookup ends a test with the path it was given, rather than a crash.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/ui/text.h"
#include "harness/harness.h"

namespace engine_test {
namespace {

TEST(HarnessComponent, AWrongPathOrAMissingComponentFailsNamingThePath) {
    harness::Harness h;
    h.Register("S", [](engine::Scene& s) { s.CreateObject("Panel").AddChild("Label").AddComponent<engine::Text>("Boss"); });
    h.Load("S");
    EXPECT_EQ(h.Component<engine::Text>("Panel/Label").text(), "Boss");
    struct Case {
        const char* path;
        const char* message;
    };
    for (const Case& c : {Case{"Panel/Lable", "no object at 'Panel/Lable'"}, Case{"Panel", "no such component on 'Panel'"}}) {
        try {
            h.Component<engine::Text>(c.path);
            ADD_FAILURE() << c.path << " was found";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

}  // namespace
}  // namespace engine_test
