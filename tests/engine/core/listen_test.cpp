// A component's listeners: how each handler reads its payload, and how long the listeners last.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/bus/message_bus.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "harness/harness.h"

namespace engine_test {
namespace {

using Heard = std::vector<std::string>;

// Listens in OnEnable with one handler of each reading, and notes what each one hears.
class Hearer : public engine::Component {
public:
    explicit Hearer(Heard& heard) : m_heard(heard) {}

    // The listeners made here last until the component is disabled, and each enable makes them
    // anew. Nothing is kept to remove them with, because the component drops them itself. The
    // handler's parameter type decides which payloads reach it.
    void OnEnable() override {
        Listen("None", &Hearer::OnNone);
        Listen("Int", &Hearer::OnInt);
        Listen("Float", &Hearer::OnFloat);
        Listen("Double", &Hearer::OnDouble);
        // Same handler as "Double", but this reading also takes int and float payloads, and turns
        // text or an empty payload into 0 instead of staying silent.
        Listen("AnyNumber", &Hearer::OnDouble, engine::PayloadRead::AnyNumber);
        Listen("Text", &Hearer::OnText);
        Listen("View", &Hearer::OnView);
        Listen("Doubles", &Hearer::OnDoubles);
        Listen("Texts", &Hearer::OnTexts);
        Listen("Pair", &Hearer::OnPair);
        Listen("Raw", &Hearer::OnRaw);
        Listen("Lambda", [this](const engine::Payload& p) { m_heard.push_back("lambda " + p.ToString()); });
    }
    // Opens the component's own count to the tests; the bus is asked separately, by message type.
    size_t listeners() const { return ListenerCount(); }

private:
    void OnNone() { m_heard.push_back("none"); }
    void OnInt(int v) { m_heard.push_back("int " + std::to_string(v)); }
    // std::to_string prints six decimals, so 1.5 is expected as "float 1.500000".
    void OnFloat(float v) { m_heard.push_back("float " + std::to_string(v)); }
    void OnDouble(double v) { m_heard.push_back("double " + std::to_string(v)); }
    void OnText(const std::string& v) { m_heard.push_back("text " + v); }
    void OnView(std::string_view v) { m_heard.push_back("view " + std::string(v)); }
    void OnDoubles(const std::vector<double>& v) { m_heard.push_back("doubles " + std::to_string(v.size())); }
    void OnTexts(const std::vector<std::string>& v) { m_heard.push_back("texts " + std::to_string(v.size())); }
    void OnPair(engine::IntPair v) { m_heard.push_back("pair " + std::to_string(v.first) + "," + std::to_string(v.second)); }
    void OnRaw(const engine::Payload& p) { m_heard.push_back("raw " + p.ToString()); }

    Heard& m_heard;
};

// The harness is declared last and so destroyed first, while the list its component writes to
// still exists.
struct ListenTest : ::testing::Test {
    void SetUp() override {
        // The builder runs on each load of "S" and renews the pointer. Once the object is
        // destroyed, the pointer must not be used until the next load.
        h.Register("S", [this](engine::Scene& s) { hearer = &s.CreateObject("Ear").AddComponent<Hearer>(heard); });
        h.Load("S");
        heard.clear();
    }
    // Sends one message and returns what was heard of it.
    Heard Send(const std::string& type, engine::Payload payload = {}) {
        heard.clear();
        // Sent with no delay: the handlers have run by the time this returns, so the list can be
        // read straight away.
        h.engine().GetBus().Send(type, std::move(payload));
        return heard;
    }
    Heard heard;
    Hearer* hearer = nullptr;
    harness::Harness h;
};

TEST_F(ListenTest, EachHandlerReadsItsOwnKindAndIsNotCalledForAnother) {
    struct Case {
        const char* type;
        engine::Payload payload;
        // An empty list means the handler must not be called at all, not that it received an empty
        // value.
        Heard expected;
    };
    // Kinds must match exactly unless the listener asks otherwise: an int 3 reaches "Int" but a
    // double 3.0 does not, and "Float" refuses the double 1.5.
    const std::vector<Case> cases = {
        {"None", {}, {"none"}},
        {"None", engine::Payload(3), {"none"}},  // a handler that takes nothing ignores what comes
        {"Int", engine::Payload(3), {"int 3"}},
        {"Int", engine::Payload(3.0), {}},
        {"Int", {}, {}},
        {"Float", engine::Payload(1.5f), {"float 1.500000"}},
        {"Float", engine::Payload(1.5), {}},
        {"Double", engine::Payload(2.5), {"double 2.500000"}},
        {"Double", engine::Payload(2), {}},
        {"Double", engine::Payload("2.5"), {}},
        {"AnyNumber", engine::Payload(2), {"double 2.000000"}},
        {"AnyNumber", engine::Payload(0.5f), {"double 0.500000"}},
        {"AnyNumber", engine::Payload(7.25), {"double 7.250000"}},
        {"AnyNumber", engine::Payload("7"), {"double 0.000000"}},  // not a number: read as 0
        {"AnyNumber", {}, {"double 0.000000"}},
        {"Text", engine::Payload("MainScene"), {"text MainScene"}},
        {"Text", engine::Payload(1), {}},
        {"View", engine::Payload("Las Vegas"), {"view Las Vegas"}},
        {"Doubles", engine::Payload({1.0, 2.0}), {"doubles 2"}},
        {"Doubles", engine::Payload(1.0), {}},
        {"Texts", engine::Payload(std::vector<std::string>{"a", "b", "c"}), {"texts 3"}},
        {"Texts", engine::Payload("a"), {}},
        {"Pair", engine::Payload(engine::IntPair{4, 5}), {"pair 4,5"}},
        {"Raw", engine::Payload(9), {"raw int:9"}},
        {"Lambda", engine::Payload("x"), {"lambda string:x"}},
    };
    for (const Case& c : cases) {
        // The payload is copied into the call, which leaves the row intact for the text printed on
        // failure.
        EXPECT_EQ(Send(c.type, c.payload), c.expected) << c.type << " " << c.payload.ToString();
    }
}

TEST_F(ListenTest, DisablingDropsEveryListenerAndEnablingAddsThemOnce) {
    const size_t all = hearer->listeners();
    // One for each Listen call in OnEnable; adding a call there means changing this number.
    ASSERT_EQ(all, 12u);
    EXPECT_EQ(Send("Int", 1), Heard{"int 1"});

    // By the object, then by the component itself.
    h.Find("Ear")->SetActive(false);
    EXPECT_EQ(hearer->listeners(), 0u);
    EXPECT_EQ(h.engine().GetBus().ListenerCount("Int"), 0u);
    EXPECT_TRUE(Send("Int", 1).empty());
    h.Find("Ear")->SetActive(true);
    EXPECT_EQ(hearer->listeners(), all);
    EXPECT_EQ(Send("Int", 2), Heard{"int 2"});

    hearer->SetEnabled(false);
    EXPECT_TRUE(Send("Int", 3).empty());
    hearer->SetEnabled(true);
    // Enabled twice on purpose: if the second call ran OnEnable again, "int 4" would be heard
    // twice and the bus would count 2.
    hearer->SetEnabled(true);
    EXPECT_EQ(Send("Int", 4), Heard{"int 4"});
    EXPECT_EQ(h.engine().GetBus().ListenerCount("Int"), 1u);
}

TEST_F(ListenTest, DestroyingTheObjectOrLeavingTheSceneDropsTheListeners) {
    h.Find("Ear")->Destroy();
    // Silent at once, although the object is freed at the end of the frame; the bus count is
    // checked after that step.
    EXPECT_TRUE(Send("Int", 1).empty());
    h.Step();
    EXPECT_EQ(h.engine().GetBus().ListenerCount("Int"), 0u);

    h.Register("T", [](engine::Scene& s) { s.CreateObject("Empty"); });
    h.Load("S");
    // Shows that the freshly built listener works, so silence after leaving the scene means it was
    // dropped.
    ASSERT_EQ(Send("Int", 5), Heard{"int 5"});
    h.Load("T");
    EXPECT_TRUE(Send("Int", 6).empty());
    EXPECT_EQ(h.engine().GetBus().ListenerCount("Int"), 0u);
}

}  // namespace
}  // namespace engine_test
