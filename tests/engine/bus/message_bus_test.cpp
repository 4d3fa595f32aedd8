/*
 * Checks how the message bus delivers: at once or after a delay, to which listeners, and in what
 * order. Listeners write to a journal, so one comparison covers both who was called and when. A
 * listener lives as long as the Subscription returned for it, which is why the tests keep
 * subscriptions in variables they otherwise hardly use. Payload's typed reads and text form are
 * covered too, and a final test runs the bus inside the engine across a scene change.
 */
#include <gtest/gtest.h>

#include "engine/bus/message_bus.h"
#include "engine/core/log.h"
#include "harness/harness.h"

namespace engine_test {

using engine::MessageBus;
using engine::Payload;
using engine::Subscription;
using Journal = std::vector<std::string>;

TEST(MessageBus, ImmediateSendCallsCurrentListenersInOrderBeforeReturning) {
    MessageBus bus;
    Journal j;
    auto a = bus.Listen("OnIncrementMoney", [&](const Payload& p) { j.push_back("a" + p.ToString()); });
    auto b = bus.Listen("OnIncrementMoney", [&](const Payload&) { j.push_back("b"); });
    auto other = bus.Listen("OnDicrementMoney", [&](const Payload&) { j.push_back("other"); });
    bus.Send("OnIncrementMoney", 12.5);
    // The payload's text starts with its type, so this also shows that the value arrived as a
    // double.
    EXPECT_EQ(j, (Journal{"adouble:12.5", "b"}));
    bus.Send("NobodyListens", 1);  // nothing happens
    EXPECT_EQ(j.size(), 2u);
}

TEST(MessageBus, DeliveryIsReentrantAndSeesRemovalsButNotAdditions) {
    MessageBus bus;
    Journal j;
    // Declared before the first listener because its callback captures both by reference and
    // changes them while it runs.
    Subscription second, late;
    int depth = 0;
    auto first = bus.Listen("Ping", [&](const Payload& p) {
        j.push_back("first" + p.ToString());
        // Only the first call changes the listeners and sends again; without the counter the
        // nested send would recurse without end.
        if (depth++ == 0) {
            second.Reset();  // removed during the delivery: not called afterwards
            late = bus.Listen("Ping", [&](const Payload&) { j.push_back("late"); });
            bus.Send("Ping", 2);  // same type, nested
        }
    });
    second = bus.Listen("Ping", [&](const Payload&) { j.push_back("second"); });
    bus.Send("Ping", 1);
    // The nested send reaches the listener added just before it, the outer send does not.
    EXPECT_EQ(j, (Journal{"firstint:1", "firstint:2", "late"}));
    j.clear();
    bus.Send("Ping", 3);
    // `second` is gone for good, and `late` is now an ordinary listener.
    EXPECT_EQ(j, (Journal{"firstint:3", "late"}));
}

TEST(MessageBus, DelayedMessagesArriveInDueOrderToListenersPresentAtDelivery) {
    MessageBus bus;
    Journal j;
    bus.Send("M", "late", 1.0f);
    bus.Send("M", "early", 0.5f);
    bus.Send("M", "tie-first", 0.75f);
    bus.Send("M", "tie-second", 0.75f);
    // Subscribes after the four sends and still gets them all: the receivers are chosen at
    // delivery, not when a message is queued.
    auto sub = bus.Listen("M", [&](const Payload& p) {
        const std::string* s = p.AsString();
        j.push_back(s ? *s : "?");
    });
    bus.Tick(0.4f);
    EXPECT_TRUE(j.empty());
    bus.Tick(0.4f);
    // At 0.8 s the messages due at 0.5 and 0.75 s have come, and the two with equal times keep the
    // order they were sent in. The last one, due at 1.0 s, needs the tick to 1.1 s.
    EXPECT_EQ(j, (Journal{"early", "tie-first", "tie-second"}));
    bus.Tick(0.3f);
    EXPECT_EQ(j.back(), "late");
    EXPECT_EQ(bus.QueuedCount(), 0u);
}

TEST(MessageBus, RemovalIsPerListenerSoADuplicateNeverRemovesTheOriginal) {
    MessageBus bus;
    int original = 0, duplicate = 0;
    auto a = bus.Listen("OnStartChangeScene", [&](const Payload&) { ++original; });
    {
        // Ends with the block, which removes this listener alone although both use the same type.
        auto b = bus.Listen("OnStartChangeScene", [&](const Payload&) { ++duplicate; });
        EXPECT_EQ(bus.ListenerCount("OnStartChangeScene"), 2u);
    }
    bus.Send("OnStartChangeScene", "MainScene");
    EXPECT_EQ(original, 1);
    EXPECT_EQ(duplicate, 0);
    Subscription moved = std::move(a);
    // Moving hands the listener over: the old variable is inactive, and the next send counts once,
    // not twice.
    EXPECT_FALSE(a.active());
    bus.Send("OnStartChangeScene", "MainScene");
    EXPECT_EQ(original, 2);
}

TEST(MessageBus, ObserversAndListenersAreRemovedEachByTheirOwnSubscription) {
    MessageBus bus;
    Journal j;
    auto observer = bus.Observe([&](MessageBus::Event event, std::string_view type, const Payload&, float, uint64_t) {
        // Observers hear of other events as well, so the journal takes only deliveries.
        if (event == MessageBus::Event::Delivered) j.push_back("seen " + std::string(type));
    });
    // Whatever a message type is called, it never names the observers.
    for (const char* type : {"OnIncrementMoney", "\x01observers", ""}) {
        auto listener = bus.Listen(type, [&](const Payload&) { j.push_back("heard"); });
        bus.Send(type);
        listener.Reset();
        EXPECT_EQ(bus.ListenerCount(type), 0u) << type;
        bus.Send(type);
    }
    // The observer is told before the listener runs, and also when nobody listens, as the second
    // send of each type shows.
    EXPECT_EQ(j, (Journal{"seen OnIncrementMoney", "heard", "seen OnIncrementMoney", "seen \x01observers", "heard", "seen \x01observers",
                          "seen ", "heard", "seen "}));
    Subscription moved = std::move(observer);
    // The moved subscription now controls the observer, so resetting it ends the observing.
    moved.Reset();
    j.clear();
    bus.Send("OnIncrementMoney");
    EXPECT_TRUE(j.empty());
}

TEST(Payload, WrongTypeReadsLogAndGiveNoValue) {
    std::vector<std::string> lines;
    // The sink writes to a local vector, so it must be replaced before the test returns. The
    // checks up to that point are EXPECTs for this reason: a failing ASSERT would leave early with
    // the sink still in place.
    auto previous = engine::Log::SetSink([&](engine::LogLevel, std::string_view l) { lines.emplace_back(l); });
    Payload d(2.5);
    EXPECT_FALSE(d.AsInt().has_value());
    EXPECT_EQ(d.AsString(), nullptr);
    EXPECT_EQ(d.AsDouble().value_or(0.0), 2.5);
    engine::Log::SetSink(previous);
    // One line for each of the two wrong reads; the matching AsDouble logs nothing.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("int"), std::string::npos);
    EXPECT_NE(lines[0].find("double"), std::string::npos);

    struct Notice {
        int a;
        std::string b;
    };
    auto s = Payload::Struct(Notice{3, "x"});
    ASSERT_NE(s.AsStruct<Notice>(), nullptr);
    EXPECT_EQ(s.AsStruct<Notice>()->b, "x");
    EXPECT_EQ(Payload({1.0, 2.0}).ToString(), "doubles:[1,2]");
    EXPECT_EQ(Payload(std::vector<std::string>{"Devices", "pc"}).ToString(), R"(strings:["Devices","pc"])");
    EXPECT_EQ(Payload(engine::Position{1, 2, 3}).ToString(), "position:[1,2,3]");
    // Doubles are written with as many digits as they need: 0.1 stays short, and the next value
    // keeps all of its decimals.
    EXPECT_EQ(Payload(0.1).ToString(), "double:0.1");
    EXPECT_EQ(Payload(12.000000178813934).ToString(), "double:12.000000178813934");
}

namespace {
class Sender : public engine::Component {
public:
    // Sends with a delay, so the message is still queued when the test loads the next scene.
    void Start() override { GetBus().Send("Later", 7, 0.5f); }
};
}  // namespace

TEST(MessageBus, QueueSurvivesSceneChangesAndTheRecorderSeesEverySend) {
    harness::Harness h;
    h.Register("A", [](engine::Scene& s) { s.CreateObject("S").AddComponent<Sender>(); });
    h.Register("B", [](engine::Scene& s) { s.CreateObject("Empty"); });
    h.Load("A");
    h.Load("B");
    int got = 0;
    // Declared after the harness and `got`, so it is destroyed first and the listener is removed
    // while both still exist.
    auto sub = h.engine().GetBus().Listen("Later", [&](const Payload& p) { got = p.AsInt().value_or(0); });
    h.StepSeconds(0.6f);
    EXPECT_EQ(got, 7);
    const auto* rec = h.bus().Last("Later");
    ASSERT_NE(rec, nullptr);
    EXPECT_FLOAT_EQ(rec->delay, 0.5f);
    // The recorder notes the send itself, with its delay and the frame it was made in; deliveries
    // are kept in a separate list.
    EXPECT_EQ(rec->frame, 1u);
    EXPECT_EQ(h.bus().delivered().back().type, "Later");
}

}  // namespace engine_test
