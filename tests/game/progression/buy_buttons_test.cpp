/*
 * Checks that the quick-buy and easy-buy buttons show what the upgrade shops report. Bus messages
 * or purchases go in, and LookOf and EasyOf read back the label, enabled state and icon from the
 * scene. Buttons come in pairs, the second named with a Port ending, and both copies must agree.
 * Tests that need a stocked shop run StepToSetup before StepPass. Unlock messages also save a flag
 * under a key ending in the scene name, so each world keeps its own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "upgrade_world.h"

namespace game_test {
using namespace game;
namespace {

using game_test::ShopWorld;

struct ButtonLook {
    std::string price;
    bool interactable;
    bool operator==(const ButtonLook&) const = default;
};

ButtonLook LookOf(harness::Harness& h, const std::string& name) {
    const std::string path = "Upgrades/QuickBuy/" + name;
    return {h.Text(path + "/Label/Price"), h.Component<engine::Button>(path + "/Face").interactable()};
}

TEST(BuyAllButtons, EachShopsMessagesTouchOnlyItsOwnButtons) {
    ShopWorld w{{"MainScene", {}, {}, 0}};
    harness::Harness& h = w.h();
    engine::MessageBus& bus = h.engine().GetBus();
    EXPECT_TRUE(h.Active("Upgrades/QuickBuy/Cash"));
    EXPECT_TRUE(h.Active("Upgrades/QuickBuy/AngelPort"));
    struct Step {
        const char* type;
        engine::Payload payload;
        ButtonLook cash, angel;
    };
    // After a zero status the label reads "0"; before the first message it is still empty, so the
    // two disabled looks are kept apart.
    const ButtonLook off{"0", false};
    const ButtonLook idle{"", false};
    // The steps build on each other, as each set of buttons keeps its look until its own message
    // changes it. Status 1 shows the number and enables, 0 disables, and 2 is ignored. A Buying
    // message with payload 0 greys its buttons, while payload 3 leaves "90" enabled.
    const std::vector<Step> steps = {
        {"OnChangeStatusBuy", engine::Payload({1.0, 1500.0}), {"1,500", true}, idle},
        {"OnChangeStatusBuy_Angle", engine::Payload({1.0, 90.0}), {"1,500", true}, {"90", true}},
        {"OnChangeStatusBuy", engine::Payload({2.0, 7.0}), {"1,500", true}, {"90", true}},
        {"OnChangeStatusBuying", engine::Payload(0), off, {"90", true}},
        {"OnChangeStatusBuying_Angle", engine::Payload(3), off, {"90", true}},
        {"OnChangeStatusBuy_Angle", engine::Payload({0.0, 0.0}), off, off},
        {"OnChangeStatusBuy", engine::Payload({1.0, 2.0}), {"2", true}, off},
        {"OnChangeStatusBuying_Angle", engine::Payload(0), {"2", true}, off},
    };
    for (const Step& s : steps) {
        bus.Send(s.type, s.payload);
        for (const char* name : {"Cash", "CashPort"}) EXPECT_EQ(LookOf(h, name), s.cash) << s.type << " " << name;
        for (const char* name : {"Angel", "AngelPort"}) EXPECT_EQ(LookOf(h, name), s.angel) << s.type << " " << name;
    }
}

TEST(BuyAllButtons, TheUnlockIsSavedAndShowsTheButtons) {
    ShopWorld w{{"MainScene", {}, {}, 0}};
    // Hidden by hand first, so the last check can pass only if the message itself shows the
    // button.
    w.h().Find("Upgrades/QuickBuy/Cash")->SetActive(false);
    w.h().engine().GetBus().Send("OnShowQuickBuyUpgrades", engine::Payload(0));
    EXPECT_EQ(w.h().store().Load("OnShowQuickBuyUpgrades_MainScene", 0), 1);
    EXPECT_TRUE(w.h().Active("Upgrades/QuickBuy/Cash"));
}

TEST(BuyAllButtons, ATapGreysTheButtonsBeforeTheFirstCard) {
    ShopWorld w{{"MainScene", {{10, 0, 3}}, {}, 100}};
    w.StepToSetup();
    w.StepPass();
    EXPECT_EQ(LookOf(w.h(), "Cash"), (ButtonLook{"10", true}));
    w.h().bus().Clear();
    w.Cash().OnBuyNumberToUpgrade();
    // The greying message has to come before the money is taken. No step follows the tap, so the
    // buttons must already be grey when it returns.
    EXPECT_EQ(w.h().bus().Types({"OnChangeStatusBuying", "OnDicrementMoney"}),
              (std::vector<std::string>{"OnChangeStatusBuying", "OnDicrementMoney"}));
    EXPECT_EQ(LookOf(w.h(), "Cash"), (ButtonLook{"0", false}));
}

struct EasyLook {
    bool shown;
    std::string text;
    bool interactable;
    std::string icon;
    bool operator==(const EasyLook&) const = default;
};

EasyLook EasyOf(harness::Harness& h, const char* name) {
    const std::string path = std::string("Upgrades/EzBuy/") + name;
    return {h.Active(path), h.Text(path + "/Name/xMultiplier"), h.Component<engine::Button>(path + "/buyBTn").interactable(),
            h.Component<engine::Image>(path + "/IconBg/Icon").sprite()};
}

TEST(EasyBuyButtons, HiddenUntilTheUnlockThenTheyFollowTheShop) {
    // Rows are offered in table order, not by price: the 500 row comes first. Buying it leaves
    // 1000 − 500 = 500, enough for the 100 row, so the button stays enabled until both are bought.
    ShopWorld w{{"MainScene", {{500, 20, 3.1415926}, {100, 0, 6.66}}, {}, 1000}};
    w.StepToSetup();
    w.StepPass();
    EXPECT_FALSE(w.h().Active("Upgrades/EzBuy/Ez"));
    EXPECT_EQ(w.h().bus().Count("OnChangeStatusEzBuy"), 0u);
    w.h().engine().GetBus().Send("OnShowEzBuyUpgrades", engine::Payload(0));
    EXPECT_EQ(w.h().store().Load("OnShowEzBuyUpgrades_MainScene", 0), 1);
    EXPECT_TRUE(w.h().Active("Upgrades/EzBuy/EzPort"));
    w.StepPass();
    // 3.1415926 is rounded to x3.141593, while 6.66 gets no padding zeros.
    for (const char* name : {"Ez", "EzPort"}) EXPECT_EQ(EasyOf(w.h(), name), (EasyLook{true, "x3.141593", true, "*"})) << name;
    w.Cash().OnEzBuyNumberToUpgrade();
    w.StepPass();
    EXPECT_EQ(EasyOf(w.h(), "Ez"), (EasyLook{true, "x6.66", true, "A"}));
    w.Cash().OnEzBuyNumberToUpgrade();
    // Everything bought: the last target stays on the buttons, disabled.
    w.StepPass();
    EXPECT_EQ(EasyOf(w.h(), "Ez"), (EasyLook{true, "x6.66", false, "A"}));
    // A status other than 0 or 1 changes nothing.
    w.h().engine().GetBus().Send("OnChangeStatusEzBuy", engine::Payload({2.0, 9.0}));
    EXPECT_EQ(EasyOf(w.h(), "Ez"), (EasyLook{true, "x6.66", false, "A"}));
    // The unlock holds across restarts; another world has its own.
    w.Restart();
    EXPECT_TRUE(w.h().Active("Upgrades/EzBuy/Ez"));
}

TEST(EasyBuyButtons, EachWorldReadsItsOwnUnlock) {
    ShopWorld w{{"Las Vegas", {{1, 0, 3}}, {}, 0}};
    // The flag is written for MainScene while the loaded world is Las Vegas, so a key without the
    // scene name would wrongly show the buttons here.
    w.h().store().Save("OnShowEzBuyUpgrades_MainScene", int32_t{1});
    w.Restart();
    EXPECT_FALSE(w.h().Active("Upgrades/EzBuy/Ez"));
}

}  // namespace
}  // namespace game_test
